// Script words of the collision engine ("CollisionEngine") and its layers
// ("CollisionLayer"). Handles, layer indices and z values are numbers read as
// integers; a word given fewer arguments than it needs does nothing and
// returns nothing, except "GetCurrentObjectBoundingRectangle", which reads
// its handle without counting first. Words naming "DynamicObject" act only on
// a handle of a present dynamic object; their getters give 0 or false
// otherwise.
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_CollisionTables.h"
#include "script/Script_Conversions.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace CollisionEngineTablesLocal
{
namespace
{
using namespace Collision2D;

// The highest sub-step cap a script may set: collision world records are
// held to the same bound, and every object's update loops up to it.
constexpr int32_t kMaxInterpolationValue = 1000;

// The kind is tested before the cast, because static_cast checks nothing at run time and would
// turn a tile map or static shape into a bad DynamicObject pointer. Null covers both a handle with
// no object and an object of another kind, so callers need a single test.
DynamicObject* DynamicAt(const CollisionEngine& engine, CollisionHandle handle)
{
    MainCollisionObject* object = engine.GetCollisionObject(handle);
    return object && object->GetKind() == KIND_DYNAMIC_OBJECT ? static_cast<DynamicObject*>(object) : nullptr;
}

// Follows the same pattern as DynamicAt for tile maps: look up, compare the kind, then cast, with
// null for everything else.
TileMap* TileMapAt(const CollisionEngine& engine, CollisionHandle handle)
{
    MainCollisionObject* object = engine.GetCollisionObject(handle);
    return object && object->GetKind() == KIND_TILE_MAP ? static_cast<TileMap*>(object) : nullptr;
}

// The dynamic object named by the handle at index 1 (read as an integer).
DynamicObject* DynamicArgument(lua_State* state, const CollisionEngine& engine)
{
    return DynamicAt(engine, CheckUInt32(state, 1));
}

// The engine argument is unnamed because the cap is held by EngineState and not by one engine; a
// change made through one engine is what GetMaximumInterpolationValue reads through another.
int SetMaximumInterpolationValue(lua_State* state, CollisionEngine&)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const int32_t value = CheckInt32(state, 1);
    // Only the upper bound is applied here: 5000 is passed on as 1000, while 40 is passed on as
    // 40.
    EngineState::SetMaximumInterpolationValue(value > kMaxInterpolationValue ? kMaxInterpolationValue
                                                                             : value);
    return 0;
}

// Takes no arguments, so there is nothing to count. The result is the value EngineState holds,
// which can be lower than the one a script asked for because of the limit in the setter.
int GetMaximumInterpolationValue(lua_State* state, CollisionEngine&)
{
    PushSigned(state, EngineState::GetMaximumInterpolationValue());
    return 1;
}

int ObjectInCollision(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    DynamicObject* object = DynamicArgument(state, self);
    // The null test has to come first, as the results are reached through the object. False
    // therefore means either that the object has no results or that the handle names no dynamic
    // object.
    lua_pushboolean(state, object && object->GetCollisionResults()->HasResults());
    return 1;
}

// Sets the object's z and returns its handle made again with the z it now
// has; 0 for a handle that names nothing.
int SetObjectZCollision(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const CollisionHandle handle = CheckUInt32(state, 1);
    // The z is cut to its low eight bits without an error: 300 becomes 44 (300 - 256).
    const uint8_t z = static_cast<uint8_t>(CheckUInt32(state, 2));
    MainCollisionObject* object = self.GetCollisionObject(handle);
    // Static shapes and tile maps keep this requested byte for the new handle; the dynamic branch
    // replaces it with what the object reports after the change.
    uint8_t stored = z;
    // A null object is mapped to KIND_NONE, so it ends in the default branch together with kinds
    // that have no case here. The casts in the branches rely on the case label matching the
    // object's class.
    switch (object ? object->GetKind() : KIND_NONE)
    {
    case KIND_DYNAMIC_OBJECT:
    {
        auto* dynamic = static_cast<DynamicObject*>(object);
        // The dynamic object's setter takes a signed byte, so a z of 200 is passed as -56. Turning
        // -56 back into an unsigned byte gives 200 again, so the bits of the z survive the round
        // trip into the handle.
        dynamic->SetZCollision(static_cast<int8_t>(z));
        stored = dynamic->GetZCollision();
        break;
    }
    case KIND_STATIC_CIRCLE:
        static_cast<StaticCollisionCircle*>(object)->SetZCollision(z);
        break;
    case KIND_STATIC_LINE_SEGMENT:
        static_cast<StaticCollisionLineSegment*>(object)->SetZCollision(z);
        break;
    case KIND_TILE_MAP:
        static_cast<TileMap*>(object)->SetZCollision(z);
        break;
    default:
        PushUnsigned(state, 0);
        return 1;
    }
    uint32_t index;
    uint8_t layer, oldZ;
    // Index and layer are carried over unchanged and oldZ is dropped. The script's own number is
    // not altered by this word, so it must go on with the returned handle: GetObjectZCollision on
    // the old number would still report the old z.
    DecodeCollisionHandle(handle, index, layer, oldZ);
    PushUnsigned(state, EncodeCollisionHandle(index, layer, stored));
    return 1;
}

// The z carried in the handle itself.
int GetObjectZCollision(lua_State* state, CollisionEngine&)
{
    if (ArgumentCount(state) < 1)
        return 0;
    uint32_t index;
    uint8_t layer, z;
    // No object is looked up, so the answer is the same whether or not the handle still names
    // something. Index and layer are decoded only because the decoder fills all three.
    DecodeCollisionHandle(CheckUInt32(state, 1), index, layer, z);
    PushUnsigned(state, z);
    return 1;
}

int SetDynamicObjectCanCollid(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 3)
        return 0;
    DynamicObject* object = DynamicArgument(state, self);
    // The z is read before the object is tested, so this argument is checked even when the handle
    // names no dynamic object. The flag at index 3 is read only when there is an object to receive
    // it.
    const int32_t z = CheckInt32(state, 2);
    if (object)
        object->SetCanCollid(z, ToBool(state, 3));
    return 0;
}

