/*
 * Collects one object's contacts in five reused lists and moves them to and from a file. A
 * producer takes the entry at the count, fills it and calls the matching Next; a reset puts the
 * counts back to zero for the next step. Four lists carry a reach, which lets ResetReached put off
 * clearing an entry until it is taken.
 */
#include "collision/Collision_Results.h"

#include "collision/Collision_RecordIO.h"
#include "collision/Collision_WrittenReserves.h"

namespace Collision2D
{
namespace
{
// Clears all four slots whatever numberOfIntersectedPoints says, so no user id of an earlier
// contact outlasts the reset. Serves circles and line segments alike.
void ClearContactMarkers(ShapeContact_C& contact)
{
    for (int i = 0; i < 4; ++i)
    {
        contact.myCircleUserId[i] = kUnsetUserId;
        contact.myLineSegmentUserId[i] = kUnsetUserId;
    }
    contact.numberOfIntersectedPoints = 0;
}

void ClearTileMapCounts(TMAP_C& tileMap)
{
    tileMap.currentStaticIdsNumber = 0;
    tileMap.currentNewIdsNumber = 0;
}

// A geometry holds contact lists of its own, so this passes the deferred reset one level down;
// Reset calls ResetContacts instead.
void ResetReachedGeometry(DGEO_C& geometry)
{
    geometry.ResetReachedContacts();
}

// Writes the reserve, the count and then only the entries below the count. The count is worked out
// first because the written reserve depends on it.
template <class T>
void WriteList(Core::File& file, const std::vector<T>& list, int32_t buffer, int32_t current)
{
    int32_t count = WritableCount(list, current);
    file.WriteInt32(WrittenReserves::Of(buffer, count));
    file.WriteInt32(count);
    for (int32_t i = 0; i < count; ++i)
        list[static_cast<size_t>(i)].Write(file);
}
} // namespace

void CollisionResults::NextBoundingRectangle()
{
    AdvanceResultList(boundingRectangles, currentBoundingRectanglesNumber, buffer_BoundingRectangles,
                      deltaBuffer);
}

// Taking the same count twice returns the same entry without clearing it again, because it is
// already below reached. Do not keep the reference across a Next, which may grow the vector and
// move its entries.
DGEO_C& CollisionResults::CurrentDynamicGeometry()
{
    return ReachEntry(dynamicGeometries, currentDynamicGeometriesNumber, dynamicGeometriesReach,
                      ResetReachedGeometry);
}

CIR_C& CollisionResults::CurrentCircle()
{
    return ReachEntry(circles, currentCirclesNumber, circlesReach, ClearContactMarkers);
}

LNS_C& CollisionResults::CurrentLineSegment()
{
    return ReachEntry(lineSegments, currentLineSegmentsNumber, lineSegmentsReach, ClearContactMarkers);
}

TMAP_C& CollisionResults::CurrentTileMap()
{
    return ReachEntry(tileMaps, currentTileMapsNumber, tileMapsReach, ClearTileMapCounts);
}

void CollisionResults::NextDynamicGeometry()
{
    AdvanceReachedList(dynamicGeometries, currentDynamicGeometriesNumber, buffer_DynamicGeometries,
                       deltaBuffer, dynamicGeometriesReach, ResetReachedGeometry);
}

void CollisionResults::NextCircle()
{
    AdvanceReachedList(circles, currentCirclesNumber, buffer_Circles, deltaBuffer, circlesReach,
                       ClearContactMarkers);
}

void CollisionResults::NextLineSegment()
{
    AdvanceReachedList(lineSegments, currentLineSegmentsNumber, buffer_LineSegments, deltaBuffer,
                       lineSegmentsReach, ClearContactMarkers);
}

void CollisionResults::NextTileMap()
{
    AdvanceReachedList(tileMaps, currentTileMapsNumber, buffer_TileMaps, deltaBuffer, tileMapsReach,
                       ClearTileMapCounts);
}

// ResetSpan limits a span to the smaller of the buffer and the list size: a buffer of 5 on a list
// of 8 leaves entries 5 to 7 alone.
void CollisionResults::Reset()
{
    currentBoundingRectanglesNumber = 0;

    const size_t geometries = ResetSpan(dynamicGeometries, buffer_DynamicGeometries);
    for (size_t g = 0; g < geometries; ++g)
        dynamicGeometries[g].ResetContacts();
    dynamicGeometriesReach.Cleared();
    currentDynamicGeometriesNumber = 0;

    const size_t circleSpan = ResetSpan(circles, buffer_Circles);
    for (size_t i = 0; i < circleSpan; ++i)
        ClearContactMarkers(circles[i]);
    circlesReach.Cleared();
    currentCirclesNumber = 0;

    const size_t segmentSpan = ResetSpan(lineSegments, buffer_LineSegments);
    for (size_t i = 0; i < segmentSpan; ++i)
        ClearContactMarkers(lineSegments[i]);
    lineSegmentsReach.Cleared();
    currentLineSegmentsNumber = 0;

    // Every tile-map entry, whatever the reserve says.
    for (TMAP_C& tileMap : tileMaps)
        ClearTileMapCounts(tileMap);
    tileMapsReach.Cleared();
    currentTileMapsNumber = 0;
}

void CollisionResults::ResetReached()
{
    currentBoundingRectanglesNumber = 0;
    // With a reserve of 5 and 2 entries reached, entries 0 and 1 are cleared now, owedFrom becomes
    // 2 and owed 5; entry 3 is cleared only when the count gets to it.
    ResetReachedEntries(dynamicGeometries, ResetSpan(dynamicGeometries, buffer_DynamicGeometries),
                        dynamicGeometriesReach, ResetReachedGeometry);
    currentDynamicGeometriesNumber = 0;
    ResetReachedEntries(circles, ResetSpan(circles, buffer_Circles), circlesReach, ClearContactMarkers);
    currentCirclesNumber = 0;
    ResetReachedEntries(lineSegments, ResetSpan(lineSegments, buffer_LineSegments), lineSegmentsReach,
                        ClearContactMarkers);
    currentLineSegmentsNumber = 0;
    // The span is the full list and not buffer_TileMaps, to match the loop in Reset.
    ResetReachedEntries(tileMaps, tileMaps.size(), tileMapsReach, ClearTileMapCounts);
    currentTileMapsNumber = 0;
}

// Looks at the counts alone, since entries past them may still hold data from earlier steps.
bool CollisionResults::HasResults() const
{
    return currentBoundingRectanglesNumber != 0 || currentDynamicGeometriesNumber != 0 ||
           currentCirclesNumber != 0 || currentLineSegmentsNumber != 0 || currentTileMapsNumber != 0;
}

// The reaches are not stored; Read sets them itself.
void CollisionResults::Write(Core::File& file) const
{
    WriteList(file, boundingRectangles, buffer_BoundingRectangles, currentBoundingRectanglesNumber);
    WriteList(file, dynamicGeometries, buffer_DynamicGeometries, currentDynamicGeometriesNumber);
    WriteList(file, circles, buffer_Circles, currentCirclesNumber);
    WriteList(file, lineSegments, buffer_LineSegments, currentLineSegmentsNumber);
    WriteList(file, tileMaps, buffer_TileMaps, currentTileMapsNumber);
    file.WriteInt32(deltaBuffer);
    file.WriteInt32(reservedCount);
}

bool CollisionResults::Read(Core::File& file)
{
    // A read on its own may make up to 1 << 17, or 131072, entries.
    ReadBudget budget;
    return Read(file, budget);
}

bool CollisionResults::Read(Core::File& file, ReadBudget& budget)
{
    if (file.HasFailed())
        return false;
    CollisionResults staged;
    // The chain stops at the first list that fails. Geometries and tile maps hand the budget on to
    // their entries, so nested lists draw on the same allowance.
    bool read =
        ReadResultList(file, budget, staged.boundingRectangles, staged.currentBoundingRectanglesNumber,
                       staged.buffer_BoundingRectangles, BRECT_C::kRecordSize, 1,
                       [&file](BRECT_C& entry) { return entry.Read(file); }) &&
        ReadResultList(file, budget, staged.dynamicGeometries, staged.currentDynamicGeometriesNumber,
                       staged.buffer_DynamicGeometries, DGEO_C::kMinRecordSize, DGEO_C::kDefaultEntries,
                       [&file, &budget](DGEO_C& entry) { return entry.Read(file, budget); }) &&
        ReadResultList(file, budget, staged.circles, staged.currentCirclesNumber, staged.buffer_Circles,
                       ShapeContact_C::kRecordSize, 1, [&file](CIR_C& entry) { return entry.Read(file); }) &&
        ReadResultList(file, budget, staged.lineSegments, staged.currentLineSegmentsNumber,
                       staged.buffer_LineSegments, ShapeContact_C::kRecordSize, 1,
                       [&file](LNS_C& entry) { return entry.Read(file); }) &&
        ReadResultList(file, budget, staged.tileMaps, staged.currentTileMapsNumber, staged.buffer_TileMaps,
                       TMAP_C::kMinRecordSize, TMAP_C::kDefaultEntries,
                       [&file, &budget](TMAP_C& entry) { return entry.Read(file, budget); }) &&
        ReadGrowthStep(file, staged.deltaBuffer);
    if (!read)
        return false;
    staged.reservedCount = file.ReadInt32();
    if (file.HasFailed())
        return false;
    *this = std::move(staged);
    // reached becomes INT32_MAX, above any span, while owedFrom and owed are 0 from the staged
    // copy. The Current methods therefore clear none of the loaded entries, and the next
    // ResetReached clears the whole span at once and owes nothing.
    dynamicGeometriesReach.ReachAll();
    circlesReach.ReachAll();
    lineSegmentsReach.ReachAll();
    tileMapsReach.ReachAll();
    return true;
}
} // namespace Collision2D
