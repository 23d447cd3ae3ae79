#pragma once

#include <cstddef>
#include <cstdint>

namespace Renderer
{
// What a JPEG's headers say about ink: four components are CMYK (or YCCK,
// which the decoder turns into CMYK). Files with an Adobe marker store the
// inks inverted (255 is no ink), as the tools that write CMYK JPEGs do.
struct JpegInk
{
    bool fourComponents = false;
    bool inverted = false;
    // The frame's size from the same header (0 x 0 when none was read): a
    // decoder allocates for it before it reads a single pixel.
    uint32_t width = 0;
    uint32_t height = 0;
};

// Reads the markers up to the start of the scan; anything that is not a
// well-formed JPEG header gives the default (no ink).
JpegInk ReadJpegInk(const uint8_t* data, size_t size);

// The RGB a pixel of the four stored ink bytes shows: each colour is its
// ink's complement darkened by the black ink's complement.
void InkToRgb(const uint8_t cmyk[4], bool inverted, uint8_t rgb[3]);
} // namespace Renderer
