// Script words and properties of the collision shapes: the dynamic shapes of
// a collision frame ("DynamicCollisionHotSpot", "DynamicCollisionCircle",
// "DynamicCollisionLineSegment") and the static shapes of a layer
// ("StaticCollisionCircle", "StaticCollisionLineSegment"). Reading a shape
// property gives the shape object itself (changes reach the frame); writing
// one copies the given shape in. A geometry handed out this way lives inside
// its shape, and lives exactly as long: it carries the shape's life.
#include "collision/Collision_DynamicShapes.h"
#include "collision/Collision_StaticShapes.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace CollisionShapeTablesLocal
{
namespace
{
using namespace Collision2D;
using Math::Circle2D;
using Math::LineSegment2D;
using Math::Point2D;

// ---- shape-valued properties

const char* const kCircle = "Circle2D";
// PushShape takes the address of a constant like this as its template argument, since a string
// literal cannot be one itself. The store functions check against the same constant, so the name a
// shape is handed out under is also the name accepted back.
const char* const kSegment = "LineSegment2D";

// The owner of the field is the value at index 1.
template <const char* const* Name> int PushShape(lua_State* state, void* field)
{
    // Index 1 must still hold the owner here: its life goes with the field's address, which points
    // into the owner and has no life of its own.
    Core::PushRecordToScript(state, field, *Name, LifeAt(state, 1));
    return 1;
}

// The value being assigned sits at index 3, after the owner and the key, as in Lua's __newindex.
// The result of CheckRecord is dereferenced at once, so this relies on it raising an error for a
// wrong value and not returning null.
int StoreCircle(lua_State* state, void* field)
{
    *static_cast<Circle2D*>(field) = *CheckRecord<Circle2D>(state, 3, kCircle);
    return 0;
}

int StoreSegment(lua_State* state, void* field)
{
    *static_cast<LineSegment2D*>(field) = *CheckRecord<LineSegment2D>(state, 3, kSegment);
    return 0;
}

// Turns the untyped shape into the address of one of its members. The member is a template
// argument, so each property gets a plain function that fits the table. Owner must be the exact
// class behind self, because a cast from void* adjusts nothing.
template <class Owner, class Shape, Shape Owner::*Field> void* ShapeField(void* self)
{
    return &(static_cast<Owner*>(self)->*Field);
}

using DynamicCircle = DynamicCollisionCircle;
using DynamicSegment = DynamicCollisionLineSegment;

// A row holds the name, the store, the push and the function that finds the field. For
// "circleHFlip", ShapeField yields the address of that member, StoreCircle assigns through it, and
// PushShape hands the same address out. The row of nulls ends the list.
const ScriptPropertyEntry kDynamicCircleProperties[] = {
    {"circleNoFlip", &StoreCircle, &PushShape<&kCircle>,
     &ShapeField<DynamicCircle, Circle2D, &DynamicCircle::circleNoFlip>},
    {"circleHVFlip", &StoreCircle, &PushShape<&kCircle>,
     &ShapeField<DynamicCircle, Circle2D, &DynamicCircle::circleHVFlip>},
    {"circleHFlip", &StoreCircle, &PushShape<&kCircle>,
     &ShapeField<DynamicCircle, Circle2D, &DynamicCircle::circleHFlip>},
    {"circleVFlip", &StoreCircle, &PushShape<&kCircle>,
     &ShapeField<DynamicCircle, Circle2D, &DynamicCircle::circleVFlip>},
    {nullptr, nullptr, nullptr, nullptr},
};

// Store, push and field finder meet through void*, so the compiler cannot notice a row that mixes
// a circle function with a segment field. Keep the three of a row on the same shape type.
const ScriptPropertyEntry kDynamicSegmentProperties[] = {
    {"lineSegmentNoFlip", &StoreSegment, &PushShape<&kSegment>,
     &ShapeField<DynamicSegment, LineSegment2D, &DynamicSegment::lineSegmentNoFlip>},
    {"lineSegmentHVFlip", &StoreSegment, &PushShape<&kSegment>,
     &ShapeField<DynamicSegment, LineSegment2D, &DynamicSegment::lineSegmentHVFlip>},
    {"lineSegmentHFlip", &StoreSegment, &PushShape<&kSegment>,
     &ShapeField<DynamicSegment, LineSegment2D, &DynamicSegment::lineSegmentHFlip>},
    {"lineSegmentVFlip", &StoreSegment, &PushShape<&kSegment>,
     &ShapeField<DynamicSegment, LineSegment2D, &DynamicSegment::lineSegmentVFlip>},
    {nullptr, nullptr, nullptr, nullptr},
};

// Finds the circle through its accessor, which has to return a reference to the stored one for
// this to work. A write to the property assigns straight into that circle and does not run
// SetCircle, while the word "SetCircle" does.
void* StaticCircleGeometry(void* self)
{
    return &static_cast<StaticCollisionCircle*>(self)->GetCircle();
}

void* StaticSegmentGeometry(void* self)
{
    return &static_cast<StaticCollisionLineSegment*>(self)->GetLineSegment();
}

const ScriptPropertyEntry kStaticCircleProperties[] = {
    {"circle", &StoreCircle, &PushShape<&kCircle>, &StaticCircleGeometry},
    {nullptr, nullptr, nullptr, nullptr},
};

const ScriptPropertyEntry kStaticSegmentProperties[] = {
    {"lineSegment", &StoreSegment, &PushShape<&kSegment>, &StaticSegmentGeometry},
    {nullptr, nullptr, nullptr, nullptr},
};

// ---- user ids and z: numbers truncated to integers; an id keeps its low 32
// bits and reads back unsigned, a z keeps its low byte.

template <class Shape> int SetDynamicUserId(lua_State* state, Shape& self)
{
    // Inside a word, index 1 is the first argument and the shape comes as self; in a property
    // function index 1 is the shape.
    if (ArgumentCount(state) < 1)
        return 0;
    // An id of -1 keeps its low 32 bits and is read back as 4294967295.
    self.userId = CheckUInt32(state, 1);
    return 0;
}

template <class Shape> int GetDynamicUserId(lua_State* state, Shape& self)
{
    // Pushed as signed, ids from 2147483648 upward would reach the script as negative numbers.
    PushUnsigned(state, self.userId);
    return 1;
}

// Both dynamic shapes share the id templates; Bound turns a function with a typed self into the
// plain word a table stores. The pair of nulls ends the list.
const ScriptMethodEntry kDynamicCircleWords[] = {
    {"SetUserId", &Bound<DynamicCircle, SetDynamicUserId<DynamicCircle>>},
    {"GetUserId", &Bound<DynamicCircle, GetDynamicUserId<DynamicCircle>>},
    {nullptr, nullptr},
};

const ScriptMethodEntry kDynamicSegmentWords[] = {
    {"SetUserId", &Bound<DynamicSegment, SetDynamicUserId<DynamicSegment>>},
    {"GetUserId", &Bound<DynamicSegment, GetDynamicUserId<DynamicSegment>>},
    {nullptr, nullptr},
};

// ---- hot spots

template <FlipVariant Variant> int GetHotSpot(lua_State* state, DynamicCollisionHotSpot& self)
{
    // The script gets the coordinates and not the point inside the shape, so changing the returned
    // table leaves the hot spot alone; it has to be given back through the matching set word.
    const Point2D p = self.GetVariant(Variant);
    LuaPushPoint(state, p.x, p.y);
    return 1;
}

template <FlipVariant Variant> int SetHotSpot(lua_State* state, DynamicCollisionHotSpot& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // Taken before the point is read, because reading a script's table can run script code, and
    // that code may end the hot spot's life.
    Core::ScriptLife* life = RunningWordLife();
    const Point2D point = LuaGetPoint(state, 1);
    // Must stay between the read and the write: if the hot spot went away meanwhile, this raises
    // an error before self is touched again.
    RaiseIfGone(state, life);
    // GetVariant gives a reference for the flip chosen at compile time, so this changes one
    // variant and leaves the other three.
    self.GetVariant(Variant) = point;
    return 0;
}

template <int (*F)(lua_State*, DynamicCollisionHotSpot&)>
constexpr ScriptWord HotSpot = &Bound<DynamicCollisionHotSpot, F>;

const ScriptMethodEntry kHotSpotWords[] = {
    {"GetHotSpotNoFlip", HotSpot<GetHotSpot<NoFlip>>},
    {"GetHotSpotHVFlip", HotSpot<GetHotSpot<HVFlip>>},
    {"GetHotSpotHFlip", HotSpot<GetHotSpot<HFlip>>},
    {"GetHotSpotVFlip", HotSpot<GetHotSpot<VFlip>>},
    {"SetHotSpotNoFlip", HotSpot<SetHotSpot<NoFlip>>},
    {"SetHotSpotHVFlip", HotSpot<SetHotSpot<HVFlip>>},
    {"SetHotSpotHFlip", HotSpot<SetHotSpot<HFlip>>},
    {"SetHotSpotVFlip", HotSpot<SetHotSpot<VFlip>>},
    {nullptr, nullptr},
};

// ---- static shapes: the same words for circles and segments

template <class Shape> int StaticSetZCollision(lua_State* state, Shape& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // The cast keeps the low byte: 300 is stored as 44, and 256 as 0.
    self.SetZCollision(static_cast<uint8_t>(CheckUInt32(state, 1)));
    return 0;
}

template <class Shape> int StaticGetZCollision(lua_State* state, Shape& self)
{
    PushUnsigned(state, self.GetZ_Collision());
    return 1;
}

template <class Shape> int StaticGetId(lua_State* state, Shape& self)
{
    // The id goes out unsigned like the user id, so a negative one would appear with 4294967296
    // added.
    PushUnsigned(state, static_cast<uint32_t>(self.GetId()));
    return 1;
}

template <class Shape> int StaticSetUserId(lua_State* state, Shape& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetUserId(CheckUInt32(state, 1));
    return 0;
}

template <class Shape> int StaticGetUserId(lua_State* state, Shape& self)
{
    PushUnsigned(state, self.GetUserId());
    return 1;
}

int StaticSetCircle(lua_State* state, StaticCollisionCircle& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetCircle(*CheckRecord<Circle2D>(state, 1, "Circle2D"));
    return 0;
}

int StaticGetCircle(lua_State* state, StaticCollisionCircle& self)
{
    // The life comes from the shape itself, not from LifeAt(state, 1) as in PushShape: in a word,
    // index 1 is an argument or empty, not the owner.
    Core::PushRecordToScript(state, &self.GetCircle(), kCircle, self.GetScriptLifetime());
    return 1;
}

int StaticSetLineSegment(lua_State* state, StaticCollisionLineSegment& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetLineSegment(*CheckRecord<LineSegment2D>(state, 1, "LineSegment2D"));
    return 0;
}

int StaticGetLineSegment(lua_State* state, StaticCollisionLineSegment& self)
{
    Core::PushRecordToScript(state, &self.GetLineSegment(), kSegment, self.GetScriptLifetime());
    return 1;
}

using StaticCircle = StaticCollisionCircle;
using StaticSegment = StaticCollisionLineSegment;

const ScriptMethodEntry kStaticCircleWords[] = {
    {"SetZCollision", &Bound<StaticCircle, StaticSetZCollision<StaticCircle>>},
    {"SetCircle", &Bound<StaticCircle, StaticSetCircle>},
    {"GetCircle", &Bound<StaticCircle, StaticGetCircle>},
    {"GetId", &Bound<StaticCircle, StaticGetId<StaticCircle>>},
    {"SetUserId", &Bound<StaticCircle, StaticSetUserId<StaticCircle>>},
    {"GetUserId", &Bound<StaticCircle, StaticGetUserId<StaticCircle>>},
    {"GetZ_Collision", &Bound<StaticCircle, StaticGetZCollision<StaticCircle>>},
    {nullptr, nullptr},
};

const ScriptMethodEntry kStaticSegmentWords[] = {
    {"SetZCollision", &Bound<StaticSegment, StaticSetZCollision<StaticSegment>>},
    {"SetLineSegment", &Bound<StaticSegment, StaticSetLineSegment>},
    {"GetLineSegment", &Bound<StaticSegment, StaticGetLineSegment>},
    {"GetId", &Bound<StaticSegment, StaticGetId<StaticSegment>>},
    {"SetUserId", &Bound<StaticSegment, StaticSetUserId<StaticSegment>>},
    {"GetUserId", &Bound<StaticSegment, StaticGetUserId<StaticSegment>>},
    {"GetZ_Collision", &Bound<StaticSegment, StaticGetZCollision<StaticSegment>>},
    {nullptr, nullptr},
};

// The resolver's class has to be the one the row's words and properties are built for, since the
// object travels between them as void*. Hot spots have no properties, hence their null last field.
const ScriptClass kShapeClasses[] = {
    {"DynamicCollisionHotSpot", nullptr, &ResolveRecord<DynamicCollisionHotSpot>, kHotSpotWords, nullptr},
    {"DynamicCollisionCircle", nullptr, &ResolveRecord<DynamicCircle>, kDynamicCircleWords,
     kDynamicCircleProperties},
    {"DynamicCollisionLineSegment", nullptr, &ResolveRecord<DynamicSegment>, kDynamicSegmentWords,
     kDynamicSegmentProperties},
    {"StaticCollisionCircle", nullptr, &ResolveRecord<StaticCircle>, kStaticCircleWords,
     kStaticCircleProperties},
    {"StaticCollisionLineSegment", nullptr, &ResolveRecord<StaticSegment>, kStaticSegmentWords,
     kStaticSegmentProperties},
};
} // namespace
} // namespace CollisionShapeTablesLocal

// Hands the descriptions to the class registry. The tables they point to are namespace constants,
// so those pointers stay good for the whole run.
void AddCollisionShapeTables()
{
    using namespace CollisionShapeTablesLocal;
    for (const ScriptClass& scriptClass : kShapeClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