int GetDynamicObjectCanCollid(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    DynamicObject* object = DynamicArgument(state, self);
    const int32_t z = CheckInt32(state, 2);
    // A false result does not tell a missing object from one whose answer for this z is false; a
    // script that must know the difference has to find out another way.
    lua_pushboolean(state, object && object->GetCanCollid(z));
    return 1;
}

int SetDynamicObjectCollisionType(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    // The object keeps its type as a number, but a script can choose only between 1 and 0, by the
    // truth of the second argument.
    if (DynamicObject* object = DynamicArgument(state, self))
        object->SetCollisionType(ToBool(state, 2) ? 1 : 0);
    return 0;
}

int GetDynamicObjectCollisionType(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    DynamicObject* object = DynamicArgument(state, self);
    // Any type other than 0 reads as true, so the exact number is not visible to the script.
    lua_pushboolean(state, object && object->GetCollisionType() != 0);
    return 1;
}

// A missing flag counts as false.
int SetDynamicObjectUpdateOnIdle(lua_State* state, CollisionEngine& self)
{
    // Only the handle is required here, unlike in the other flag setters, so a call with the
    // handle alone goes through and switches the setting off.
    if (ArgumentCount(state) < 1)
        return 0;
    if (DynamicObject* object = DynamicArgument(state, self))
        object->SetUpdateOnIdle(ToBool(state, 2));
    return 0;
}

int GetDynamicObjectUpdateOnIdle(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    DynamicObject* object = DynamicArgument(state, self);
    lua_pushboolean(state, object && object->GetUpdateOnIdle());
    return 1;
}

