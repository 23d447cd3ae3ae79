// Fuzzes the tile-map text reader. A text that fails leaves the map as it
// was; one that reads gives sound sizes, tiles and cell links, and a map
// that can be animated, tested against and queried.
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
    map.SetPosition(Math::Point2D(-3, 4));
    const std::vector<uint8_t> before = RecordOf(map);
    if (!map.ReadInformationText(reinterpret_cast<const char*>(data), size))
    {
        Check(RecordOf(map) == before);
        return 0;
    }
    FuzzTileMap::Probe(map);
    return 0;
}
