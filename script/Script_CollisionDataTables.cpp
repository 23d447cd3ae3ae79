// Script words of the collision data: "ZemRect" (properties), the collision
// assets "CollisionFrame", "CollisionAnimation" and "CollisionActor", and
// "DynamicObject". A word called with too few arguments does nothing and
// returns nothing. Point arguments are tables read field by field, which can
// run script code: those words check their record's life again after reading
// them.
#include <algorithm>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_CollisionTables.h"
#include "script/Script_Conversions.h"
#include "script/Script_ProtectedPush.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace CollisionDataTablesLocal
{
namespace
{
using namespace Collision2D;

const char* const kRect = "ZemRect";

// ---- ZemRect

template <float ZemRect::*Field> void* RectField(void* self)
{
    // Gives the address of the float inside the rectangle itself, so storing through a property
    // changes that rectangle in place.
    return &(static_cast<ZemRect*>(self)->*Field);
}

const ScriptPropertyEntry kRectProperties[] = {
    {"top", &LuaStoreFloat, &LuaPushFloat, &RectField<&ZemRect::top>},
    {"left", &LuaStoreFloat, &LuaPushFloat, &RectField<&ZemRect::left>},
    {"right", &LuaStoreFloat, &LuaPushFloat, &RectField<&ZemRect::right>},
    {"bottom", &LuaStoreFloat, &LuaPushFloat, &RectField<&ZemRect::bottom>},
    {nullptr, nullptr, nullptr, nullptr},
};

// ---- CollisionFrame

// (point, flip): a hot spot; (point, point, user id, flip): a segment;
// (centre, radius, user id, flip): a circle. Other counts: nothing.
int FrameAddCollisionData(lua_State* state, CollisionFrame& self)
{
    const int count = ArgumentCount(state);
    // Taken before LuaGetPoint, whose field reads can call another word and so change what
    // RunningWordLife() returns.
    Core::ScriptLife* life = RunningWordLife();
    if (count == 2)
    {
        const Math::Point2D point = LuaGetPoint(state, 1);
        // Reading the point may have ended the frame's life. This has to stand between the last
        // read that can run script code and the first use of self; ToBool runs none, so it may
        // follow.
        RaiseIfGone(state, life);
        self.AddHotSpot(point, ToBool(state, 2));
    }
    else if (count == 4 && lua_istable(state, 2))
    {
        // With four arguments, a table at index 2 is the segment's second point. Anything else
        // there is taken as a radius, so a value that is not a number raises in CheckFloat.
        const Math::Point2D p1 = LuaGetPoint(state, 1);
        const Math::Point2D p2 = LuaGetPoint(state, 2);
        // The user id is read before the frame is touched, so a bad one raises with no segment
        // added.
        const int32_t userId = CheckInt32(state, 3);
        RaiseIfGone(state, life);
        self.AddLineSegment(p1, p2, userId, ToBool(state, 4));
    }
    else if (count == 4)
    {
        const Math::Point2D center = LuaGetPoint(state, 1);
        const float radius = CheckFloat(state, 2);
        const int32_t userId = CheckInt32(state, 3);
        RaiseIfGone(state, life);
        self.AddCircle(center, radius, userId, ToBool(state, 4));
    }
    return 0;
}

// (rect): mirrored variants; (rect, flip); more arguments: nothing.
int FrameSetBoundingRectangle(lua_State* state, CollisionFrame& self)
{
    const int count = ArgumentCount(state);
    // Calls with no argument or with three and more leave the frame unchanged and raise nothing,
    // even if the first argument is not a rectangle.
    if (count < 1 || count > 2)
        return 0;
    // Refers to the caller's rectangle without copying it. That holds because nothing between here
    // and the end of the call below runs script code in this word.
    const ZemRect& rect = *CheckRecord<ZemRect>(state, 1, kRect);
    self.SetBoundingRectangle(rect, count == 1 ? true : ToBool(state, 2));
    return 0;
}

// Wraps a typed word as the untyped ScriptWord the method table stores. The word is a template
// argument, so each one gets its own plain function pointer.
template <int (*F)(lua_State*, CollisionFrame&)> constexpr ScriptWord Frame = &Bound<CollisionFrame, F>;

const ScriptMethodEntry kFrameWords[] = {
    {"AddCollisionData", Frame<FrameAddCollisionData>},
    {"SetBoundingRectangle", Frame<FrameSetBoundingRectangle>},
    {nullptr, nullptr},
};

int AnimationAddCollisionFrame(lua_State* state, CollisionAnimation& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // The frame is passed by address, not copied here. CheckRecord raises for another class, a
    // null address or a frame that is gone, so the animation is never given null.
    self.AddCollisionFrame(CheckRecord<CollisionFrame>(state, 1, "CollisionFrame"));
    return 0;
}

int ActorAddCollisionAnimation(lua_State* state, CollisionActor& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // As with frames above, the actor gets the animation's own address, and a wrong or missing
    // record raises before self is touched.
    self.AddCollisionAnimation(CheckRecord<CollisionAnimation>(state, 1, "CollisionAnimation"));
    return 0;
}

const ScriptMethodEntry kAnimationWords[] = {
    {"AddCollisionFrame", &Bound<CollisionAnimation, AnimationAddCollisionFrame>},
    {nullptr, nullptr},
};

const ScriptMethodEntry kActorWords[] = {
    {"AddCollisionAnimation", &Bound<CollisionActor, ActorAddCollisionAnimation>},
    {nullptr, nullptr},
};

// ---- DynamicObject

// The byte of the number; 255 is stored as 254.
int DynamicSetZCollision(lua_State* state, DynamicObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // Only the low eight bits survive, and they are then read as signed: 300 arrives as 44, and
    // 200 as -56.
    self.SetZCollision(static_cast<int8_t>(static_cast<uint8_t>(CheckUInt32(state, 1))));
    return 0;
}

// The point is the last argument.
template <void (DynamicObject::*Set)(const Math::Point2D&)>
int DynamicSetPoint(lua_State* state, DynamicObject& self)
{
    const int count = ArgumentCount(state);
    if (count < 1)
        return 0;
    Core::ScriptLife* life = RunningWordLife();
    // count is the index of the last argument: with one argument the point is read from index 1,
    // with three from index 3, and the earlier ones are ignored.
    const Math::Point2D point = LuaGetPoint(state, count);
    // self must not be used before this check, since a metamethod run by the point's field reads
    // may have freed the object.
    RaiseIfGone(state, life);
    (self.*Set)(point);
    return 0;
}

// The setter is a template argument, so every word built from this shares the same checks: no
// argument does nothing, and a value that is not a number raises before the setter is called.
template <void (DynamicObject::*Set)(float)> int DynamicSetNumber(lua_State* state, DynamicObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    (self.*Set)(CheckFloat(state, 1));
    return 0;
}

// The argument is read by Lua's rules of truth: only nil and false switch the flag off, so passing
// 0 switches it on.
template <void (DynamicObject::*Set)(bool)> int DynamicSetFlag(lua_State* state, DynamicObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    (self.*Set)(ToBool(state, 1));
    return 0;
}

int DynamicSetCollisionType(lua_State* state, DynamicObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // Also a truth test, not a number: SetCollisionType(0) passes 1, because 0 is true in Lua.
    // Only false and nil pass 0.
    self.SetCollisionType(ToBool(state, 1) ? 1 : 0);
    return 0;
}

int DynamicSetCanCollid(lua_State* state, DynamicObject& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    // The first argument is truncated toward zero, so 2.9 selects 2; the second is a truth value.
    self.SetCanCollid(CheckInt32(state, 1), ToBool(state, 2));
    return 0;
}

int DynamicSetCurrentCollisionFrame(lua_State* state, DynamicObject& self)
{
    if (ArgumentCount(state) < 4)
        return 0;
    // Both indices are read into locals first because C++ does not fix the order in which call
    // arguments are evaluated. This way a bad first argument is the one reported when both are
    // bad.
    const int32_t animation = CheckInt32(state, 1);
    const int32_t frame = CheckInt32(state, 2);
    self.SetCurrentCollisionFrame(animation, frame, ToBool(state, 3), ToBool(state, 4));
    return 0;
}

// (actor [, animation [, frame]]): missing indices are 0.
int DynamicAddCollisionData(lua_State* state, DynamicObject& self)
{
    const int count = ArgumentCount(state);
    if (count < 1)
        return 0;
    CollisionActor* actor = CheckRecord<CollisionActor>(state, 1, "CollisionActor");
    // The argument count decides, not the value: AddCollisionData(actor) uses 0 and 0, but an
    // explicit nil in second place counts as an argument and raises in CheckInt32.
    const int32_t animation = count >= 2 ? CheckInt32(state, 2) : 0;
    const int32_t frame = count >= 3 ? CheckInt32(state, 3) : 0;
    self.AddCollisionData(actor, animation, frame);
    return 0;
}

int DynamicSetCollisionActor(lua_State* state, DynamicObject& self)
{
    // Unlike AddCollisionData, both indices are required here: with fewer than three arguments the
    // object keeps what it had.
    if (ArgumentCount(state) < 3)
        return 0;
    CollisionActor* actor = CheckRecord<CollisionActor>(state, 1, "CollisionActor");
    const int32_t animation = CheckInt32(state, 2);
    const int32_t frame = CheckInt32(state, 3);
    self.SetCollisionActor(actor, animation, frame);
    return 0;
}

// Changes the current frame's rectangle (the shared asset); flip is true with
// one argument.
int DynamicSetBoundingRectangle(lua_State* state, DynamicObject& self)
{
    const int count = ArgumentCount(state);
    if (count < 1)
        return 0;
    const ZemRect& rect = *CheckRecord<ZemRect>(state, 1, kRect);
    const bool flip = count == 1 ? true : ToBool(state, 2);
    // An object without a current frame is left as it is, although its arguments have been checked
    // by then and may have raised.
    if (CollisionFrame* frame = self.GetCurrentFrame())
        frame->SetBoundingRectangle(rect, flip);
    return 0;
}

int DynamicGetCurrentHotSpot(lua_State* state, DynamicObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // The point is copied out before LuaPushPoint, which calls the script's "CreatePoint": that
    // code may free the object, and self is not used after this line.
    const Math::Point2D p = self.GetCurrentHotSpot(CheckInt32(state, 1));
    LuaPushPoint(state, p.x, p.y);
    return 1;
}

int DynamicGetBoundingRectangle(lua_State* state, DynamicObject& self)
{
    // The script gets its own copy inside the userdata, so setting "top" or another property on
    // the result does not move the object's rectangle.
    const ZemRect rect = self.GetBoundingRectangle();
    Core::PushValueToScript(state, rect, kRect);
    return 1;
}

int DynamicGetCurrentBoundingRectangle(lua_State* state, DynamicObject& self)
{
    const ZemRect rect = self.GetCurrentBoundingRectangle();
    Core::PushValueToScript(state, rect, kRect);
    return 1;
}

int DynamicGetBoundingRectangleCheckingTileMap(lua_State* state, DynamicObject& self)
{
    // Gives a boolean, not a rectangle, whatever the word's name suggests.
    lua_pushboolean(state, self.GetBoundingRectangleCheckingTileMap());
    return 1;
}

int DynamicGetCanCollid(lua_State* state, DynamicObject& self)
{
    // Without an argument no value is returned, which a script assigning the result sees as nil,
    // not false.
    if (ArgumentCount(state) < 1)
        return 0;
    lua_pushboolean(state, self.GetCanCollid(CheckInt32(state, 1)));
    return 1;
}

template <FrameShapeKind Kind> int DynamicGetFrameShapes(lua_State* state, DynamicObject& self)
{
    // Hands out the shapes of the frame asset itself. Without a current frame the script gets an
    // empty table instead of nil, so it can loop over the result untested.
    if (CollisionFrame* frame = self.GetCurrentFrame())
        PushFrameShapes(state, *frame, Kind);
    else
        lua_newtable(state);
    return 1;
}

template <FrameShapeKind Kind> int DynamicGetWorldShapes(lua_State* state, DynamicObject& self)
{
    // Gives copies of the object's world shapes, unlike DynamicGetFrameShapes, so the result does
    // not follow the object when it moves later.
    PushWorldShapes(state, self, Kind);
    return 1;
}

template <int (*F)(lua_State*, DynamicObject&)> constexpr ScriptWord D = &Bound<DynamicObject, F>;

// GetCircles, GetHotSpots and GetLineSegments read the frame's shapes, while their GetCurrent...
// counterparts read the world shapes. Words made from DynamicSetPoint, DynamicSetNumber and
// DynamicSetFlag differ only in the setter named here.
const ScriptMethodEntry kDynamicWords[] = {
    {"SetZCollision", D<DynamicSetZCollision>},
    {"SetPosition", D<DynamicSetPoint<&DynamicObject::SetPosition>>},
    {"SetOldPosition", D<DynamicSetPoint<&DynamicObject::SetOldPosition>>},
    {"SetOrientation", D<DynamicSetNumber<&DynamicObject::SetOrientation>>},
    {"SetOldOrientation", D<DynamicSetNumber<&DynamicObject::SetOldOrientation>>},
    {"SetUpdateOnIdle", D<DynamicSetFlag<&DynamicObject::SetUpdateOnIdle>>},
    {"AddCollisionData", D<DynamicAddCollisionData>},
    {"SetBoundingRectangle", D<DynamicSetBoundingRectangle>},
    {"SetCollisionType", D<DynamicSetCollisionType>},
    {"SetCanCollid", D<DynamicSetCanCollid>},
    {"SetCollisionActor", D<DynamicSetCollisionActor>},
    {"SetCurrentCollisionFrame", D<DynamicSetCurrentCollisionFrame>},
    {"SetCollisionThickness", D<DynamicSetNumber<&DynamicObject::SetCollisionThickness>>},
    {"SetBoundingRectangleCheckingTileMap",
     D<DynamicSetFlag<&DynamicObject::SetBoundingRectangleCheckingTileMap>>},
    {"GetCurrentHotSpot", D<DynamicGetCurrentHotSpot>},
    {"GetBoundingRectangle", D<DynamicGetBoundingRectangle>},
    {"GetBoundingRectangleCheckingTileMap", D<DynamicGetBoundingRectangleCheckingTileMap>},
    {"GetCanCollid", D<DynamicGetCanCollid>},
    {"GetCircles", D<DynamicGetFrameShapes<FrameShapeKind::Circles>>},
    {"GetCurrentBoundingRectangle", D<DynamicGetCurrentBoundingRectangle>},
    {"GetCurrentCircles", D<DynamicGetWorldShapes<FrameShapeKind::Circles>>},
    {"GetCurrentHotSpots", D<DynamicGetWorldShapes<FrameShapeKind::HotSpots>>},
    {"GetCurrentLineSegments", D<DynamicGetWorldShapes<FrameShapeKind::LineSegments>>},
    {"GetHotSpots", D<DynamicGetFrameShapes<FrameShapeKind::HotSpots>>},
    {"GetLineSegments", D<DynamicGetFrameShapes<FrameShapeKind::LineSegments>>},
    {nullptr, nullptr},
};

template <class Shape> void PushShapeList(lua_State* state, const std::vector<Shape*>& shapes)
{
    // Null entries are left out: a list of A, null, B adds A and B. Each shape goes on by
    // reference, not as a copy.
    RecordList::Push(state,
                     [&shapes](RecordList& list)
                     {
                         for (Shape* shape : shapes)
                             if (shape)
                                 list.Add(*shape);
                     });
}

// The current frame's shapes of a kind that the world list holds: a frame
// given shapes after the object was bound has more until the next refresh.
template <class Shape> std::vector<Shape> WorldShapes(int32_t frameCount, const std::vector<Shape>& world)
{
    // Takes the smaller of the two counts: 5 frame shapes with 3 in the world list give 3, and 2
    // with 4 give 2. The sign is tested before the cast, since -1 would become a huge size_t and
    // select the whole world list.
    const size_t count = frameCount < 0 ? 0 : std::min(static_cast<size_t>(frameCount), world.size());
    return std::vector<Shape>(world.begin(), world.begin() + static_cast<std::ptrdiff_t>(count));
}

// The world shapes as the object had them when the word began.
struct WorldShapesCopy
{
    // Says which one of the three lists below is filled; the other two stay empty, and
    // BuildWorldShapes depends on that.
    FrameShapeKind kind;
    std::vector<Math::LineSegment2D> lineSegments;
    std::vector<Math::Circle2D> circles;
    std::vector<Math::Point2D> hotSpots;
};

WorldShapesCopy CopyWorldShapes(const DynamicObject& object, FrameShapeKind kind)
{
    // No Lua call is made in this function, so the vectors can be filled, and can throw, without a
    // Lua error jumping over their destructors.
    WorldShapesCopy copy{kind, {}, {}, {}};
    switch (kind)
    {
    case FrameShapeKind::LineSegments:
        copy.lineSegments = WorldShapes(object.GetFrameLineSegmentCount(), object.GetCurrentLineSegments());
        break;
    case FrameShapeKind::Circles:
        copy.circles = WorldShapes(object.GetFrameCircleCount(), object.GetCurrentCircles());
        break;
    case FrameShapeKind::HotSpots:
        copy.hotSpots = WorldShapes(object.GetFrameHotSpotCount(), object.GetCurrentHotSpots());
        break;
    }
    return copy;
}

// Runs protected: each point is made by the script's "CreatePoint".
void BuildWorldShapes(lua_State* state, const WorldShapesCopy& copy)
{
    // At most one of the three loops has anything to do. Each numbers its entries from 1, so a
    // copy with two filled lists would have the later loop overwrite entries of the earlier one.
    lua_newtable(state);
    for (size_t i = 0; i < copy.lineSegments.size(); ++i)
    {
        Core::PushValueToScript(state, copy.lineSegments[i], "LineSegment2D");
        // The new value is on top and the table just below it, hence -2. Lua lists start at 1, so
        // i = 0 is stored at 1; the store also pops the value, leaving the table on top for the
        // next turn.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    for (size_t i = 0; i < copy.circles.size(); ++i)
    {
        Core::PushValueToScript(state, copy.circles[i], "Circle2D");
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    for (size_t i = 0; i < copy.hotSpots.size(); ++i)
    {
        // "CreatePoint" may raise or free the object here; the loop reads only the copy, so its
        // size and contents cannot change under it.
        LuaPushPoint(state, copy.hotSpots[i].x, copy.hotSpots[i].y);
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
}

// In each row the resolver and the tables must be for the same type: Bound and RectField cast self
// from void* unchecked, so a mismatched row would still compile. The array has static storage
// because registration keeps the addresses of its rows.
const ScriptClass kDataClasses[] = {
    {kRect, nullptr, &ResolveRecord<ZemRect>, nullptr, kRectProperties},
    {"CollisionFrame", nullptr, &ResolveRecord<CollisionFrame>, kFrameWords, nullptr},
    {"CollisionAnimation", nullptr, &ResolveRecord<CollisionAnimation>, kAnimationWords, nullptr},
    {"CollisionActor", nullptr, &ResolveRecord<CollisionActor>, kActorWords, nullptr},
    {"DynamicObject", nullptr, &ResolveRecord<DynamicObject>, kDynamicWords, nullptr},
};
} // namespace
} // namespace CollisionDataTablesLocal

void PushFrameShapes(lua_State* state, const Collision2D::CollisionFrame& frame, FrameShapeKind kind)
{
    using namespace CollisionDataTablesLocal;
    // A new FrameShapeKind needs a case here and in CopyWorldShapes: DynamicGetFrameShapes reports
    // one result whatever was pushed, so a kind without a case would return some other stack
    // value.
    switch (kind)
    {
    case FrameShapeKind::LineSegments:
        PushShapeList(state, frame.lineSegments);
        break;
    case FrameShapeKind::Circles:
        PushShapeList(state, frame.circles);
        break;
    case FrameShapeKind::HotSpots:
        PushShapeList(state, frame.hotSpots);
        break;
    }
}

void PushWorldShapes(lua_State* state, const Collision2D::DynamicObject& object, FrameShapeKind kind)
{
    using namespace CollisionDataTablesLocal;
    // Splits the work in two: the lambda reads the object, and BuildWorldShapes sees only the
    // copy. Keep object out of the second step, where script code runs and may free it.
    PushCopy<WorldShapesCopy>(
        state, [&object, kind] { return CopyWorldShapes(object, kind); }, &BuildWorldShapes);
}

void AddCollisionDataTables()
{
    using namespace CollisionDataTablesLocal;
    // The loop variable has to be a reference: RegisterScriptClass stores its address, and a copy
    // made for each turn would be gone after it.
    for (const ScriptClass& scriptClass : kDataClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
