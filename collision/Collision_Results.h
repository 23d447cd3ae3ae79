#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_ContactRecords.h"
#include "collision/Collision_GeometryRecord.h"
#include "collision/Collision_RectangleRecord.h"
#include "collision/Collision_ResultReach.h"
#include "collision/Collision_TileMapRecord.h"

namespace Core
{
class File;
}

namespace Collision2D
{
// One dynamic object's results of the current step, polled by the framework
// after each collision update. Each list is a reserve of entries reused from
// step to step: producers fill the entry at the current count in place and
// call the list's Next operation, so a steady scene records without
// allocating.
class CollisionResults
{
public:
    std::vector<BRECT_C> boundingRectangles = std::vector<BRECT_C>(5);
    std::vector<DGEO_C> dynamicGeometries = std::vector<DGEO_C>(5);
    std::vector<CIR_C> circles = std::vector<CIR_C>(5);      // contacts with static circles
    std::vector<LNS_C> lineSegments = std::vector<LNS_C>(5); // contacts with static segments
    std::vector<TMAP_C> tileMaps = std::vector<TMAP_C>(20);
    int32_t buffer_BoundingRectangles = 5;
    int32_t buffer_DynamicGeometries = 5;
    int32_t buffer_Circles = 5;
    int32_t buffer_LineSegments = 5;
    int32_t buffer_TileMaps = 20;
    int32_t currentBoundingRectanglesNumber = 0;
    int32_t currentDynamicGeometriesNumber = 0;
    int32_t currentCirclesNumber = 0;
    int32_t currentLineSegmentsNumber = 0;
    int32_t currentTileMapsNumber = 0;
    int32_t deltaBuffer = 5;
    int32_t reservedCount = 20; // carried through copies and files only

    // The entry at a list's current count, for the engine to fill; see
    // ResetReached.
    DGEO_C& CurrentDynamicGeometry();
    CIR_C& CurrentCircle();
    LNS_C& CurrentLineSegment();
    TMAP_C& CurrentTileMap();

    void NextBoundingRectangle();
    void NextDynamicGeometry();
    void NextCircle();
    void NextLineSegment();
    void NextTileMap();

    // Start of a step: counters back to 0, user-id markers and point counts
    // cleared; the entries keep their other contents.
    void Reset();
    // The reset of the collision update: every entry the step takes through
    // a Current operation, and every entry below a count after it, is as
    // Reset leaves it, but only entries taken since the last reset are
    // cleared now; the rest are cleared when first taken (see
    // Collision_ResultReach.h). Entries no step takes keep their contents.
    void ResetReached();

    bool HasResults() const;

    void Write(Core::File& file) const;
    // Reads into a staged container and takes it over only when the whole
    // record is sound; otherwise the file is failed and this container is
    // left as it was. The reserves it makes are charged to the budget (a
    // read of its own has a budget of its own).
    bool Read(Core::File& file);
    bool Read(Core::File& file, ReadBudget& budget);

private:
    ResultReach dynamicGeometriesReach;
    ResultReach circlesReach;
    ResultReach lineSegmentsReach;
    ResultReach tileMapsReach;
};
} // namespace Collision2D
