// Fuzzes the tile-map text reader. A text that fails leaves the map as it
// was; one that reads gives sound sizes, tiles and cell links, and a map
// that can be animated, tested against and queried.
#include <cstddef>
#include <cstdint>

#include "fuzz/TileMapProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    FuzzTileMap::ReadFreshMap([&](Collision2D::TileMap& map)
                              { return map.ReadInformationText(reinterpret_cast<const char*>(data), size); });
    return 0;
}
