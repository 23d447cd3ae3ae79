// The saved record of a tile map, field by field, little-endian.
#include <cstdint>
#include <utility>

#include "collision/Collision_EngineState.h"
#include "collision/Collision_RecordIO.h"
#include "collision/Collision_RecordLimits.h"
#include "collision/Collision_TileMap.h"
#include "foundation/core/Core_File.h"

namespace Collision2D
{
namespace
{
// Four bytes of tile index and one for the used flag, as TileMap::Write lays out each cell.
constexpr uint32_t kCellRecordSize = 5;
} // namespace

// Read takes the fields back in exactly this order, so a change here needs the same change there.
// The tile and cell lists carry no lengths of their own: Read sizes them from tileCount and from
// rows times columns.
void TileMap::Write(Core::File& file) const
{
    file.WriteInt32(kind);
    file.WriteInt32(EngineState::GetTileMapIdCounter());
    file.WriteInt32(id);
    boundingRectangle.Write(file);
    WritePoint(file, position);
    file.WriteByte(z);
    file.WriteInt32(content.dimension);
    file.WriteInt32(content.width);
    file.WriteInt32(content.height);
    file.WriteInt32(content.rows);
    file.WriteInt32(content.columns);
    file.WriteInt32(content.tileCount);
    for (const Tile& tile : content.tiles)
        tile.Write(file);
    for (const Cell& cell : content.cells)
    {
        file.WriteInt32(cell.myTileIndex);
        file.WriteBool(cell.isUsed);
    }
}

bool TileMap::Read(Core::File& file)
{
    if (!file.CanRead(kMinRecordSize))
        return false;
    const int32_t storedKind = file.ReadInt32();
    const int32_t counter = file.ReadInt32();
    const int32_t storedId = file.ReadInt32();
    // The result is not tested here because a short read fails the file, which the check below
    // looks at.
    ZemRect storedRectangle;
    storedRectangle.Read(file);
    const Math::Point2D storedPosition = ReadPoint(file);
    const uint8_t storedZ = file.ReadByte();
    const int32_t dimension = file.ReadInt32();
    file.ReadInt32(); // width and height follow from the cell size
    file.ReadInt32();
    const int32_t rows = file.ReadInt32();
    const int32_t columns = file.ReadInt32();
    const int32_t tileCount = file.ReadInt32();

    // Every tile and cell must be in the stream before any is made.
    const int64_t cellCount = columns >= 0 && rows >= 0 ? static_cast<int64_t>(columns) * rows : -1;
    TileMapContent staged;
    // The order matters: the counts are known to be non-negative before they are cast to unsigned,
    // and Make comes last so that nothing is built for a refused header. A map of 3 columns and 4
    // rows needs 12 * 5 = 60 bytes for its cells besides its tiles. A dimension of 0 or less
    // passes only when there are no cells.
    const bool sound = !file.HasFailed() && storedKind == KIND_TILE_MAP && storedId >= 1 &&
                       storedId <= kMaxTileMapSlot && counter >= 1 && counter <= kMaxTileMapSlot + 1 &&
                       tileCount >= 0 && cellCount >= 0 && (dimension > 0 || cellCount == 0) &&
                       file.CanRead(static_cast<uint64_t>(tileCount) * Tile::kMinRecordSize +
                                    static_cast<uint64_t>(cellCount) * kCellRecordSize) &&
                       staged.Make(dimension, columns, rows, tileCount);
    if (!sound)
    {
        file.SetFailed();
        return false;
    }
    for (Tile& tile : staged.tiles)
        if (!tile.Read(file))
            return false;
    // The first check counted every tile at its smallest size, so longer tiles may have used up
    // bytes the cells need.
    if (!file.CanRead(staged.cells.size(), kCellRecordSize))
        return false;
    for (Cell& cell : staged.cells)
    {
        const int32_t tileIndex = file.ReadInt32();
        cell.isUsed = file.ReadBool();
        staged.LinkCell(cell, tileIndex);
    }
    if (file.HasFailed())
        return false;

    // Nothing below can fail. Every earlier return leaves this map and the shared id counter as
    // they were.
    EngineState::SetTileMapIdCounter(counter);
    // The owner is not part of the record, so the map comes back without one.
    owner = nullptr;
    id = storedId;
    boundingRectangle = storedRectangle;
    position = storedPosition;
    center = Math::Point2D();
    z = storedZ;
    content = std::move(staged);
    return true;
}
} // namespace Collision2D
