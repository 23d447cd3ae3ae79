#pragma once

#include <cstdint>

namespace Renderer
{
// Power-of-two helpers on 32-bit signed sizes; bit patterns are read as unsigned.
bool IsPowerOfTwo(int32_t n);
// 1 for 0; else the power above the highest set bit (bit 31 alone when that is the highest).
int32_t NextPowerOfTwo(int32_t n);
// 1 for 0 and 1; the highest set bit when other bits are set; else the power below.
int32_t PreviousPowerOfTwo(int32_t n);
// n when a power of two; else the nearer of the powers around it, ties going up.
int32_t NearestPowerOfTwo(int32_t n);
} // namespace Renderer
