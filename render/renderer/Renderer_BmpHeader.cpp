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
    uint32_t bits, colors = 0;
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
        colors = U32(info + 32);
    }
    if (height < 0)
        height = -height; // rows stored top first
    if (width <= 0 || height <= 0 || width * height > maxPixels)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    return colors <= 256;
}
} // namespace Renderer
