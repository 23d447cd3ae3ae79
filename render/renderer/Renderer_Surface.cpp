/*
 * Builds RGBA pixel images from a size, a decoded image file or a raw surface file. The ending of
 * the file name picks the reader, and a failed load falls back to a generated grey pattern, so a
 * surface made from a file name has pixels either way. The loaders check their input before
 * touching the surface, and the size changes made here go through ResetForOverwrite.
 */
#include "render/renderer/Renderer_Surface.h"

#include <algorithm>
#include <cstring>
#include <sys/types.h>

#include "foundation/pal/PAL_FileSystem.h"
#include "render/renderer/Renderer_ImageDecoding.h"

namespace Renderer
{
namespace
{
int32_t ReadLittleEndian32(const uint8_t* bytes)
{
    // Bytes are widened to unsigned before shifting, so a high top byte cannot overflow a signed
    // int; 00 01 00 00 gives 256 on any host.
    const uint32_t value =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}
} // namespace

Surface::Surface(int32_t width, int32_t height, int32_t format)
{
    // Reset sets the format to 0, so the requested one is stored afterwards.
    Reset(width, height);
    this->format = format;
}

Surface::Surface(const Core::String& fileName)
{
    if (IsImageFileName(fileName))
    {
        // An image file that does not decode is not handed to the raw reader,
        // which would take the image's signature for a size.
        if (!LoadImageFile(fileName))
            MakePlaceholder();
        return;
    }
    if (fileName.empty())
    {
        MakePlaceholder();
        return;
    }
    std::FILE* file = PAL::OpenFile(fileName.c_str(), "rb");
    if (!file)
    {
        MakePlaceholder();
        return;
    }
    const bool read = ReadRaw(file);
    std::fclose(file);
    if (!read)
        MakePlaceholder();
}

void Surface::Reset(int32_t newWidth, int32_t newHeight)
{
    ResetForOverwrite(newWidth, newHeight);
    // Resizing can keep old bytes, so everything is cleared explicitly.
    std::fill(pixels.begin(), pixels.end(), uint8_t(0));
}

void Surface::ResetForOverwrite(int32_t newWidth, int32_t newHeight)
{
    format = kFormatRGBA8;
    // Negative sizes become 0, which gives an empty pixel buffer.
    width = newWidth > 0 ? newWidth : 0;
    height = newHeight > 0 ? newHeight : 0;
    pitch = 4 * width;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

bool Surface::LoadImageFile(const Core::String& fileName)
{
    if (!IsImageFileName(fileName))
        return false;
    // Decoding goes into a local image, so a failure leaves this surface as it was.
    DecodedImage image;
    if (!DecodeImageFile(fileName, image))
        return false;
    ConvertImageToSurface(image, *this);
    return true;
}

bool Surface::ReadRaw(std::FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return false;
    const off_t fileSize = ftello(file);
    if (fileSize < 16 || fseeko(file, 0, SEEK_SET) != 0)
        return false;
    uint8_t header[16];
    if (std::fread(header, 1, sizeof header, file) != sizeof header)
        return false;
    const int32_t fileFormat = ReadLittleEndian32(header);
    const int32_t fileWidth = ReadLittleEndian32(header + 4);
    const int32_t fileHeight = ReadLittleEndian32(header + 8);
    const int32_t filePitch = ReadLittleEndian32(header + 12);
    if (fileWidth <= 0 || fileHeight <= 0 || fileWidth > kMaxRawSide || fileHeight > kMaxRawSide)
        return false;
    // The side limit keeps this at 1 GiB or less. A 20-byte file claiming 2 x 2 needs 16 bytes and
    // passes the check below, yet only 4 follow the header, so 12 stay zero.
    const int64_t byteCount = int64_t(fileWidth) * fileHeight * 4;
    // A pixel block larger than the whole file is a broken header, not a short read.
    if (byteCount > int64_t(fileSize))
        return false;

    // Reset also overwrites format and pitch, so the header's values are stored after it.
    Reset(fileWidth, fileHeight);
    format = fileFormat;
    pitch = filePitch;
    // A short read leaves the remaining pixels transparent black.
    (void)std::fread(pixels.data(), 1, pixels.size(), file);
    return true;
}

void Surface::MakePlaceholder()
{
    Reset(kPlaceholderSize, kPlaceholderSize);
    uint8_t* out = pixels.data();
    for (int32_t row = 0; row < kPlaceholderSize; ++row)
    {
        for (int32_t column = 0; column < kPlaceholderSize; ++column, out += 4)
        {
            // Both indices stay below 256, so the result fits a byte; row 5, column 3 gives 6.
            const uint8_t grey = static_cast<uint8_t>(row ^ column);
            out[0] = out[1] = out[2] = grey;
            out[3] = 255;
        }
    }
}
} // namespace Renderer
