/*
 * Makes PNG, BMP and JPEG files for the tests, as bytes in memory or straight on disk. PNGs come
 * by two routes: libpng encodes them, or chunks are put together by hand around data the caller
 * supplies, with zlib for compression and checksums. PngInMemory and JpegInMemory hold the library
 * set-up and clean-up, and the functions built on them pass a callback that chooses options
 * between set-up and encoding. BMPs are laid out field by field without a library.
 */
#include "tests/render/renderer/ImageWriters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace TestImages
{
namespace
{
int ChannelCount(int colorType)
{
    switch (colorType)
    {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// One row packed as the file stores it: samples below 8 bits share bytes
// from the high bit down, 16-bit samples are big-endian.
std::vector<png_byte> PackRow(const PngLayout& layout, int y)
{
    const int channels = ChannelCount(layout.colorType);
    const size_t count = static_cast<size_t>(layout.width) * channels;
    const uint16_t* in = &layout.samples[static_cast<size_t>(y) * count];
    // Rounded up to whole bytes: five 2-bit samples take 10 bits, so (10 + 7) / 8 = 2. The zero
    // fill matters, as small samples are or-ed in.
    std::vector<png_byte> row((count * layout.bitDepth + 7) / 8, 0);
    for (size_t i = 0; i < count; ++i)
    {
        if (layout.bitDepth == 16)
        {
            row[2 * i] = static_cast<png_byte>(in[i] >> 8);
            row[2 * i + 1] = static_cast<png_byte>(in[i]);
        }
        else if (layout.bitDepth == 8)
            row[i] = static_cast<png_byte>(in[i]);
        else
        {
            const size_t bit = i * layout.bitDepth;
            // At depth 2, sample 1 starts at bit 2 and shifts left by 8 - 2 - 2 = 4, into bits 5
            // and 4. A sample of 1 << bitDepth or more would spill into its neighbour's bits.
            row[bit / 8] |= static_cast<png_byte>(in[i] << (8 - layout.bitDepth - bit % 8));
        }
    }
    return row;
}
} // namespace

bool WritePngImage(const std::string& path, const PngLayout& layout)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
                 layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Testing i + 2 skips an incomplete last triple, so 7 bytes give two entries. It also holds
    // for an empty list, where size() - 2 would wrap.
    for (size_t i = 0; i + 2 < layout.paletteRgb.size(); i += 3)
        palette.push_back({layout.paletteRgb[i], layout.paletteRgb[i + 1], layout.paletteRgb[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!layout.paletteAlphas.empty())
        png_set_tRNS(png, info, layout.paletteAlphas.data(), static_cast<int>(layout.paletteAlphas.size()),
                     nullptr);
    // One value is a grey key; otherwise three are read, so the list must hold one value or at
    // least three.
    if (!layout.transparentColor.empty())
    {
        png_color_16 key{};
        if (layout.transparentColor.size() == 1)
            key.gray = layout.transparentColor[0];
        else
        {
            key.red = layout.transparentColor[0];
            key.green = layout.transparentColor[1];
            key.blue = layout.transparentColor[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // Palette and transparency must be set by now, since this call writes the chunks that come
    // ahead of the pixel data.
    png_write_info(png, info);
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < layout.height; ++y)
        rows.push_back(PackRow(layout, y));
    for (auto& row : rows)
        rowPointers.push_back(row.data());
    // Takes all rows at once because an interlaced image needs several passes over them, which
    // this call runs itself.
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose writes out what stdio still holds, so a full disk may show only here.
    return std::fclose(file) == 0;
}

namespace
{
void AppendToVector(png_structp png, png_bytep data, size_t count)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + count);
}

// Passed explicitly because libpng would replace a null flush function with one that treats the
// vector's pointer as a FILE.
void NoFlush(png_structp) {}

// The bytes of a PNG with the given header: between the header and the end,
// body sets what else the file holds and writes the rows. Empty when libpng
// fails.
std::vector<uint8_t> PngInMemory(int width, int height, int bitDepth, int colorType, bool interlaced,
                                 const std::function<void(png_structp, png_infop)>& body)
{
    // Everything an error jumps back over lives before the jump's target.
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in a call below, those made by body included, comes back to this setjmp with
    // a nonzero value and ends in the empty result. !info is tested first because png_jmpbuf needs
    // a png that isn't null.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, &AppendToVector, &NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
                 colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    body(png, info);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
} // namespace

// Every sample is 0, which means black or palette entry 0, and one row buffer serves all rows.
// paletteRgb must point to three bytes for every colour type, because entry is filled before the
// type is checked.
std::vector<uint8_t> UniformPngBytes(int width, int height, int colorType, int bitDepth, bool interlaced,
                                     size_t idatChunk, const uint8_t paletteRgb[3])
{
    const std::vector<png_byte> row(
        (static_cast<size_t>(width) * static_cast<size_t>(ChannelCount(colorType) * bitDepth) + 7) / 8, 0);
    return PngInMemory(width, height, bitDepth, colorType, interlaced,
                       [&](png_structp png, png_infop info)
                       {
                           png_color entry{paletteRgb[0], paletteRgb[1], paletteRgb[2]};
                           if (colorType == PNG_COLOR_TYPE_PALETTE)
                               png_set_PLTE(png, info, &entry, 1);
                           // The filter byte for no filtering is 0 like the samples, so the whole
                           // stream is one run of zeros, which run-length matching packs very
                           // tightly.
                           png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
                           png_set_compression_level(png, 9);
                           png_set_compression_mem_level(png, 9);
                           png_set_compression_strategy(png, Z_RLE);
                           // Sets how much compressed data libpng gathers before it writes an IDAT
                           // chunk, so a small idatChunk spreads the image over many chunks.
                           png_set_compression_buffer_size(png, idatChunk);
                           png_write_info(png, info);
                           // Gives 7 for an interlaced image and 1 otherwise. Each pass must be
                           // handed every row at full width; libpng picks the pixels that belong
                           // to it.
                           const int passes = png_set_interlace_handling(png);
                           for (int pass = 0; pass < passes; ++pass)
                               for (int y = 0; y < height; ++y)
                                   png_write_row(png, row.data());
                       });
}

namespace
{
void AppendBigEndian32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendChunk(std::vector<uint8_t>& bytes, const char type[4], const std::vector<uint8_t>& data)
{
    // The length counts the data alone, while the checksum covers type and data, so start is taken
    // after the length is written.
    AppendBigEndian32(bytes, static_cast<uint32_t>(data.size()));
    const size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    AppendBigEndian32(
        bytes, static_cast<uint32_t>(crc32(0, &bytes[start], static_cast<uInt>(bytes.size() - start))));
}
} // namespace

std::vector<uint8_t> PngChunkBytes(const char type[4], const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes;
    AppendChunk(bytes, type, data);
    return bytes;
}

// scanlines must already carry the filter byte that PNG puts before each row. Nothing here
// compares them with the header, so a caller can make a file with too little or too much data for
// its size. Returns no bytes when compression fails.
std::vector<uint8_t> PngBytes(int width, int height, int colorType, int bitDepth, bool interlaced,
                              const std::vector<uint8_t>& scanlines)
{
    std::vector<uint8_t> header;
    AppendBigEndian32(header, static_cast<uint32_t>(width));
    AppendBigEndian32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {static_cast<uint8_t>(bitDepth), static_cast<uint8_t>(colorType), 0, 0,
                                 static_cast<uint8_t>(interlaced ? 1 : 0)});
    uLongf compressedSize = compressBound(static_cast<uLong>(scanlines.size()));
    std::vector<uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, scanlines.data(), static_cast<uLong>(scanlines.size()),
                  9) != Z_OK)
        return {};
    compressed.resize(compressedSize);
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendChunk(bytes, "IHDR", header);
    AppendChunk(bytes, "IDAT", compressed);
    AppendChunk(bytes, "IEND", {});
    return bytes;
}

std::vector<uint8_t> BmpBytes(int32_t width, int32_t height, int bits, uint32_t compression,
                              const std::vector<uint8_t>& pixelData)
{
    // Depths up to 8 get a colour table: 8 bits mean 256 entries of 4 bytes and pixels from byte
    // 14 + 40 + 1024 = 1078. At 24 bits there is none and pixels start at byte 54.
    const uint32_t colours = bits <= 8 ? 1u << bits : 0;
    const uint32_t dataOffset = 14 + 40 + 4 * colours;
    std::vector<uint8_t> bytes = {'B', 'M'};
    AppendLittleEndian(bytes, dataOffset + static_cast<uint32_t>(pixelData.size()), 4);
    AppendLittleEndian(bytes, 0, 4);
    AppendLittleEndian(bytes, dataOffset, 4);
    AppendLittleEndian(bytes, 40, 4);
    AppendLittleEndian(bytes, static_cast<uint32_t>(width), 4);
    // A negative height, which BMP uses for rows stored top first, survives the cast as two's
    // complement: -2 is written as FE FF FF FF.
    AppendLittleEndian(bytes, static_cast<uint32_t>(height), 4);
    AppendLittleEndian(bytes, 1, 2);
    AppendLittleEndian(bytes, static_cast<uint32_t>(bits), 2);
    AppendLittleEndian(bytes, compression, 4);
    AppendLittleEndian(bytes, static_cast<uint32_t>(pixelData.size()), 4);
    AppendLittleEndian(bytes, 2835, 4);
    AppendLittleEndian(bytes, 2835, 4);
    AppendLittleEndian(bytes, colours, 4);
    AppendLittleEndian(bytes, 0, 4);
    for (uint32_t i = 0; i < colours; ++i)
    {
        // An even ramp from black to white: at 4 bits entry 1 is 255 / 15 = 17 and entry 15 is
        // 255. bits must be at least 1, as colours - 1 is the divisor.
        const uint8_t grey = static_cast<uint8_t>(i * 255 / (colours - 1));
        bytes.insert(bytes.end(), {grey, grey, grey, 0});
    }
    bytes.insert(bytes.end(), pixelData.begin(), pixelData.end());
    return bytes;
}

namespace
{
// Compresses the rows, rowStep bytes apart (0: the first row over and over),
// and ends the compression.
void CompressRows(jpeg_compress_struct& jpeg, const uint8_t* firstRow, size_t rowStep)
{
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(firstRow + rowStep * jpeg.next_scanline);
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    // Finishing flushes the output, so a file must stay open until here and a memory buffer is
    // complete only afterwards. The struct is destroyed as well, and callers must not use it
    // again.
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
}

// The bytes of a JPEG of width x height, components samples a pixel in the
// colour space, set by setup after the defaults, of the rows rowStep bytes
// apart from firstRow (0: the first over and over).
std::vector<uint8_t> JpegInMemory(int width, int height, int components, J_COLOR_SPACE space,
                                  const std::function<void(jpeg_compress_struct&)>& setup,
                                  const uint8_t* firstRow, size_t rowStep)
{
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = static_cast<JDIMENSION>(width);
    jpeg.image_height = static_cast<JDIMENSION>(height);
    jpeg.input_components = components;
    jpeg.in_color_space = space;
    jpeg_set_defaults(&jpeg);
    // Has to follow the defaults, which would overwrite what setup chooses, and come before
    // compression starts.
    setup(jpeg);
    CompressRows(jpeg, firstRow, rowStep);
    // buffer and size are final only once compression has finished. libjpeg allocates the buffer
    // with malloc and leaves it to the caller, hence the copy and the free.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}
} // namespace

std::vector<uint8_t> UniformJpegBytes(int width, int height, const std::vector<uint8_t>& colour,
                                      JpegCoding coding, int lumaAcross, int lumaDown, int restartRows)
{
    const int components = static_cast<int>(colour.size());
    // Progressive: every component's DC in one scan, then each one's AC.
    std::vector<jpeg_scan_info> scans(1);
    // Value initialisation leaves the coefficient range at 0 to 0, the DC term. Progressive JPEG
    // allows one component in an AC scan, so three components make 1 + 3 = 4 scans.
    scans[0].comps_in_scan = components;
    for (int c = 0; c < components; ++c)
    {
        scans[0].component_index[c] = c;
        scans.push_back({1, {c, 0, 0, 0}, 1, 63, 0, 0});
    }
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), colour.begin(), colour.end());
    return JpegInMemory(
        width, height, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB,
        [&](jpeg_compress_struct& jpeg)
        {
            // The defaults turn RGB into YCbCr with chroma at 1 x 1, so component 0 is luma, and 2
            // across and 2 down halve the chroma both ways. A grey image keeps its default
            // sampling.
            if (components == 3)
            {
                jpeg.comp_info[0].h_samp_factor = lumaAcross;
                jpeg.comp_info[0].v_samp_factor = lumaDown;
            }
            jpeg.arith_code = coding == JpegCoding::Arithmetic ? TRUE : FALSE;
            jpeg.optimize_coding = jpeg.arith_code ? FALSE : TRUE;
            // Counted in MCU rows, not pixel rows; 0 writes no restart markers.
            jpeg.restart_in_rows = restartRows;
            if (coding == JpegCoding::ProgressiveHuffman)
            {
                // libjpeg keeps this pointer and reads it while compressing, so scans has to live
                // until JpegInMemory returns.
                jpeg.scan_info = scans.data();
                jpeg.num_scans = static_cast<int>(scans.size());
            }
        },
        row.data(), 0);
}

std::vector<uint8_t> PhotoLikeRgb(int width, int height)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    uint32_t noise = 12345;
    size_t at = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            noise = noise * 1103515245u + 12345u;
            // Grain from -4 to 3, shared by the three channels and the same on every run because
            // the seed is fixed. It keeps the smooth gradients from compressing like a flat image.
            const int grain = static_cast<int>((noise >> 16) & 7) - 4;
            const int r = x * 255 / width, g = y * 255 / height, b = (x + y) * 255 / (width + height);
            for (int value : {r, g, b})
                rgb[at++] = static_cast<uint8_t>(std::clamp(value + grain, 0, 255));
        }
    }
    return rgb;
}

