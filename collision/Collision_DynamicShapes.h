#pragma once

#include <cstdint>

#include "collision/Collision_ScriptHooks.h"
#include "foundation/core/Core_Base.h"
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Point2D.h"

namespace Core
{
class File;
}

namespace Collision2D
{
// The four ways a sprite can be drawn, in the order used everywhere (memory,
// files, script properties).
enum FlipVariant : int32_t
{
    NoFlip = 0,
    HVFlip = 1,
    HFlip = 2,
    VFlip = 3
};

// The variant a sprite's two flip flags select.
FlipVariant SelectFlipVariant(bool flipHorizontal, bool flipVertical);

// Shapes of a collision frame, each held in the four flip variants so that a
// mirrored sprite collides mirrored without work at run time. A shape owns
// its geometry.
class DynamicCollisionLineSegment : public Core::Base
{
public:
    Math::LineSegment2D lineSegmentNoFlip;
    Math::LineSegment2D lineSegmentHVFlip;
    Math::LineSegment2D lineSegmentHFlip;
    Math::LineSegment2D lineSegmentVFlip;
    uint32_t userId = 0;

    virtual ~DynamicCollisionLineSegment() = default;
    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "DynamicCollisionLineSegment", scriptLifetime);
    }
    Core::ScriptLifetime& GetScriptLifetime() { return scriptLifetime; }

    Math::LineSegment2D& GetVariant(FlipVariant variant);
    const Math::LineSegment2D& GetVariant(FlipVariant variant) const;

    // Four segments (x1, y1, x2, y2) in variant order, then the user id: 68 bytes.
    void Write(Core::File& file) const;
    bool Read(Core::File& file);
    static constexpr uint32_t kRecordSize = 68;

private:
    Core::ScriptLifetime scriptLifetime{"frame line segment"};
};

class DynamicCollisionCircle : public Core::Base
{
public:
    Math::Circle2D circleNoFlip;
    Math::Circle2D circleHVFlip;
    Math::Circle2D circleHFlip;
    Math::Circle2D circleVFlip;
    uint32_t userId = 0;

    virtual ~DynamicCollisionCircle() = default;
    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "DynamicCollisionCircle", scriptLifetime);
    }
    Core::ScriptLifetime& GetScriptLifetime() { return scriptLifetime; }

    Math::Circle2D& GetVariant(FlipVariant variant);
    const Math::Circle2D& GetVariant(FlipVariant variant) const;

    // Four circles (centre x, centre y, radius) in variant order, then the
    // user id: 52 bytes.
    void Write(Core::File& file) const;
    bool Read(Core::File& file);
    static constexpr uint32_t kRecordSize = 52;

private:
    Core::ScriptLifetime scriptLifetime{"frame circle"};
};

class DynamicCollisionHotSpot : public Core::Base
{
public:
    Math::Point2D hotSpotNoFlip;
    Math::Point2D hotSpotHVFlip;
    Math::Point2D hotSpotHFlip;
    Math::Point2D hotSpotVFlip;

    virtual ~DynamicCollisionHotSpot() = default;
    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "DynamicCollisionHotSpot", scriptLifetime);
    }
    Core::ScriptLifetime& GetScriptLifetime() { return scriptLifetime; }

    Math::Point2D& GetVariant(FlipVariant variant);
    const Math::Point2D& GetVariant(FlipVariant variant) const;

    // Four points in variant order: 32 bytes.
    void Write(Core::File& file) const;
    bool Read(Core::File& file);
    static constexpr uint32_t kRecordSize = 32;

private:
    Core::ScriptLifetime scriptLifetime{"frame hot spot"};
};
} // namespace Collision2D
