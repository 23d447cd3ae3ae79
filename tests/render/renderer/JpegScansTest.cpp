// What a JPEG's scans carry, counted as the decoder reads them: the bytes of
// each scan's coded data, a stuffed 0xFF as one byte, restart markers and
// fill bytes as none, against the blocks each scan and the frame code.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/renderer/Renderer_JpegScans.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// A frame header (the marker given) of 64 x 8 pixels, one component (id 1,
// no subsampling): 8 blocks, so 16 bits in a sequential scan, 8 in a
// progressive scan of DC.
Bytes Frame(uint8_t marker)
{
    return {0xFF, 0xD8, 0xFF, marker, 0, 11, 8, 0, 8, 0, 64, 1, 1, 0x11, 0};
}

// A scan of the component, its spectral selection from first to last, and
// its coded data.
Bytes Scan(uint8_t first, uint8_t last, const Bytes& data)
{
    Bytes scan = {0xFF, 0xDA, 0, 8, 1, 1, 0, first, last, 0};
    scan.insert(scan.end(), data.begin(), data.end());
    return scan;
}

Bytes File(Bytes frame, const std::vector<Bytes>& scans)
{
    for (const Bytes& scan : scans)
        frame.insert(frame.end(), scan.begin(), scan.end());
    frame.insert(frame.end(), {0xFF, 0xD9});
    return frame;
}
} // namespace

TEST(JpegScansTest, ScansCarryTheirBlocksInTheBytesTheDecoderReads)
{
    const Bytes sequential = Frame(0xC0), progressive = Frame(0xC2);
    struct Case
    {
        const char* name;
        Bytes file;
        bool carries;
    };
    const Case cases[] = {
        {"two bytes", File(sequential, {Scan(0, 63, {0x12, 0x34})}), true},
        {"one byte", File(sequential, {Scan(0, 63, {0x12})}), false},
        {"two stuffed 0xFF", File(sequential, {Scan(0, 63, {0xFF, 0, 0xFF, 0})}), true},
        {"a stuffed 0xFF after a fill byte, and a byte",
         File(sequential, {Scan(0, 63, {0xFF, 0xFF, 0, 0x12})}), true},
        {"a stuffed 0xFF after a fill byte", File(sequential, {Scan(0, 63, {0xFF, 0xFF, 0})}), false},
        {"a byte, a restart, a byte", File(sequential, {Scan(0, 63, {0x12, 0xFF, 0xD3, 0x34})}), true},
        {"a stuffed 0xFF and a restart", File(sequential, {Scan(0, 63, {0xFF, 0, 0xFF, 0xD0})}), false},
        {"a byte, then a comment ending the scan, then a stray byte",
         File(sequential, {Scan(0, 63, {0x12, 0xFF, 0xFE, 0, 4, 'a', 'b', 0x34})}), false},
        {"two bytes, each in a scan of its own", File(sequential, {Scan(0, 63, {0x12}), Scan(0, 63, {0x34})}),
         false},
        {"progressive: a byte of DC", File(progressive, {Scan(0, 0, {0x12}), Scan(1, 63, {})}), true},
        {"progressive: AC alone", File(progressive, {Scan(1, 63, {})}), false},
        {"progressive: DC without a byte, then a byte of AC",
         File(progressive, {Scan(0, 0, {}), Scan(1, 63, {0x12})}), false},
        {"a scan before the frame",
         File({0xFF, 0xD8}, {Scan(0, 63, {0x12, 0x34}), Bytes(sequential.begin() + 2, sequential.end())}),
         false},
    };
    // What follows the end of the image is not read; a second frame is
    // refused by the decoder.
    Bytes pastTheEnd = File(sequential, {Scan(0, 63, {0x12, 0x34})});
    const Bytes shortScan = File(Scan(0, 63, {0x12}), {});
    pastTheEnd.insert(pastTheEnd.end(), shortScan.begin(), shortScan.end());
    Bytes secondFrame = File(sequential, {Scan(0, 63, {0x12, 0x34})});
    secondFrame.insert(secondFrame.end() - 2, sequential.begin() + 2, sequential.end());
    const Case more[] = {{"a short scan past the end of the image", pastTheEnd, true},
                         {"a second frame", secondFrame, false}};
    for (const Case& c : more)
        EXPECT_EQ(Renderer::JpegScansCarryTheFrame(c.file.data(), c.file.size()), c.carries) << c.name;
    for (const Case& c : cases)
        EXPECT_EQ(Renderer::JpegScansCarryTheFrame(c.file.data(), c.file.size()), c.carries) << c.name;
}
