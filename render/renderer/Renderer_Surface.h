#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"
#include "render/renderer/Renderer_ByteBuffer.h"

namespace Renderer
{
// An image in memory: width x height pixels of R, G, B, A bytes, rows one
// after another. The first row is the one OpenGL puts at t = 0, so decoded
// image files are stored bottom row first.
class Surface : public Core::Object
{
public:
    // Format 0 is 8-bit RGBA, the only one the engine makes or reads.
    static constexpr int32_t kFormatRGBA8 = 0;
    static constexpr int32_t kPlaceholderSize = 256;
    // Raw surface files claiming a larger side are rejected.
    static constexpr int32_t kMaxRawSide = 16384;

    // A transparent black surface; pitch 4 x width.
    Surface(int32_t width, int32_t height, int32_t format);
    // Decodes a PNG, BMP or JPG file (by its ending, in any case), or reads a
    // raw surface file; anything unreadable becomes the placeholder pattern.
    explicit Surface(const Core::String& fileName);
    ~Surface() override = default;

    const char* GetClassName() const override { return "Surface"; }
    uint32_t GetSize() const override { return sizeof(Surface); }

    uint8_t* GetPixels() { return pixels.data(); }
    const uint8_t* GetPixels() const { return pixels.data(); }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetFormat() const { return format; }
    int32_t GetPitch() const { return pitch; }
    size_t GetByteCount() const { return pixels.size(); }

    // Decodes an image file into this surface, bottom row first, with the
    // transparent-pixel fill. False for other names and for files that do
    // not decode; the surface is then unchanged.
    bool LoadImageFile(const Core::String& fileName);
    // Reads the raw surface form: a 16-byte header (format, width, height,
    // pitch; little-endian int32) and width x height x 4 pixel bytes. A
    // short pixel block leaves the rest 0. False (surface unchanged) for a
    // short header, a side outside 1..kMaxRawSide, or a pixel block larger
    // than the whole file.
    bool ReadRaw(std::FILE* file);
    // 256 x 256 grey pattern: pixel (row i, column j) = (i ^ j, i ^ j, i ^ j, 255).
    void MakePlaceholder();

    // Replaces the size and pixels (width x height x 4 bytes, format 0).
    void Reset(int32_t newWidth, int32_t newHeight);
    // The same without clearing: the caller writes every pixel.
    void ResetForOverwrite(int32_t newWidth, int32_t newHeight);

private:
    int32_t format = kFormatRGBA8;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    ByteBuffer pixels;
};
} // namespace Renderer
