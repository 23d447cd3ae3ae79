// The tile-map tests the layer runs for its dynamic objects, and the cell
// queries of scripts.
#include <algorithm>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_TileMap.h"

namespace Collision2D
{
namespace
{
// Side codes of the entries. A new entry's side is the object's edge that
// entered the cell (moving right, its right edge came in through the cell's
// left boundary), a static entry's the edge the cell lies under; 4, 5, 7
// and 8 are the corners a hot spot crossed exactly (as the movement class),
// 0 a hot spot resting in a cell.
constexpr int32_t kRightEdge = 1;
constexpr int32_t kLeftEdge = 2;
constexpr int32_t kTopEdge = 3;
constexpr int32_t kBottomEdge = 6;

// Movement class: 1 right, 2 left, plus 3 up or 6 down.
int32_t MovementClass(int32_t oldColumn, int32_t oldRow, int32_t newColumn, int32_t newRow)
{
    const int32_t horizontal = newColumn > oldColumn ? 1 : newColumn < oldColumn ? 2 : 0;
    const int32_t vertical = newRow > oldRow ? 3 : newRow < oldRow ? 6 : 0;
    return horizontal + vertical;
}

// The normal of an entry: from the cell toward the object.
Math::Vector2D SideNormal(int32_t side)
{
    switch (side)
    {
    case kRightEdge:
        return Math::Vector2D(-1, 0);
    case kLeftEdge:
        return Math::Vector2D(1, 0);
    case kTopEdge:
        return Math::Vector2D(0, -1);
    case kBottomEdge:
        return Math::Vector2D(0, 1);
    case 4:
        return Math::Vector2D(-1, -1);
    case 5:
        return Math::Vector2D(1, -1);
    case 7:
        return Math::Vector2D(-1, 1);
    case 8:
        return Math::Vector2D(1, 1);
    default:
        return Math::Vector2D(0, 0);
    }
}

int32_t Clamp(int32_t value, int32_t last)
{
    return value < 0 ? 0 : value > last ? last : value;
}

// A range of cell indices cut to the cells that exist: a loop never runs
// over cells beyond the map, however far the range reaches.
bool CutRange(int32_t& from, int32_t& to, int32_t count)
{
    from = std::max(from, 0);
    to = std::min(to, count - 1);
    return from <= to;
}
} // namespace

TMAP_DATA TileMap::MakeEntry(int32_t column, int32_t row, int32_t side) const
{
    TMAP_DATA entry;
    entry.id = content.GetCell(column, row).GetId();
    entry.cellX = column;
    entry.cellY = row;
    entry.collisionSide = side;
    entry.normal = SideNormal(side);
    return entry;
}

void TileMap::TestObject(DynamicObject& object, uint8_t layerIndex)
{
    CollisionResults& results = *object.GetCollisionResults();
    TMAP_C& result = results.CurrentTileMap();
    result.otherOwner = owner;
    const bool found =
        object.GetBoundingRectangleCheckingTileMap() ? TestRectangle(object) : TestHotSpots(object);
    if (!found)
        return;
    result.id = EncodeCollisionHandle(kTileMapBase + static_cast<uint32_t>(id), layerIndex, z);
    results.NextTileMap();
}

// New entries for the used cells of one line of the grid that the object's
// current rectangle entered: a column (sides 1 and 2) from row `from` to
// row `to`, or a row (sides 3 and 6) from column `from` to column `to`. Each
// carries the position that puts the entering edge on the cell's boundary.
void TileMap::AddRectangleLine(DynamicObject& object, TMAP_C& result, int32_t side, int32_t line,
                               int32_t from, int32_t to, bool& found) const
{
    const bool column = side == kRightEdge || side == kLeftEdge;
    if (!CutRange(from, to, column ? content.rows : content.columns))
        return;
    const ZemRect current = object.GetCurrentBoundingRectangle();
    const Math::Point2D& p = object.GetPosition();
    const float d = static_cast<float>(content.dimension);
    for (int32_t i = from; i <= to; ++i)
    {
        const int32_t cellColumn = column ? line : i;
        const int32_t cellRow = column ? i : line;
        if (!content.GetUsedCell(cellColumn, cellRow))
            continue;
        TMAP_DATA entry = MakeEntry(cellColumn, cellRow, side);
        switch (side)
        {
        case kRightEdge:
            entry.position =
                Math::Point2D(position.x + static_cast<float>(line) * d - (current.right - p.x), p.y);
            break;
        case kLeftEdge:
            entry.position =
                Math::Point2D(position.x + static_cast<float>(line + 1) * d - (current.left - p.x), p.y);
            break;
        case kTopEdge:
            entry.position =
                Math::Point2D(p.x, position.y + static_cast<float>(line) * d - (current.top - p.y));
            break;
        default:
            entry.position =
                Math::Point2D(p.x, position.y + static_cast<float>(line + 1) * d - (current.bottom - p.y));
            break;
        }
        result.AddNewEntry(entry);
        found = true;
    }
}

// Static entries for the used cells under one edge of the current rectangle.
void TileMap::AddStaticEdgeEntries(DynamicObject& object, TMAP_C& result, int32_t side, bool& found) const
{
    const ZemRect current = object.GetCurrentBoundingRectangle();
    const bool column = side == kRightEdge || side == kLeftEdge;
    int32_t line = 0;
    int32_t from = 0;
    int32_t to = 0;
    if (column)
    {
        line = ColumnOf(side == kRightEdge ? current.right : current.left);
        from = RowOf(current.bottom);
        to = RowOf(current.top);
    }
    else
    {
        line = RowOf(side == kTopEdge ? current.top : current.bottom);
        from = ColumnOf(current.left);
        to = ColumnOf(current.right);
    }
    if (!CutRange(from, to, column ? content.rows : content.columns))
        return;
    for (int32_t i = from; i <= to; ++i)
    {
        const int32_t cellColumn = column ? line : i;
        const int32_t cellRow = column ? i : line;
        const Cell* cell = content.GetUsedCell(cellColumn, cellRow);
        if (!cell)
            continue;
        TMAP_DATA_BASE entry;
        entry.id = cell->GetId();
        entry.cellX = cellColumn;
        entry.cellY = cellRow;
        entry.collisionSide = side;
        result.AddStaticEntry(entry);
        found = true;
    }
}

bool TileMap::TestRectangle(DynamicObject& object)
{
    if (!content.HasCells())
        return false;
    CollisionResults& results = *object.GetCollisionResults();
    TMAP_C& result = results.CurrentTileMap();
    const ZemRect& old = object.GetOldBoundingRectangle();
    const ZemRect current = object.GetCurrentBoundingRectangle();
    const int32_t oldLeft = ColumnOf(old.left);
    const int32_t oldRight = ColumnOf(old.right);
    const int32_t oldBottom = RowOf(old.bottom);
    const int32_t oldTop = RowOf(old.top);
    const int32_t left = ColumnOf(current.left);
    const int32_t right = ColumnOf(current.right);
    const int32_t bottom = RowOf(current.bottom);
    const int32_t top = RowOf(current.top);

    // The leading edges: right when the right edge reached a new column,
    // else left when the left edge did; up likewise, else down.
    const int32_t horizontal = oldRight < right ? 1 : oldLeft > left ? 2 : 0;
    const int32_t vertical = oldTop < top ? 3 : oldBottom > bottom ? 6 : 0;

    // Cells entered along each leading edge (over the old rectangle's rows
    // or columns when it moved diagonally), then the edges left to report
    // as covered.
    bool found = false;
    switch (horizontal + vertical)
    {
    case 0:
        for (int32_t side : {kBottomEdge, kTopEdge, kLeftEdge, kRightEdge})
            AddStaticEdgeEntries(object, result, side, found);
        break;
    case 1:
        AddRectangleLine(object, result, kRightEdge, right, bottom, top, found);
        for (int32_t side : {kTopEdge, kLeftEdge, kBottomEdge})
            AddStaticEdgeEntries(object, result, side, found);
        break;
    case 2:
        AddRectangleLine(object, result, kLeftEdge, left, bottom, top, found);
        for (int32_t side : {kTopEdge, kRightEdge, kBottomEdge})
            AddStaticEdgeEntries(object, result, side, found);
        break;
    case 3:
        AddRectangleLine(object, result, kTopEdge, top, left, right, found);
        for (int32_t side : {kRightEdge, kLeftEdge, kBottomEdge})
            AddStaticEdgeEntries(object, result, side, found);
        break;
    case 6:
        AddRectangleLine(object, result, kBottomEdge, bottom, left, right, found);
        for (int32_t side : {kTopEdge, kLeftEdge, kRightEdge})
            AddStaticEdgeEntries(object, result, side, found);
        break;
    case 4:
        AddRectangleLine(object, result, kRightEdge, right, oldBottom, oldTop, found);
        AddRectangleLine(object, result, kTopEdge, top, oldLeft, oldRight, found);
        for (int32_t side : {kLeftEdge, kBottomEdge})
            AddStaticEdgeEntries(object, result, side, found);
        break;
    case 5:
        AddRectangleLine(object, result, kLeftEdge, left, oldBottom, oldTop, found);
        AddRectangleLine(object, result, kTopEdge, top, oldLeft, oldRight, found);
        for (int32_t side : {kRightEdge, kBottomEdge})
            AddStaticEdgeEntries(object, result, side, found);
        break;
    case 7:
        AddRectangleLine(object, result, kRightEdge, right, oldBottom, oldTop, found);
        AddRectangleLine(object, result, kBottomEdge, bottom, oldLeft, oldRight, found);
        for (int32_t side : {kTopEdge, kLeftEdge})
            AddStaticEdgeEntries(object, result, side, found);
        break;
    default: // 8
        AddRectangleLine(object, result, kLeftEdge, left, oldBottom, oldTop, found);
        AddRectangleLine(object, result, kBottomEdge, bottom, oldLeft, oldRight, found);
        for (int32_t side : {kTopEdge, kRightEdge})
            AddStaticEdgeEntries(object, result, side, found);
        break;
    }
    return found;
}

// One hot spot, from its cell at the previous pose to its cell at the
// present pose, both clamped into the map: a hot spot outside the map counts
// as being in the nearest border cell.
void TileMap::TestHotSpot(DynamicObject& object, TMAP_C& result, int32_t index, bool& found) const
{
    const Math::Point2D& p0 = object.GetOldHotSpots()[static_cast<size_t>(index)];
    const Math::Point2D& p1 = object.GetCurrentHotSpots()[static_cast<size_t>(index)];
    const Math::Point2D& p = object.GetPosition();
    const Math::Point2D& q = object.GetOldPosition();
    // The hot spot's place relative to the object's position.
    const Math::Vector2D o(p1.x - p.x, p1.y - p.y);
    const int32_t lastColumn = content.columns - 1;
    const int32_t lastRow = content.rows - 1;
    const int32_t oldColumn = Clamp(ColumnOf(p0.x), lastColumn);
    const int32_t oldRow = Clamp(RowOf(p0.y), lastRow);
    const int32_t column = Clamp(ColumnOf(p1.x), lastColumn);
    const int32_t row = Clamp(RowOf(p1.y), lastRow);
    const int32_t movement = MovementClass(oldColumn, oldRow, column, row);
    const float d = static_cast<float>(content.dimension);

    if (movement == 0)
    {
        if (const Cell* cell = content.GetUsedCell(column, row))
        {
            TMAP_DATA_BASE entry;
            entry.id = cell->GetId();
            entry.cellX = column;
            entry.cellY = row;
            entry.collisionSide = 0;
            entry.hotSpotIndex = index;
            result.AddStaticEntry(entry);
            found = true;
        }
        return;
    }

    auto add = [&](int32_t cellColumn, int32_t cellRow, int32_t side, const Math::Point2D& at)
    {
        if (!content.GetUsedCell(cellColumn, cellRow))
            return;
        TMAP_DATA entry = MakeEntry(cellColumn, cellRow, side);
        entry.hotSpotIndex = index;
        entry.position = at;
        entry.zAngle = object.GetOldOrientation();
        result.AddNewEntry(entry);
        found = true;
    };

    // Straight into the new cell: the position puts the hot spot on the
    // boundary it crossed.
    const float cellLeft = position.x + static_cast<float>(column) * d;
    const float cellRight = position.x + static_cast<float>(column + 1) * d;
    const float cellBottom = position.y + static_cast<float>(row) * d;
    const float cellTop = position.y + static_cast<float>(row + 1) * d;
    switch (movement)
    {
    case kRightEdge:
        add(column, row, kRightEdge, Math::Point2D(cellLeft - o.x, p.y));
        return;
    case kLeftEdge:
        add(column, row, kLeftEdge, Math::Point2D(cellRight - o.x, p.y));
        return;
    case kTopEdge:
        add(column, row, kTopEdge, Math::Point2D(p.x, cellBottom - o.y));
        return;
    case kBottomEdge:
        add(column, row, kBottomEdge, Math::Point2D(p.x, cellTop - o.y));
        return;
    default:
        break;
    }

    // Diagonally: K is the corner of the new cell that a path from the old
    // cell reaches first. The hot spot moves along the line through
    // q + o with direction m; the sign of c tells on which side of K it
    // passes, so which boundary it crossed first.
    const bool rightward = movement == 4 || movement == 7;
    const bool upward = movement == 4 || movement == 5;
    const Math::Point2D k(rightward ? cellLeft : cellRight, upward ? cellBottom : cellTop);
    const Math::Vector2D m(p.x - q.x, p.y - q.y);
    const float c = (k.x - q.x - o.x) * m.y - (k.y - q.y - o.y) * m.x;
    if (c == 0.0f)
    {
        add(column, row, movement, Math::Point2D(k.x - o.x, k.y - o.y));
        return;
    }
    const bool verticalFirst = movement == 4 || movement == 8 ? c < 0.0f : c > 0.0f;
    const int32_t horizontalSide = rightward ? kRightEdge : kLeftEdge;
    const int32_t verticalSide = upward ? kTopEdge : kBottomEdge;
    // Where the path meets the vertical line x = K.x (the horizontal line
    // y = K.y). Without motion along the other axis the path does not say:
    // the present coordinate is kept rather than divided by zero.
    const float x = k.x - o.x;
    const Math::Point2D onVertical(x, m.x != 0.0f ? q.y + (x - q.x) * m.y / m.x : p.y);
    const float y = k.y - o.y;
    const Math::Point2D onHorizontal(m.y != 0.0f ? q.x + (y - q.y) * m.x / m.y : p.x, y);
    if (verticalFirst)
    {
        add(column, oldRow, horizontalSide, onVertical);
        add(column, row, verticalSide, onHorizontal);
    }
    else
    {
        add(oldColumn, row, verticalSide, onHorizontal);
        add(column, row, horizontalSide, onVertical);
    }
}

bool TileMap::TestHotSpots(DynamicObject& object)
{
    if (!content.HasCells())
        return false;
    CollisionResults& results = *object.GetCollisionResults();
    TMAP_C& result = results.CurrentTileMap();
    const size_t available = std::min(object.GetOldHotSpots().size(), object.GetCurrentHotSpots().size());
    const int32_t count = std::min(object.GetFrameHotSpotCount(), static_cast<int32_t>(available));
    bool found = false;
    for (int32_t i = 0; i < count; ++i)
        TestHotSpot(object, result, i, found);
    return found;
}

uint8_t TileMap::GetCollidedCellId(const Math::Point2D& point, int32_t direction) const
{
    static constexpr int32_t kColumnStep[9] = {0, 0, 0, -1, 1, 1, 1, -1, -1};
    static constexpr int32_t kRowStep[9] = {0, 1, -1, 0, 0, 1, -1, 1, -1};
    if (direction < 1 || direction > 8 || !content.HasCells())
        return 255;
    const int64_t column = static_cast<int64_t>(ColumnOf(point.x)) + kColumnStep[direction];
    const int64_t row = static_cast<int64_t>(RowOf(point.y)) + kRowStep[direction];
    const Cell* cell = content.GetUsedCell(column, row);
    return cell ? cell->GetId() : 255;
}

// The ids of the used cells from (column0, row0) to (column1, row1), one of
// the two ranges being a single line.
void TileMap::AppendUsedIds(int32_t column0, int32_t row0, int32_t column1, int32_t row1,
                            std::vector<uint8_t>& ids) const
{
    if (!CutRange(column0, column1, content.columns) || !CutRange(row0, row1, content.rows))
        return;
    for (int32_t column = column0; column <= column1; ++column)
        for (int32_t row = row0; row <= row1; ++row)
            if (const Cell* cell = content.GetUsedCell(column, row))
                ids.push_back(cell->GetId());
}

void TileMap::GetCollidedCellsIDWithBoundingRectangle(const DynamicObject& object, int32_t direction,
                                                      std::vector<uint8_t>& ids) const
{
    ids.clear();
    if (!content.HasCells())
        return;
    const ZemRect current = object.GetCurrentBoundingRectangle();
    const int32_t top = RowOf(current.top);
    const int32_t bottom = RowOf(current.bottom);
    const int32_t left = ColumnOf(current.left);
    const int32_t right = ColumnOf(current.right);
    const bool up = direction == 1 || direction == 5 || direction == 7;
    const bool down = direction == 2 || direction == 6 || direction == 8;
    const bool toLeft = direction == 3 || direction == 7 || direction == 8;
    const bool toRight = direction == 4 || direction == 5 || direction == 6;
    if (up)
        AppendUsedIds(left, top, right, top, ids);
    if (down)
        AppendUsedIds(left, bottom, right, bottom, ids);
    if (toLeft)
        AppendUsedIds(left, bottom, left, top, ids);
    if (toRight)
        AppendUsedIds(right, bottom, right, top, ids);
    // A diagonal lists its corner cell once more.
    if (direction >= 5 && direction <= 8)
    {
        const int32_t column = toRight ? right : left;
        const int32_t row = up ? top : bottom;
        AppendUsedIds(column, row, column, row, ids);
    }
}

void TileMap::GetCollidedCellsIDWithHotSpots(const DynamicObject& object, int32_t direction,
                                             std::vector<uint8_t>& ids) const
{
    ids.clear();
    const std::vector<Math::Point2D>& hotSpots = object.GetCurrentHotSpots();
    const size_t count = std::min(static_cast<size_t>(object.GetFrameHotSpotCount()), hotSpots.size());
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t cellId = GetCollidedCellId(hotSpots[i], direction);
        if (cellId != 255)
            ids.push_back(cellId);
    }
}
} // namespace Collision2D