int SetDynamicObjectCollisionThickness(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    DynamicObject* object = DynamicArgument(state, self);
    // Read ahead of the object test, so a bad thickness is noticed even if the handle names no
    // dynamic object.
    const float thickness = CheckFloat(state, 2);
    if (object)
        object->SetCollisionThickness(thickness);
    return 0;
}

int GetDynamicObjectCollisionThickness(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    DynamicObject* object = DynamicArgument(state, self);
    // The 0 given for a missing object looks just like a thickness of 0.
    lua_pushnumber(state, object ? object->GetCollisionThickness() : 0.0f);
    return 1;
}

int SetDynamicObjectBoundingRectangleCheckingTileMap(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    // The lookup and the null test share one statement, so the flag is read and applied only when
    // the handle names a dynamic object.
    if (DynamicObject* object = DynamicArgument(state, self))
        object->SetBoundingRectangleCheckingTileMap(ToBool(state, 2));
    return 0;
}

int GetDynamicObjectBoundingRectangleCheckingTileMap(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    DynamicObject* object = DynamicArgument(state, self);
    lua_pushboolean(state, object && object->GetBoundingRectangleCheckingTileMap());
    return 1;
}

// The layer named by the number at index 1, or null.
CollisionLayer* LayerArgument(lua_State* state, const CollisionEngine& engine)
{
    // The index is passed on without a range check; the words below count on GetLayer to answer
    // null for an index that has no layer, and test for it before any use.
    return engine.GetLayer(CheckInt32(state, 1));
}

// A missing layer gives no result at all instead of an empty list, so a script can tell the two
// apart. PushPresentSlots must leave exactly one value on the stack, since 1 is returned as the
// result count.
int GetStaticLineSegments(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(state, self);
    if (!layer)
        return 0;
    PushPresentSlots(state, layer->GetStaticLineSegmentSlots());
    return 1;
}

int GetStaticCircles(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(state, self);
    if (!layer)
        return 0;
    PushPresentSlots(state, layer->GetStaticCircleSlots());
    return 1;
}

// Reports the count held with the layer's slots and builds no list, which makes it the cheaper
// choice when a script needs only the number.
int GetStaticLineSegmentsNumber(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(state, self);
    if (!layer)
        return 0;
    PushSigned(state, layer->GetStaticLineSegmentSlots().count);
    return 1;
}

int GetStaticCirclesNumber(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    CollisionLayer* layer = LayerArgument(state, self);
    if (!layer)
        return 0;
    PushSigned(state, layer->GetStaticCircleSlots().count);
    return 1;
}

// The shape objects of the current frame of the handle's dynamic object; no
// result without one.
template <FrameShapeKind Kind> int GetDynamicObjectShapes(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    DynamicObject* object = DynamicArgument(state, self);
    // Both tests are needed before the frame is dereferenced below: a dynamic object may have no
    // current frame. The order matters too, because the frame is asked from the object.
    if (!object || !object->GetCurrentFrame())
        return 0;
    PushFrameShapes(state, *object->GetCurrentFrame(), Kind);
    return 1;
}

// Works from the object itself and not from its current frame, so the only condition checked here
// is that the dynamic object is present; GetDynamicObjectShapes also needs a frame. Kind is fixed
// at compile time, which gives each shape kind its own function for the word table.
template <FrameShapeKind Kind> int GetCurrentDynamicObjectShapes(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    DynamicObject* object = DynamicArgument(state, self);
    if (!object)
        return 0;
    PushWorldShapes(state, *object, Kind);
    return 1;
}

int SetObjectBoundingRectangle(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const CollisionHandle handle = CheckUInt32(state, 1);
    // The result is dereferenced at once, so CheckRecord must not come back with null. It runs
    // before the handle is looked up, so the second argument is checked even when the handle names
    // nothing. The reference points into the script's argument, which stays on the stack for the
    // whole call.
    const ZemRect& rect = *CheckRecord<ZemRect>(state, 2, "ZemRect");
    if (DynamicObject* object = DynamicAt(self, handle))
        object->SetBoundingRectangle(rect);
    else if (TileMap* map = TileMapAt(self, handle))
        map->SetBoundingRectangle(rect);
    return 0;
}

