/*
 * Answers questions about what one game object touched, read straight from the result lists the
 * collision engine filled. The view holds bare pointers to the results and the engine, so both
 * must outlive it. A null view counts 0 of everything, and the index getters rely on that to
 * refuse any index before they touch a list. Handles in the records become game objects through
 * the engine, which is how the name queries work. The queries on the object's own shapes share one
 * search over the entire lists, and the tile-map queries share one filter that returns entry
 * indices.
 */
#include "framework/objects/Zemira_CollisionData.h"

#include <algorithm>

#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_MainCollisionObject.h"
#include "framework/objects/Zemira_GameObject.h"

namespace Zemira
{
namespace
{
bool InRange(int32_t index, int32_t count)
{
    return index >= 0 && index < count;
}

// Works for any record type with a `userId`, so static results and the contacts nested in
// dynamic-geometry results share it.
template <class Record>
bool AnyCurrentUserId(const std::vector<Record>& records, int32_t count, uint32_t userId)
{
    // The list can hold more records than are current, and the lower of the two limits is used, so
    // neither stale records nor places past the end are read. With a count of 2 and 5 stored
    // records, only records 0 and 1 are compared.
    const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(records.size()));
    for (int32_t i = 0; i < n; ++i)
    {
        if (records[static_cast<size_t>(i)].userId == userId)
            return true;
    }
    return false;
}

// Whether a contact record lists the own shape id among its first n points.
bool RecordHasOwnId(const Collision2D::ShapeContact_C& record, bool segment, int32_t ownUserId,
                    const uint32_t* otherUserId, int32_t points)
{
    // A null `otherUserId` means any other shape will do; a pointer leaves every id value, 0
    // included, free to be asked for.
    if (otherUserId && record.userId != *otherUserId)
        return false;
    const int32_t* own = segment ? record.myLineSegmentUserId : record.myCircleUserId;
    for (int32_t k = 0; k < points; ++k)
    {
        if (own[k] == ownUserId)
            return true;
    }
    return false;
}

// Collects positions in the whole list, not offsets from `start`: with `start` 2 and matches at 2
// and 5 the result is {2, 5}, and a caller can go on from 6. A negative `start` counts as 0, and
// one at or past the end gives an empty result and false.
template <class Entry>
bool FilterEntries(const std::vector<Entry>& list, int32_t count, int32_t start,
                   const CollisionData::TileFilter& filter, std::vector<uint8_t>& entries)
{
    entries.clear();
    const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(list.size()));
    for (int32_t i = std::max(start, 0); i < n; ++i)
    {
        if (filter.Matches(list[static_cast<size_t>(i)]))
            entries.push_back(static_cast<uint8_t>(i));
    }
    return !entries.empty();
}
} // namespace

// Gives null without an engine, or when the engine finds no collision object for the handle. The
// cast is not checked at run time, so the owner stored in a collision object has to be a
// GameObject.
GameObject* CollisionData::OwnerOfResult(Collision2D::CollisionHandle handle) const
{
    if (!engine)
        return nullptr;
    Collision2D::MainCollisionObject* other = engine->GetCollisionObjectByResultHandle(handle);
    return other ? static_cast<GameObject*>(other->GetOwner()) : nullptr;
}

// All five conditions must hold, and an inactive one passes by itself. The filter {255, 3, -1, 0,
// -1} accepts every entry in cell column 3, whatever its row, side, tile or hot spot. Since 255
// stands for any tile, entries with tile id 255 can't be singled out.
bool CollisionData::TileFilter::Matches(const Collision2D::TMAP_DATA_BASE& entry) const
{
    return (tileId == 255 || entry.id == tileId) && (cellX < 0 || entry.cellX == cellX) &&
           (cellY < 0 || entry.cellY == cellY) && (side == 0 || entry.collisionSide == side) &&
           (hotSpot < 0 || entry.hotSpotIndex == hotSpot);
}

int32_t CollisionData::GetNumberOfCollidedSprites(bool geometry) const
{
    if (!results)
        return 0;
    return geometry ? results->currentDynamicGeometriesNumber : results->currentBoundingRectanglesNumber;
}

int32_t CollisionData::GetNumberOfCollidedCircles() const
{
    return results ? results->currentCirclesNumber : 0;
}

int32_t CollisionData::GetNumberOfCollidedLineSegments() const
{
    return results ? results->currentLineSegmentsNumber : 0;
}

int32_t CollisionData::GetNumberOfCollidedTileMaps() const
{
    return results ? results->currentTileMapsNumber : 0;
}

