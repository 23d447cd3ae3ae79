#include "collision/Collision_Results.h"

#include <cassert>

#include "collision/Collision_RecordIO.h"

namespace Collision2D
{
namespace
{
// Reset touches only the first buffer entries of a list; the list always
// holds at least that many, but a damaged counter must not reach past it.
template <class T> size_t ResetSpan(const std::vector<T>& list, int32_t buffer)
{
    if (buffer <= 0)
        return 0;
    return static_cast<uint64_t>(buffer) < list.size() ? static_cast<size_t>(buffer) : list.size();
}

void ClearContactMarkers(ShapeContact_C& contact)
{
    for (int i = 0; i < 4; ++i)
    {
        contact.myCircleUserId[i] = kUnsetUserId;
        contact.myLineSegmentUserId[i] = kUnsetUserId;
    }
    contact.numberOfIntersectedPoints = 0;
}

template <class T>
void WriteList(Core::File& file, const std::vector<T>& list, int32_t buffer, int32_t current)
{
    int32_t count = WritableCount(list, current);
    file.WriteInt32(buffer);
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

void CollisionResults::NextDynamicGeometry()
{
    AdvanceResultList(dynamicGeometries, currentDynamicGeometriesNumber, buffer_DynamicGeometries,
                      deltaBuffer);
}

DGEO_C& CollisionResults::CurrentDynamicGeometry()
{
    assert(currentDynamicGeometriesNumber >= 0 &&
           static_cast<size_t>(currentDynamicGeometriesNumber) < dynamicGeometries.size());
    return dynamicGeometries[static_cast<size_t>(currentDynamicGeometriesNumber)];
}

void CollisionResults::NextCircle()
{
    AdvanceResultList(circles, currentCirclesNumber, buffer_Circles, deltaBuffer);
}

void CollisionResults::NextLineSegment()
{
    AdvanceResultList(lineSegments, currentLineSegmentsNumber, buffer_LineSegments, deltaBuffer);
}

void CollisionResults::NextTileMap()
{
    AdvanceResultList(tileMaps, currentTileMapsNumber, buffer_TileMaps, deltaBuffer);
}

void CollisionResults::Reset()
{
    currentBoundingRectanglesNumber = 0;

    size_t geometries = ResetSpan(dynamicGeometries, buffer_DynamicGeometries);
    for (size_t g = 0; g < geometries; ++g)
    {
        DGEO_C& geometry = dynamicGeometries[g];
        size_t circleSpan = ResetSpan(geometry.circles, geometry.buffer_Circles);
        for (size_t i = 0; i < circleSpan; ++i)
        {
            geometry.circles[i].myLineSegmentUserId[0] = kUnsetUserId;
            geometry.circles[i].myCircleUserId[0] = kUnsetUserId;
        }
        size_t segmentSpan = ResetSpan(geometry.lineSegments, geometry.buffer_LineSegments);
        for (size_t i = 0; i < segmentSpan; ++i)
        {
            geometry.lineSegments[i].myLineSegmentUserId[0] = kUnsetUserId;
            geometry.lineSegments[i].myCircleUserId[0] = kUnsetUserId;
        }
        geometry.RestartContacts();
    }
    currentDynamicGeometriesNumber = 0;

    size_t circleSpan = ResetSpan(circles, buffer_Circles);
    for (size_t i = 0; i < circleSpan; ++i)
        ClearContactMarkers(circles[i]);
    currentCirclesNumber = 0;

    size_t segmentSpan = ResetSpan(lineSegments, buffer_LineSegments);
    for (size_t i = 0; i < segmentSpan; ++i)
        ClearContactMarkers(lineSegments[i]);
    currentLineSegmentsNumber = 0;

    for (TMAP_C& tileMap : tileMaps)
    {
        tileMap.currentStaticIdsNumber = 0;
        tileMap.currentNewIdsNumber = 0;
    }
    currentTileMapsNumber = 0;
}

bool CollisionResults::HasResults() const
{
    return currentBoundingRectanglesNumber != 0 || currentDynamicGeometriesNumber != 0 ||
           currentCirclesNumber != 0 || currentLineSegmentsNumber != 0 || currentTileMapsNumber != 0;
}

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
    ReadBudget budget;
    return Read(file, budget);
}

bool CollisionResults::Read(Core::File& file, ReadBudget& budget)
{
    if (file.HasFailed())
        return false;
    CollisionResults staged;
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
    return true;
}
} // namespace Collision2D
