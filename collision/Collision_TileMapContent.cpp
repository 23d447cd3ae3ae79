/*
 * Ties cells to the content that holds them and to its tiles. A cell keeps a pointer to its
 * content and a tile index, and looks its tile up anew each time, so Make, copies and moves finish
 * by pointing the cells at their new holder.
 */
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
    // The copied cells still point at other; left so, they would show its tiles and dangle once it
    // is gone.
    Adopt();
}

TileMapContent::TileMapContent(TileMapContent&& other) noexcept
    : dimension(other.dimension), width(other.width), height(other.height), rows(other.rows),
      columns(other.columns), tileCount(other.tileCount), tiles(std::move(other.tiles)),
      cells(std::move(other.cells))
{
    Adopt();
}

TileMapContent& TileMapContent::operator=(TileMapContent&& other) noexcept
{
    dimension = other.dimension;
    width = other.width;
    height = other.height;
    rows = other.rows;
    columns = other.columns;
    tileCount = other.tileCount;
    tiles = std::move(other.tiles);
    cells = std::move(other.cells);
    Adopt();
    return *this;
}

TileMapContent& TileMapContent::operator=(const TileMapContent& other)
{
    if (this != &other)
    {
        // Copying first means a failed allocation leaves this content as it was.
        TileMapContent copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool TileMapContent::Make(int32_t cellDimension, int32_t columnCount, int32_t rowCount, int32_t tiles)
{
    // In 64 bits, since 70000 x 70000 cells make 4900000000, which int32 cannot hold for the cap
    // to refuse.
    const int64_t cellCount = static_cast<int64_t>(columnCount) * rowCount;
    const int64_t fullWidth = static_cast<int64_t>(cellDimension) * columnCount;
    const int64_t fullHeight = static_cast<int64_t>(cellDimension) * rowCount;
    // Signs are tested one by one: -2 x -3 would pass as 6 cells.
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
    Adopt();
    return true;
}

void TileMapContent::LinkCell(Cell& cell, int32_t tileIndex)
{
    cell.myTileIndex = tileIndex;
    cell.content = this;
}

void TileMapContent::Adopt()
{
    for (Cell& cell : cells)
        cell.content = this;
}

Tile* Cell::GetTile() const
{
    return content ? content->TileAt(myTileIndex) : nullptr;
}

// GetCollidedCellId also answers 255 for no used cell, so the hot-spot query drops a used cell
// without a tile, while the rectangle query lists it as 255.
uint8_t Cell::GetId() const
{
    const Tile* tile = GetTile();
    return tile ? tile->GetCurrentId() : 255;
}

int32_t Cell::GetImage() const
{
    const Tile* tile = GetTile();
    return tile ? tile->GetCurrentImage() : 0;
}
} // namespace Collision2D
