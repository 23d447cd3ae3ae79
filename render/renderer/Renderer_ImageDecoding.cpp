#include "render/renderer/Renderer_ImageDecoding.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/pal/PAL_FileSystem.h"
#include "render/renderer/Renderer_BmpHeader.h"
#include "render/renderer/Renderer_JpegInk.h"
#include "render/renderer/Renderer_JpegScans.h"
#include "render/renderer/Renderer_PixelWords.h"
#include "render/renderer/Renderer_PngDecoding.h"
#include "render/renderer/Renderer_PowerOfTwo.h"
#include "render/renderer/Renderer_Surface.h"

namespace Renderer
{
namespace
{
// Decoded images larger than this many pixels are refused before copying.
constexpr int64_t kMaxDecodedPixels = int64_t(1) << 28;

bool EndsWith(const Core::String& text, const char* ending)
{
    const size_t n = std::strlen(ending);
    return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}
} // namespace

bool IsImageFileName(const Core::String& fileName)
{
    Core::String upper = fileName;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return EndsWith(upper, ".PNG") || EndsWith(upper, ".BMP") || EndsWith(upper, ".JPG");
}

namespace
{
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bool ok = fseeko(file, 0, SEEK_END) == 0;
    const off_t size = ok ? ftello(file) : -1;
    ok = ok && size > 0 && fseeko(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

// Converts every pixel of a surface of bytesPerPixel bytes a pixel into
// the image, through convert(in, out).
template <class Convert>
bool ConvertPixels(SDL_Surface* loaded, int bytesPerPixel, DecodedImage& image, Convert convert)
{
    if (loaded->format->BytesPerPixel != bytesPerPixel || SDL_LockSurface(loaded) != 0)
        return false;
    image.width = loaded->w;
    image.height = loaded->h;
    image.pixels.resize_for_overwrite(static_cast<size_t>(loaded->w) * static_cast<size_t>(loaded->h) * 4);
    for (int y = 0; y < loaded->h; ++y)
    {
        const uint8_t* in =
            static_cast<const uint8_t*>(loaded->pixels) + static_cast<size_t>(loaded->pitch) * y;
        uint8_t* out = image.At(0, y);
        for (int x = 0; x < loaded->w; ++x, in += bytesPerPixel, out += 4)
            convert(in, out);
    }
    SDL_UnlockSurface(loaded);
    return true;
}

// Copies an SDL surface into the image as RGBA. Four-component JPEGs arrive
// as their raw inks, four bytes a pixel in the file's C, M, Y, K order;
// others as RGB, converted here straight into the image (SDL's conversion
// would make a whole copy of the picture on the way).
bool CopySurface(SDL_Surface* loaded, const JpegInk* ink, DecodedImage& image)
{
    const int64_t pixelCount = int64_t(loaded->w) * loaded->h;
    if (loaded->w <= 0 || loaded->h <= 0 || pixelCount > kMaxDecodedPixels)
        return false;
    if (ink)
        return ConvertPixels(loaded, 4, image,
                             [&](const uint8_t* in, uint8_t* out)
                             {
                                 InkToRgb(in, ink->inverted, out);
                                 out[3] = 255;
                             });
    if (loaded->format->format == SDL_PIXELFORMAT_RGB24)
        return ConvertPixels(loaded, 3, image,
                             [](const uint8_t* in, uint8_t* out)
                             {
                                 out[0] = in[0];
                                 out[1] = in[1];
                                 out[2] = in[2];
                                 out[3] = 255;
                             });
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return false;
    bool ok = false;
    if (SDL_LockSurface(rgba) == 0)
    {
        image.width = rgba->w;
        image.height = rgba->h;
        const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
        image.pixels.resize_for_overwrite(rowBytes * rgba->h);
        const uint8_t* source = static_cast<const uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&image.pixels[rowBytes * y], source + static_cast<size_t>(rgba->pitch) * y, rowBytes);
        SDL_UnlockSurface(rgba);
        ok = true;
    }
    SDL_FreeSurface(rgba);
    return ok;
}
} // namespace

bool DecodeImageFile(const Core::String& fileName, DecodedImage& image)
{
    const std::string path = PAL::ResolvePath(fileName.c_str());
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    const char* problem = nullptr;
    if (DecodeImageBytes(bytes.data(), bytes.size(), image, &problem))
        return true;
    if (problem)
        std::fprintf(stderr, "image \"%s\": %s; the placeholder is shown instead\n", fileName.c_str(),
                     problem);
    return false;
}

bool DecodeImageBytes(const uint8_t* data, size_t size, DecodedImage& image, const char** problem)
{
    // PNG through libpng, which handles every colour type, depth and
    // transparency itself; BMP and JPEG through SDL2_image. The kind comes
    // from the file's first bytes; nothing else is decoded.
    if (IsPngData(data, size))
        return DecodePng(data, size, kMaxDecodedPixels, image);
    const bool bmp = size >= 2 && data[0] == 'B' && data[1] == 'M';
    const bool jpeg = size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    if ((!bmp && !jpeg) || size > static_cast<size_t>(INT32_MAX))
        return false;
    // SDL2_image trusts a BMP's header fields with its allocations: a BMP
    // must show sound headers, and the data of the picture they claim.
    if (bmp && !IsSoundBmpHeader(data, size, kMaxDecodedPixels))
        return false;
    // So does its JPEG decoder with the frame's size: a JPEG must show a
    // frame header within the limit, and scans that can code its frame,
    // before it is decoded (the decoder would fill a frame whose data runs
    // short with grey, and pass over every block once in each scan).
    const JpegInk header = jpeg ? ReadJpegInk(data, size) : JpegInk();
    if (jpeg && (header.width == 0 || header.height == 0 ||
                 int64_t(header.width) * int64_t(header.height) > kMaxDecodedPixels ||
                 !JpegScansCarryTheFrame(data, size)))
        return false;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream)
        return false;
    SDL_Surface* loaded = bmp ? IMG_LoadBMP_RW(stream) : IMG_LoadJPG_RW(stream);
    SDL_RWclose(stream);
    if (!loaded)
        return false;
    // A JPEG whose pixels come out four bytes wide holds inks, not colours.
    const bool inks = jpeg && loaded->format->BytesPerPixel == 4;
    const JpegInk ink = inks ? header : JpegInk();
    bool ok = false;
    if (inks && !ink.fourComponents)
    {
        if (problem)
            *problem = "a JPEG with four colour components whose headers could not be read";
    }
    else
    {
        ok = CopySurface(loaded, inks ? &ink : nullptr, image);
        if (!ok && inks && problem)
            *problem = "a CMYK JPEG whose inks could not be converted";
    }
    SDL_FreeSurface(loaded);
    return ok;
}

