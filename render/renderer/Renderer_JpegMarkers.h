#pragma once

#include <cstdint>

namespace Renderer
{
// A JPEG frame header's marker: SOF0-SOF15 except DHT (C4), JPG (C8) and
// DAC (CC).
inline bool IsJpegStartOfFrame(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
} // namespace Renderer
