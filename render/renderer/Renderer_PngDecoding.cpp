#include "render/renderer/Renderer_PngDecoding.h"

#include <algorithm>
#include <cstring>
#include <png.h>
#include <vector>

#include "render/renderer/Renderer_ImageDecoding.h"

// libpng's row interface with its expanding transforms, rather than its
// simplified interface: the simplified reader (1.6.39) asked for 8-bit output
// from an interlaced 16-bit image fills only the rows of the last pass
// correctly.

namespace Renderer
{
namespace
{
struct MemoryInput
{
    const uint8_t* data;
    size_t size;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count)
{
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > input->size - input->at)
        png_error(png, "the file ends early");
    std::memcpy(out, input->data + input->at, count);
    input->at += count;
}

// Errors end the read without a word, as a file that does not decode does;
// warnings are not shown.
[[noreturn]] void QuietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void QuietWarning(png_structp, png_const_charp) {}

// Everything that must survive an error lives in the caller, so the jump
// back skips no destructor.
struct ReadState
{
    std::vector<png_bytep> rows;
    int64_t maxPixels;
    uint64_t idatBytes;
};

// The most bytes deflate inflates a byte to: its densest code is a 258-byte
// match (length code 285, no extra bits) at distance 1 to 4 (no extra bits),
// each of the two codes a single bit, so 258 bytes to two bits.
constexpr uint64_t kMostInflatedBytesPerByte = 258 * 4;

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The data bytes of the file's IDAT chunks (of a chunk cut short, those the
// file holds): the whole compressed picture.
uint64_t CountIdatBytes(const uint8_t* data, size_t size)
{
    uint64_t total = 0;
    size_t at = 8; // past the signature
    while (at <= size && size - at >= 8)
    {
        const size_t held = std::min<size_t>(BigEndian32(data + at), size - at - 8);
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0)
            total += held;
        // Length, type, data and CRC.
        if (size - at - 8 - held < 4)
            break;
        at += 12 + held;
    }
    return total;
}

// The bytes of the filtered scanlines a picture inflates to: each row its
// filter byte and its pixels packed to whole bytes; an interlaced picture
// has the rows of its seven passes (those not empty).
uint64_t FilteredScanlineBytes(uint64_t width, uint64_t height, uint64_t pixelBits, bool interlaced)
{
    if (!interlaced)
        return height * (1 + (width * pixelBits + 7) / 8);
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass)
    {
        const uint64_t columns = PNG_PASS_COLS(width, pass);
        const uint64_t rows = PNG_PASS_ROWS(height, pass);
        if (columns != 0 && rows != 0)
            total += rows * (1 + (columns * pixelBits + 7) / 8);
    }
    return total;
}

bool ReadRows(png_structp png, png_infop info, ReadState& state, DecodedImage& image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || int64_t(width) * int64_t(height) > state.maxPixels)
        return false;
    // A picture larger than the IDAT chunks could inflate to cannot be in
    // the file: it is refused before its rows are allocated.
    const uint64_t pixelBits = uint64_t(png_get_bit_depth(png, info)) * png_get_channels(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (FilteredScanlineBytes(width, height, pixelBits, interlaced) >
        kMostInflatedBytesPerByte * state.idatBytes)
        return false;
    const png_byte colorType = png_get_color_type(png, info);
    // Palette to RGB, grey below 8 bits to 8, a tRNS colour or palette
    // alphas to an alpha channel.
    png_set_expand(png);
    if (png_get_bit_depth(png, info) == 16)
        png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.pixels.resize(size_t(width) * height * 4);
    state.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        state.rows[y] = &image.pixels[size_t(y) * width * 4];
    png_read_image(png, state.rows.data());
    return true;
}
} // namespace

bool IsPngData(const uint8_t* data, size_t size)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool DecodePng(const uint8_t* data, size_t size, int64_t maxPixels, DecodedImage& image)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &QuietError, &QuietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryInput input{data, size, 0};
    png_set_read_fn(png, &input, &ReadFromMemory);
    ReadState state{{}, maxPixels, CountIdatBytes(data, size)};
    DecodedImage decoded;
    const bool ok = ReadRows(png, info, state, decoded);
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok)
        image = std::move(decoded);
    return ok;
}
} // namespace Renderer
