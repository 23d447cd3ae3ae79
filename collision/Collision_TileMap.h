#pragma once

#include <cstdint>

#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_ScriptHooks.h"
#include "collision/Collision_Utilities.h"
#include "foundation/math/Math_Point2D.h"

namespace Collision2D
{
// A grid of tiles laid over a rectangle of the world, held in a layer's
// tile-map slots. Its id comes from the engine-wide tile-map counter (at
// construction and at copying); results name the map by that id.
//
// This holds what the engine and its layers reach (id, z, placement and
// rectangles); the tiles, cells and their tests are built on top of it.
class TileMap : public MainCollisionObject
{
public:
    TileMap();
    // Kind and owner of the source, a fresh id, the source's rectangle,
    // position, centre and z.
    TileMap(const TileMap& other);
    TileMap& operator=(const TileMap&) = delete;
    virtual ~TileMap() = default;

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state) { Core::PushRecordToScript(state, this, "CollisionTileMap"); }

    TileMap* Clone() const;

    int32_t GetId() const { return id; }
    uint8_t GetZ_Collision() const { return z; }
    void SetZCollision(uint8_t value) { z = value; }

    // position := p - center: p names where the map's pivot lies.
    void SetPosition(const Math::Point2D& p);
    // The pivot keeps its place in the world.
    void SetCenter(const Math::Point2D& c);
    const Math::Point2D& GetPosition() const { return position; }
    const Math::Point2D& GetCenter() const { return center; }

    const ZemRect& GetBoundingRectangle() const { return boundingRectangle; }
    void SetBoundingRectangle(const ZemRect& value) { boundingRectangle = value; }
    const ZemRect& GetCurrentRectangle() const { return currentRectangle; }

private:
    ZemRect currentRectangle;
    int32_t id;
    ZemRect boundingRectangle;
    Math::Point2D position;
    Math::Point2D center;
    uint8_t z = 0;
};
} // namespace Collision2D
