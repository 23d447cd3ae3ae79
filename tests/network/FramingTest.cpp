// Addresses, the frame, datagram framing and stream reassembly, without sockets.
#include <gtest/gtest.h>

#include "network/Network_Address.h"
#include "network/Network_Frame.h"
#include "network/Network_Stream.h"
#include "tests/network/NetworkTestSupport.h"

using namespace Network;
using NetworkTest::Frame;

namespace
{
// Owns the raw frames that NetworkStream::Append adds to the list and frees them on every way out
// of a test, failed assertions included. Don't copy it: both copies would free the same frames.
struct OwnedFrames
{
    ~OwnedFrames()
    {
        for (uint8_t* frame : frames)
            FreeFrame(frame);
    }
    std::vector<std::vector<uint8_t>> Contents() const
    {
        std::vector<std::vector<uint8_t>> contents;
        // The total counts the header too, so it is the length of the entire allocation contents
        // to copy.
        for (uint8_t* frame : frames)
            contents.emplace_back(frame, frame + ReadFrameTotal(frame));
        return contents;
    }
    std::vector<uint8_t*> frames;
};
} // namespace

// Values outside the range must become 0 and not be cut to 16 bits: truncation would turn 70000
// into 4464 and -5 into 65531. The null host text gives the any address.
TEST(NetworkAddress, PortsOutsideOneTo65535MeanAnyPort)
{
    struct Case
    {
        int32_t port;
        uint16_t stored;
    } cases[] = {{1, 1}, {3000, 3000}, {40000, 40000}, {65535, 65535},
                 {0, 0}, {-5, 0},      {65536, 0},     {70000, 0}};
    for (const Case& c : cases)
    {
        NetworkAddress address(nullptr, c.port);
        EXPECT_EQ(address.GetPort(), c.stored) << c.port;
        EXPECT_EQ(address.GetIPv4NetworkOrder(), 0u);
    }
}

TEST(NetworkAddress, HostTextsResolveOrGiveTheAnyAddress)
{
    NetworkAddress dotted;
    EXPECT_TRUE(dotted.Set("192.168.1.20", 3000));
    // The octets C0 A8 01 14 lie in memory in that order; read as a number on a little-endian
    // machine they give 0x1401A8C0.
    EXPECT_EQ(dotted.GetIPv4NetworkOrder(), 0x1401A8C0u);
    EXPECT_EQ(dotted.GetText(), "192.168.1.20");

    // The classic resolver's "no address": stored as any.
    NetworkAddress allOnes("255.255.255.255", 1);
    EXPECT_EQ(allOnes.GetIPv4NetworkOrder(), 0u);

    NetworkAddress named;
    EXPECT_TRUE(named.Set("localhost", 80));
    EXPECT_EQ(named.GetIPv4NetworkOrder(), 0x0100007Fu);
    // The text stays as the caller gave it, even though the name has been resolved, until
    // UpdateText rewrites it from the numeric address.
    EXPECT_EQ(named.GetText(), "localhost");
    named.UpdateText();
    EXPECT_EQ(named.GetText(), "127.0.0.1");

    NetworkAddress unresolved;
    EXPECT_FALSE(unresolved.Set("", 80));
    EXPECT_EQ(unresolved.GetIPv4NetworkOrder(), 0u);
}

TEST(NetworkAddress, SameEndpointComparesPortAndAddressOnly)
{
    NetworkAddress a("10.0.0.1", 5000), b("10.0.0.1", 5000), otherPort("10.0.0.1", 5001),
        otherHost("10.0.0.2", 5000);
    // The family and the padding are made different on purpose; neither may affect the comparison.
    b.address.family = 99;
    b.address.zero[3] = 7;
    EXPECT_TRUE(a.SameEndpoint(b));
    EXPECT_FALSE(a.SameEndpoint(otherPort));
    EXPECT_FALSE(a.SameEndpoint(otherHost));
}

TEST(NetworkAddress, WireFormIsTheSixteenByteSocketAddress)
{
    NetworkAddress address("192.168.1.20", 3000);
    uint8_t bytes[16];
    address.WriteRaw(bytes);
    // The family 2 comes first with its low byte leading, then port 3000 as 0x0BB8 and the
    // address, both in network order, then eight bytes of padding.
    const uint8_t expected[16] = {0x02, 0x00, 0x0B, 0xB8, 0xC0, 0xA8, 0x01, 0x14, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 16), std::vector<uint8_t>(expected, expected + 16));
    NetworkAddress back = NetworkAddress::FromRaw(expected);
    EXPECT_TRUE(back.SameEndpoint(address));
    // Only the raw bytes were passed in, so FromRaw must have made the text from the address.
    EXPECT_EQ(back.GetText(), "192.168.1.20");
}

