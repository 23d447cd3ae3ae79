#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_RecordLimits.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Point2D.h"

namespace Core
{
class File;
}

namespace Collision2D
{
// A growable list of slot ids with its capacity and count. Appending to a
// full list makes room for 10 more; emptying keeps the storage.
class CollisionIdList
{
public:
    int32_t GetCapacity() const { return capacity; }
    int32_t GetCount() const { return count; }
    int32_t Get(int32_t index) const { return ids[static_cast<size_t>(index)]; }
    const int32_t* begin() const { return ids.data(); }
    const int32_t* end() const { return ids.data() + count; }

    void Append(int32_t id);
    bool Contains(int32_t id) const;
    void Clear() { count = 0; }

    // {capacity, count, count ids}, all int32.
    void Write(Core::File& file) const;
    // Requires 0 <= count <= capacity <= the cap and the ids in the stream;
    // the capacity is charged to the budget.
    bool Read(Core::File& file);
    bool Read(Core::File& file, ReadBudget& budget);

private:
    int32_t capacity = 0;
    int32_t count = 0;
    std::vector<int32_t> ids; // capacity entries
};

// One square cell of the broadphase: the dynamic objects covering it this
// step, the static shapes crossing it, and its four edges relative to the
// grid's origin.
class CollisionGridCell
{
public:
    CollisionIdList dynamicObjects;
    CollisionIdList staticCircles;
    CollisionIdList staticLineSegments;
    Math::LineSegment2D edgeTop;
    Math::LineSegment2D edgeLeft;
    Math::LineSegment2D edgeRight;
    Math::LineSegment2D edgeBottom;

    void Write(Core::File& file) const;
    bool Read(Core::File& file, ReadBudget& budget);

    // Three empty lists and four edges.
    static constexpr uint32_t kMinRecordSize = 88;
};

// A layer's uniform grid of square cells, addressed by column (along x) then
// row (along y), column 0 and row 0 at the origin. The cells' dynamic lists
// are filled only through AddDynamicObject (or Read).
class CollisionGrid
{
public:
    CollisionGrid() = default;
    CollisionGrid(const CollisionGrid&) = delete;
    CollisionGrid& operator=(const CollisionGrid&) = delete;
    ~CollisionGrid() { Clear(); }

    // Rebuilds the grid with empty cells. Refused, leaving the grid as it
    // was, when rows, columns or the cell size is below 1 or the cell count
    // exceeds the cap.
    bool Init(const Math::Point2D& origin, int32_t width, int32_t height, int32_t rows, int32_t columns,
              int32_t cellSize);
    void Clear();
    bool HasCells() const { return !cells.empty(); }

    // The cell holding (x, y); points outside the grid land in its border
    // cells. A grid without cells gives (0, 0).
    void CellOf(float x, float y, int32_t& column, int32_t& row) const;

    // Indices must lie in the grid; others are ignored. No duplicate check.
    void ClearDynamicObjects(int32_t column, int32_t row);
    void AddDynamicObject(int32_t column, int32_t row, int32_t id);
    // Empties every cell's dynamic list; only the cells filled since the
    // last time are visited.
    void ClearAllDynamicObjects();
    // The cells whose dynamic list may hold ids, each once, in the order of a
    // walk by column then row (as cell indices column * rows + row). Every
    // cell listing an id is among them.
    const std::vector<int32_t>& SortOccupiedCells();
    const CollisionGridCell& GetCellAt(int32_t index) const { return cells[static_cast<size_t>(index)]; }
    // Indices are clamped into the grid; an id the cell already lists is
    // not added again.
    void AddStaticCircle(int32_t column, int32_t row, int32_t id);
    void AddStaticLineSegment(int32_t column, int32_t row, int32_t id);

    const Math::Point2D& GetOrigin() const { return origin; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetRows() const { return rows; }
    int32_t GetColumns() const { return columns; }
    float GetCellSize() const { return cellSize; }
    // The cell must exist.
    const CollisionGridCell& GetCell(int32_t column, int32_t row) const;
    CollisionGridCell& GetCell(int32_t column, int32_t row);

    void Write(Core::File& file) const;
    // Requires rows and columns of at least 1 within the cap, every cell
    // record in the stream, a finite cell size above 0 and sound cell lists.
    // On failure the file is failed and the grid is left without cells.
    // The cell lists' capacities are charged to the budget.
    bool Read(Core::File& file);
    bool Read(Core::File& file, ReadBudget& budget);

private:
    void ClampIntoGrid(int32_t& column, int32_t& row) const;
    bool IsInGrid(int32_t column, int32_t row) const;

    Math::Point2D origin;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rows = 0;
    int32_t columns = 0;
    float cellSize = 0.0f;
    std::vector<CollisionGridCell> cells; // columns x rows, column-major
    // Cells whose dynamic list went from empty to holding an id since the
    // last full clear (a cell emptied and refilled may appear twice): a
    // large grid with few objects is then cleared and walked cheaply.
    std::vector<int32_t> occupiedCells;
};
} // namespace Collision2D
