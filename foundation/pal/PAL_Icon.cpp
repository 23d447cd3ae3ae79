/*
 * Loads an icon file and turns its largest picture into tightly packed RGBA. LoadIconImage reads
 * the whole file, FindLargestIconEntry picks an entry and checks that its bytes lie inside the
 * buffer, and SurfaceToImage converts what SDL_image decoded. A PNG entry is decoded directly, a
 * bitmap entry is first wrapped as an icon file of its own, and a file without a usable icon entry
 * is tried as an ordinary image.
 */
#include "foundation/pal/PAL_Icon.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstring>

#include "foundation/pal/PAL_FileSystem.h"

namespace PAL
{
namespace
{
uint32_t ReadU16(const uint8_t* p)
{
    return p[0] | (p[1] << 8);
}
uint32_t ReadU32(const uint8_t* p)
{
    // The top byte is widened first, as a byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
void WriteU16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void WriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return false;
    // 16 MiB; a file that would pass this is refused rather than cut.
    constexpr size_t kMaxIconFile = 16u << 20;
    uint8_t chunk[4096];
    size_t got = 0;
    bool ok = true;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
    {
        if (bytes.size() + got > kMaxIconFile)
        {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    fclose(file);
    return ok && !bytes.empty();
}

// Takes ownership of the surface and frees it even when the conversion fails; null, as from a
// failed decode, gives false.
bool SurfaceToImage(SDL_Surface* surface, IconImage& image)
{
    if (!surface)
        return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba)
        return false;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because pitch may be wider than the w * 4 bytes of pixels in a row.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + size_t(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image.width > 0 && image.height > 0;
}
} // namespace

bool FindLargestIconEntry(const uint8_t* data, size_t size, size_t& offset, size_t& length, int32_t& width,
                          int32_t& height)
{
    if (size < 6 || ReadU16(data) != 0 || ReadU16(data + 2) != 1)
        return false;
    size_t count = ReadU16(data + 4);
    // The directory takes 6 bytes plus 16 per entry, so two entries need 38 bytes.
    if (count == 0 || 6 + count * 16 > size)
        return false;
    bool found = false;
    int64_t bestArea = -1;
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = data + 6 + i * 16;
        int32_t w = entry[0] ? entry[0] : 256; // 0 means 256
        int32_t h = entry[1] ? entry[1] : 256;
        size_t entryLength = ReadU32(entry + 8);
        size_t entryOffset = ReadU32(entry + 12);
        // The offset is checked first so that the subtraction cannot wrap below zero; a bad entry
        // is passed over and the others still count.
        if (entryLength == 0 || entryOffset > size || entryLength > size - entryOffset)
            continue;
        // Strictly greater, so of two entries with equal area the first stays.
        if (int64_t(w) * h > bestArea)
        {
            bestArea = int64_t(w) * h;
            offset = entryOffset;
            length = entryLength;
            width = w;
            height = h;
            found = true;
        }
    }
    return found;
}

bool LoadIconImage(const char* path, IconImage& image)
{
    std::vector<uint8_t> bytes;
    if (!path || !ReadWholeFile(path, bytes))
        return false;
    size_t offset = 0, length = 0;
    int32_t width = 0, height = 0;
    if (!FindLargestIconEntry(bytes.data(), bytes.size(), offset, length, width, height))
    {
        // Not an icon file: any image the decoder knows will do.
        return SurfaceToImage(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1), image);
    }
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (length >= 8 && std::memcmp(bytes.data() + offset, kPngSignature, 8) == 0)
        return SurfaceToImage(IMG_Load_RW(SDL_RWFromConstMem(bytes.data() + offset, int(length)), 1), image);

    // A bitmap entry: hand the decoder a one-entry icon file around it.
    std::vector<uint8_t> single(22 + length);
    WriteU16(single.data(), 0);
    WriteU16(single.data() + 2, 1);
    WriteU16(single.data() + 4, 1);
    uint8_t* entry = single.data() + 6;
    // A side is one byte wide in the file, so 256 is stored as 0.
    entry[0] = uint8_t(width == 256 ? 0 : width);
    entry[1] = uint8_t(height == 256 ? 0 : height);
    entry[2] = entry[3] = 0;
    WriteU16(entry + 4, 1);
    WriteU16(entry + 6, 32);
    WriteU32(entry + 8, uint32_t(length));
    // The image data follows the 6-byte header and the single 16-byte entry.
    WriteU32(entry + 12, 22);
    std::memcpy(single.data() + 22, bytes.data() + offset, length);
    return SurfaceToImage(IMG_LoadICO_RW(SDL_RWFromConstMem(single.data(), int(single.size()))), image);
}
} // namespace PAL