namespace
{
// Colour sums of the visible neighbours of a transparent pixel.
struct NeighbourSums
{
    uint32_t r = 0, g = 0, b = 0, counted = 0;

    // Without branches on the neighbour's alpha, which follows the picture.
    inline __attribute__((always_inline)) void Take(const uint8_t* p)
    {
        const uint32_t v = LoadPixelWord(p);
        const uint32_t visible = (v >> 24) != 0 ? 1 : 0;
        const uint32_t mask = 0u - visible;
        r += v & 0xFF & mask;
        g += (v >> 8) & 0xFF & mask;
        b += (v >> 16) & 0xFF & mask;
        counted += visible;
    }
};

// The fill of a fully transparent pixel at column x of row, from the rows
// above and below it (null at the image's edges).
void FillFromRows(const uint8_t* above, const uint8_t* row, const uint8_t* below, int32_t x, int32_t width,
                  uint8_t rgba[4])
{
    NeighbourSums sums;
    const size_t self = static_cast<size_t>(x) * 4;
    const bool hasLeft = x > 0, hasRight = x + 1 < width;
    for (const uint8_t* line : {above, below})
    {
        if (!line)
            continue;
        if (hasLeft)
            sums.Take(line + self - 4);
        sums.Take(line + self);
        if (hasRight)
            sums.Take(line + self + 4);
    }
    if (hasLeft)
        sums.Take(row + self - 4);
    if (hasRight)
        sums.Take(row + self + 4);
    if (sums.counted == 0)
    {
        std::memcpy(rgba, row + self, 4);
        return;
    }
    rgba[0] = static_cast<uint8_t>(sums.r / sums.counted);
    rgba[1] = static_cast<uint8_t>(sums.g / sums.counted);
    rgba[2] = static_cast<uint8_t>(sums.b / sums.counted);
    rgba[3] = 0;
}
} // namespace

