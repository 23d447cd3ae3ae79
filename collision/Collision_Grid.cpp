/*
 * Sorts object ids into square cells so that a caller can limit its tests to objects sharing a
 * cell. Init or Read makes the cells; for each step the caller empties the dynamic lists, turns
 * positions into indices with CellOf, adds ids and walks what SortOccupiedCells returns. Static
 * ids stay until the cells are rebuilt or cleared. The dynamic lists and occupiedCells must agree,
 * because the full clear and the walk visit just the cells named there.
 */
#include "collision/Collision_Grid.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "collision/Collision_RecordIO.h"
#include "collision/Collision_RecordLimits.h"

namespace Collision2D
{
namespace
{
constexpr int32_t kIdListGrowth = 10;

// (value - origin) / cellSize truncated toward zero and clamped into
// [0, limit - 1], without converting a value that does not fit an int.
int32_t CellIndex(float value, float origin, float cellSize, int32_t limit)
{
    float scaled = (value - origin) / cellSize;
    // The test is negated because comparisons with NaN are false; written as scaled < 1 it would
    // let NaN reach the cast, which is undefined.
    if (!(scaled >= 1.0f)) // negative, below one cell, or NaN
        return 0;
    // With origin 10, cell size 32 and limit 5, value 70 gives 1.875 and index 1, while 200 gives
    // 5.9375 and is held at 4.
    if (scaled >= static_cast<float>(limit))
        return limit - 1;
    return static_cast<int32_t>(scaled);
}
} // namespace

void CollisionIdList::Append(int32_t id)
{
    if (count >= capacity)
    {
        // A full list read with capacity 7 grows to 17 here; resizing keeps the ids already
        // stored.
        capacity += kIdListGrowth;
        ids.resize(static_cast<size_t>(capacity));
    }
    ids[static_cast<size_t>(count)] = id;
    ++count;
}

bool CollisionIdList::Contains(int32_t id) const
{
    // Stops at count, not at the vector's size, because Clear leaves old ids in the storage.
    for (int32_t i = 0; i < count; ++i)
        if (ids[static_cast<size_t>(i)] == id)
            return true;
    return false;
}

void CollisionIdList::Write(Core::File& file) const
{
    file.WriteInt32(capacity);
    file.WriteInt32(count);
    for (int32_t i = 0; i < count; ++i)
        file.WriteInt32(ids[static_cast<size_t>(i)]);
}

bool CollisionIdList::Read(Core::File& file)
{
    ReadBudget unlimited(INT64_MAX);
    return Read(file, unlimited);
}

bool CollisionIdList::Read(Core::File& file, ReadBudget& budget)
{
    int32_t storedCapacity = file.ReadInt32();
    int32_t storedCount = file.ReadInt32();
    // The budget comes last, so a list refused by another test is not charged. It pays for the
    // capacity because that is what gets allocated: capacity 50 with 2 ids needs just 8 bytes of
    // ids in the file but 50 entries of memory.
    if (file.HasFailed() || storedCapacity < 0 || storedCapacity > kMaxGridIds || storedCount < 0 ||
        storedCount > storedCapacity || !file.CanRead(static_cast<uint64_t>(storedCount), 4) ||
        !budget.Take(storedCapacity))
    {
        file.SetFailed();
        return false;
    }
    std::vector<int32_t> staged(static_cast<size_t>(storedCapacity));
    for (int32_t i = 0; i < storedCount; ++i)
        staged[static_cast<size_t>(i)] = file.ReadInt32();
    if (file.HasFailed())
        return false;
    ids.swap(staged);
    capacity = storedCapacity;
    count = storedCount;
    return true;
}

void CollisionGridCell::Write(Core::File& file) const
{
    dynamicObjects.Write(file);
    staticCircles.Write(file);
    staticLineSegments.Write(file);
    WriteSegment(file, edgeTop);
    WriteSegment(file, edgeLeft);
    WriteSegment(file, edgeRight);
    WriteSegment(file, edgeBottom);
}

bool CollisionGridCell::Read(Core::File& file, ReadBudget& budget)
{
    // A failure can leave this cell half read; CollisionGrid::Read fills temporary cells and
    // discards them.
    if (!dynamicObjects.Read(file, budget) || !staticCircles.Read(file, budget) ||
        !staticLineSegments.Read(file, budget))
        return false;
    edgeTop = ReadSegment(file);
    edgeLeft = ReadSegment(file);
    edgeRight = ReadSegment(file);
    edgeBottom = ReadSegment(file);
    return !file.HasFailed();
}

bool CollisionGrid::Init(const Math::Point2D& newOrigin, int32_t newWidth, int32_t newHeight, int32_t newRows,
                         int32_t newColumns, int32_t newCellSize)
{
    // The product is taken in 64 bits, as 65536 x 65536 would not fit in 32. The tests come before
    // Clear so that a refusal keeps the old grid.
    if (newRows < 1 || newColumns < 1 || newCellSize < 1 ||
        static_cast<int64_t>(newRows) * newColumns > kMaxGridCells)
        return false;
    Clear();
    origin = newOrigin;
    width = newWidth;
    height = newHeight;
    rows = newRows;
    columns = newColumns;
    cellSize = static_cast<float>(newCellSize);
    cells.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    const float c = cellSize;
    for (int32_t i = 0; i < columns; ++i)
    {
        for (int32_t j = 0; j < rows; ++j)
        {
            CollisionGridCell& cell = GetCell(i, j);
            float x0 = static_cast<float>(i) * c;
            float x1 = static_cast<float>(i + 1) * c;
            float y0 = static_cast<float>(j) * c;
            float y1 = static_cast<float>(j + 1) * c;
            // The edges form a closed clockwise loop with y pointing up. For column 1, row 0 and
            // size 32 the top runs (32, 32) to (64, 32), the right side goes down to (64, 0), the
            // bottom back to (32, 0) and the left side up to (32, 32).
            cell.edgeTop = Math::LineSegment2D(Math::Point2D(x0, y1), Math::Point2D(x1, y1));
            cell.edgeLeft = Math::LineSegment2D(Math::Point2D(x0, y0), Math::Point2D(x0, y1));
            cell.edgeRight = Math::LineSegment2D(Math::Point2D(x1, y1), Math::Point2D(x1, y0));
            cell.edgeBottom = Math::LineSegment2D(Math::Point2D(x1, y0), Math::Point2D(x0, y0));
        }
    }
    return true;
}

void CollisionGrid::Clear()
{
    std::vector<CollisionGridCell>().swap(cells);
    occupiedCells.clear();
    rows = 0;
    columns = 0;
}

void CollisionGrid::CellOf(float x, float y, int32_t& column, int32_t& row) const
{
    // With no columns, CellIndex could return limit - 1, which is -1.
    if (cells.empty())
    {
        column = 0;
        row = 0;
        return;
    }
    column = CellIndex(x, origin.x, cellSize, columns);
    row = CellIndex(y, origin.y, cellSize, rows);
}

bool CollisionGrid::IsInGrid(int32_t column, int32_t row) const
{
    return column >= 0 && column < columns && row >= 0 && row < rows;
}

void CollisionGrid::ClampIntoGrid(int32_t& column, int32_t& row) const
{
    if (column >= columns)
        column = columns - 1;
    if (row >= rows)
        row = rows - 1;
    if (column < 0)
        column = 0;
    if (row < 0)
        row = 0;
}

void CollisionGrid::ClearDynamicObjects(int32_t column, int32_t row)
{
    // The cell's index stays in occupiedCells; a refill adds it again, and SortOccupiedCells
    // removes the repeat.
    if (IsInGrid(column, row))
        GetCell(column, row).dynamicObjects.Clear();
}

void CollisionGrid::AddDynamicObject(int32_t column, int32_t row, int32_t id)
{
    assert(IsInGrid(column, row));
    if (!IsInGrid(column, row))
        return;
    CollisionIdList& list = GetCell(column, row).dynamicObjects;
    // Tested before Append, while a count of 0 still shows that the cell was empty. With 4 rows,
    // column 2 and row 3 are noted as index 11.
    if (list.GetCount() == 0)
        occupiedCells.push_back(column * rows + row);
    list.Append(id);
}

void CollisionGrid::ClearAllDynamicObjects()
{
    for (int32_t index : occupiedCells)
        cells[static_cast<size_t>(index)].dynamicObjects.Clear();
    occupiedCells.clear();
}

const std::vector<int32_t>& CollisionGrid::SortOccupiedCells()
{
    std::sort(occupiedCells.begin(), occupiedCells.end());
    // Only adjacent repeats are dropped, so the sort must come first: 11, 4, 11 becomes 4, 11, 11
    // and then 4, 11. The caller gets a reference to this live list, so adding or clearing dynamic
    // objects during a walk can invalidate its iterators.
    occupiedCells.erase(std::unique(occupiedCells.begin(), occupiedCells.end()), occupiedCells.end());
    return occupiedCells;
}

void CollisionGrid::AddStaticCircle(int32_t column, int32_t row, int32_t id)
{
    if (cells.empty())
        return;
    // Clamping can send different positions to one cell: with 5 rows, rows 5 and 6 both become 4.
    // The Contains test then keeps the id from being listed twice.
    ClampIntoGrid(column, row);
    CollisionIdList& list = GetCell(column, row).staticCircles;
    if (!list.Contains(id))
        list.Append(id);
}

void CollisionGrid::AddStaticLineSegment(int32_t column, int32_t row, int32_t id)
{
    // Clamping in an empty grid would yield (0, 0), a cell that does not exist.
    if (cells.empty())
        return;
    ClampIntoGrid(column, row);
    CollisionIdList& list = GetCell(column, row).staticLineSegments;
    if (!list.Contains(id))
        list.Append(id);
}

const CollisionGridCell& CollisionGrid::GetCell(int32_t column, int32_t row) const
{
    assert(IsInGrid(column, row));
    return cells[static_cast<size_t>(column) * static_cast<size_t>(rows) + static_cast<size_t>(row)];
}

CollisionGridCell& CollisionGrid::GetCell(int32_t column, int32_t row)
{
    assert(IsInGrid(column, row));
    return cells[static_cast<size_t>(column) * static_cast<size_t>(rows) + static_cast<size_t>(row)];
}

void CollisionGrid::Write(Core::File& file) const
{
    WritePoint(file, origin);
    file.WriteInt32(width);
    file.WriteInt32(height);
    file.WriteInt32(rows);
    file.WriteInt32(columns);
    file.WriteFloat(cellSize);
    // The number of cells is not stored; Read derives it from rows and columns. A grid without
    // cells writes 0 for both, which Read refuses.
    for (const CollisionGridCell& cell : cells)
        cell.Write(file);
}

bool CollisionGrid::Read(Core::File& file)
{
    ReadBudget unlimited(INT64_MAX);
    return Read(file, unlimited);
}

bool CollisionGrid::Read(Core::File& file, ReadBudget& budget)
{
    Clear();
    Math::Point2D storedOrigin = ReadPoint(file);
    int32_t storedWidth = file.ReadInt32();
    int32_t storedHeight = file.ReadInt32();
    int32_t storedRows = file.ReadInt32();
    int32_t storedColumns = file.ReadInt32();
    float storedCellSize = file.ReadFloat();
    // The smallest possible size of all cells is checked before any is allocated: 10 x 10 cells
    // need at least 8800 bytes.
    if (file.HasFailed() || storedRows < 1 || storedColumns < 1 ||
        static_cast<int64_t>(storedRows) * storedColumns > kMaxGridCells || !std::isfinite(storedCellSize) ||
        !(storedCellSize > 0.0f) ||
        !file.CanRead(static_cast<uint64_t>(storedRows) * static_cast<uint64_t>(storedColumns),
                      CollisionGridCell::kMinRecordSize))
    {
        file.SetFailed();
        return false;
    }
    std::vector<CollisionGridCell> staged(static_cast<size_t>(storedRows) *
                                          static_cast<size_t>(storedColumns));
    for (CollisionGridCell& cell : staged)
    {
        if (!cell.Read(file, budget))
        {
            file.SetFailed();
            return false;
        }
    }
    origin = storedOrigin;
    width = storedWidth;
    height = storedHeight;
    rows = storedRows;
    columns = storedColumns;
    cellSize = storedCellSize;
    cells.swap(staged);
    // The file does not hold occupiedCells, so it is rebuilt from the lists. Without this,
    // ClearAllDynamicObjects would miss the ids just read.
    for (int32_t index = 0; index < static_cast<int32_t>(cells.size()); ++index)
        if (cells[static_cast<size_t>(index)].dynamicObjects.GetCount() > 0)
            occupiedCells.push_back(index);
    return true;
}
} // namespace Collision2D
