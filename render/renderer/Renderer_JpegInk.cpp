/*
 * Walks a JPEG's header segments for the frame size and ink layout, and converts single ink pixels
 * to RGB. The inverted flag worked out by the walk tells the conversion how to read the stored
 * bytes.
 */
#include "render/renderer/Renderer_JpegInk.h"

#include <cstring>

#include "render/renderer/Renderer_JpegMarkers.h"

namespace Renderer
{
JpegInk ReadJpegInk(const uint8_t* data, size_t size)
{
    JpegInk ink;
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return ink;
    bool sawAdobe = false;
    size_t at = 2;
    while (at + 4 <= size)
    {
        if (data[at] != 0xFF)
            return JpegInk();
        const uint8_t marker = data[at + 1];
        // Advances one byte, not two, because this 0xFF may itself introduce the marker.
        if (marker == 0xFF)
        {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break; // start of scan or end of image: the headers are over
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
        {
            at += 2; // markers without a length
            continue;
        }
        const size_t length = (size_t(data[at + 2]) << 8) | data[at + 3];
        // The length counts its own two bytes but not the marker's; a bad one discards any frame
        // already read.
        if (length < 2 || at + 2 + length > size)
            return JpegInk();
        const uint8_t* segment = data + at + 4;
        const size_t segmentSize = length - 2;
        if (marker == 0xEE && segmentSize >= 12 && std::memcmp(segment, "Adobe", 5) == 0)
            sawAdobe = true;
        if (IsJpegStartOfFrame(marker) && segmentSize >= 6)
        {
            ink.fourComponents = segment[5] == 4;
            ink.height = (uint32_t(segment[1]) << 8) | segment[2];
            ink.width = (uint32_t(segment[3]) << 8) | segment[4];
        }
        at += 2 + length;
    }
    // Settled after the loop, since the Adobe segment may precede or follow the frame header.
    ink.inverted = ink.fourComponents && sawAdobe;
    return ink;
}

void InkToRgb(const uint8_t cmyk[4], bool inverted, uint8_t rgb[3])
{
    const unsigned black = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int i = 0; i < 3; ++i)
    {
        const unsigned paper = inverted ? cmyk[i] : 255u - cmyk[i];
        // Adding 127 rounds to nearest: paper 200 with black 128 gives 25727 / 255 = 100.
        rgb[i] = static_cast<uint8_t>((paper * black + 127u) / 255u);
    }
}
} // namespace Renderer
