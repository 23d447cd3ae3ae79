#pragma once

// What the tile-map fuzz targets do with a map that loaded: check its sizes
// and cell links, then animate it and run both tile-map tests and the cell
// queries for a box with hot spots moving across it and around it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_TileMap.h"

namespace FuzzTileMap
{
inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

inline void CheckContent(const Collision2D::TileMap& map)
{
    const Collision2D::TileMapContent& c = map.GetContent();
    Check(c.columns >= 0 && c.rows >= 0 && c.tileCount >= 0);
    Check(c.cells.size() == static_cast<size_t>(c.columns) * static_cast<size_t>(c.rows));
    Check(c.tiles.size() == static_cast<size_t>(c.tileCount));
    Check(c.width == static_cast<int64_t>(c.dimension) * c.columns);
    Check(c.height == static_cast<int64_t>(c.dimension) * c.rows);
    Check(c.cells.empty() || c.dimension > 0);
    for (const Collision2D::Cell& cell : c.cells)
    {
        const bool inside = cell.myTileIndex >= 0 && cell.myTileIndex < c.tileCount;
        Check(cell.tile == (inside ? &c.tiles[static_cast<size_t>(cell.myTileIndex)] : nullptr));
    }
    for (const Collision2D::Tile& tile : c.tiles)
    {
        Check(tile.frameCount >= 0 && tile.imageIds.size() == static_cast<size_t>(tile.frameCount) &&
              tile.durations.size() == tile.imageIds.size() && tile.frameIds.size() == tile.imageIds.size());
        Check(tile.frameCount == 0 ? tile.currentFrame == 0
                                   : tile.currentFrame >= 0 && tile.currentFrame < tile.frameCount);
    }
}

inline void Probe(Collision2D::TileMap& map)
{
    using namespace Collision2D;
    CheckContent(map);
    CollisionActor actor;
    auto* animation = new CollisionAnimation();
    auto* frame = new CollisionFrame();
    frame->SetBoundingRectangle(ZemRect(6, -6, 6, -6), true);
    frame->AddHotSpot(Math::Point2D(-5, -5), true);
    frame->AddHotSpot(Math::Point2D(5, 6), true);
    animation->AddCollisionFrame(frame);
    actor.AddCollisionAnimation(animation);

    const float width = static_cast<float>(map.GetWidth());
    const float height = static_cast<float>(map.GetHeight());
    const Math::Point2D origin = map.GetPosition();
    std::vector<uint8_t> ids;
    for (int32_t path = 0; path < 6; ++path)
    {
        DynamicObject object;
        object.AddCollisionData(&actor, 0, 0);
        object.SetBoundingRectangleCheckingTileMap(path % 2 == 0);
        const float x0 = origin.x - 10.0f + (width + 20.0f) * static_cast<float>(path) / 5.0f;
        object.SetPosition(Math::Point2D(x0, origin.y - 10.0f));
        object.ResetMotion();
        for (int32_t step = 0; step < 8; ++step)
        {
            object.SetPosition(
                Math::Point2D(x0 + static_cast<float>(step * (path - 2)) * 7.0f,
                              origin.y - 10.0f + (height + 20.0f) * static_cast<float>(step) / 7.0f));
            object.SetOrientation(static_cast<float>(step * path * 15));
            object.UpdateGeometry();
            map.Update(0.05f);
            map.TestObject(object, 0);
            map.GetCollidedCellsIDWithBoundingRectangle(object, step + 1, ids);
            map.GetCollidedCellsIDWithHotSpots(object, step + 1, ids);
            map.GetCollidedCellId(object.GetCurrentHotSpot(0), path + step);
            const CollisionResults& results = *object.GetCollisionResults();
            Check(results.currentTileMapsNumber >= 0 &&
                  results.currentTileMapsNumber < results.buffer_TileMaps);
            object.EndStep();
        }
    }
    delete frame;
    delete animation;
    CheckContent(map);
}
} // namespace FuzzTileMap
