#include "render/renderer/Renderer_JpegScans.h"

#include <cstring>

#include "render/renderer/Renderer_JpegMarkers.h"

namespace Renderer
{
namespace
{
// What a frame header says about the bits its scans must hold.
struct JpegFrame
{
    bool seen = false;
    bool progressive = false;
    // The least bits a block takes in a sequential scan, or in a
    // progressive scan of DC: 0 for a coding without a floor.
    uint64_t bitsPerBlock = 0;
    // Its components: their ids and the 8 x 8 blocks each has.
    size_t components = 0;
    uint8_t ids[255] = {};
    uint64_t blocks[255] = {};
};

// Reads a frame header's segment: the precision, height, width, component
// count and per component an id, its sampling factors (high and low nibble)
// and a table.
JpegFrame ReadFrame(uint8_t marker, const uint8_t* segment, size_t segmentSize)
{
    JpegFrame frame;
    frame.seen = true;
    frame.progressive = marker == 0xC2;
    // Baseline and extended sequential Huffman (C0, C1), progressive
    // Huffman (C2); no floor for the others.
    const uint64_t bitsPerBlock = marker == 0xC0 || marker == 0xC1 ? 2 : (marker == 0xC2 ? 1 : 0);
    if (segmentSize < 6)
        return frame;
    const size_t components = segment[5];
    if (bitsPerBlock == 0 || segmentSize < 6 + 3 * components)
        return frame;
    const uint64_t height = (uint64_t(segment[1]) << 8) | segment[2];
    const uint64_t width = (uint64_t(segment[3]) << 8) | segment[4];
    uint64_t mostAcross = 0, mostDown = 0;
    for (size_t i = 0; i < components; ++i)
    {
        const uint64_t across = segment[7 + 3 * i] >> 4, down = segment[7 + 3 * i] & 15;
        // Factors outside 1..4 are refused by the decoder before it allocates.
        if (across < 1 || across > 4 || down < 1 || down > 4)
            return frame;
        mostAcross = across > mostAcross ? across : mostAcross;
        mostDown = down > mostDown ? down : mostDown;
    }
    // A component sampled at h/hmax of the width covers ceil(width h / hmax)
    // samples across, in blocks of 8, the last of them partial (interleaved
    // scans code more: the blocks that pad their last units).
    for (size_t i = 0; i < components; ++i)
    {
        const uint64_t across = segment[7 + 3 * i] >> 4, down = segment[7 + 3 * i] & 15;
        const uint64_t samplesAcross = (width * across + mostAcross - 1) / mostAcross;
        const uint64_t samplesDown = (height * down + mostDown - 1) / mostDown;
        frame.ids[i] = segment[6 + 3 * i];
        frame.blocks[i] = ((samplesAcross + 7) / 8) * ((samplesDown + 7) / 8);
    }
    frame.components = components;
    frame.bitsPerBlock = bitsPerBlock;
    return frame;
}

// The least bits the scan whose header is the segment codes in: its
// components' blocks in a sequential scan or a progressive scan of DC (its
// spectral selection starts at 0). A header cut short gives no floor: the
// decoder refuses it.
uint64_t LeastBitsOfScan(const JpegFrame& frame, const uint8_t* segment, size_t segmentSize)
{
    if (segmentSize < 1)
        return 0;
    const size_t count = segment[0];
    if (segmentSize < 1 + 2 * count + 3)
        return 0;
    const uint8_t spectralStart = segment[1 + 2 * count];
    if (frame.progressive && spectralStart != 0)
        return 0;
    uint64_t blocks = 0;
    for (size_t i = 0; i < count; ++i)
    {
        for (size_t k = 0; k < frame.components; ++k)
        {
            if (frame.ids[k] == segment[1 + 2 * i])
            {
                blocks += frame.blocks[k];
                break;
            }
        }
    }
    return blocks * frame.bitsPerBlock;
}

// The least bits a frame's scans code in together: every block of every
// component.
uint64_t LeastBitsOfFrame(const JpegFrame& frame)
{
    uint64_t blocks = 0;
    for (size_t k = 0; k < frame.components; ++k)
        blocks += frame.blocks[k];
    return blocks * frame.bitsPerBlock;
}

// The entropy-coded bytes of the scan starting at `at` (past its header),
// as the decoder reads them: a 0xFF followed by 0 (after any 0xFF fill
// bytes) stands for a byte 0xFF, restart markers are passed over, any other
// marker ends the scan. `at` is left at that marker.
uint64_t CodedBytesOfScan(const uint8_t* data, size_t size, size_t& at)
{
    uint64_t coded = 0;
    while (at < size)
    {
        const void* found = std::memchr(data + at, 0xFF, size - at);
        if (!found)
        {
            coded += size - at;
            at = size;
            break;
        }
        const size_t mark = static_cast<size_t>(static_cast<const uint8_t*>(found) - data);
        coded += mark - at;
        size_t next = mark + 1;
        while (next < size && data[next] == 0xFF)
            ++next;
        if (next >= size)
        {
            at = size;
            break;
        }
        if (data[next] == 0x00)
        {
            ++coded;
            at = next + 1;
        }
        else if (data[next] >= 0xD0 && data[next] <= 0xD7)
            at = next + 1;
        else
        {
            at = next - 1;
            break;
        }
    }
    return coded;
}
} // namespace

bool JpegScansCarryTheFrame(const uint8_t* data, size_t size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    JpegFrame frame;
    uint32_t scans = 0;
    uint64_t codedBytes = 0;
    size_t at = 2;
    while (at < size)
    {
        // The decoder passes over stray bytes and fill bytes before a marker.
        const void* found = std::memchr(data + at, 0xFF, size - at);
        if (!found)
            break;
        at = static_cast<size_t>(static_cast<const uint8_t*>(found) - data);
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            break;
        const uint8_t marker = data[at++];
        if (marker == 0xD9)
            break; // end of image: the decoder reads no further
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // a stray 0xFF, or a marker without a length
        if (size - at < 2)
            break;
        const size_t length = (size_t(data[at]) << 8) | data[at + 1];
        if (length < 2 || length > size - at)
            break; // the file ends inside the segment
        const uint8_t* segment = data + at + 2;
        const size_t segmentSize = length - 2;
        at += length;
        if (IsJpegStartOfFrame(marker))
        {
            if (frame.seen)
                return false; // the decoder refuses a second frame
            frame = ReadFrame(marker, segment, segmentSize);
        }
        else if (marker == 0xDA)
        {
            if (!frame.seen || ++scans > kMostJpegScans)
                return false;
            const uint64_t coded = CodedBytesOfScan(data, size, at);
            if (coded * 8 < LeastBitsOfScan(frame, segment, segmentSize))
                return false;
            codedBytes += coded;
        }
    }
    return frame.seen && codedBytes * 8 >= LeastBitsOfFrame(frame);
}
} // namespace Renderer