// The record's type is lost in the return value, so the caller must cast it back according to the
// same `geometry` flag it passed. The pointer leads into the result list itself and is good only
// as long as that list keeps its storage.
const void* CollisionData::GetCollidedSpriteData(int32_t index, bool geometry) const
{
    // This check also covers the null view: its count is 0, so no index passes and `results` is
    // not dereferenced below.
    if (!InRange(index, GetNumberOfCollidedSprites(geometry)))
        return nullptr;
    if (geometry)
        return &results->dynamicGeometries[static_cast<size_t>(index)];
    return &results->boundingRectangles[static_cast<size_t>(index)];
}

GameObject* CollisionData::GetCollidedSprite(int32_t index, bool geometry) const
{
    const void* record = GetCollidedSpriteData(index, geometry);
    if (!record)
        return nullptr;
    // The two record types are separate, so each needs its own cast before the handle can be read.
    const Collision2D::CollisionHandle handle = geometry
                                                    ? static_cast<const Collision2D::DGEO_C*>(record)->id
                                                    : static_cast<const Collision2D::BRECT_C*>(record)->id;
    return OwnerOfResult(handle);
}

const Collision2D::CIR_C* CollisionData::GetCollidedCircleData(int32_t index) const
{
    if (!InRange(index, GetNumberOfCollidedCircles()))
        return nullptr;
    return &results->circles[static_cast<size_t>(index)];
}

const Collision2D::LNS_C* CollisionData::GetCollidedLineSegmentData(int32_t index) const
{
    if (!InRange(index, GetNumberOfCollidedLineSegments()))
        return nullptr;
    return &results->lineSegments[static_cast<size_t>(index)];
}

// The index must be below both the current count and the number of stored records: with a count of
// 5 but 3 stored, index 3 gives null.
const Collision2D::TMAP_C* CollisionData::GetCollidedTileMapData(int32_t index) const
{
    if (!InRange(index, std::min<int32_t>(GetNumberOfCollidedTileMaps(),
                                          results ? static_cast<int32_t>(results->tileMaps.size()) : 0)))
        return nullptr;
    return &results->tileMaps[static_cast<size_t>(index)];
}

bool CollisionData::IsCollidedWithLineSegment(uint32_t userId) const
{
    return results && AnyCurrentUserId(results->lineSegments, results->currentLineSegmentsNumber, userId);
}

bool CollisionData::IsCollidedWithCircle(uint32_t userId) const
{
    return results && AnyCurrentUserId(results->circles, results->currentCirclesNumber, userId);
}

bool CollisionData::IsCollidedWithSprite(const Core::String& name, bool geometry) const
{
    const int32_t count = GetNumberOfCollidedSprites(geometry);
    for (int32_t i = 0; i < count; ++i)
    {
        const GameObject* other = GetCollidedSprite(i, geometry);
        // A record whose handle leads to no owner is passed over, and the search goes on with the
        // next one.
        if (other && other->GetName() == name)
            return true;
    }
    return false;
}

// The member pointers pick which nested list to search and the count that belongs to it, so they
// must be passed as a matching pair. Only current dynamic-geometry results are visited, and within
// each only its current contacts.
template <class Record>
bool CollisionData::AnyInnerUserId(std::vector<Record> Collision2D::DGEO_C::*list,
                                   int32_t Collision2D::DGEO_C::*count, uint32_t userId) const
{
    const int32_t results = GetNumberOfCollidedSprites(true);
    for (int32_t i = 0; i < results; ++i)
    {
        // The local count `results` hides the member of the same name, hence the explicit
        // `this->`.
        const Collision2D::DGEO_C& result = this->results->dynamicGeometries[static_cast<size_t>(i)];
        if (AnyCurrentUserId(result.*list, result.*count, userId))
            return true;
    }
    return false;
}

bool CollisionData::IsCollidedWithSpriteLineSegment(uint32_t userId) const
{
    return AnyInnerUserId(&Collision2D::DGEO_C::lineSegments, &Collision2D::DGEO_C::currentLineSegmentsNumber,
                          userId);
}

bool CollisionData::IsCollidedWithSpriteCircle(uint32_t userId) const
{
    return AnyInnerUserId(&Collision2D::DGEO_C::circles, &Collision2D::DGEO_C::currentCirclesNumber, userId);
}

bool CollisionData::IsCollidedWithTileMap(const Core::String& name) const
{
    // On a null view the size is not read and the count is 0, so the loop is skipped.
    const int32_t count = std::min<int32_t>(GetNumberOfCollidedTileMaps(),
                                            results ? static_cast<int32_t>(results->tileMaps.size()) : 0);
    for (int32_t i = 0; i < count; ++i)
    {
        const GameObject* owner = OwnerOfResult(results->tileMaps[static_cast<size_t>(i)].id);
        if (owner && owner->GetName() == name)
            return true;
    }
    return false;
}

