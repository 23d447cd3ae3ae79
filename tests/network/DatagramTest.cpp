// Datagram sockets, the announcement and the discovery socket, on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "network/Network_Frame.h"
#include "tests/network/NetworkTestSupport.h"

using namespace Network;
using NetworkTest::EventLog;
using NetworkTest::Frame;
using NetworkTest::LoopbackAddress;
using Kind = NetworkEventKind;

namespace
{
// A plain UDP socket on 127.0.0.1.
class RawDatagram
{
public:
    // Binding with the port left at zero lets the system pick a free one; the getsockname call
    // then fills the same address with the choice, and the port is kept in host byte order for
    // SendTo and for comparisons.
    RawDatagram()
    {
        handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~RawDatagram() { ::close(handle); }
    void SendTo(uint16_t to, const std::vector<uint8_t>& bytes)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(to);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(handle, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address),
                 sizeof(address));
    }
    std::vector<uint8_t> Receive()
    {
        std::vector<uint8_t> bytes(2048);
        // Two seconds without a datagram end the recv with an error instead of hanging the test.
        timeval wait{2, 0};
        ::setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        ssize_t got = ::recv(handle, bytes.data(), bytes.size(), 0);
        // An error and an empty datagram both come back as an empty vector, so a caller can't tell
        // them apart.
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return bytes;
    }
    int handle;
    uint16_t port = 0;
};
} // namespace

// The discovery socket and socket 4 are each sent the same five datagrams, of which only the last
// is a proper frame. Two events in total therefore mean that the other eight were dropped, and
// both sockets must still be open afterwards.
TEST(Datagram, StrayDatagramsNeverCloseASocketAndBadFramesAreDropped)
{
    NetworkTest::Loopback net;
    Zem_Session* session = net.MakeSession();
    uint16_t discoveryPort = NetworkTest::FreePort(PAL::SocketKind::Datagram);
    ASSERT_TRUE(session->BindDiscovery(discoveryPort));
    // One session takes a single discovery binding, although separate sessions can share a port,
    // as the announcement test below does.
    EXPECT_FALSE(session->BindDiscovery(discoveryPort));
    ASSERT_NE(session->OpenSocket(4, NetworkSocket::kDatagram, LoopbackAddress(0), SocketMode::ReadByWorker,
                                  SocketOption::NonBlocking),
              nullptr);
    NetworkAddress four;
    ASSERT_TRUE(session->GetLocalAddress(4, four));

    RawDatagram peer;
    std::vector<uint8_t> tooLong = Frame(3, {1, 2});
    // Byte 4 is the low byte of the little-endian total. The frame is 10 bytes long, so a total of
    // 20 claims more than arrives.
    tooLong[4] = 20;
    std::vector<uint8_t> tooShort = Frame(3, {1, 2});
    // A total of 4 is less than the eight header bytes that it has to include.
    tooShort[4] = 4;
    for (uint16_t port : {discoveryPort, four.GetPort()})
    {
        peer.SendTo(port, {});
        peer.SendTo(port, {1, 2, 3});
        peer.SendTo(port, tooLong);
        peer.SendTo(port, tooShort);
        peer.SendTo(port, Frame(7, {9, 9}));
    }
    ASSERT_TRUE(net.PumpUntil([&] { return EventLog::Instance().Count(session, Kind::DataReceived) == 2; }));
    // PumpUntil stops at the second event, so this extra time lets a wrongly accepted datagram
    // show up before the exact count is checked.
    net.Pump(30);
    auto data = EventLog::Instance().Of(session, Kind::DataReceived);
    ASSERT_EQ(data.size(), 2u);
    // Discovery data is reported under socket id 1, and its port was served first in the loop
    // above.
    EXPECT_EQ(data[0].socketId, 1);
    EXPECT_EQ(data[1].socketId, 4);
    for (const auto& event : data)
    {
        EXPECT_EQ(event.messageId, 7);
        EXPECT_EQ(event.payload, (std::vector<uint8_t>{9, 9}));
        EXPECT_EQ(event.address.GetPort(), peer.port);
        EXPECT_EQ(event.address.GetText(), "127.0.0.1");
    }
    EXPECT_EQ(EventLog::Instance().Count(session, Kind::SocketClosed), 0u);
    EXPECT_EQ(session->CountRecords(), 2u);
}

