#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_Cell.h"
#include "collision/Collision_Tile.h"

namespace Collision2D
{
// What a tile map's text file or saved record fills: the square cells,
// addressed by column (along x) then row (along y), and the tiles they show.
// Readers build one aside and hand it to the map only once it is complete.
//
// A cell's tile is the tile at its index when 0 <= index < tileCount, and
// none otherwise; copies and moves point their cells at themselves, so the
// link always goes into their own tiles.
class TileMapContent
{
public:
    int32_t dimension = 0; // side of a cell in world units
    int32_t width = 0;     // dimension x columns
    int32_t height = 0;    // dimension x rows
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t tileCount = 0;
    std::vector<Tile> tiles;
    std::vector<Cell> cells; // column by column

    TileMapContent() = default;
    TileMapContent(const TileMapContent& other);
    TileMapContent& operator=(const TileMapContent& other);
    TileMapContent(TileMapContent&& other) noexcept;
    TileMapContent& operator=(TileMapContent&& other) noexcept;

    // tileCount new tiles and columns x rows new cells (no tile, not used).
    // Counts and the products dimension x columns and dimension x rows must
    // fit the caps and int32; false (content unchanged) otherwise.
    bool Make(int32_t cellDimension, int32_t columnCount, int32_t rowCount, int32_t tiles);

    // Cells exist and have a size: the cell lookups may divide.
    bool HasCells() const { return dimension > 0 && columns > 0 && rows > 0; }
    bool IsValidCell(int64_t column, int64_t row) const
    {
        return column >= 0 && column < columns && row >= 0 && row < rows;
    }
    // The cell must exist.
    Cell& GetCell(int32_t column, int32_t row)
    {
        return cells[static_cast<size_t>(column) * static_cast<size_t>(rows) + static_cast<size_t>(row)];
    }
    const Cell& GetCell(int32_t column, int32_t row) const
    {
        return cells[static_cast<size_t>(column) * static_cast<size_t>(rows) + static_cast<size_t>(row)];
    }
    // A cell that exists and is used, or null.
    const Cell* GetUsedCell(int64_t column, int64_t row) const
    {
        if (!IsValidCell(column, row))
            return nullptr;
        const Cell& cell = GetCell(static_cast<int32_t>(column), static_cast<int32_t>(row));
        return cell.isUsed ? &cell : nullptr;
    }

    // The tile at an index, or null.
    Tile* TileAt(int32_t index)
    {
        return index >= 0 && static_cast<size_t>(index) < tiles.size() ? &tiles[static_cast<size_t>(index)]
                                                                       : nullptr;
    }
    // Shows the tile of that index in the cell (none when the index names no
    // tile); the index is kept either way.
    void LinkCell(Cell& cell, int32_t tileIndex);

private:
    void Adopt();
};
} // namespace Collision2D
