// The per-frame detection of a collision layer.
#include <algorithm>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"

namespace Collision2D
{
void CollisionLayer::Update(float frameTime)
{
    // The refresh and the grid placement share one pass over the objects,
    // and the static and tile-map tests share one with the end of the step:
    // neither reads another object between the two halves. Fewer passes over
    // a large layer mean fewer trips to memory for each object.
    grid.ClearAllDynamicObjects();
    for (int32_t slot = 1; slot < dynamicObjects.count; ++slot)
    {
        if (DynamicObject* object = dynamicObjects.Get(slot))
        {
            object->UpdateGeometry();
            if (object->GetCurrentFrame() && grid.HasCells())
                PlaceInGrid(*object, slot);
        }
    }

    for (int32_t slot = 1; slot < tileMaps.count; ++slot)
        if (TileMap* tileMap = tileMaps.Get(slot))
            tileMap->Update(frameTime);

    CollectCandidatePairs();
    RunPairTests();

    for (int32_t slot = 1; slot < dynamicObjects.count; ++slot)
    {
        // The objects a few slots on are fetched while this one is tested.
        if (DynamicObject* ahead = dynamicObjects.Get(slot + 8))
            ahead->PrefetchObject();
        if (DynamicObject* ahead = dynamicObjects.Get(slot + 4))
            ahead->PrefetchSweepLists();
        DynamicObject* object = dynamicObjects.Get(slot);
        if (object && object->GetCurrentFrame())
        {
            TestStaticShapes(*object);
            TestTileMaps(*object);
            object->EndStep();
        }
    }
}

// Every object with a frame is listed, in slot order, in every cell its
// swept rectangle covers; objects outside the grid gather in border cells.
void CollisionLayer::PlaceInGrid(DynamicObject& object, int32_t slot)
{
    const ZemRect& swept = object.GetSweptBoundingRectangle();
    int32_t minX;
    int32_t minY;
    int32_t maxX;
    int32_t maxY;
    grid.CellOf(swept.left, swept.bottom, minX, minY);
    grid.CellOf(swept.right, swept.top, maxX, maxY);
    object.SetGridRange(minX, maxX, minY, maxY);
    for (int32_t column = minX; column <= maxX; ++column)
        for (int32_t row = minY; row <= maxY; ++row)
            grid.AddDynamicObject(column, row, slot);

    if (pairViews.size() <= static_cast<size_t>(slot))
        pairViews.resize(static_cast<size_t>(dynamicObjects.capacity));
    PairView& view = pairViews[static_cast<size_t>(slot)];
    view.swept = swept;
    view.listIndex = object.GetListIndex();
    view.z = object.GetZCollision();
    view.moved = object.HasMoved();
    view.updateOnIdle = object.GetUpdateOnIdle();
}

// Per cell, every pair (earlier, later) that the earlier one's can-collide
// entry admits and whose swept rectangles overlap goes to the one that
// moved, else to the one that updates on idle, the earlier one first.
void CollisionLayer::CollectCandidatePairs()
{
    pairedSlots.assign(static_cast<size_t>(dynamicObjects.count), 0);
    if (!grid.HasCells())
        return;
    auto give = [this](int32_t takerSlot, const PairView& candidate)
    {
        dynamicObjects.Get(takerSlot)->AddCandidate(candidate.listIndex);
        pairedSlots[static_cast<size_t>(takerSlot)] = 1;
    };
    // The occupied cells in the order of a walk by column then row: the
    // empty ones give no pair.
    for (int32_t cellIndex : grid.SortOccupiedCells())
    {
        // Every slot a cell lists was placed this update and has a view.
        const CollisionIdList& list = grid.GetCellAt(cellIndex).dynamicObjects;
        const int32_t count = list.GetCount();
        for (int32_t p = 0; p < count; ++p)
        {
            const int32_t firstSlot = list.Get(p);
            const PairView& first = pairViews[static_cast<size_t>(firstSlot)];
            for (int32_t q = p + 1; q < count; ++q)
            {
                const int32_t secondSlot = list.Get(q);
                const PairView& second = pairViews[static_cast<size_t>(secondSlot)];
                // Both checks are pure: the overlap, on the table, goes
                // first, and only overlapping pairs visit the earlier
                // object's can-collide entry.
                if (!RectanglesOverlap(first.swept, second.swept) ||
                    !dynamicObjects.Get(firstSlot)->GetCanCollid(second.z))
                    continue;
                if (first.moved)
                    give(firstSlot, second);
                else if (second.moved)
                    give(secondSlot, first);
                else if (first.updateOnIdle)
                    give(firstSlot, second);
                else if (second.updateOnIdle)
                    give(secondSlot, first);
            }
        }
    }
}

void CollisionLayer::RunPairTests()
{
    for (int32_t slot = 1; slot < dynamicObjects.count; ++slot)
    {
        // Only objects given candidates have tests to run: the others are
        // not visited.
        if (!pairedSlots[static_cast<size_t>(slot)])
            continue;
        DynamicObject* object = dynamicObjects.Get(slot);
        if (!object || !object->GetCurrentFrame())
            continue;
        for (int32_t i = 0; i < object->GetCandidateCount(); ++i)
        {
            DynamicObject* other = dynamicObjects.Get(object->GetCandidate(i));
            if (!other || !other->GetCurrentFrame())
                continue;
            switch (ChooseDynamicPairTest(*object, *other))
            {
            case PAIR_TEST_RECTANGLE:
                object->TestDynamicRectangle(*other, layerIndex);
                break;
            case PAIR_TEST_GEOMETRY:
                object->TestDynamicGeometry(*other, layerIndex);
                break;
            default:
                break;
            }
        }
    }
}

// A moving object sweeps against, and an idle one that updates on idle
// touches, every static shape of the cells it covers whose z it collides
// with, each shape once. Objects of collision type 0 only mark the shapes.
void CollisionLayer::TestStaticShapes(DynamicObject& object)
{
    const bool moved = object.HasMoved();
    if ((!moved && !object.GetUpdateOnIdle()) || !grid.HasCells())
        return;

    if (++staticPass == 0)
    {
        std::fill(staticCircleMarks.begin(), staticCircleMarks.end(), 0u);
        std::fill(staticLineSegmentMarks.begin(), staticLineSegmentMarks.end(), 0u);
        staticPass = 1;
    }
    if (staticCircleMarks.size() < static_cast<size_t>(staticCircles.count))
        staticCircleMarks.resize(static_cast<size_t>(staticCircles.capacity), 0u);
    if (staticLineSegmentMarks.size() < static_cast<size_t>(staticLineSegments.count))
        staticLineSegmentMarks.resize(static_cast<size_t>(staticLineSegments.capacity), 0u);

    const bool geometric = object.GetCollisionType() != 0;
    for (int32_t column = object.GetGridMinX(); column <= object.GetGridMaxX(); ++column)
    {
        for (int32_t row = object.GetGridMinY(); row <= object.GetGridMaxY(); ++row)
        {
            const CollisionGridCell& cell = grid.GetCell(column, row);
            for (int32_t slot : cell.staticCircles)
            {
                StaticCollisionCircle* circle = staticCircles.Get(slot);
                uint32_t& mark = staticCircleMarks[static_cast<size_t>(slot)];
                if (!circle || mark == staticPass || !object.GetCanCollid(circle->GetZ_Collision()))
                    continue;
                if (geometric)
                {
                    if (moved)
                        object.TestStaticCircleSwept(*circle, layerIndex);
                    else
                        object.TestStaticCircle(*circle, layerIndex);
                }
                mark = staticPass;
            }
            for (int32_t slot : cell.staticLineSegments)
            {
                StaticCollisionLineSegment* segment = staticLineSegments.Get(slot);
                uint32_t& mark = staticLineSegmentMarks[static_cast<size_t>(slot)];
                if (!segment || mark == staticPass || !object.GetCanCollid(segment->GetZ_Collision()))
                    continue;
                if (geometric)
                {
                    if (moved)
                        object.TestStaticLineSegmentSwept(*segment, layerIndex);
                    else
                        object.TestStaticLineSegment(*segment, layerIndex);
                }
                mark = staticPass;
            }
        }
    }
}

// Moving or not, the object meets every tile map whose z it collides with
// and whose rectangle its swept rectangle overlaps.
void CollisionLayer::TestTileMaps(DynamicObject& object)
{
    for (int32_t slot = 1; slot < tileMaps.count; ++slot)
    {
        TileMap* tileMap = tileMaps.Get(slot);
        if (tileMap && object.GetCanCollid(tileMap->GetZ_Collision()) &&
            RectanglesOverlap(tileMap->GetCurrentRectangle(), object.GetSweptBoundingRectangle()))
            tileMap->TestObject(object, layerIndex);
    }
}
} // namespace Collision2D