// Zero for a handle that names neither a dynamic object nor a tile map.
ZemRect ObjectRectangle(const CollisionEngine& engine, CollisionHandle handle, bool current)
{
    // An object has one kind, so at most one of the two lookups succeeds, and the tile map is
    // tried only after the first has failed. The flag selects between the current rectangle and
    // the one that SetObjectBoundingRectangle sets.
    if (DynamicObject* object = DynamicAt(engine, handle))
        return current ? object->GetCurrentBoundingRectangle() : object->GetBoundingRectangle();
    if (TileMap* map = TileMapAt(engine, handle))
        return current ? map->GetCurrentRectangle() : map->GetBoundingRectangle();
    return ZemRect();
}

int GetObjectBoundingRectangle(lua_State* state, CollisionEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // ObjectRectangle returns by value, so the script's rectangle is detached from the object:
    // editing its fields moves nothing until it is handed to SetObjectBoundingRectangle.
    Core::PushValueToScript(state, ObjectRectangle(self, CheckUInt32(state, 1), false), "ZemRect");
    return 1;
}

// Reads its handle without counting first: a missing one is an argument error.
int GetCurrentObjectBoundingRectangle(lua_State* state, CollisionEngine& self)
{
    Core::PushValueToScript(state, ObjectRectangle(self, CheckUInt32(state, 1), true), "ZemRect");
    return 1;
}

// Makes a plain script word from a function that takes a typed engine. The function is a template
// argument, so every word gets its own Bound instance and needs no lookup at run time. The engine
// arrives as a reference, which is why index 1 in the words above is the first script argument and
// not the engine.
template <int (*F)(lua_State*, CollisionEngine&)> constexpr ScriptWord E = &Bound<CollisionEngine, F>;

// A function above can be called from scripts only through its row here, and the string is the
// name scripts use, so renaming one breaks its callers. The six shape words come from two
// templates, with the kind chosen in the row. The null pair marks the end and must stay last.
const ScriptMethodEntry kEngineWords[] = {
    {"SetMaximumInterpolationValue", E<SetMaximumInterpolationValue>},
    {"GetMaximumInterpolationValue", E<GetMaximumInterpolationValue>},
    {"ObjectInCollision", E<ObjectInCollision>},
    {"SetObjectZCollision", E<SetObjectZCollision>},
    {"GetObjectZCollision", E<GetObjectZCollision>},
    {"SetDynamicObjectCanCollid", E<SetDynamicObjectCanCollid>},
    {"GetDynamicObjectCanCollid", E<GetDynamicObjectCanCollid>},
    {"SetDynamicObjectCollisionType", E<SetDynamicObjectCollisionType>},
    {"GetDynamicObjectCollisionType", E<GetDynamicObjectCollisionType>},
    {"SetDynamicObjectUpdateOnIdle", E<SetDynamicObjectUpdateOnIdle>},
    {"GetDynamicObjectUpdateOnIdle", E<GetDynamicObjectUpdateOnIdle>},
    {"SetDynamicObjectCollisionThickness", E<SetDynamicObjectCollisionThickness>},
    {"GetDynamicObjectCollisionThickness", E<GetDynamicObjectCollisionThickness>},
    {"SetDynamicObjectBoundingRectangleCheckingTileMap", E<SetDynamicObjectBoundingRectangleCheckingTileMap>},
    {"GetDynamicObjectBoundingRectangleCheckingTileMap", E<GetDynamicObjectBoundingRectangleCheckingTileMap>},
    {"GetStaticLineSegments", E<GetStaticLineSegments>},
    {"GetStaticCircles", E<GetStaticCircles>},
    {"GetStaticLineSegmentsNumber", E<GetStaticLineSegmentsNumber>},
    {"GetStaticCirclesNumber", E<GetStaticCirclesNumber>},
    {"GetDynamicObjectLineSegments", E<GetDynamicObjectShapes<FrameShapeKind::LineSegments>>},
    {"GetDynamicObjectCircles", E<GetDynamicObjectShapes<FrameShapeKind::Circles>>},
    {"GetDynamicObjectHotSpots", E<GetDynamicObjectShapes<FrameShapeKind::HotSpots>>},
    {"GetCurrentDynamicObjectLineSegments", E<GetCurrentDynamicObjectShapes<FrameShapeKind::LineSegments>>},
    {"GetCurrentDynamicObjectCircles", E<GetCurrentDynamicObjectShapes<FrameShapeKind::Circles>>},
    {"GetCurrentDynamicObjectHotSpots", E<GetCurrentDynamicObjectShapes<FrameShapeKind::HotSpots>>},
    {"SetObjectBoundingRectangle", E<SetObjectBoundingRectangle>},
    {"GetObjectBoundingRectangle", E<GetObjectBoundingRectangle>},
    {"GetCurrentObjectBoundingRectangle", E<GetCurrentObjectBoundingRectangle>},
    {nullptr, nullptr},
};

