#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_DynamicShapes.h"
#include "collision/Collision_ScriptHooks.h"
#include "collision/Collision_Utilities.h"
#include "foundation/core/Core_Base.h"

namespace Core
{
class File;
}

namespace Collision2D
{
// The hit box of one animation frame of a sprite: its bounding rectangle and
// its shapes in local coordinates, each in the four flip variants. The frame
// owns its shapes.
class CollisionFrame : public Core::Base
{
public:
    ZemRect rectangleNoFlip;
    ZemRect rectangleHVFlip;
    ZemRect rectangleHFlip;
    ZemRect rectangleVFlip;
    std::vector<DynamicCollisionLineSegment*> lineSegments;
    std::vector<DynamicCollisionCircle*> circles;
    std::vector<DynamicCollisionHotSpot*> hotSpots;

    CollisionFrame() = default;
    CollisionFrame(const CollisionFrame&) = delete;
    CollisionFrame& operator=(const CollisionFrame&) = delete;
    virtual ~CollisionFrame();

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "CollisionFrame", scriptLifetime);
    }
    Core::ScriptLifetime& GetScriptLifetime() { return scriptLifetime; }

    // With flip false the flipped variants are copies of the given shape;
    // with flip true they are its mirror images (a mirrored segment runs
    // from the image of p2 to the image of p1, so its left side stays out).
    void SetBoundingRectangle(const ZemRect& rect, bool flip);
    void AddLineSegment(const Math::Point2D& p1, const Math::Point2D& p2, int32_t userId, bool flip);
    void AddCircle(const Math::Point2D& center, float radius, int32_t userId, bool flip);
    void AddHotSpot(const Math::Point2D& point, bool flip);

    const ZemRect& GetRectangle(FlipVariant variant) const;

    void Write(Core::File& file) const;
    // Replaces the frame's contents (its old shapes are deleted). Every count
    // is checked against the bytes left and a cap before shapes are made; on
    // failure the file is failed and the frame is left empty.
    bool Read(Core::File& file);
    // The four rectangles and three empty counts.
    static constexpr uint32_t kMinRecordSize = 76;

private:
    void DeleteShapes();

    Core::ScriptLifetime scriptLifetime{"collision frame"};
};
} // namespace Collision2D
