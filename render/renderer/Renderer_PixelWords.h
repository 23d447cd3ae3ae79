#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace Renderer
{
// Bytes from p in one load as a little-endian word: one access for the
// sanitised builds to check instead of one per byte.
template <class Word> inline __attribute__((always_inline)) Word LoadLittleEndian(const uint8_t* p)
{
    Word v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = sizeof v == 8 ? Word(__builtin_bswap64(v)) : Word(__builtin_bswap32(uint32_t(v)));
    return v;
}

// An RGBA pixel's four bytes, R in the low byte.
inline __attribute__((always_inline)) uint32_t LoadPixelWord(const uint8_t* p)
{
    return LoadLittleEndian<uint32_t>(p);
}

// Two neighbouring pixels, the first in the low half.
inline __attribute__((always_inline)) uint64_t LoadPixelPair(const uint8_t* p)
{
    return LoadLittleEndian<uint64_t>(p);
}
} // namespace Renderer