// `segment` says which kind of own shape is sought, not which list to search: an own segment may
// have met a circle or a segment, so both kinds of record are checked, first the static ones and
// then those nested in dynamic-geometry results. Asked for own segment 7 against shape 3, a record
// counts only if its `userId` is 3 and 7 is among its own segment ids.
bool CollisionData::IsMyShapeCollided(bool segment, int32_t ownUserId, const uint32_t* otherUserId) const
{
    if (!results)
        return false;
    for (const Collision2D::CIR_C& record : results->circles)
    {
        if (RecordHasOwnId(record, segment, ownUserId, otherUserId, record.GetPointCount()))
            return true;
    }
    for (const Collision2D::LNS_C& record : results->lineSegments)
    {
        if (RecordHasOwnId(record, segment, ownUserId, otherUserId, record.GetPointCount()))
            return true;
    }
    // Inside the dynamic-geometry results only the first point's own id counts.
    for (const Collision2D::DGEO_C& result : results->dynamicGeometries)
    {
        for (const Collision2D::LNS_C& record : result.lineSegments)
        {
            if (RecordHasOwnId(record, segment, ownUserId, otherUserId, 1))
                return true;
        }
        for (const Collision2D::CIR_C& record : result.circles)
        {
            if (RecordHasOwnId(record, segment, ownUserId, otherUserId, 1))
                return true;
        }
    }
    return false;
}

bool CollisionData::IsMyLineSegmentCollided(int32_t ownUserId) const
{
    return IsMyShapeCollided(true, ownUserId, nullptr);
}

bool CollisionData::IsMyLineSegmentCollided(int32_t ownUserId, uint32_t otherUserId) const
{
    // The address of the parameter is enough, as the search uses it only during this call.
    return IsMyShapeCollided(true, ownUserId, &otherUserId);
}

bool CollisionData::IsMyCircleCollided(int32_t ownUserId) const
{
    return IsMyShapeCollided(false, ownUserId, nullptr);
}

bool CollisionData::IsMyCircleCollided(int32_t ownUserId, uint32_t otherUserId) const
{
    return IsMyShapeCollided(false, ownUserId, &otherUserId);
}

bool CollisionData::FilterTileEntries(int32_t result, int32_t start, bool newEntries,
                                      const TileFilter& filter, std::vector<uint8_t>& entries) const
{
    // Cleared before the range check, so a refused `result` doesn't leave the caller with entries
    // from an earlier query.
    entries.clear();
    if (!InRange(result, GetNumberOfCollidedTileMaps()))
        return false;
    const Collision2D::TMAP_C& map = results->tileMaps[static_cast<size_t>(result)];
    if (newEntries)
        return FilterEntries(map.newEntries, map.currentNewIdsNumber, start, filter, entries);
    return FilterEntries(map.staticEntries, map.currentStaticIdsNumber, start, filter, entries);
}

bool CollisionData::GetTileMapNewEntries_UsingBoundingRectangle(int32_t result, int32_t start, uint8_t tileId,
                                                                int32_t cellX, int32_t cellY, int32_t side,
                                                                std::vector<uint8_t>& entries) const
{
    // The hot-spot value -1 switches that condition off, so entries match whatever their hot-spot
    // index.
    return FilterTileEntries(result, start, true, TileFilter{tileId, cellX, cellY, side, -1}, entries);
}

bool CollisionData::GetTileMapStaticEntries_UsingBoundingRectangle(int32_t result, int32_t start,
                                                                   uint8_t tileId, int32_t cellX,
                                                                   int32_t cellY, int32_t side,
                                                                   std::vector<uint8_t>& entries) const
{
    return FilterTileEntries(result, start, false, TileFilter{tileId, cellX, cellY, side, -1}, entries);
}

bool CollisionData::GetTileMapNewEntries_UsingHotSpot(int32_t result, int32_t start, uint8_t tileId,
                                                      int32_t cellX, int32_t cellY, int32_t side,
                                                      int32_t hotSpot, std::vector<uint8_t>& entries) const
{
    return FilterTileEntries(result, start, true, TileFilter{tileId, cellX, cellY, side, hotSpot}, entries);
}

bool CollisionData::GetTileMapStaticEntries_UsingHotSpot(int32_t result, int32_t start, uint8_t tileId,
                                                         int32_t cellX, int32_t cellY, int32_t hotSpot,
                                                         std::vector<uint8_t>& entries) const
{
    // This filter has no side.
    return FilterTileEntries(result, start, false, TileFilter{tileId, cellX, cellY, 0, hotSpot}, entries);
}
} // namespace Zemira
