// Fuzzes the reader of the tile-map record. A record that fails leaves the
// map and the engine's tile-map id counter as they were; one that loads
// writes a record that reads back to itself, and the map it gives can be
// animated, tested against and queried.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "fuzz/TileMapProbe.h"

using namespace Collision2D;
using FuzzTileMap::Check;
using FuzzTileMap::RecordOf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    FuzzTileMap::ReadFreshMap(
        [&](TileMap& map)
        {
            Core::MemoryFile file(data, static_cast<uint32_t>(size));
            if (!map.Read(file))
            {
                Check(file.HasFailed());
                return false;
            }
            const std::vector<uint8_t> written = RecordOf(map);
            TileMap again;
            Core::MemoryFile rereading(written.data(), static_cast<uint32_t>(written.size()));
            Check(again.Read(rereading) && rereading.GetRemaining() == 0);
            Check(RecordOf(again) == written);
            return true;
        });
    return 0;
}
