#include "collision/Collision_TileMap.h"

#include "collision/Collision_EngineState.h"

namespace Collision2D
{
TileMap::TileMap() : MainCollisionObject(KIND_TILE_MAP), id(EngineState::TakeTileMapId()) {}

TileMap::TileMap(const TileMap& other)
    : MainCollisionObject(other), id(EngineState::TakeTileMapId()),
      boundingRectangle(other.boundingRectangle), position(other.position), center(other.center), z(other.z)
{
}

TileMap* TileMap::Clone() const
{
    return new (__FILE__, __LINE__) TileMap(*this);
}

void TileMap::SetPosition(const Math::Point2D& p)
{
    position = Math::Point2D(p.x - center.x, p.y - center.y);
}

void TileMap::SetCenter(const Math::Point2D& c)
{
    position = Math::Point2D(position.x + center.x - c.x, position.y + center.y - c.y);
    center = c;
}
} // namespace Collision2D
