#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "render/renderer/Renderer_PixelBytes.h"

namespace Renderer
{
class Surface;

// A decoded image as the decoder gives it: straight (not premultiplied)
// R, G, B, A bytes, top row first, rows tightly packed.
struct DecodedImage
{
    int32_t width = 0;
    int32_t height = 0;
    PixelBytes pixels;

    const uint8_t* At(int32_t x, int32_t y) const
    {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
    uint8_t* At(int32_t x, int32_t y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

struct ImageLevelSize
{
    int32_t width;
    int32_t height;
    bool operator==(const ImageLevelSize&) const = default;
};

// True when the name ends in .png, .bmp or .jpg, in any letter case.
bool IsImageFileName(const Core::String& fileName);

// Decodes the named PNG, BMP or JPG file (the name as given, mapped to the
// file system by the platform layer). False when it cannot be opened or decoded.
// A file that names itself an image but cannot be shown right (a JPEG of
// inks that cannot be converted) writes one line saying so to stderr.
bool DecodeImageFile(const Core::String& fileName, DecodedImage& image);
// The same for a file's bytes in memory. problem (when not null) receives
// the reason when an image was recognised but could not be shown right; it
// stays untouched for data that is simply not a decodable image.
bool DecodeImageBytes(const uint8_t* data, size_t size, DecodedImage& image, const char** problem);

// The colour a fully transparent pixel takes: the average (truncated) of the
// R, G, B of its non-transparent 8-neighbours with A = 0, or the pixel as it
// is when none of them is visible. Reads only the unconverted source.
void FillTransparentPixel(const DecodedImage& source, int32_t x, int32_t y, uint8_t rgba[4]);

// A surface of the image's size, bottom row first, transparent pixels filled.
Core::Pointer<Surface> SurfaceFromImage(const DecodedImage& image);
// The same conversion into an existing surface, which is resized.
void ConvertImageToSurface(const DecodedImage& image, Surface& surface);

// Resamples the image to width x height (both at least 1): area averaging
// when shrinking, bilinear when growing, colours weighted by alpha.
DecodedImage ScaleImage(const DecodedImage& source, int32_t width, int32_t height);

// The sizes of the levels a texture of width x height gets: the target is
// the image size when non-power-of-two sizes are allowed, else the nearest
// powers of two; each side is then lowered to maxSize. Level i is the
// target divided by 2^i (each side at least 1); without mipmaps only level
// 0, with mipmaps down to and including 1 x 1.
std::vector<ImageLevelSize> ComputeImageLevelSizes(int32_t width, int32_t height, bool mipmaps,
                                                   bool nonPowerOfTwo, int32_t maxSize);

// Decodes an image file and builds its levels, each rescaled from the
// decoded image itself and converted like a surface. imageWidth and
// imageHeight receive the decoded size (0 on failure). False for names that
// are not image files and for files that do not decode.
bool LoadImageLevels(const Core::String& fileName, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize,
                     int32_t& imageWidth, int32_t& imageHeight, std::vector<Core::Pointer<Surface>>& levels);
// The levels of an image already decoded, as LoadImageLevels builds them.
void BuildImageLevels(const DecodedImage& source, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize,
                      std::vector<Core::Pointer<Surface>>& levels);
} // namespace Renderer
