#include "collision/Collision_TileMapContent.h"

#include <cstdint>
#include <utility>

#include "collision/Collision_RecordLimits.h"

namespace Collision2D
{
TileMapContent::TileMapContent(const TileMapContent& other)
    : dimension(other.dimension), width(other.width), height(other.height), rows(other.rows),
      columns(other.columns), tileCount(other.tileCount), tiles(other.tiles), cells(other.cells)
{
    Relink();
}

TileMapContent& TileMapContent::operator=(const TileMapContent& other)
{
    if (this != &other)
    {
        TileMapContent copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool TileMapContent::Make(int32_t cellDimension, int32_t columnCount, int32_t rowCount, int32_t tiles)
{
    const int64_t cellCount = static_cast<int64_t>(columnCount) * rowCount;
    const int64_t fullWidth = static_cast<int64_t>(cellDimension) * columnCount;
    const int64_t fullHeight = static_cast<int64_t>(cellDimension) * rowCount;
    if (cellDimension < 0 || columnCount < 0 || rowCount < 0 || tiles < 0 || tiles > kMaxTiles ||
        cellCount > kMaxTileMapCells || fullWidth > INT32_MAX || fullHeight > INT32_MAX)
        return false;
    dimension = cellDimension;
    columns = columnCount;
    rows = rowCount;
    width = static_cast<int32_t>(fullWidth);
    height = static_cast<int32_t>(fullHeight);
    tileCount = tiles;
    this->tiles.assign(static_cast<size_t>(tiles), Tile());
    cells.assign(static_cast<size_t>(cellCount), Cell());
    return true;
}

void TileMapContent::LinkCell(Cell& cell, int32_t tileIndex)
{
    cell.myTileIndex = tileIndex;
    cell.tile = tileIndex >= 0 && static_cast<size_t>(tileIndex) < tiles.size()
                    ? &tiles[static_cast<size_t>(tileIndex)]
                    : nullptr;
}

void TileMapContent::Relink()
{
    for (Cell& cell : cells)
        LinkCell(cell, cell.myTileIndex);
}
} // namespace Collision2D
