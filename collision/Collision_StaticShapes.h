#pragma once

#include <cstdint>

#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_ScriptHooks.h"
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_LineSegment2D.h"

namespace Core
{
class File;
}

namespace Collision2D
{
// A fixed circle of a collision layer. Its id comes from the engine-wide
// static-circle counter (at construction and at copying), so results name it
// the same way whichever layer holds it.
class StaticCollisionCircle : public MainCollisionObject
{
public:
    StaticCollisionCircle();
    // Kind and owner of the source, a fresh id, the source's user id, z,
    // tested flag and a geometry of its own equal to the source's.
    StaticCollisionCircle(const StaticCollisionCircle& other);
    StaticCollisionCircle& operator=(const StaticCollisionCircle&) = delete;
    virtual ~StaticCollisionCircle() = default;

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "StaticCollisionCircle", GetScriptLifetime());
    }

    StaticCollisionCircle* Clone() const;

    const Math::Circle2D& GetCircle() const { return circle; }
    Math::Circle2D& GetCircle() { return circle; }
    void SetCircle(const Math::Circle2D& value) { circle = value; }
    int32_t GetId() const { return id; }
    uint32_t GetUserId() const { return userId; }
    void SetUserId(uint32_t value) { userId = value; }
    uint8_t GetZ_Collision() const { return z; }
    void SetZCollision(uint8_t value) { z = value; }
    uint8_t GetTested() const { return tested; }
    void SetTested(uint8_t value) { tested = value; }

    // kind, circle, the id counter, id, user id, z, tested flag: 30 bytes.
    void Write(Core::File& file) const;
    // Refuses a record of another kind or with an id or counter outside the
    // kind's handle range; the owner becomes none and the counter takes the
    // stored value.
    bool Read(Core::File& file);
    static constexpr uint32_t kRecordSize = 30;

private:
    Math::Circle2D circle;
    int32_t id;
    uint32_t userId = 0;
    uint8_t z = 0;
    uint8_t tested = 0;
};

// A fixed line segment of a collision layer; ids from the static-segment
// counter. A segment's outward side is its left side.
class StaticCollisionLineSegment : public MainCollisionObject
{
public:
    StaticCollisionLineSegment();
    StaticCollisionLineSegment(const StaticCollisionLineSegment& other);
    StaticCollisionLineSegment& operator=(const StaticCollisionLineSegment&) = delete;
    virtual ~StaticCollisionLineSegment() = default;

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "StaticCollisionLineSegment", GetScriptLifetime());
    }

    StaticCollisionLineSegment* Clone() const;

    const Math::LineSegment2D& GetLineSegment() const { return lineSegment; }
    Math::LineSegment2D& GetLineSegment() { return lineSegment; }
    void SetLineSegment(const Math::LineSegment2D& value) { lineSegment = value; }
    int32_t GetId() const { return id; }
    uint32_t GetUserId() const { return userId; }
    void SetUserId(uint32_t value) { userId = value; }
    uint8_t GetZ_Collision() const { return z; }
    void SetZCollision(uint8_t value) { z = value; }
    uint8_t GetTested() const { return tested; }
    void SetTested(uint8_t value) { tested = value; }

    // kind, segment, the id counter, id, user id, z, tested flag: 34 bytes.
    void Write(Core::File& file) const;
    bool Read(Core::File& file);
    static constexpr uint32_t kRecordSize = 34;

private:
    Math::LineSegment2D lineSegment;
    int32_t id;
    uint32_t userId = 0;
    uint8_t z = 0;
    uint8_t tested = 0;
};
} // namespace Collision2D