TEST(Datagram, SendsOneFrameAndShrugsOffARefusingPeer)
{
    NetworkTest::Loopback net;
    Zem_Session* session = net.MakeSession();
    ASSERT_NE(session->OpenSocket(5, NetworkSocket::kDatagram, LoopbackAddress(0), SocketMode::ReadByWorker,
                                  SocketOption::NonBlocking),
              nullptr);
    NetworkAddress five;
    ASSERT_TRUE(session->GetLocalAddress(5, five));
    RawDatagram peer;
    const uint8_t payload[] = {4, 5, 6};
    uint32_t sent = 0;
    ASSERT_TRUE(session->Send(5, 17, payload, 3, LoopbackAddress(peer.port), &sent));
    // The count covers the whole frame: 8 header bytes and 3 payload bytes.
    EXPECT_EQ(sent, 11u);
    EXPECT_EQ(peer.Receive(), Frame(17, {4, 5, 6}));

    // Nobody listens there: the system reports the refusal on the socket.
    uint16_t closed = NetworkTest::FreePort(PAL::SocketKind::Datagram);
    // The result of Send is left unchecked here; what matters is that socket 5 still receives
    // afterwards and reports no close.
    for (int i = 0; i < 3; ++i)
    {
        session->Send(5, 1, payload, 3, LoopbackAddress(closed));
        net.Pump(10);
    }
    peer.SendTo(five.GetPort(), Frame(8, {}));
    ASSERT_TRUE(net.PumpUntil([&] { return EventLog::Instance().Count(session, Kind::DataReceived) == 1; }));
    EXPECT_EQ(EventLog::Instance().Count(session, Kind::SocketClosed), 0u);
}

// Kinds 1, 2 and 3 set the last one, two or three octets of the host address to 255. The other two
// values tried, 0 and 7, give 255.255.255.255. The port comes from the argument, not from the host
// address, whose port is 0.
TEST(Announcement, BroadcastDestinationsByKind)
{
    NetworkAddress host("192.168.1.20", 0);
    struct Case
    {
        int32_t kind;
        const char* destination;
    } cases[] = {{1, "192.168.1.255"},
                 {2, "192.168.255.255"},
                 {3, "192.255.255.255"},
                 {0, "255.255.255.255"},
                 {7, "255.255.255.255"}};
    for (const Case& c : cases)
    {
        NetworkAddress destination = Zem_Session::MakeBroadcastDestination(host, c.kind, 3000);
        EXPECT_EQ(destination.GetText(), c.destination) << c.kind;
        EXPECT_EQ(destination.GetPort(), 3000);
    }
}

TEST(Announcement, ReachesEveryDiscoverySocketAndFollowsItsPayload)
{
    NetworkTest::Loopback net;
    Zem_Session* host = net.MakeSession();
    Zem_Session* first = net.MakeSession();
    Zem_Session* second = net.MakeSession();
    uint16_t discoveryPort = NetworkTest::FreePort(PAL::SocketKind::Datagram);
    ASSERT_TRUE(first->BindDiscovery(discoveryPort));
    ASSERT_TRUE(second->BindDiscovery(discoveryPort));
    // The packet can't be replaced before a broadcast has been started.
    EXPECT_FALSE(host->SetBroadcastPacket("x", 1));

    // Host 127.0.0.1 with kind 3: the loopback broadcast 127.255.255.255.
    std::vector<uint8_t> text = NetworkTest::Bytes("a long first announcement");
    ASSERT_TRUE(
        host->StartBroadcast(discoveryPort, 3, 10, 0, text.data(), static_cast<uint32_t>(text.size()), 0));
    // A second start is refused while the first broadcast is running.
    EXPECT_FALSE(host->StartBroadcast(discoveryPort, 3, 10, 0, text.data(), 3, 0));
    // Searches the listener's whole log on each round, so earlier announcements with another
    // payload don't get in the way. The payload must match exactly, which exposes leftover or
    // missing bytes after a change of length.
    auto heard = [&](Zem_Session* listener, const std::vector<uint8_t>& payload)
    {
        return net.PumpUntil(
            [&]
            {
                for (const auto& event : EventLog::Instance().Of(listener, Kind::DataReceived))
                    if (event.payload == payload && event.messageId == 0 && event.socketId == 1)
                        return true;
                return false;
            });
    };
    EXPECT_TRUE(heard(first, text));
    EXPECT_TRUE(heard(second, text));

    // The packet first shrinks and then grows past its first length, so both directions of
    // resizing are covered.
    for (const char* next : {"short", "a payload longer than any before it"})
    {
        std::vector<uint8_t> payload = NetworkTest::Bytes(next);
        ASSERT_TRUE(host->SetBroadcastPacket(payload.data(), static_cast<uint32_t>(payload.size())));
        EXPECT_TRUE(heard(first, payload)) << next;
    }

    ASSERT_TRUE(host->End());
    // Announcements already on their way are delivered before the baseline is taken; otherwise
    // they would look like ones sent after the end.
    net.Pump(30);
    size_t before = EventLog::Instance().Count(first, Kind::DataReceived);
    net.Pump(100);
    EXPECT_EQ(EventLog::Instance().Count(first, Kind::DataReceived), before)
        << "no announcement after the end";
}
