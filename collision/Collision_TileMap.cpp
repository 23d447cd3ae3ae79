/*
 * Positions a grid of tiles in the world and finds its cells by point or index. SetPosition and
 * SetCenter adjust the stored corner and pivot offset, and ColumnOf and RowOf measure from that
 * corner. Update animates the tiles and refreshes the current rectangle, which lags behind a
 * position change until then.
 */
#include "collision/Collision_TileMap.h"

#include "collision/Collision_EngineState.h"

namespace Collision2D
{
TileMap::TileMap() : MainCollisionObject(KIND_TILE_MAP), id(EngineState::TakeTileMapId()) {}

// The current rectangle is not copied; the copy's own Update computes it.
TileMap::TileMap(const TileMap& other)
    : MainCollisionObject(other), id(EngineState::TakeTileMapId()),
      boundingRectangle(other.boundingRectangle), position(other.position), center(other.center), z(other.z),
      content(other.content)
{
}

TileMap* TileMap::Clone() const
{
    return new (__FILE__, __LINE__) TileMap(*this);
}

void TileMap::SetPosition(const Math::Point2D& p)
{
    position = Math::Point2D(p.x - center.x, p.y - center.y);
}

void TileMap::SetCenter(const Math::Point2D& c)
{
    // The position is shifted before center is overwritten because it needs the old value: in x,
    // position 8 and center 2 with c 5 give position 5, and the pivot stays at 10.
    position = Math::Point2D(position.x + center.x - c.x, position.y + center.y - c.y);
    center = c;
}

bool TileMap::GetCellUsed(int32_t column, int32_t row) const
{
    return content.GetUsedCell(column, row) != nullptr;
}

Cell* TileMap::GetCell(int32_t column, int32_t row)
{
    return content.IsValidCell(column, row) ? &content.GetCell(column, row) : nullptr;
}

const Cell* TileMap::GetCell(int32_t column, int32_t row) const
{
    return content.IsValidCell(column, row) ? &content.GetCell(column, row) : nullptr;
}

Tile* TileMap::GetTile(int32_t index)
{
    return content.TileAt(index);
}

bool TileMap::SetCellTile(int32_t column, int32_t row, int32_t tileIndex)
{
    Cell* cell = GetCell(column, row);
    if (!cell)
        return false;
    content.LinkCell(*cell, tileIndex);
    return true;
}

// A map without cells may have no cell size; nothing is divided by it then.
int32_t TileMap::ColumnOf(float x) const
{
    if (content.dimension <= 0)
        return 0;
    // With position 10 and dimension 32, x 50 gives 1.25 and column 1, x 0 gives column 0, and x
    // -30 gives column -1.
    const float cells = (x - position.x) / static_cast<float>(content.dimension);
    return TruncateToInt(cells);
}

int32_t TileMap::RowOf(float y) const
{
    if (content.dimension <= 0)
        return 0;
    const float cells = (y - position.y) / static_cast<float>(content.dimension);
    return TruncateToInt(cells);
}

void TileMap::Update(float dt)
{
    for (Tile& tile : content.tiles)
        tile.Update(dt);
    // ZemRect takes top, left, right, bottom, so the y offset goes to the first and last
    // arguments.
    currentRectangle = ZemRect(boundingRectangle.top + position.y, boundingRectangle.left + position.x,
                               boundingRectangle.right + position.x, boundingRectangle.bottom + position.y);
}
} // namespace Collision2D
