#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writers of image files in forms the tests need and SDL cannot write: PNG
// of any colour type, bit depth and transparency (libpng), and JPEG holding
// inks (libjpeg).
namespace TestImages
{
struct PngLayout
{
    int width = 1;
    int height = 1;
    int colorType = 0; // a PNG_COLOR_TYPE_* value
    int bitDepth = 8;
    bool interlaced = false;
    // Samples top row first, channels in file order, each within the bit
    // depth; for palette images one index per pixel.
    std::vector<uint16_t> samples;
    // Palette images: the entries (r, g, b) and, when alphas is not empty,
    // the tRNS alpha of the first alphas.size() entries.
    std::vector<uint8_t> paletteRgb;
    std::vector<uint8_t> paletteAlphas;
    // Grey and RGB images: a transparent colour (tRNS), one or three samples.
    std::vector<uint16_t> transparentColor;
};

bool WritePngImage(const std::string& path, const PngLayout& layout);

// A JPEG of four-byte ink pixels (C, M, Y, K as stored), every component at
// full resolution and quality 100. ycck stores them as YCCK; adobeMarker off
// leaves out the marker that says the inks are stored inverted.
bool WriteInkJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& inks, bool ycck,
                  bool adobeMarker);
} // namespace TestImages
