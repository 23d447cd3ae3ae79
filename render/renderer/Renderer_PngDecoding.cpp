#include "render/renderer/Renderer_PngDecoding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <png.h>

#include "foundation/core/Core_AllocationObserver.h"
#include "render/renderer/Renderer_ImageDecoding.h"

// libpng's row interface with its expanding transforms, rather than its
// simplified interface: the simplified reader (1.6.39) asked for 8-bit output
// from an interlaced 16-bit image fills only the rows of the last pass
// correctly. Rows are read one at a time, so the memory of a picture far
// larger than its compressed data grows as its rows arrive: a stream that
// stops early never costs the picture its header claims.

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

// libpng's blocks (its rows, its inflater, the chunks it keeps) are noted as
// the engine's own are.
png_voidp NotedMalloc(png_structp, png_alloc_size_t size)
{
    Core::ObserveAllocation(size);
    return std::malloc(size);
}

void NotedFree(png_structp, png_voidp block)
{
    std::free(block);
}

// Everything that must survive an error lives in the caller, so the jump
// back skips no destructor.
struct ReadState
{
    int64_t maxPixels;
    uint64_t idatBytes;
    // The first block of a picture's rows (or a pass's).
    uint64_t firstBlock;
    // The rows of an interlaced picture's passes before the last, each pass
    // packed as libpng gives it, and one row as libpng writes it.
    PixelBytes passes[7];
    PixelBytes row;
};

// The most bytes deflate inflates a byte to: its densest code is a 258-byte
// match (length code 285, no extra bits) at distance 1 to 4 (no extra bits),
// each of the two codes a single bit, so 258 bytes to two bits.
constexpr uint64_t kMostInflatedBytesPerByte = 258 * 4;