std::vector<uint8_t> PhotoLikePngBytes(int width, int height, bool interlaced)
{
    const std::vector<uint8_t> rgb = PhotoLikeRgb(width, height);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(&rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3]);
    return PngInMemory(width, height, 8, PNG_COLOR_TYPE_RGB, interlaced,
                       [&](png_structp png, png_infop info)
                       {
                           png_write_info(png, info);
                           png_write_image(png, rows.data());
                       });
}

std::vector<uint8_t> PhotoLikeJpegBytes(int width, int height, bool progressive)
{
    const std::vector<uint8_t> rgb = PhotoLikeRgb(width, height);
    return JpegInMemory(
        width, height, 3, JCS_RGB,
        [&](jpeg_compress_struct& jpeg)
        {
            jpeg_set_quality(&jpeg, 90, TRUE);
            jpeg.optimize_coding = TRUE;
            if (progressive)
                jpeg_simple_progression(&jpeg);
        },
        rgb.data(), static_cast<size_t>(width) * 3);
}

bool WriteInkJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& inks, bool ycck,
                  bool adobeMarker)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = static_cast<JDIMENSION>(width);
    jpeg.image_height = static_cast<JDIMENSION>(height);
    jpeg.input_components = 4;
    jpeg.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&jpeg);
    // This call also resets the sampling factors and turns the Adobe marker on, so the loop and
    // the marker line must come after it. With ycck libjpeg converts the CMYK input; otherwise the
    // four inks are stored without a colour conversion.
    jpeg_set_colorspace(&jpeg, ycck ? JCS_YCCK : JCS_CMYK);
    for (int c = 0; c < 4; ++c)
    {
        jpeg.comp_info[c].h_samp_factor = 1;
        jpeg.comp_info[c].v_samp_factor = 1;
    }
    jpeg.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    // Quality 100 brings every quantisation step down to 1, so the inks come back almost
    // unchanged.
    jpeg_set_quality(&jpeg, 100, TRUE);
    CompressRows(jpeg, inks.data(), static_cast<size_t>(width) * 4);
    return std::fclose(file) == 0;
}
} // namespace TestImages
