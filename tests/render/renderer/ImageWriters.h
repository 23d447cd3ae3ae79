#pragma once

#include <cstddef>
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

// The bytes of a PNG whose every sample is 0 (black, transparent where it has
// alpha; a palette image's one entry is paletteRgb), written as densely as
// zlib writes anything: rows unfiltered, run-length matches at the largest
// memory level, some 1030 bytes of scanlines to a byte of IDAT. Its IDAT
// chunks hold at most idatChunk bytes each.
std::vector<uint8_t> UniformPngBytes(int width, int height, int colorType, int bitDepth, bool interlaced,
                                     size_t idatChunk, const uint8_t paletteRgb[3]);

// The bytes of a PNG around the given scanlines (each row its filter byte
// and samples, as the file stores them; any number of bytes, so a file may
// claim more than it holds), compressed by zlib into one IDAT chunk.
std::vector<uint8_t> PngBytes(int width, int height, int colorType, int bitDepth, bool interlaced,
                              const std::vector<uint8_t>& scanlines);

// The bytes of one PNG chunk: its length, type, data and CRC.
std::vector<uint8_t> PngChunkBytes(const char type[4], const std::vector<uint8_t>& data);

// The bytes of a BMP file with the common 40-byte info header, a palette of
// 2^bits grey entries when bits is 8 or below, and the pixel data given
// (rows, or an RLE stream, as the file stores them). A negative height
// stores the rows top first.
std::vector<uint8_t> BmpBytes(int32_t width, int32_t height, int bits, uint32_t compression,
                              const std::vector<uint8_t>& pixelData);

enum class JpegCoding
{
    Huffman,
    ProgressiveHuffman,
    Arithmetic
};

// The bytes of a JPEG of one colour (one sample: grey; three: RGB, stored as
// YCbCr with the colour sampled at 1 / lumaAcross of the width and
// 1 / lumaDown of the height) at its densest: Huffman tables made for the
// picture, so that a sequential frame codes a block in two codes of a bit
// each; a progressive one codes each block's DC in one scan and each
// component's AC in runs of ends of block. restartRows: a restart marker
// after every that many rows of blocks (0: none).
std::vector<uint8_t> UniformJpegBytes(int width, int height, const std::vector<uint8_t>& colour,
                                      JpegCoding coding, int lumaAcross = 2, int lumaDown = 2,
                                      int restartRows = 0);

// A picture such as a photograph holds: smooth gradients over the whole
// frame with a little noise, RGB, the same for the same size.
std::vector<uint8_t> PhotoLikeRgb(int width, int height);

// The bytes of a PNG of that picture (RGB 8-bit), written as the common tools
// write one: adaptive filters at zlib's default level.
std::vector<uint8_t> PhotoLikePngBytes(int width, int height, bool interlaced);

// The bytes of a JPEG of that picture as a camera or editor writes one:
// quality 90, colour halved both ways, Huffman tables made for the picture.
std::vector<uint8_t> PhotoLikeJpegBytes(int width, int height, bool progressive);

// A JPEG of four-byte ink pixels (C, M, Y, K as stored), every component at
// full resolution and quality 100. ycck stores them as YCCK; adobeMarker off
// leaves out the marker that says the inks are stored inverted.
bool WriteInkJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& inks, bool ycck,
                  bool adobeMarker);
} // namespace TestImages