// Here the layer is the object the word is called on, so there is no index to read and no null to
// test. It uses the same slots and the same push helper as GetStaticLineSegments, so both routes
// give the same list for one layer.
int LayerGetLineSegments(lua_State* state, CollisionLayer& self)
{
    PushPresentSlots(state, self.GetStaticLineSegmentSlots());
    return 1;
}

int LayerGetCircles(lua_State* state, CollisionLayer& self)
{
    PushPresentSlots(state, self.GetStaticCircleSlots());
    return 1;
}

// Reads the same count as the engine's GetStaticLineSegmentsNumber, without building the list.
int LayerGetLineSegmentsNumber(lua_State* state, CollisionLayer& self)
{
    PushSigned(state, self.GetStaticLineSegmentSlots().count);
    return 1;
}

int LayerGetCirclesNumber(lua_State* state, CollisionLayer& self)
{
    PushSigned(state, self.GetStaticCircleSlots().count);
    return 1;
}

// The counterpart of E for words whose object is a layer; a function written for the engine does
// not fit its parameter type and fails to compile.
template <int (*F)(lua_State*, CollisionLayer&)> constexpr ScriptWord L = &Bound<CollisionLayer, F>;

// The names are shorter than those of the matching engine words: GetCircles on a layer corresponds
// to GetStaticCircles with that layer's index. This table also ends with a null pair.
const ScriptMethodEntry kLayerWords[] = {
    {"GetLineSegments", L<LayerGetLineSegments>},
    {"GetCircles", L<LayerGetCircles>},
    {"GetLineSegmentsNumber", L<LayerGetLineSegmentsNumber>},
    {"GetCirclesNumber", L<LayerGetCirclesNumber>},
    {nullptr, nullptr},
};

// In each row the resolver and the word table must be for the same type, since the words use the
// resolved object as that type with no further check.
const ScriptClass kEngineClasses[] = {
    {"CollisionEngine", nullptr, &ResolveRecord<CollisionEngine>, kEngineWords, nullptr},
    {"CollisionLayer", nullptr, &ResolveRecord<CollisionLayer>, kLayerWords, nullptr},
};
} // namespace
} // namespace CollisionEngineTablesLocal

// Registers both classes with their words. Everything else here has internal linkage, so this
// function is the way in for other code. The tables have static storage, so pointers to them stay
// valid for as long as the program runs.
void AddCollisionEngineTables()
{
    using namespace CollisionEngineTablesLocal;
    for (const ScriptClass& scriptClass : kEngineClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
