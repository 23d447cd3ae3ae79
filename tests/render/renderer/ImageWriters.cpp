#include "tests/render/renderer/ImageWriters.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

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
    for (size_t i = 0; i + 2 < layout.paletteRgb.size(); i += 3)
        palette.push_back({layout.paletteRgb[i], layout.paletteRgb[i + 1], layout.paletteRgb[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!layout.paletteAlphas.empty())
        png_set_tRNS(png, info, layout.paletteAlphas.data(), static_cast<int>(layout.paletteAlphas.size()),
                     nullptr);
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
    png_write_info(png, info);
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < layout.height; ++y)
        rows.push_back(PackRow(layout, y));
    for (auto& row : rows)
        rowPointers.push_back(row.data());
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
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
    jpeg_set_colorspace(&jpeg, ycck ? JCS_YCCK : JCS_CMYK);
    for (int c = 0; c < 4; ++c)
    {
        jpeg.comp_info[c].h_samp_factor = 1;
        jpeg.comp_info[c].v_samp_factor = 1;
    }
    jpeg.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    jpeg_set_quality(&jpeg, 100, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(
            &inks[static_cast<size_t>(jpeg.next_scanline) * static_cast<size_t>(width) * 4]);
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    return std::fclose(file) == 0;
}
} // namespace TestImages
