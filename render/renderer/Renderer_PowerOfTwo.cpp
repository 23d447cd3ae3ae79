/*
 * Finds the powers of two around a 32-bit value from its highest set bit, with the nearest search
 * built on the other two.
 */
#include "render/renderer/Renderer_PowerOfTwo.h"

#include <bit>

namespace Renderer
{
namespace
{
// Position of the highest set bit; n must not be 0.
int HighestBit(uint32_t n)
{
    return 31 - std::countl_zero(n);
}
} // namespace

bool IsPowerOfTwo(int32_t n)
{
    // Exactly one set bit is required, so 0 fails and the pattern 0x80000000 passes.
    return std::popcount(static_cast<uint32_t>(n)) == 1;
}

int32_t NextPowerOfTwo(int32_t n)
{
    const uint32_t u = static_cast<uint32_t>(n);
    if (u == 0)
        return 1;
    const int bit = HighestBit(u);
    // Shifting by 32 would be undefined, so bit 31 is returned alone.
    if (bit == 31)
        return static_cast<int32_t>(0x80000000u);
    return static_cast<int32_t>(1u << (bit + 1));
}

int32_t PreviousPowerOfTwo(int32_t n)
{
    const uint32_t u = static_cast<uint32_t>(n);
    if (u == 0)
        return 1;
    const int bit = HighestBit(u);
    if (bit == 0)
        return 1;
    const uint32_t top = 1u << bit;
    // 12 gives 8, but 8 itself gives 4.
    return static_cast<int32_t>(u != top ? top : top >> 1);
}

int32_t NearestPowerOfTwo(int32_t n)
{
    if (IsPowerOfTwo(n))
        return n;
    const uint32_t u = static_cast<uint32_t>(n);
    const uint32_t up = static_cast<uint32_t>(NextPowerOfTwo(n));
    // For 6 both distances are 2, so 8 wins; for 5 they are 1 and 3, giving 4.
    const uint32_t down = static_cast<uint32_t>(PreviousPowerOfTwo(n));
    // Unsigned differences: the powers around n never overflow this way.
    return static_cast<int32_t>(u - down < up - u ? down : up);
}
} // namespace Renderer
