// TCP data through a session: reassembly by the worker, hostile streams,
// sending on each kind of stream record, a peer that stops reading, and the
// synchronous Receive.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "foundation/core/Core_Stopwatch.h"
#include "network/Network_Frame.h"
#include "tests/network/NetworkTestSupport.h"
#include "tests/support/Patience.h"

using namespace Network;
using NetworkTest::EventLog;
using NetworkTest::Frame;
using NetworkTest::LoopbackAddress;
using NetworkTest::RawClient;
using Kind = NetworkEventKind;

namespace
{
// The host end of the stream tests: one session listening on a loopback port the system chose,
// which raw clients reach through `port`. Events of the host are read from the shared EventLog.
class HostedStream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = net.MakeSession();
        ASSERT_TRUE(host->Listen(LoopbackAddress(0), 8));
        NetworkAddress listener;
        // Id 2 is the listener. Events and sends of the accepted connections use it too, with the
        // peer's address to tell them apart.
        ASSERT_TRUE(host->GetLocalAddress(2, listener));
        port = listener.GetPort();
    }

    // Waits until the host accepted n connections.
    bool Accepted(size_t n)
    {
        // The count covers everything logged since the last Clear, so a test that opens a second
        // connection asks for 2, not for 1 again.
        return net.PumpUntil([&] { return EventLog::Instance().Count(host, Kind::ConnectionAccepted) >= n; });
    }
    std::vector<NetworkTest::SeenEvent> Data() { return EventLog::Instance().Of(host, Kind::DataReceived); }

    NetworkTest::Loopback net;
    Zem_Session* host = nullptr;
    uint16_t port = 0;
};

// A plain listening socket for the far side of a client session.
class RawServer
{
public:
    // The address's port stays 0 from the zero initialization, so the system picks one. It must be
    // read back after the bind for a client to find it.
    RawServer()
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener, 2);
        socklen_t length = sizeof(address);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        // The system gives the port in network byte order; `port` holds it in host order, as
        // LoopbackAddress is given it.
        port = ntohs(address.sin_port);
    }
    ~RawServer()
    {
        // A connection of -1 means none was accepted or it was closed already, so no descriptor is
        // closed twice.
        if (connection >= 0)
            ::close(connection);
        ::close(listener);
    }
    // Blocks until a connection is waiting, so it is called after the client's Connect has
    // returned.
    void Accept() { connection = ::accept(listener, nullptr, nullptr); }
    // MSG_NOSIGNAL turns a write to a peer that has gone into an error return; otherwise SIGPIPE
    // would end the test process.
    void Write(const std::vector<uint8_t>& bytes)
    {
        ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    void CloseConnection()
    {
        ::close(connection);
        // The system may give the same number to another descriptor soon, so the destructor must
        // not close it again.
        connection = -1;
    }

    int listener = -1;
    int connection = -1;
    uint16_t port = 0;
};

// A client session whose blocking socket 3 is connected to a plain server.
class Receive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client = net.MakeSession();
        // Mode and options are 0: the socket blocks and the worker does not read it, which leaves
        // its data to Receive.
        ASSERT_NE(client->OpenSocket(3, NetworkSocket::kStream, LoopbackAddress(0), 0, 0), nullptr);
        // The kernel completes the handshake into the listener's backlog, so Connect returns
        // before Accept runs and one thread can do both.
        ASSERT_TRUE(client->Connect(3, LoopbackAddress(server.port)));
        server.Accept();
    }

    NetworkTest::Loopback net;
    // Declared after `net`, so it is destroyed first: the far side's sockets close before the
    // sessions are taken down.
    RawServer server;
    Zem_Session* client = nullptr;
};

// Copies `count` bytes starting at `from`. The caller keeps from + count within the vector;
// nothing is checked here.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + from + count);
}
} // namespace

