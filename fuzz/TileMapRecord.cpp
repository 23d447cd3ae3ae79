// Fuzzes the reader of the tile-map record. A record that fails leaves the
// map and the engine's tile-map id counter as they were; one that loads
// writes a record that reads back to itself, and the map it gives can be
// animated, tested against and queried.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "collision/Collision_EngineState.h"
#include "foundation/core/Core_MemoryFile.h"
#include "fuzz/TileMapProbe.h"

using namespace Collision2D;
using FuzzTileMap::Check;

namespace
{
std::vector<uint8_t> RecordOf(const TileMap& map)
{
    Core::MemoryFile file;
    map.Write(file);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    EngineState::ResetCounters();
    TileMap map;
    const std::vector<uint8_t> before = RecordOf(map);
    Core::MemoryFile file(data, static_cast<uint32_t>(size));
    if (!map.Read(file))
    {
        Check(file.HasFailed());
        Check(EngineState::GetTileMapIdCounter() == 2);
        Check(RecordOf(map) == before);
        return 0;
    }
    Check(!file.HasFailed());
    const std::vector<uint8_t> written = RecordOf(map);
    TileMap again;
    Core::MemoryFile rereading(written.data(), static_cast<uint32_t>(written.size()));
    Check(again.Read(rereading) && rereading.GetRemaining() == 0);
    Check(RecordOf(again) == written);
    FuzzTileMap::Probe(map);
    return 0;
}
