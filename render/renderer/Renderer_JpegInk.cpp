#include "render/renderer/Renderer_JpegInk.h"

#include <cstring>

namespace Renderer
{
namespace
{
bool IsStartOfFrame(uint8_t marker)
{
    // SOF0-SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The least bits a frame header's blocks take (JpegInk::leastCodedBits):
// its segment holds the precision, height, width, component count and per
// component an id, its sampling factors (high and low nibble) and a table.
uint64_t LeastCodedBits(uint8_t marker, const uint8_t* segment, size_t segmentSize)
{
    // Baseline and extended sequential Huffman (C0, C1), progressive
    // Huffman (C2); no floor for the others.
    const uint64_t bitsPerBlock = marker == 0xC0 || marker == 0xC1 ? 2 : (marker == 0xC2 ? 1 : 0);
    const size_t components = segment[5];
    if (bitsPerBlock == 0 || segmentSize < 6 + 3 * components)
        return 0;
    const uint64_t height = (uint64_t(segment[1]) << 8) | segment[2];
    const uint64_t width = (uint64_t(segment[3]) << 8) | segment[4];
    uint64_t mostAcross = 0, mostDown = 0;
    for (size_t i = 0; i < components; ++i)
    {
        const uint64_t across = segment[7 + 3 * i] >> 4, down = segment[7 + 3 * i] & 15;
        // Factors outside 1..4 are refused by the decoder before it allocates.
        if (across < 1 || across > 4 || down < 1 || down > 4)
            return 0;
        mostAcross = across > mostAcross ? across : mostAcross;
        mostDown = down > mostDown ? down : mostDown;
    }
    // A component sampled at h/hmax of the width covers ceil(width h / hmax)
    // samples across, in blocks of 8 (interleaved scans code more: the
    // blocks that pad their last units).
    uint64_t blocks = 0;
    for (size_t i = 0; i < components; ++i)
    {
        const uint64_t across = segment[7 + 3 * i] >> 4, down = segment[7 + 3 * i] & 15;
        const uint64_t samplesAcross = (width * across + mostAcross - 1) / mostAcross;
        const uint64_t samplesDown = (height * down + mostDown - 1) / mostDown;
        blocks += ((samplesAcross + 7) / 8) * ((samplesDown + 7) / 8);
    }
    return blocks * bitsPerBlock;
}
} // namespace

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
        if (length < 2 || at + 2 + length > size)
            return JpegInk();
        const uint8_t* segment = data + at + 4;
        const size_t segmentSize = length - 2;
        if (marker == 0xEE && segmentSize >= 12 && std::memcmp(segment, "Adobe", 5) == 0)
            sawAdobe = true;
        if (IsStartOfFrame(marker) && segmentSize >= 6)
        {
            ink.fourComponents = segment[5] == 4;
            ink.height = (uint32_t(segment[1]) << 8) | segment[2];
            ink.width = (uint32_t(segment[3]) << 8) | segment[4];
            ink.leastCodedBits = LeastCodedBits(marker, segment, segmentSize);
        }
        at += 2 + length;
    }
    ink.inverted = ink.fourComponents && sawAdobe;
    return ink;
}

void InkToRgb(const uint8_t cmyk[4], bool inverted, uint8_t rgb[3])
{
    const unsigned black = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int i = 0; i < 3; ++i)
    {
        const unsigned paper = inverted ? cmyk[i] : 255u - cmyk[i];
        rgb[i] = static_cast<uint8_t>((paper * black + 127u) / 255u);
    }
}
} // namespace Renderer
