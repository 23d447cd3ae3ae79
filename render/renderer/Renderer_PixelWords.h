#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace Renderer
{
// An RGBA pixel's four bytes in one load, R in the low byte: one access for
// the sanitised builds to check instead of four.
inline __attribute__((always_inline)) uint32_t LoadPixelWord(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

// Two neighbouring pixels in one load, the first in the low half.
inline __attribute__((always_inline)) uint64_t LoadPixelPair(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}
} // namespace Renderer