TEST_F(HostedStream, FramesReassembleFromSingleBytesAndBackToBackWrites)
{
    RawClient client(port);
    ASSERT_TRUE(client.IsConnected());
    // A frame is an 8-byte header and its payload, so these are 11, 8 and 5008 bytes long. The
    // empty one is complete with its header alone.
    std::vector<uint8_t> first = Frame(1, {10, 11, 12}), empty = Frame(2, {}),
                         large = Frame(3, std::vector<uint8_t>(5000, 4));
    for (uint8_t byte : first)
    {
        ASSERT_TRUE(client.Write({byte}));
        // The pause gives the worker time to read each byte on its own, so that even the header
        // arrives in pieces.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One write holds the end of one frame and the start of the next, so the worker has to cut on
    // the announced lengths and not on what a read returns.
    std::vector<uint8_t> both = empty;
    both.insert(both.end(), large.begin(), large.end());
    ASSERT_TRUE(client.Write(both));

    ASSERT_TRUE(net.PumpUntil([&] { return Data().size() == 3; }));
    auto data = Data();
    EXPECT_EQ(data[0].messageId, 1);
    EXPECT_EQ(data[0].payload, (std::vector<uint8_t>{10, 11, 12}));
    EXPECT_EQ(data[1].messageId, 2);
    EXPECT_TRUE(data[1].payload.empty());
    EXPECT_EQ(data[2].messageId, 3);
    EXPECT_EQ(data[2].payload, std::vector<uint8_t>(5000, 4));
    for (const auto& event : data)
    {
        EXPECT_EQ(event.socketId, 2);
        EXPECT_EQ(event.address.GetPort(), client.GetLocalPort());
    }
}

TEST_F(HostedStream, AnImpossibleTotalClosesThatConnectionOnly)
{
    // Picks events by the peer's port, because both connections report id 2 and the log is not
    // cleared between rounds. The parameter hides the fixture's `port`.
    auto from = [&](Kind kind, uint16_t port)
    {
        std::vector<NetworkTest::SeenEvent> found;
        for (const auto& event : EventLog::Instance().Of(host, kind))
            if (event.address.GetPort() == port)
                found.push_back(event);
        return found;
    };
    // The total includes the 8 header bytes, so 0 and 7 are too small for any frame, and the last
    // value is one above the largest allowed.
    for (uint32_t total : {0u, 7u, kMaxFrameLength + 1})
    {
        RawClient bad(port), good(port);
        uint16_t badPort = bad.GetLocalPort(), goodPort = good.GetLocalPort();
        std::vector<uint8_t> bytes = Frame(1, {1});
        std::vector<uint8_t> header(8);
        WriteFrameHeader(header.data(), 2, total);
        bytes.insert(bytes.end(), header.begin(), header.end());
        // The connection gets 9 bytes of a good frame, the 8 of the bad header and 64 of filler.
        // The filler must not be taken for a payload or for another frame.
        bytes.resize(bytes.size() + 64, 0xEE);
        ASSERT_TRUE(bad.Write(bytes));
        ASSERT_TRUE(net.PumpUntil([&] { return from(Kind::ConnectionClosed, badPort).size() == 1; }))
            << total;
        EXPECT_EQ(from(Kind::DataReceived, badPort).size(), 1u)
            << "the frame before the bad header is delivered";
        std::vector<uint8_t> ignored;
        EXPECT_FALSE(bad.Read(ignored, 1, 2000)) << "the host closed the connection";

        // This connection was open while the other was dropped, so it shows that the listener and
        // its other peers are untouched.
        ASSERT_TRUE(good.Write(Frame(9, {9})));
        ASSERT_TRUE(net.PumpUntil([&] { return from(Kind::DataReceived, goodPort).size() == 1; }));
        EXPECT_TRUE(from(Kind::ConnectionClosed, goodPort).empty());
    }
}

TEST_F(HostedStream, APeerThatClosesOrResetsEndsItsConnection)
{
    for (bool reset : {false, true})
    {
        // Each round expects a count of exactly 1, so the events of the round before have to go.
        EventLog::Instance().Clear();
        RawClient client(port);
        uint16_t clientPort = client.GetLocalPort();
        // The connection has to be accepted before it ends; otherwise the test would be about one
        // still waiting in the backlog.
        ASSERT_TRUE(Accepted(1));
        if (reset)
            client.Reset();
        else
            client.Close();
        ASSERT_TRUE(
            net.PumpUntil([&] { return EventLog::Instance().Count(host, Kind::ConnectionClosed) == 1; }))
            << (reset ? "reset" : "orderly close");
        auto closed = EventLog::Instance().Of(host, Kind::ConnectionClosed)[0];
        EXPECT_EQ(closed.socketId, 2);
        EXPECT_EQ(closed.address.GetPort(), clientPort);
    }
    // Only the listener is left.
    EXPECT_EQ(host->CountRecords(), 1u);
}

TEST_F(HostedStream, ANewConnectionStartsWithAnEmptyStream)
{
    std::vector<uint8_t> frame = Frame(5, {1, 2, 3, 4, 5, 6});
    {
        RawClient first(port);
        ASSERT_TRUE(Accepted(1));
        // Six of the frame's 14 bytes, so not even the header is complete. Left over for the next
        // connection, they would shift everything it sends.
        ASSERT_TRUE(first.Write(Slice(frame, 0, 6)));
        // Gives the worker time to take in the fragment before the connection closes at the end of
        // this scope.
        net.Pump(20);
    }
    ASSERT_TRUE(net.PumpUntil([&] { return EventLog::Instance().Count(host, Kind::ConnectionClosed) == 1; }));
    // The next accepted descriptor is usually the one just freed.
    RawClient second(port);
    ASSERT_TRUE(Accepted(2));
    ASSERT_TRUE(second.Write(frame));
    ASSERT_TRUE(net.PumpUntil([&] { return Data().size() == 1; }));
    // The payload follows the 8 header bytes: bytes 8 to 13 of the frame.
    EXPECT_EQ(Data()[0].payload, Slice(frame, 8, 6));
}

TEST_F(HostedStream, SendReachesOnlyTheConnectedPeer)
{
    RawClient client(port);
    ASSERT_TRUE(Accepted(1));
    NetworkAddress clientAddress = LoopbackAddress(client.GetLocalPort());
    const uint8_t payload[] = {7, 7, 7};
    uint32_t sent = 0;
    // Id 2 names the listener; the address chooses the accepted connection the frame goes to.
    EXPECT_TRUE(host->Send(2, 42, payload, 3, clientAddress, &sent));
    // The count includes the header: 8 + 3 = 11, and 8 alone for the empty payload below.
    EXPECT_EQ(sent, 11u);
    EXPECT_TRUE(host->Send(2, 43, nullptr, 0, clientAddress, &sent));
    EXPECT_EQ(sent, 8u);
    EXPECT_FALSE(host->Send(2, 44, payload, 3, LoopbackAddress(1)));

    std::vector<uint8_t> bytes, expected = Frame(42, {7, 7, 7}), header = Frame(43, {});
    expected.insert(expected.end(), header.begin(), header.end());
    ASSERT_TRUE(client.Read(bytes, expected.size()));
    EXPECT_EQ(bytes, expected);

    // A connected client socket sends to its peer and nowhere else.
    Zem_Session* client2 = net.MakeSession();
    ASSERT_NE(client2->OpenSocket(3, NetworkSocket::kStream, LoopbackAddress(0), 0, 0), nullptr);
    ASSERT_TRUE(client2->Connect(3, LoopbackAddress(port)));
    // The address is that of the raw client, a real peer of the host but not of this socket, so
    // the send is refused and not redirected.
    EXPECT_FALSE(client2->Send(3, 1, payload, 3, clientAddress));
    EXPECT_TRUE(client2->Send(3, 2, payload, 3, LoopbackAddress(port)));
    ASSERT_TRUE(net.PumpUntil([&] { return Data().size() == 1; }));
    // Had message 1 gone out, it would have come first on this stream.
    EXPECT_EQ(Data()[0].messageId, 2);
}

TEST_F(HostedStream, QueuedSendsGoOutInOrderThroughTheWorker)
{
    RawClient client(port);
    ASSERT_TRUE(Accepted(1));
    NetworkAddress clientAddress = LoopbackAddress(client.GetLocalPort());
    ASSERT_TRUE(host->SetSocketMode(2, SocketMode::ReadByWorker | SocketMode::QueuedSend));
    std::vector<uint8_t> expected;
    for (int32_t id = 1; id <= 3; ++id)
    {
        uint8_t value = static_cast<uint8_t>(id);
        ASSERT_TRUE(host->Send(2, id, &value, 1, clientAddress));
        std::vector<uint8_t> frame = Frame(id, {value});
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    // No connection has this address, yet the call succeeds: with QueuedSend, true means accepted
    // for sending, and the failure shows up in the SendResult.
    ASSERT_TRUE(host->Send(2, 4, nullptr, 0, LoopbackAddress(1)));
    ASSERT_TRUE(net.PumpUntil([&] { return EventLog::Instance().Count(host, Kind::SendResult) == 4; }));
    auto results = EventLog::Instance().Of(host, Kind::SendResult);
    int failed = 0;
    // The flag is 1 for a failed send and 0 for a good one, so the sum is the number of failures.
    for (const auto& result : results)
        failed += result.flag;
    EXPECT_EQ(failed, 1) << "the send to a peer with no connection fails";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(client.Read(bytes, expected.size()));
    EXPECT_EQ(bytes, expected);
}

TEST_F(HostedStream, APeerThatStopsReadingNeverBlocksTheSender)
{
    RawClient slow(port);
    ASSERT_TRUE(Accepted(1));
    NetworkAddress slowAddress = LoopbackAddress(slow.GetLocalPort());
    std::vector<uint8_t> payload(32 * 1024);

    // Fill the system's buffers until a frame is only partly taken; its rest
    // and the frames after it wait for the worker.
    std::vector<std::vector<uint8_t>> sentFrames;
    bool partial = false;
    // The bound only keeps the loop finite: 4000 payloads of 32 KiB are 125 MiB, which should be
    // more than the buffers on the way hold.
    for (int32_t id = 0; id < 4000 && !partial; ++id)
    {
        // Marks each payload with the low byte of its id, so a frame lost or swapped while waiting
        // shows up in the comparison below.
        payload[0] = static_cast<uint8_t>(id);
        uint32_t taken = 0;
        ASSERT_TRUE(
            host->Send(2, id, payload.data(), static_cast<uint32_t>(payload.size()), slowAddress, &taken));
        sentFrames.push_back(Frame(id, payload));
        // A whole frame is 32768 + 8 = 32776 bytes. Send returns true for a partly taken one too,
        // so only `taken` tells the two apart.
        partial = taken < payload.size() + kFrameHeaderSize;
    }
    ASSERT_TRUE(partial);
    // These are sent while the rest of an earlier frame is waiting. They must line up behind it,
    // or they would land in the middle of that frame.
    for (int32_t id = 5000; id < 5003; ++id)
    {
        ASSERT_TRUE(host->Send(2, id, payload.data(), static_cast<uint32_t>(payload.size()), slowAddress));
        sentFrames.push_back(Frame(id, payload));
    }
    // The reader catches up: every frame arrives whole and in order.
    for (const auto& frame : sentFrames)
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(slow.Read(bytes, frame.size()));
        ASSERT_EQ(bytes, frame);
    }

    // A reader that never catches up is dropped once too much waits for it;
    // no send ever blocks meanwhile.
    bool refused = false;
    Core::Stopwatch clock;
    clock.Start();
    // Nobody reads during this loop, so what is waiting can only grow until a send is refused.
    for (int i = 0; i < 100000 && !refused; ++i)
        refused = !host->Send(2, 1, payload.data(), static_cast<uint32_t>(payload.size()), slowAddress);
    EXPECT_TRUE(refused);
    // The limit is for the whole loop, not for each send; one send that blocked on the silent
    // reader would use it up.
    EXPECT_LT(clock.GetElapsed(), double(::Test::kPatienceMs));
    ASSERT_TRUE(net.PumpUntil([&] { return EventLog::Instance().Count(host, Kind::ConnectionClosed) == 1; }));
}

TEST_F(HostedStream, SendingToAPeerThatLeftFailsWithoutEndingTheProcess)
{
    RawClient client(port);
    ASSERT_TRUE(Accepted(1));
    NetworkAddress clientAddress = LoopbackAddress(client.GetLocalPort());
    client.Reset();
    std::vector<uint8_t> payload(1024, 1);
    bool failed = false;
    // The host may not have noticed the reset yet, so the first sends can succeed. It gets up to
    // 1000 tries, about a millisecond apart.
    for (int i = 0; i < 1000 && !failed; ++i)
    {
        failed = !host->Send(2, 1, payload.data(), 1024, clientAddress);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Getting here is half the check: by default, writing to a reset connection raises SIGPIPE,
    // which ends the process.
    EXPECT_TRUE(failed);
}

TEST_F(Receive, CutsWhatArrivesAndCompletesFramesSplitAnywhere)
{

    // The frames are 10 and 108 bytes long, 118 together. The splits below fall at 118, 13, 18 and
    // 60, and the last leaves 42 of the second frame's 100 payload bytes in the first write.
    std::vector<uint8_t> a = Frame(1, {1, 2}), b = Frame(2, std::vector<uint8_t>(100, 3));
    struct Case
    {
        const char* what;
        size_t firstPart; // bytes of a + b written before the pause
    } cases[] = {{"two whole frames", a.size() + b.size()},
                 {"inside a header", a.size() + 3},
                 {"right after a header", a.size() + 8},
                 {"inside a payload", a.size() + 50}};
    std::vector<uint8_t> both = a;
    both.insert(both.end(), b.begin(), b.end());
    for (const Case& c : cases)
    {
        server.Write(Slice(both, 0, c.firstPart));
        std::thread rest(
            [&]
            {
                // Longer than the 10 ms the test waits before it calls Receive, so the second part
                // normally arrives while Receive is already waiting.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                if (c.firstPart < both.size())
                    server.Write(Slice(both, c.firstPart, both.size() - c.firstPart));
            });
        std::vector<NetworkEvent> events;
        // Wait for the first write to be there, so the pause falls where planned.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A single call has to return both frames: once part of a frame has arrived, Receive waits
        // for the rest of it.
        EXPECT_TRUE(client->Receive(3, events)) << c.what;
        // Must come before the ASSERT below, which returns from the test on failure: destroying a
        // thread that is still joinable ends the process.
        rest.join();
        ASSERT_EQ(events.size(), 2u) << c.what;
        // An event's frame starts at its header, so it is compared with the whole frame and not
        // with the payload alone.
        EXPECT_EQ(std::vector<uint8_t>(events[0].frame, events[0].frame + events[0].frameLength), a)
            << c.what;
        EXPECT_EQ(std::vector<uint8_t>(events[1].frame, events[1].frame + events[1].frameLength), b)
            << c.what;
        EXPECT_EQ(events[1].socketId, 3);
        EXPECT_TRUE(events[1].address.SameEndpoint(LoopbackAddress(server.port)));
        // These events are never delivered to a handler, so their frames are given back here, and
        // the vector is empty for its next use.
        client->DiscardEvents(events);
        EXPECT_TRUE(events.empty());
    }

    // A header that announces an impossible total fails the read.
    std::vector<uint8_t> bad(8);
    // A total of 3 is less than the 8 bytes of the header that announces it.
    WriteFrameHeader(bad.data(), 1, 3);
    server.Write(bad);
    std::vector<NetworkEvent> events;
    EXPECT_FALSE(client->Receive(3, events));
    client->DiscardEvents(events);
    // So does a peer that has gone.
    server.CloseConnection();
    EXPECT_FALSE(client->Receive(3, events));
}

TEST_F(Receive, WaitsForASilentPeerOnlySoLong)
{
    std::vector<NetworkEvent> events;
    Core::Stopwatch clock;
    clock.Start();
    EXPECT_FALSE(client->Receive(3, events));
    // The server writes nothing, so the whole wait has to pass; 50 ms less is tolerated.
    EXPECT_GE(clock.GetElapsed(), Zem_Session::kPeerWaitMs - 50.0);
    EXPECT_LT(clock.GetElapsed(), 2.0 * Zem_Session::kPeerWaitMs) << "the wait ends at its limit";

    // A socket the worker reads is not for Receive.
    ASSERT_TRUE(client->SetSocketMode(3, SocketMode::ReadByWorker));
    // The first wait must not count towards the second measurement, which expects a refusal well
    // before half the limit.
    clock.Reset();
    clock.Start();
    EXPECT_FALSE(client->Receive(3, events));
    EXPECT_LT(clock.GetElapsed(), Zem_Session::kPeerWaitMs / 2.0) << "no wait for a peer";
}

TEST_F(Receive, DeliveredFramesBelongToWhoKeepsThem)
{
    Zem_Session* session = client;
    static uint8_t* kept = nullptr;
    // The initializer of a static runs only once, so a repeated run of the test in the same
    // process would otherwise start with a pointer already freed.
    kept = nullptr;
    NetworkHandler keepFirst = [](NetworkEvent* event)
    {
        // True leaves the frame with the session, which frees it after delivery. False, below,
        // says the handler has taken it.
        if (event->messageId != 1)
            return true;
        kept = event->frame;
        return false;
    };
    std::vector<NetworkEvent> events;
    // The events are built by hand, with frames of a header only, so no socket takes part in the
    // delivery.
    for (int32_t id : {1, 2})
        events.emplace_back(NetworkEventKind::DataReceived, session, keepFirst, 3, nullptr, NetworkAddress(),
                            MakeFrame(id, nullptr, 0), 0);
    session->DeliverEvents(events);
    EXPECT_EQ(events[0].frame, nullptr) << "the handler owns it now";
    EXPECT_EQ(events[1].frame, nullptr) << "freed after delivery";
    // Both frame pointers are null by now, so this must free nothing: the kept frame is still read
    // afterwards.
    session->DiscardEvents(events);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(ReadFrameMessageId(kept), 1);
    // The handler returned false for this frame, so freeing it is up to the test.
    FreeFrame(kept);
}
