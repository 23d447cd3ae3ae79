#pragma once

// Table builders shared by the collision engine's script words.

#include <lua.hpp>

#include "collision/Collision_Layer.h"
#include "script/Script_RecordList.h"

namespace Collision2D
{
class CollisionFrame;
class DynamicObject;
} // namespace Collision2D

namespace Script
{
enum class FrameShapeKind
{
    LineSegments,
    Circles,
    HotSpots
};

// A new table holding, from key 1 upward, the present objects of a slot
// array in slot order (empty slots skipped), each through its own push. The
// objects are taken out of the slots before anything is pushed.
template <class T> void PushPresentSlots(lua_State* state, const Collision2D::CollisionSlots<T>& slots)
{
    RecordList::Push(state,
                     [&slots](RecordList& list)
                     {
                         for (int32_t slot = 1; slot < slots.count; ++slot)
                             if (T* object = slots.Get(slot))
                                 list.Add(*object);
                     });
}

// The frame's shape objects of one kind (each with its four flip variants),
// from key 1 upward, empty entries skipped.
void PushFrameShapes(lua_State* state, const Collision2D::CollisionFrame& frame, FrameShapeKind kind);
// The object's world shapes of one kind at its current pose, from key 1
// upward: segments and circles as copies owned by the script (the engine
// rewrites its own every step), hot spots as points. They are copied out of
// the object before the first point's constructor runs.
void PushWorldShapes(lua_State* state, const Collision2D::DynamicObject& object, FrameShapeKind kind);
} // namespace Script
