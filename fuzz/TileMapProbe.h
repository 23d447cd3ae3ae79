#pragma once

// What the tile-map fuzz targets do with a map that loaded: check its sizes
// and cell links, then animate it and run both tile-map tests and the cell
// queries for a box with hot spots moving across it and around it. Also the
// map's record, to tell whether a failed read changed it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_TileMap.h"
#include "foundation/core/Core_MemoryFile.h"
#include "fuzz/support/FuzzCollisionActor.h"

namespace FuzzTileMap
{
inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

inline std::vector<uint8_t> RecordOf(const Collision2D::TileMap& map)
{
    Core::MemoryFile file;
    map.Write(file);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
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
        Check(cell.content == &c);
        Check(cell.GetTile() == (inside ? &c.tiles[static_cast<size_t>(cell.myTileIndex)] : nullptr));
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
    FuzzCollisionActor box;
    CollisionActor& actor = box.actor;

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
    CheckContent(map);
}
// Reads into a fresh map (the engine's id counters restarted): a read that
// fails must leave the map and the tile-map id counter as they were; one
// that succeeds gives a map that is probed. True when it succeeded.
template <class Read> bool ReadFreshMap(Read read)
{
    Collision2D::EngineState::ResetCounters();
    Collision2D::TileMap map;
    map.SetPosition(Math::Point2D(-3, 4));
    const std::vector<uint8_t> before = RecordOf(map);
    if (!read(map))
    {
        Check(RecordOf(map) == before);
        Check(Collision2D::EngineState::GetTileMapIdCounter() == 2);
        return false;
    }
    Probe(map);
    return true;
}

} // namespace FuzzTileMap