void FillTransparentPixel(const DecodedImage& source, int32_t x, int32_t y, uint8_t rgba[4])
{
    const size_t rowBytes = static_cast<size_t>(source.width) * 4;
    const uint8_t* row = source.pixels.data() + static_cast<size_t>(y) * rowBytes;
    FillFromRows(y > 0 ? row - rowBytes : nullptr, row, y + 1 < source.height ? row + rowBytes : nullptr, x,
                 source.width, rgba);
}

void ConvertImageToSurface(const DecodedImage& image, Surface& surface)
{
    // Every pixel is written below.
    surface.ResetForOverwrite(image.width, image.height);
    if (image.width <= 0 || image.height <= 0)
        return;
    uint8_t* out = surface.GetPixels();
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    // Bottom source row first, so the first surface row lands at t = 0.
    for (int32_t y = image.height - 1; y >= 0; --y, out += rowBytes)
    {
        const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * rowBytes;
        const uint8_t* above = y > 0 ? row - rowBytes : nullptr;
        const uint8_t* below = y + 1 < image.height ? row + rowBytes : nullptr;
        std::memcpy(out, row, rowBytes);
        for (int32_t x = 0; x < image.width; ++x)
        {
            if (row[static_cast<size_t>(x) * 4 + 3] == 0)
                FillFromRows(above, row, below, x, image.width, out + static_cast<size_t>(x) * 4);
        }
    }
}

Core::Pointer<Surface> SurfaceFromImage(const DecodedImage& image)
{
    // Empty until the conversion sizes it and writes every pixel.
    Core::Pointer<Surface> surface = new (__FILE__, __LINE__) Surface(0, 0, 0);
    ConvertImageToSurface(image, *surface);
    return surface;
}

std::vector<ImageLevelSize> ComputeImageLevelSizes(int32_t width, int32_t height, bool mipmaps,
                                                   bool nonPowerOfTwo, int32_t maxSize)
{
    int32_t targetWidth = nonPowerOfTwo ? width : NearestPowerOfTwo(width);
    int32_t targetHeight = nonPowerOfTwo ? height : NearestPowerOfTwo(height);
    targetWidth = std::min(targetWidth, maxSize);
    targetHeight = std::min(targetHeight, maxSize);

    std::vector<ImageLevelSize> levels;
    for (int i = 0; i < 32; ++i)
    {
        const float scale = std::ldexp(1.0f, i);
        const int32_t w = std::max(1, static_cast<int32_t>(std::floor(float(targetWidth) / scale)));
        const int32_t h = std::max(1, static_cast<int32_t>(std::floor(float(targetHeight) / scale)));
        levels.push_back({w, h});
        if (!mipmaps || (w == 1 && h == 1))
            break;
    }
    return levels;
}

bool LoadImageLevels(const Core::String& fileName, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize,
                     int32_t& imageWidth, int32_t& imageHeight, std::vector<Core::Pointer<Surface>>& levels)
{
    imageWidth = 0;
    imageHeight = 0;
    levels.clear();
    DecodedImage source;
    if (!IsImageFileName(fileName) || !DecodeImageFile(fileName, source))
        return false;
    imageWidth = source.width;
    imageHeight = source.height;
    BuildImageLevels(source, mipmaps, nonPowerOfTwo, maxSize, levels);
    return true;
}

void BuildImageLevels(const DecodedImage& source, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize,
                      std::vector<Core::Pointer<Surface>>& levels)
{
    levels.clear();
    for (const ImageLevelSize& size :
         ComputeImageLevelSizes(source.width, source.height, mipmaps, nonPowerOfTwo, maxSize))
    {
        // Every level comes from the source itself, never from the level before.
        if (size.width == source.width && size.height == source.height)
            levels.push_back(SurfaceFromImage(source));
        else
            levels.push_back(SurfaceFromImage(ScaleImage(source, size.width, size.height)));
    }
}
} // namespace Renderer
