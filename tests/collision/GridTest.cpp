/*
 * Checks how the collision grid is sized, filled, cleared, saved and read back. Some tests drive a
 * CollisionGrid directly, while others go through a CollisionEngine layer, which derives the row
 * and column counts and lists static shapes in the cells they touch. Cells are addressed as
 * (column, row), but Init takes rows before columns, and the flat cell index is column * rows +
 * row. The stream tests compare whole byte images, so list capacities count as part of the state
 * and not just the ids.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "collision/Collision_Engine.h"
#include "collision/Collision_Grid.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "foundation/core/Core_MemoryFile.h"
#include "tests/collision/RecordBytes.h"
#include <cmath>
#include <cstring>

using namespace Collision2D;

namespace
{
using CollisionTest::Bytes;

// Copies a cell's id list into a vector so that a comparison covers count, order and duplicates at
// once. Capacity is not carried over, so tests that care about it ask the list itself.
std::vector<int32_t> Ids(const CollisionIdList& list)
{
    return std::vector<int32_t>(list.begin(), list.end());
}
} // namespace

// The engine derives the counts as size / cell + 1 in whole numbers: 1000 / 100 + 1 = 11 columns
// and 600 / 100 + 1 = 7 rows. The cell sizes 10 and 0 both come out as 50, so 640 x 480 with cell
// 0 gives 12 + 1 = 13 by 9 + 1 = 10. The extra cell means that even a 0 x 0 layer has one.
TEST(GridTest, EngineSetterSizesTheGrid)
{
    CollisionEngine engine;
    int32_t layer = engine.AddLayer();
    // The reference is taken once and read after each SetLayerGrid call, so the test relies on the
    // layer resizing its grid in place.
    const CollisionGrid& grid = engine.GetLayer(layer)->GetGrid();
    struct Case
    {
        int32_t width, height, cell;
        int32_t columns, rows;
        float cellSize;
    };
    const std::vector<Case> cases = {
        {1000, 600, 100, 11, 7, 100.0f}, {1000, 600, 10, 21, 13, 50.0f},  {640, 480, 100, 7, 5, 100.0f},
        {640, 480, 0, 13, 10, 50.0f},    {1024, 768, 100, 11, 8, 100.0f}, {0, 0, 100, 1, 1, 100.0f},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(engine.SetLayerGrid(layer, Math::Point2D(-512, -384), c.width, c.height, c.cell));
        EXPECT_EQ(grid.GetColumns(), c.columns) << c.width << "x" << c.height << "/" << c.cell;
        EXPECT_EQ(grid.GetRows(), c.rows);
        EXPECT_EQ(grid.GetCellSize(), c.cellSize);
    }
    // Refused settings leave the grid as it was.
    EXPECT_FALSE(engine.SetLayerGrid(layer, Math::Point2D(), -100, 10, 100));
    // At cell size 50 this would be 40,000,001 cells each way, a product far beyond int32_t, so
    // the size has to be refused before such a count is used.
    EXPECT_FALSE(engine.SetLayerGrid(layer, Math::Point2D(), 2000000000, 2000000000, 50));
    EXPECT_FALSE(engine.SetLayerGrid(layer + 1, Math::Point2D(), 100, 100, 100));
    // The last accepted case was 0 x 0, so an untouched grid still has one column and one row.
    EXPECT_EQ(grid.GetColumns(), 1);
    EXPECT_EQ(grid.GetRows(), 1);
}

// Cell (2, 1) at size 100 spans x 200 to 300 and y 100 to 200. The origin (10, 20) does not enter
// these numbers, so edges are relative to the grid's corner. With y pointing up, the four edges
// form a clockwise loop: left runs upward, top to the right, right downward and bottom back to the
// left, each starting where the one before ended.
TEST(GridTest, CellsKnowTheirEdges)
{
    CollisionGrid grid;
    ASSERT_TRUE(grid.Init(Math::Point2D(10, 20), 300, 200, 3, 4, 100));
    const CollisionGridCell& cell = grid.GetCell(2, 1);
    EXPECT_EQ(cell.edgeTop.a, Math::Point2D(200, 200));
    EXPECT_EQ(cell.edgeTop.b, Math::Point2D(300, 200));
    EXPECT_EQ(cell.edgeLeft.a, Math::Point2D(200, 100));
    EXPECT_EQ(cell.edgeLeft.b, Math::Point2D(200, 200));
    EXPECT_EQ(cell.edgeRight.a, Math::Point2D(300, 200));
    EXPECT_EQ(cell.edgeRight.b, Math::Point2D(300, 100));
    EXPECT_EQ(cell.edgeBottom.a, Math::Point2D(300, 100));
    EXPECT_EQ(cell.edgeBottom.b, Math::Point2D(200, 100));
    EXPECT_FALSE(grid.Init(Math::Point2D(), 10, 10, 0, 4, 100));
    EXPECT_FALSE(grid.Init(Math::Point2D(), 10, 10, 3, 4, 0));
    // Both refused Init calls, one with zero rows and one with zero cell size, must return before
    // changing the layout, so the four columns of the first Init remain.
    EXPECT_EQ(grid.GetColumns(), 4);
}

// CellOf never reports a cell outside the grid: coordinates below zero go to index 0 and those too
// large to the last index. Inside, the quotient is cut down, so x = 99.99 is column 0 while y =
// 100 is already row 1. The huge values and NaN matter because converting them straight to int32_t
// is undefined in C++; the clamp has to come first, and NaN has to end at 0.
TEST(GridTest, CellOfClampsIntoTheBorderCells)
{
    CollisionGrid grid;
    ASSERT_TRUE(grid.Init(Math::Point2D(0, 0), 1000, 600, 7, 11, 100));
    struct Case
    {
        float x, y;
        int32_t column, row;
    };
    // The last three lie exactly on the far edges (11 cells across, 7 up):
    // such a point belongs to the last column or row.
    const std::vector<Case> cases = {
        {-30, 40, 0, 0},  {5000, 5000, 10, 6}, {150, 250, 1, 2},   {99.99f, 100, 0, 1}, {-1e30f, 1e30f, 0, 6},
        {NAN, NAN, 0, 0}, {1100, 700, 10, 6},  {1100, 350, 10, 3}, {550, 700, 5, 6},
    };
    for (const Case& c : cases)
    {
        int32_t column = -1;
        int32_t row = -1;
        grid.CellOf(c.x, c.y, column, row);
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    CollisionGrid empty;
    int32_t column = -1;
    int32_t row = -1;
    // With no cells there is no last index to clamp to, yet the outputs are still written as 0.
    // Cell (0, 0) does not exist here, so the result alone does not allow a cell access.
    empty.CellOf(50, 50, column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    empty.AddStaticCircle(0, 0, 1); // no cells: nothing happens
}

// Static lists refuse an id they already hold, while dynamic lists append without looking, so the
// caller must avoid adding the same object twice if that matters. Positions outside the grid are
// clamped when adding: (-3, 99) in a 5 x 5 grid lands in (0, 4).
TEST(GridTest, ListsDeduplicateStaticsClampAndGrowByTen)
{
    CollisionGrid grid;
    ASSERT_TRUE(grid.Init(Math::Point2D(0, 0), 400, 400, 5, 5, 100));
    grid.AddStaticCircle(1, 1, 7);
    grid.AddStaticCircle(1, 1, 7);
    EXPECT_EQ(Ids(grid.GetCell(1, 1).staticCircles), std::vector<int32_t>({7}));
    grid.AddDynamicObject(1, 1, 3);
    grid.AddDynamicObject(1, 1, 3);
    EXPECT_EQ(Ids(grid.GetCell(1, 1).dynamicObjects), std::vector<int32_t>({3, 3}));
    grid.AddStaticLineSegment(-3, 99, 9);
    EXPECT_EQ(Ids(grid.GetCell(0, 4).staticLineSegments), std::vector<int32_t>({9}));

    // Held by reference across the growth, so the later checks see the same list object even when
    // its storage is replaced. The eleventh id takes the capacity from 10 to 20, and clearing
    // drops the count but keeps the capacity.
    CollisionIdList& list = grid.GetCell(2, 2).dynamicObjects;
    for (int32_t id = 0; id < 10; ++id)
        grid.AddDynamicObject(2, 2, id);
    EXPECT_EQ(list.GetCapacity(), 10);
    grid.AddDynamicObject(2, 2, 10);
    EXPECT_EQ(list.GetCapacity(), 20);
    EXPECT_EQ(list.GetCount(), 11);
    grid.ClearDynamicObjects(2, 2);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 20);
}

// Twelve ids push one list to capacity 20 before it is cleared and given a single id. The saved
// capacity can then not be worked out from the count, and the test shows that it is stored and
// restored separately.
TEST(GridTest, RoundTripKeepsCellsListsCapacitiesAndEdges)
{
    CollisionGrid grid;
    ASSERT_TRUE(grid.Init(Math::Point2D(-512, -384), 1024, 768, 8, 11, 100));
    for (int32_t id = 0; id < 12; ++id)
        grid.AddDynamicObject(3, 4, id);
    grid.AddStaticCircle(0, 7, 2);
    grid.AddStaticLineSegment(10, 0, 5);
    grid.ClearDynamicObjects(3, 4);
    grid.AddDynamicObject(3, 4, 42);
    Core::MemoryFile file;
    grid.Write(file);
    // The header takes 28 bytes and each of the 88 cells another 88. The three last terms are the
    // ids still listed, four bytes each: 42, 2 and 5. The twelve cleared ids add nothing, so only
    // ids within the count are written, not the whole capacity: 28 + 7744 + 12 = 7784.
    EXPECT_EQ(file.GetSize(), 28u + 11u * 8u * 88u + 4u + 4u + 4u);

    CollisionGrid back;
    ASSERT_TRUE(back.Read(file));
    EXPECT_EQ(back.GetColumns(), 11);
    EXPECT_EQ(back.GetRows(), 8);
    EXPECT_EQ(back.GetOrigin(), Math::Point2D(-512, -384));
    EXPECT_EQ(back.GetCell(3, 4).dynamicObjects.GetCapacity(), 20);
    EXPECT_EQ(Ids(back.GetCell(3, 4).dynamicObjects), std::vector<int32_t>({42}));
    EXPECT_EQ(Ids(back.GetCell(0, 7).staticCircles), std::vector<int32_t>({2}));
    EXPECT_EQ(back.GetCell(10, 7).edgeRight.a, grid.GetCell(10, 7).edgeRight.a);
    Core::MemoryFile again;
    back.Write(again);
    // Writing the grid that was read and comparing bytes also covers the fields that have no check
    // of their own above.
    EXPECT_EQ(Bytes(again), Bytes(file));
    // A list read with capacity 0 grows on its first append.
    back.AddDynamicObject(0, 0, 1);
    EXPECT_EQ(back.GetCell(0, 0).dynamicObjects.GetCapacity(), 10);
}

// Only the cells filled since the last full clear are visited: the walk
// meets each once in column-then-row order, and the full clear leaves the
// grid exactly as clearing every cell would, also for cells read from a file.
TEST(GridTest, FullClearAndWalkVisitTheFilledCellsOnly)
{
    CollisionGrid grid;
    CollisionGrid everyCell;
    // Both grids get the same fills in the same order, so any later difference in their bytes can
    // come only from the way they were cleared.
    for (CollisionGrid* g : {&grid, &everyCell})
    {
        ASSERT_TRUE(g->Init(Math::Point2D(0, 0), 500, 500, 5, 5, 100));
        g->AddDynamicObject(3, 1, 7);
        g->AddDynamicObject(0, 4, 8);
        g->AddDynamicObject(3, 1, 9);
        g->AddDynamicObject(1, 0, 7);
        // Emptied and refilled: still walked once.
        g->ClearDynamicObjects(0, 4);
        g->AddDynamicObject(0, 4, 2);
    }
    // With five rows the indices are 4, 5 and 16. Cells were filled in the order (3, 1), (0, 4),
    // (1, 0), so the ascending result shows the sorting, and cell (3, 1), filled twice, appears
    // once.
    EXPECT_EQ(grid.SortOccupiedCells(), std::vector<int32_t>({0 * 5 + 4, 1 * 5 + 0, 3 * 5 + 1}));
    EXPECT_EQ(Ids(grid.GetCellAt(3 * 5 + 1).dynamicObjects), std::vector<int32_t>({7, 9}));

    grid.ClearAllDynamicObjects();
    for (int32_t column = 0; column < 5; ++column)
        for (int32_t row = 0; row < 5; ++row)
            everyCell.ClearDynamicObjects(column, row);
    Core::MemoryFile cleared;
    grid.Write(cleared);
    Core::MemoryFile expected;
    everyCell.Write(expected);
    // The bytes include capacities, so the full clear must keep the storage size of each list just
    // as ClearDynamicObjects does.
    EXPECT_EQ(Bytes(cleared), Bytes(expected));
    EXPECT_TRUE(grid.SortOccupiedCells().empty());

    // A grid read with listed objects knows where they are.
    everyCell.AddDynamicObject(4, 4, 3);
    everyCell.AddDynamicObject(2, 0, 5);
    Core::MemoryFile file;
    everyCell.Write(file);
    CollisionGrid back;
    ASSERT_TRUE(back.Read(file));
    EXPECT_EQ(back.SortOccupiedCells(), std::vector<int32_t>({2 * 5 + 0, 4 * 5 + 4}));
    back.ClearAllDynamicObjects();
    EXPECT_EQ(back.GetCell(4, 4).dynamicObjects.GetCount(), 0);
    EXPECT_EQ(back.GetCell(2, 0).dynamicObjects.GetCount(), 0);

    // A new layout forgets the old cells.
    back.AddDynamicObject(1, 1, 4);
    // Cell (1, 1) had index 6 in the old layout, which lies beyond the four cells of the new one.
    // Keeping it in the occupied list would lead the next walk out of range.
    ASSERT_TRUE(back.Init(Math::Point2D(0, 0), 200, 200, 2, 2, 100));
    EXPECT_TRUE(back.SortOccupiedCells().empty());
}

// Each case alters one thing in a stream that is otherwise valid, so a refusal can be traced to
// that field. Read must return false, mark the file as failed and leave the grid without cells.
TEST(GridTest, HostileGridStreamsFailCleanly)
{
    CollisionGrid sound;
    ASSERT_TRUE(sound.Init(Math::Point2D(), 100, 100, 2, 2, 50));
    Core::MemoryFile soundFile;
    sound.Write(soundFile);
    const std::vector<uint8_t> valid = Bytes(soundFile);

    // Overwrites four bytes in a copy, leaving the valid image intact for the next case. Offsets
    // 16, 20 and 24 hold rows, columns and cell size; the size needs the float variant below
    // because its bit pattern has to be written, not a converted integer.
    auto patched = [&](size_t offset, int32_t value)
    {
        std::vector<uint8_t> bytes = valid;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    auto patchedFloat = [&](size_t offset, float value)
    {
        std::vector<uint8_t> bytes = valid;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // The first cell follows the header and begins with a list's capacity, then its count. This
    // list never received an id and has capacity 0, so a count of 1 is already too many.
    const size_t firstCell = 28;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"zero rows", patched(16, 0)},
        {"negative columns", patched(20, -2)},
        {"cells beyond bytes", patched(16, 1000)},
        {"cells beyond cap", patched(20, 1 << 30)},
        {"zero cell size", patchedFloat(24, 0.0f)},
        {"NaN cell size", patchedFloat(24, NAN)},
        {"count above capacity", patched(firstCell + 4, 1)},
        {"negative capacity", patched(firstCell, -1)},
        {"capacity above cap", patched(firstCell, 1 << 30)},
        {"truncated", std::vector<uint8_t>(valid.begin(), valid.end() - 1)},
    };
    for (const Case& c : cases)
    {
        Core::MemoryFile file(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        CollisionGrid grid;
        // The target has cells before the read, so the HasCells check shows that a failed read
        // drops the earlier contents instead of keeping them or a half-read mixture.
        ASSERT_TRUE(grid.Init(Math::Point2D(), 100, 100, 2, 2, 50));
        EXPECT_FALSE(grid.Read(file)) << c.name;
        EXPECT_TRUE(file.HasFailed()) << c.name;
        EXPECT_FALSE(grid.HasCells()) << c.name;
    }
}

// The circle reaches from 300 to 800 on both axes, which is columns and rows 3 to 8. Cell (5, 5)
// lies wholly inside the outline and must stay empty, since only the outline is listed.
TEST(GridTest, StaticCircleIsListedInTheCellsItsOutlineCrosses)
{
    CollisionEngine engine;
    int32_t layer = engine.AddLayer();
    ASSERT_TRUE(engine.SetLayerGrid(layer, Math::Point2D(0, 0), 1000, 1000, 100));
    auto* circle = new StaticCollisionCircle();
    circle->SetCircle(Math::Circle2D(Math::Point2D(550, 550), 250));
    CollisionHandle handle = engine.AddCollision(circle, static_cast<uint8_t>(layer), Math::Point2D());
    ASSERT_NE(handle, 0u);
    const CollisionGrid& grid = engine.GetLayer(layer)->GetGrid();
    int32_t listed = 0;
    for (int32_t column = 0; column < grid.GetColumns(); ++column)
        for (int32_t row = 0; row < grid.GetRows(); ++row)
            listed += grid.GetCell(column, row).staticCircles.GetCount();
    EXPECT_FALSE(grid.GetCell(5, 5).staticCircles.Contains(1)); // the centre cell
    EXPECT_TRUE(grid.GetCell(8, 5).staticCircles.Contains(1));  // (800, 550)
    EXPECT_TRUE(grid.GetCell(5, 3).staticCircles.Contains(1));  // (550, 300)
    EXPECT_TRUE(grid.GetCell(3, 5).staticCircles.Contains(1));
    EXPECT_GE(listed, 12);
    // The box around the circle has 6 x 6 = 36 cells, so listing all of them would fail. The range
    // leaves room for how finely the outline is followed.
    EXPECT_LE(listed, 32);
}

// A 999 wide layer has 999 / 100 + 1 = 10 columns, ending at 1000. Segments past that are dropped,
// not clamped into the border cells as a direct AddStaticLineSegment call would do. On the low
// side x = -50 gives -0.5, which truncates to column 0. The diagonal reaches x = 100 at y = 80, so
// it enters (1, 0) before (1, 1) and never touches (0, 1).
TEST(GridTest, StaticSegmentIsListedInTheCellsItTouches)
{
    struct Case
    {
        const char* name;
        Math::Point2D a, b;
        std::vector<std::pair<int32_t, int32_t>> cells;
    };
    const std::vector<Case> cases = {
        {"truncation toward zero", Math::Point2D(-50, 10), Math::Point2D(30, 10), {{0, 0}}},
        {"along a row", Math::Point2D(10, 10), Math::Point2D(250, 10), {{0, 0}, {1, 0}, {2, 0}}},
        {"diagonal", Math::Point2D(10, 10), Math::Point2D(190, 150), {{0, 0}, {1, 0}, {1, 1}}},
        {"on a cell edge", Math::Point2D(100, 20), Math::Point2D(100, 80), {{1, 0}}},
        {"beyond the right side", Math::Point2D(1200, 10), Math::Point2D(1300, 10), {}},
        {"beyond the top side", Math::Point2D(10, 1200), Math::Point2D(10, 1300), {}},
    };
    for (const Case& c : cases)
    {
        // A new engine for each case makes the segment the first of its kind, so its id in the
        // cell lists is 1 every time.
        CollisionEngine engine;
        int32_t layer = engine.AddLayer();
        ASSERT_TRUE(engine.SetLayerGrid(layer, Math::Point2D(0, 0), 999, 999, 100));
        auto* segment = new StaticCollisionLineSegment();
        segment->SetLineSegment(Math::LineSegment2D(c.a, c.b));
        ASSERT_NE(engine.AddCollision(segment, static_cast<uint8_t>(layer), Math::Point2D()), 0u);
        const CollisionGrid& grid = engine.GetLayer(layer)->GetGrid();
        // Collected column by column, and the vectors are compared in order, so the expected cells
        // of a new case must be written in that order too.
        std::vector<std::pair<int32_t, int32_t>> listed;
        for (int32_t column = 0; column < grid.GetColumns(); ++column)
            for (int32_t row = 0; row < grid.GetRows(); ++row)
                if (grid.GetCell(column, row).staticLineSegments.Contains(1))
                    listed.emplace_back(column, row);
        EXPECT_EQ(listed, c.cells) << c.name;
    }
}
