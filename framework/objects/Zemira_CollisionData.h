#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_Results.h"
#include "foundation/core/Core_String.h"

namespace Collision2D
{
class CollisionEngine;
}

namespace Zemira
{
class GameObject;

// A view of one game object's collision results as the collision engine left
// them after its last update (null when the object has no dynamic collision
// object): the lists of bounding-rectangle, dynamic-geometry, static circle,
// static segment and tile-map results, each with its current count. Made on
// demand, never kept. Every query answers false, 0 or null on a null view,
// and for an index that is not below the current count of its list.
class CollisionData
{
public:
    CollisionData() = default;
    // The results and the engine that holds them (and the objects they name).
    CollisionData(Collision2D::CollisionResults* results, const Collision2D::CollisionEngine* engine)
        : results(results), engine(engine)
    {
    }

    bool IsNull() const { return results == nullptr; }
    Collision2D::CollisionResults* GetResults() const { return results; }

    // Dynamic-geometry results when geometry is true, else bounding rectangles.
    int32_t GetNumberOfCollidedSprites(bool geometry) const;
    int32_t GetNumberOfCollidedCircles() const;
    int32_t GetNumberOfCollidedLineSegments() const;
    int32_t GetNumberOfCollidedTileMaps() const;

    // The game object owning the other party of a record.
    GameObject* GetCollidedSprite(int32_t index, bool geometry) const;
    // The record itself: a DGEO_C when geometry is true, else a BRECT_C.
    const void* GetCollidedSpriteData(int32_t index, bool geometry) const;
    const Collision2D::CIR_C* GetCollidedCircleData(int32_t index) const;
    const Collision2D::LNS_C* GetCollidedLineSegmentData(int32_t index) const;
    const Collision2D::TMAP_C* GetCollidedTileMapData(int32_t index) const;

    // Some current record's other party is owned by an object of that name.
    bool IsCollidedWithSprite(const Core::String& name, bool geometry) const;
    // Some current segment (circle) contact inside a current dynamic-geometry
    // result names that user id of the other object's shape.
    bool IsCollidedWithSpriteLineSegment(uint32_t userId) const;
    bool IsCollidedWithSpriteCircle(uint32_t userId) const;
    // Some current static segment (circle) result names that user id of
    // the world's shape.
    bool IsCollidedWithLineSegment(uint32_t userId) const;
    bool IsCollidedWithCircle(uint32_t userId) const;
    // Some current tile-map result belongs to a tile map owned by an object
    // of that name.
    bool IsCollidedWithTileMap(const Core::String& name) const;

    // Whether one of this object's own segments (circles), by user id, took
    // part in any contact record of the whole lists (stale entries too: the
    // engine marks their ids so that they match no shape); optionally only in
    // records against the other shape's user id.
    bool IsMyLineSegmentCollided(int32_t ownUserId) const;
    bool IsMyLineSegmentCollided(int32_t ownUserId, uint32_t otherUserId) const;
    bool IsMyCircleCollided(int32_t ownUserId) const;
    bool IsMyCircleCollided(int32_t ownUserId, uint32_t otherUserId) const;

    // Tile-map entry filters over one tile-map result, from a start entry to
    // the current count of its new (static) entries. A filter is active when
    // the tile id is not 255, a cell coordinate or hot-spot index is 0 or
    // more, the side is not 0. The indices of the matching entries are
    // written as bytes (so they wrap from 256); true when any matched.
    bool GetTileMapNewEntries_UsingBoundingRectangle(int32_t result, int32_t start, uint8_t tileId,
                                                     int32_t cellX, int32_t cellY, int32_t side,
                                                     std::vector<uint8_t>& entries) const;
    bool GetTileMapStaticEntries_UsingBoundingRectangle(int32_t result, int32_t start, uint8_t tileId,
                                                        int32_t cellX, int32_t cellY, int32_t side,
                                                        std::vector<uint8_t>& entries) const;
    bool GetTileMapNewEntries_UsingHotSpot(int32_t result, int32_t start, uint8_t tileId, int32_t cellX,
                                           int32_t cellY, int32_t side, int32_t hotSpot,
                                           std::vector<uint8_t>& entries) const;
    bool GetTileMapStaticEntries_UsingHotSpot(int32_t result, int32_t start, uint8_t tileId, int32_t cellX,
                                              int32_t cellY, int32_t hotSpot,
                                              std::vector<uint8_t>& entries) const;

    // The filter values of the tile-map queries; inactive values match anything.
    struct TileFilter
    {
        uint8_t tileId;  // 255: any
        int32_t cellX;   // below 0: any
        int32_t cellY;   // below 0: any
        int32_t side;    // 0: any
        int32_t hotSpot; // below 0: any
        bool Matches(const Collision2D::TMAP_DATA_BASE& entry) const;
    };

private:
    bool IsMyShapeCollided(bool segment, int32_t ownUserId, const uint32_t* otherUserId) const;
    template <class Record>
    bool AnyInnerUserId(std::vector<Record> Collision2D::DGEO_C::*list, int32_t Collision2D::DGEO_C::*count,
                        uint32_t userId) const;
    bool FilterTileEntries(int32_t result, int32_t start, bool newEntries, const TileFilter& filter,
                           std::vector<uint8_t>& entries) const;

    // The game object owning the collision object a result names, or null.
    GameObject* OwnerOfResult(Collision2D::CollisionHandle handle) const;

    Collision2D::CollisionResults* results = nullptr;
    const Collision2D::CollisionEngine* engine = nullptr;
};
} // namespace Zemira