// Before its rows arrive, a picture takes at most this many bytes to a byte
// of its IDAT (or a small block): the pictures tools write come to a few
// (photographs) to a few hundred (flat drawings) bytes to a byte, so most
// are allocated whole at once. A picture further beyond its data grows as
// its rows arrive, at least doubling when they need more: a file never costs
// more than this many times its size, or twice the rows that came.
constexpr uint64_t kPictureBytesAheadPerIdatByte = 256;
constexpr uint64_t kSmallestFirstBlock = uint64_t(1) << 20;

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The data bytes of the IDAT chunks libpng reads (of a chunk cut short,
// those the file holds): the first run of them, where the compressed
// picture must lie whole. Any other chunk after it ends the picture's data.
uint64_t CountIdatBytes(const uint8_t* data, size_t size)
{
    uint64_t total = 0;
    bool inRun = false;
    size_t at = 8; // past the signature
    while (at <= size && size - at >= 8)
    {
        const size_t held = std::min<size_t>(BigEndian32(data + at), size - at - 8);
        const bool idat = std::memcmp(data + at + 4, "IDAT", 4) == 0;
        if (inRun && !idat)
            break;
        if (idat)
        {
            total += held;
            inRun = true;
        }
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

// Where row index of rowBytes bytes goes in bytes that hold total at most,
// the rows before it already there.
uint8_t* RoomForRow(PixelBytes& bytes, size_t index, size_t rowBytes, size_t total, size_t firstBlock)
{
    const size_t end = (index + 1) * rowBytes;
    if (end > bytes.capacity())
        bytes.reserve(std::min(total, std::max({end, 2 * bytes.capacity(), firstBlock})));
    bytes.resize_for_overwrite(end);
    return bytes.data() + index * rowBytes;
}

// Copies a pass's packed RGBA rows (the pixels of row r at column i are
// those of the picture at the pass's place for them) into the picture.
void PlacePassRows(const uint8_t* packed, int pass, uint32_t firstRow, uint32_t rows, uint32_t columns,
                   DecodedImage& image)
{
    const uint32_t rowStep = PNG_PASS_ROW_OFFSET(pass), columnStep = PNG_PASS_COL_OFFSET(pass);
    for (uint32_t r = 0; r < rows; ++r)
    {
        uint8_t* out = image.At(int32_t(PNG_PASS_START_COL(pass)),
                                int32_t(PNG_PASS_START_ROW(pass) + (firstRow + r) * rowStep));
        for (uint32_t i = 0; i < columns; ++i, packed += 4, out += columnStep * 4)
            std::memcpy(out, packed, 4);
    }
}

void ReadPlainRows(png_structp png, const ReadState& state, DecodedImage& image)
{
    const size_t rowBytes = size_t(image.width) * 4;
    const size_t total = rowBytes * size_t(image.height);
    for (int32_t y = 0; y < image.height; ++y)
        png_read_row(png, RoomForRow(image.pixels, size_t(y), rowBytes, total, state.firstBlock), nullptr);
}

// Unless the picture is allocated whole at once, the passes before the last
// are kept packed as they arrive; they hold half the picture (its even rows, or
// of a single row every other pixel), so once they have come the picture is
// allocated, they are placed in it, and the last pass's rows are read into
// it.
void ReadInterlacedRows(png_structp png, ReadState& state, DecodedImage& image)
{
    const uint32_t width = uint32_t(image.width), height = uint32_t(image.height);
    const bool allocatedAhead = state.firstBlock >= size_t(width) * height * 4;
    // libpng writes a whole row's bytes for a row of any pass.
    state.row.resize_for_overwrite(size_t(width) * 4);
    int last = 6;
    while (last > 0 && (PNG_PASS_COLS(width, last) == 0 || PNG_PASS_ROWS(height, last) == 0))
        --last;
    bool placing = false;
    for (int pass = 0; pass <= last; ++pass)
    {
        const uint32_t columns = PNG_PASS_COLS(width, pass), rows = PNG_PASS_ROWS(height, pass);
        if (columns == 0 || rows == 0)
            continue;
        const size_t rowBytes = size_t(columns) * 4;
        if (pass < last && !allocatedAhead)
        {
            for (uint32_t r = 0; r < rows; ++r)
            {
                png_read_row(png, state.row.data(), nullptr);
                std::memcpy(RoomForRow(state.passes[pass], r, rowBytes, rowBytes * rows, state.firstBlock),
                            state.row.data(), rowBytes);
            }
            continue;
        }
        if (!placing)
        {
            image.pixels.resize_for_overwrite(size_t(width) * height * 4);
            for (int earlier = 0; earlier < pass; ++earlier)
            {
                if (!state.passes[earlier].empty())
                    PlacePassRows(state.passes[earlier].data(), earlier, 0, PNG_PASS_ROWS(height, earlier),
                                  PNG_PASS_COLS(width, earlier), image);
                state.passes[earlier].clear();
            }
            placing = true;
        }
        for (uint32_t r = 0; r < rows; ++r)
        {
            if (PNG_PASS_COL_OFFSET(pass) == 1) // whole rows
                png_read_row(png,
                             image.At(0, int32_t(PNG_PASS_START_ROW(pass) + r * PNG_PASS_ROW_OFFSET(pass))),
                             nullptr);
            else
            {
                png_read_row(png, state.row.data(), nullptr);
                PlacePassRows(state.row.data(), pass, r, 1, columns, image);
            }
        }
    }
}

bool ReadRows(png_structp png, png_infop info, ReadState& state, DecodedImage& image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Of the chunks besides the picture's, libpng reads only the palette and
    // its transparency: text (often compressed), colour profiles and the
    // rest are passed over, neither kept nor inflated.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || int64_t(width) * int64_t(height) > state.maxPixels)
        return false;
    // A picture larger than the IDAT chunks could inflate to cannot be in
    // the file: it is refused before its rows are read.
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
    // The passes of an interlaced picture come packed, one after another.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    state.firstBlock =
        std::min(uint64_t(width) * height * 4,
                 std::max(kSmallestFirstBlock, kPictureBytesAheadPerIdatByte * state.idatBytes));
    if (interlaced)
        ReadInterlacedRows(png, state, image);
    else
        ReadPlainRows(png, state, image);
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
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, &QuietError, &QuietWarning,
                                               nullptr, &NotedMalloc, &NotedFree);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryInput input{data, size, 0};
    png_set_read_fn(png, &input, &ReadFromMemory);
    ReadState state{maxPixels, CountIdatBytes(data, size), 0, {}, {}};
    DecodedImage decoded;
    bool ok = false;
    try
    {
        ok = ReadRows(png, info, state, decoded);
    }
    catch (...)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok)
        image = std::move(decoded);
    return ok;
}
} // namespace Renderer
