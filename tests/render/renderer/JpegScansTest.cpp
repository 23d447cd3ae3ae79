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

// A sequential frame header of two components: id 1 sampled as its factors
// say (across, then down, a nibble each), id 2 at 1 x 1. With 2 x 1 and 17 x
// 8 pixels: 3 blocks of the first and 2 of the second (its 9 samples across,
// the last block partial).
Bytes TwoComponentFrame(uint8_t firstFactors, uint16_t width, uint16_t height)
{
    return {0xFF,
            0xD8,
            0xFF,
            0xC0,
            0,
            14,
            8,
            uint8_t(height >> 8),
            uint8_t(height),
            uint8_t(width >> 8),
            uint8_t(width),
            2,
            1,
            firstFactors,
            0,
            2,
            0x11,
            0};
}

// A scan of both components of TwoComponentFrame.
Bytes ScanOfBoth(const Bytes& data)
{
    Bytes scan = {0xFF, 0xDA, 0, 10, 2, 1, 0, 2, 0, 0, 63, 0};
    scan.insert(scan.end(), data.begin(), data.end());
    return scan;
}

// The file with its first two bytes (its start of image) replaced by start.
Bytes WithStart(Bytes start, const Bytes& file)
{
    start.insert(start.end(), file.begin() + 2, file.end());
    return start;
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
    const Bytes twoBytes = File(sequential, {Scan(0, 63, {0x12, 0x34})});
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
        {"sequential: a scan whose selection does not start at 0 still codes every block",
         File(sequential, {Scan(5, 63, {0x12}), Scan(0, 63, {0x12, 0x34})}), false},
        // 2 x 1 sampling across: 3 + 2 blocks of 17 pixels, 10 bits.
        {"two components, the second's last block partial across, a byte",
         File(TwoComponentFrame(0x21, 17, 8), {ScanOfBoth({0x12})}), false},
        {"two components, the second's last block partial across, two bytes",
         File(TwoComponentFrame(0x21, 17, 8), {ScanOfBoth({0x12, 0x34})}), true},
        // 1 x 2 sampling down: 3 + 2 blocks of 17 rows.
        {"two components, the second's last block partial down, a byte",
         File(TwoComponentFrame(0x12, 8, 17), {ScanOfBoth({0x12})}), false},
        // No floor without factors the decoder accepts; it refuses them.
        {"sampling factors of 0", File(TwoComponentFrame(0x00, 17, 8), {ScanOfBoth({})}), true},
        {"a marker without a length before the frame", WithStart({0xFF, 0xD8, 0xFF, 0x01}, twoBytes), true},
        {"no frame", {0xFF, 0xD8, 0xFF, 0xD9}, false},
        {"an arithmetic frame header whose length is 1",
         {0xFF, 0xD8, 0xFF, 0xC9, 0, 1, 8, 0, 8, 0, 64, 1, 1, 0x11, 0},
         false},
        // Arithmetic coding has no floor: the frame is all it needs.
        {"an arithmetic frame header ending the file", Frame(0xC9), true},
        {"a lossless arithmetic frame header ending the file", Frame(0xCF), true},
        {"no start of image", WithStart({0, 0}, twoBytes), false},
        {"fill bytes before the frame's marker", WithStart({0xFF, 0xD8, 0xFF, 0xFF}, twoBytes), true},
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
    {
        // A copy of its own size, so reading past the file is an overflow.
        const Bytes exact(c.file);
        EXPECT_EQ(Renderer::JpegScansCarryTheFrame(exact.data(), exact.size()), c.carries) << c.name;
    }
}

// Headers cut short by the end of the file are read no further than it.
TEST(JpegScansTest, HeadersCutShortByTheFileAreNotReadPastIt)
{
    const Bytes sequential = Frame(0xC0);
    Bytes shortScanHeader = sequential;
    shortScanHeader.insert(shortScanHeader.end(), {0xFF, 0xDA, 0, 3, 1});
    // A frame header too short for its size sets no floor: the decoder
    // refuses it.
    const Bytes shortFrameHeader = {0xFF, 0xD8, 0xFF, 0xC0, 0, 4, 8, 0};
    const Bytes frameHeaderLengthOne = {0xFF, 0xD8, 0xFF, 0xC0, 0, 1};
    const Bytes exactScan(shortScanHeader), exactFrame(shortFrameHeader), exactOne(frameHeaderLengthOne);
    EXPECT_FALSE(Renderer::JpegScansCarryTheFrame(exactScan.data(), exactScan.size()));
    EXPECT_TRUE(Renderer::JpegScansCarryTheFrame(exactFrame.data(), exactFrame.size()));
    EXPECT_FALSE(Renderer::JpegScansCarryTheFrame(exactOne.data(), exactOne.size()));
}