TEST(Frame, HeaderIsIdThenTotalLittleEndian)
{
    const uint8_t payload[3] = {0xAA, 0xBB, 0xCC};
    uint8_t* frame = MakeFrame(0x01020304, payload, 3);
    // The total of 11 is the 8 header bytes plus 3 of payload, and both header fields are stored
    // with the low byte first.
    const uint8_t expected[11] = {0x04, 0x03, 0x02, 0x01, 11, 0, 0, 0, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(std::vector<uint8_t>(frame, frame + 11), std::vector<uint8_t>(expected, expected + 11));
    EXPECT_EQ(ReadFrameMessageId(frame), 0x01020304);
    EXPECT_EQ(ReadFrameTotal(frame), 11u);
    FreeFrame(frame);
    // A payload as long as the whole frame limit leaves no space for the header, so no frame is
    // made and there is nothing to free.
    EXPECT_EQ(MakeFrame(1, nullptr, kMaxFrameLength), nullptr);
}

// The variants all start from an 11-byte frame. A total of 12 reaches past the data and 7 is below
// the header size, so both are refused; an extra byte behind the frame is tolerated but not
// counted in the total.
TEST(Frame, DatagramHoldsAFrameOnlyWhenItsTotalFitsWhatArrived)
{
    std::vector<uint8_t> good = Frame(5, {1, 2, 3});
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
        uint32_t total;
    } cases[] = {
        {"exact", good, true, 11},
        {"trailing bytes are not part of the frame",
         [&]
         {
             auto b = good;
             b.push_back(9);
             return b;
         }(),
         true, 11},
        {"total beyond the datagram",
         [&]
         {
             auto b = good;
             b[4] = 12;
             return b;
         }(),
         false, 0},
        {"total below the header",
         [&]
         {
             auto b = good;
             b[4] = 7;
             return b;
         }(),
         false, 0},
        {"shorter than a header", {1, 0, 0, 0, 8, 0, 0}, false, 0},
        {"empty", {}, false, 0},
        {"header alone", Frame(2, {}), true, 8},
    };
    for (const Case& c : cases)
    {
        uint8_t* frame = CopyDatagramFrame(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        EXPECT_EQ(frame != nullptr, c.accepted) << c.what;
        if (frame)
        {
            EXPECT_EQ(ReadFrameTotal(frame), c.total) << c.what;
            EXPECT_TRUE(std::equal(frame, frame + c.total, c.bytes.begin())) << c.what;
        }
        // The refused cases reach this call with a null pointer, so FreeFrame has to accept null.
        FreeFrame(frame);
    }
}

// The four frames take 11, 8, 308 and 9 bytes, 336 in all. Pieces of 1 split every header, pieces
// of 299 cut through the third frame, and 1000 delivers everything in one call.
TEST(StreamReassembly, FramesComeOutWholeWhateverTheSplit)
{
    std::vector<uint8_t> stream;
    std::vector<std::vector<uint8_t>> sent = {Frame(1, {10, 11, 12}), Frame(2, {}),
                                              Frame(-3, std::vector<uint8_t>(300, 7)), Frame(4, {1})};
    for (const auto& frame : sent)
        stream.insert(stream.end(), frame.begin(), frame.end());

    for (uint32_t piece : {1u, 2u, 3u, 5u, 8u, 13u, 299u, 1000u})
    {
        NetworkStream reassembly;
        OwnedFrames out;
        for (uint32_t offset = 0; offset < stream.size(); offset += piece)
        {
            // The last piece may be shorter: with pieces of 13, 25 full ones cover 325 bytes and
            // 11 remain.
            uint32_t length = std::min<uint32_t>(piece, static_cast<uint32_t>(stream.size()) - offset);
            ASSERT_TRUE(reassembly.Append(stream.data() + offset, length, out.frames));
        }
        EXPECT_EQ(out.Contents(), sent) << "pieces of " << piece;
        EXPECT_EQ(reassembly.GetPendingBytes(), 0u);
    }
}

// The 12-byte frame arrives as 3, 5, 3 and 1 bytes. The header is split across two calls and
// complete after 8 bytes, yet nothing may come out until the last payload byte is in.
TEST(StreamReassembly, AFrameCompletesWithItsLastByte)
{
    std::vector<uint8_t> frame = Frame(9, {1, 2, 3, 4});
    NetworkStream reassembly;
    OwnedFrames out;
    reassembly.Append(frame.data(), 3, out.frames);
    reassembly.Append(frame.data() + 3, 5, out.frames);
    reassembly.Append(frame.data() + 8, 3, out.frames);
    EXPECT_TRUE(out.frames.empty());
    reassembly.Append(frame.data() + 11, 1, out.frames);
    ASSERT_EQ(out.frames.size(), 1u);
    EXPECT_EQ(out.Contents()[0], frame);
}

// A good 9-byte frame is followed by a bare header with the total under test. Append must refuse
// an impossible total as soon as the header is complete, but still hand out the frame before it.
TEST(StreamReassembly, ImpossibleTotalsEndTheStreamAfterTheGoodFrames)
{
    struct Case
    {
        const char* what;
        uint32_t total;
        bool valid;
    } cases[] = {{"zero", 0, false},
                 {"below the header", 7, false},
                 {"the header alone", 8, true},
                 {"the limit", kMaxFrameLength, true},
                 {"past the limit", kMaxFrameLength + 1, false},
                 {"all ones", 0xFFFFFFFFu, false}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = Frame(1, {5});
        std::vector<uint8_t> header(8, 0);
        WriteFrameHeader(header.data(), 2, c.total);
        bytes.insert(bytes.end(), header.begin(), header.end());
        NetworkStream reassembly;
        OwnedFrames out;
        EXPECT_EQ(reassembly.Append(bytes.data(), static_cast<uint32_t>(bytes.size()), out.frames), c.valid)
            << c.what;
        // At least one and not exactly one, because a total of 8 makes the bare header a second
        // complete frame. At the limit the header is valid but still waits for its payload.
        EXPECT_GE(out.frames.size(), 1u) << c.what;
    }
}
