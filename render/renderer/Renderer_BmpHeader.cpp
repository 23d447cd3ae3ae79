#include "render/renderer/Renderer_BmpHeader.h"

namespace Renderer
{
namespace
{
uint32_t U16(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t U32(const uint8_t* p)
{
    return U16(p) | U16(p + 2) << 16;
}

// The bytes of an RLE stream up to its end-of-bitmap code (the decoder
// refuses a stream that ends before), or 0 when it has none. Every code is
// two bytes: a count and the pixels of a run, or 0 and an escape: 0 ends a
// line, 1 the bitmap, 2 moves by the next two bytes, and more starts that
// many pixels stored as they are, padded to an even number of bytes.
size_t RleStreamLength(const uint8_t* stream, size_t size, bool fourBitPixels)
{
    size_t at = 0;
    while (size - at >= 2)
    {
        const uint8_t count = stream[at];
        const uint8_t escape = stream[at + 1];
        at += 2;
        if (count != 0 || escape == 0)
            continue;
        if (escape == 1)
            return at;
        const size_t bytes = escape == 2 ? 2 : (fourBitPixels ? (escape + 1u) / 2 : escape);
        const size_t padded = escape == 2 ? bytes : bytes + (bytes & 1);
        if (padded > size - at)
            return 0;
        at += padded;
    }
    return 0;
}

// Whether the pixel data after the headers holds the picture: an RLE stream
// that ends and is long enough for the picture at the densest a run codes
// it (255 pixels in two bytes; end-of-line, move and end-of-bitmap codes
// may skip no more than a run would cover), or (any other compression is
// read as rows) every row, each padded to four bytes, the last only up to
// its last pixel.
bool HoldsThePicture(const uint8_t* pixelData, size_t size, int64_t width, int64_t height, uint32_t bits,
                     uint32_t compression)
{
    constexpr uint32_t kRle8 = 1, kRle4 = 2;
    constexpr int64_t kPixelsInARun = 255;
    if (compression == kRle8 || compression == kRle4)
    {
        const size_t length = RleStreamLength(pixelData, size, compression == kRle4);
        return length > 0 && width * height <= kPixelsInARun * static_cast<int64_t>(length / 2);
    }
    const int64_t rowBits = width * bits;
    const int64_t paddedRow = (rowBits + 31) / 32 * 4;
    return paddedRow * (height - 1) + (rowBits + 7) / 8 <= static_cast<int64_t>(size);
}
} // namespace

bool IsSoundBmpHeader(const uint8_t* data, size_t size, int64_t maxPixels)
{
    constexpr size_t kFileHeader = 14;
    if (size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint32_t dataOffset = U32(data + 10);
    const uint32_t infoSize = U32(data + 14);
    const bool core = infoSize == 12;
    if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return false;
    if (size < kFileHeader + infoSize || dataOffset > size || dataOffset < kFileHeader + infoSize)
        return false;
    const uint8_t* info = data + kFileHeader;
    int64_t width, height;
    uint32_t bits, colors = 0, compression = 0;
    if (core)
    {
        width = U16(info + 4);
        height = U16(info + 6);
        bits = U16(info + 10);
    }
    else
    {
        width = static_cast<int32_t>(U32(info + 4));
        height = static_cast<int32_t>(U32(info + 8));
        bits = U16(info + 14);
        compression = U32(info + 16);
        colors = U32(info + 32);
    }
    if (height < 0)
        height = -height; // rows stored top first
    if (width <= 0 || height <= 0 || width * height > maxPixels)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    return colors <= 256 &&
           HoldsThePicture(data + dataOffset, size - dataOffset, width, height, bits, compression);
}
} // namespace Renderer
