// Sessions and their socket table: start and end, opening and closing by id,
// listening and connecting, on loopback.
#include <gtest/gtest.h>
#include <time.h>

#include "foundation/core/Core_Stopwatch.h"
#include "network/Network_LockRank.h"
#include "tests/network/NetworkTestSupport.h"

using namespace Network;
using NetworkTest::EventLog;
using NetworkTest::LoopbackAddress;
using Kind = NetworkEventKind;

namespace
{
// Only the kinds are kept, in delivery order and with duplicates, so comparing the result with a
// whole expected vector also catches an extra or a misplaced event.
std::vector<Kind> KindsOf(const std::vector<NetworkTest::SeenEvent>& events)
{
    std::vector<Kind> kinds;
    for (const auto& event : events)
        kinds.push_back(event.kind);
    return kinds;
}

// Port 0 lets the system pick a free port at the bind, so tests running in parallel do not
// collide. The number it picked has to be read back with GetLocalAddress.
NetworkAddress AnyLoopbackPort()
{
    return LoopbackAddress(0);
}

// Counts the processor time of all threads of the process, not wall time: a sleeping or blocked
// thread adds nothing to it.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2000 + 500 =
    // 2500.
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}
} // namespace

TEST(Session, StartsAndEndsWithItsEventsDeliveredAtOnce)
{
    NetworkTest::Loopback net;
    Zem_Session* session = net.MakeSession();
    ASSERT_NE(session, nullptr);
    // The test has pumped nothing yet, so this fails if the opening event needs a pump to reach
    // its handler.
    EXPECT_EQ(KindsOf(EventLog::Instance().Of(session)), std::vector<Kind>{Kind::SessionOpened});
    EXPECT_EQ(session->GetLocalAddressText(), "127.0.0.1");

    ASSERT_NE(session->OpenSocket(7, NetworkSocket::kDatagram, AnyLoopbackPort(), 0, 0), nullptr);
    // Socket 7 is still open here. End closes it itself, and its SocketClosed must come before
    // SessionClosed.
    EXPECT_TRUE(session->End());
    EXPECT_EQ(KindsOf(EventLog::Instance().Of(session)),
              (std::vector<Kind>{Kind::SessionOpened, Kind::SocketOpened, Kind::SocketClosed,
                                 Kind::SessionClosed}));
    // A second end does nothing; the manager keeps a session it cannot end.
    EXPECT_FALSE(session->End());
    EXPECT_EQ(EventLog::Instance().Of(session).size(), 4u);
    EXPECT_FALSE(net.manager.DestroySession(session));
    EXPECT_EQ(net.manager.GetSessions().size(), 1u);
    EXPECT_FALSE(net.manager.DestroySession(nullptr));
}

TEST(Session, AnIdIsOpenOnceAndFreeAgainRightAfterItsClose)
{
    NetworkTest::Loopback net;
    Zem_Session* session = net.MakeSession();
    ASSERT_NE(session->OpenSocket(5, NetworkSocket::kDatagram, AnyLoopbackPort(), 0, 0), nullptr);
    // A taken id is refused even though port 0 would have allowed the bind.
    EXPECT_EQ(session->OpenSocket(5, NetworkSocket::kDatagram, AnyLoopbackPort(), 0, 0), nullptr);
    EXPECT_TRUE(session->Close(5, false));
    // The old record may still wait for the worker; the id is free already.
    EXPECT_NE(session->OpenSocket(5, NetworkSocket::kDatagram, AnyLoopbackPort(), 0, 0), nullptr);
    EXPECT_TRUE(net.PumpUntil([&] { return EventLog::Instance().Count(session, Kind::SocketClosed) == 1; }));
    // The one record left is the reopened socket; the closed one is out of the table by the time
    // its SocketClosed has been delivered.
    EXPECT_EQ(session->CountRecords(), 1u);
    EXPECT_FALSE(session->Close(6, false));
}

TEST(Session, FailedOpensAreFollowedBySocketClosedAndLeaveTheIdFree)
{
    NetworkTest::Loopback net;
    Zem_Session* session = net.MakeSession();
    NetworkSocket* taken = session->OpenSocket(2, NetworkSocket::kStream, AnyLoopbackPort(), 0, 0);
    ASSERT_NE(taken, nullptr);
    NetworkAddress busy;
    ASSERT_TRUE(session->GetLocalAddress(2, busy));
    // On Linux two stream sockets that both set SO_REUSEADDR can share a port until one of them
    // listens, so listening makes the conflict of the first case certain.
    ASSERT_TRUE(session->ListenSocket(2, 4));

    struct Case
    {
        const char* what;
        int32_t type;
        NetworkAddress address;
        // NoDelay is a TCP setting. The second case therefore fails on its option, not on its
        // address, which is any free port.
        uint32_t options;
    } cases[] = {
        {"bind to a port in use", NetworkSocket::kStream, busy, 0},
        {"an option the system refuses", NetworkSocket::kDatagram, AnyLoopbackPort(), SocketOption::NoDelay},
    };
    // The ids stay clear of the 2 in use, and each case takes its own, so a SocketClosed found by
    // id belongs to the case being checked.
    int32_t id = 10;
    for (const Case& c : cases)
    {
        EXPECT_EQ(session->OpenSocket(id, c.type, c.address, 0, c.options), nullptr) << c.what;
        // The open has already returned null, but its SocketClosed may still need pumping. Waiting
        // for it before the id is used again keeps it from being mixed up with an event of the
        // next socket.
        EXPECT_TRUE(net.PumpUntil(
            [&]
            {
                for (const auto& event : EventLog::Instance().Of(session, Kind::SocketClosed))
                    if (event.socketId == id)
                        return true;
                return false;
            }))
            << c.what;
        // This is a plain datagram open on a free port whatever the case failed on, so only a
        // leftover claim on the id could make it fail.
        EXPECT_NE(session->OpenSocket(id, NetworkSocket::kDatagram, AnyLoopbackPort(), 0, 0), nullptr)
            << c.what;
        ++id;
    }
    // The linger option means nothing to a datagram socket and is passed over.
    EXPECT_NE(session->OpenSocket(20, NetworkSocket::kDatagram, AnyLoopbackPort(), 0,
                                  SocketOption::Linger | SocketOption::NonBlocking),
              nullptr);
}

TEST(Session, ListenOnPortZeroConnectAndAccept)
{
    NetworkTest::Loopback net;
    Zem_Session* host = net.MakeSession();
    Zem_Session* client = net.MakeSession();
    ASSERT_TRUE(host->Listen(AnyLoopbackPort(), 4));
    EXPECT_TRUE(host->IsListening());
    EXPECT_FALSE(host->Listen(AnyLoopbackPort(), 4));
    NetworkAddress listener;
    // Listen is given no id; its listening socket is found under id 2, which is also the id its
    // accepted connections report.
    ASSERT_TRUE(host->GetLocalAddress(2, listener));
    ASSERT_NE(listener.GetPort(), 0);

    ASSERT_NE(client->OpenSocket(3, NetworkSocket::kStream, AnyLoopbackPort(), SocketMode::ReadByWorker,
                                 SocketOption::NonBlocking),
              nullptr);
    // With NonBlocking, true says only that the attempt has begun. The outcome comes later as a
    // ConnectResult.
    ASSERT_TRUE(client->Connect(3, listener));
    // The two sessions learn of the connection independently and in no fixed order, so the wait
    // covers both.
    ASSERT_TRUE(net.PumpUntil(
        [&]
        {
            return EventLog::Instance().Count(client, Kind::ConnectResult) == 1 &&
                   EventLog::Instance().Count(host, Kind::ConnectionAccepted) == 1;
        }));
    auto result = EventLog::Instance().Of(client, Kind::ConnectResult)[0];
    // A flag of 0 is success; the refused connect in the next test reports 1.
    EXPECT_EQ(result.flag, 0);
    EXPECT_TRUE(result.address.SameEndpoint(listener));
    NetworkAddress peer, local;
    ASSERT_TRUE(client->GetPeerAddress(3, peer));
    EXPECT_TRUE(peer.SameEndpoint(listener));
    ASSERT_TRUE(client->GetLocalAddress(3, local));
    auto accepted = EventLog::Instance().Of(host, Kind::ConnectionAccepted)[0];
    // The event carries the listener's id, not one of its own for the connection. What tells
    // connections apart is the peer's address, checked below.
    EXPECT_EQ(accepted.socketId, 2);
    EXPECT_EQ(accepted.flag, 0);
    EXPECT_TRUE(accepted.address.SameEndpoint(local));

    EXPECT_TRUE(host->StopListening(true));
    EXPECT_FALSE(host->IsListening());
}

TEST(Session, ARefusedConnectIsReportedAndTheRecordCanTryAgain)
{
    NetworkTest::Loopback net;
    Zem_Session* session = net.MakeSession();
    // The port was free a moment ago and nothing listens on it, so loopback refuses the connection
    // at once instead of letting it time out.
    uint16_t closedPort = NetworkTest::FreePort(PAL::SocketKind::Stream);
    ASSERT_NE(session->OpenSocket(3, NetworkSocket::kStream, AnyLoopbackPort(), 0, SocketOption::NonBlocking),
              nullptr);
    ASSERT_TRUE(session->Connect(3, LoopbackAddress(closedPort)));
    ASSERT_TRUE(net.PumpUntil([&] { return EventLog::Instance().Count(session, Kind::ConnectResult) == 1; }));
    auto failed = EventLog::Instance().Of(session, Kind::ConnectResult)[0];
    EXPECT_EQ(failed.flag, 1);
    EXPECT_EQ(failed.address.GetPort(), closedPort);

    ASSERT_TRUE(session->Listen(AnyLoopbackPort(), 2));
    NetworkAddress listener;
    ASSERT_TRUE(session->GetLocalAddress(2, listener));
    // Record 3 is used again without being closed and reopened: a refused attempt must leave it
    // fit for another.
    ASSERT_TRUE(session->Connect(3, listener));
    // The log still holds the failed result, so the new one is the second, at index 1.
    ASSERT_TRUE(net.PumpUntil([&] { return EventLog::Instance().Count(session, Kind::ConnectResult) == 2; }));
    EXPECT_EQ(EventLog::Instance().Of(session, Kind::ConnectResult)[1].flag, 0);
    // A record that does not exist fails at once.
    EXPECT_FALSE(session->Connect(9, listener));
}

TEST(Session, ABlockingConnectIsConnectedOnReturn)
{
    NetworkTest::Loopback net;
    Zem_Session* host = net.MakeSession();
    Zem_Session* client = net.MakeSession();
    ASSERT_TRUE(host->Listen(AnyLoopbackPort(), 2));
    NetworkAddress listener, peer;
    ASSERT_TRUE(host->GetLocalAddress(2, listener));
    // Without NonBlocking, Connect returns only when the attempt is decided, and its return value
    // is the outcome.
    ASSERT_NE(client->OpenSocket(3, NetworkSocket::kStream, AnyLoopbackPort(), 0, 0), nullptr);
    ASSERT_TRUE(client->Connect(3, listener));
    // Nothing is pumped between Connect and this call, so the peer must be known as soon as
    // Connect returns.
    ASSERT_TRUE(client->GetPeerAddress(3, peer));
    EXPECT_TRUE(peer.SameEndpoint(listener));
    EXPECT_EQ(EventLog::Instance().Count(client, Kind::ConnectResult), 0u);
    ASSERT_NE(client->OpenSocket(4, NetworkSocket::kStream, AnyLoopbackPort(), 0, 0), nullptr);
    EXPECT_FALSE(client->Connect(4, LoopbackAddress(NetworkTest::FreePort(PAL::SocketKind::Stream))));
}

TEST(Session, AWaitingCloseReturnsOnceTheRecordIsGone)
{
    NetworkTest::Loopback net;
    Zem_Session* session = net.MakeSession();
    ASSERT_NE(session->OpenSocket(8, NetworkSocket::kDatagram, AnyLoopbackPort(), 0, 0), nullptr);
    EXPECT_TRUE(session->Close(8, true));
    // The worker has already removed it.
    EXPECT_EQ(session->CountRecords(), 0u);
    EXPECT_FALSE(session->Close(8, true));
    // The record goes before its event is necessarily delivered, so the event still has to be
    // pumped for.
    EXPECT_TRUE(net.PumpUntil([&] { return EventLog::Instance().Count(session, Kind::SocketClosed) == 1; }));
}

TEST(Session, ARecordInUseIsClosedOnlyAfterItsUseAndAWaitIsBounded)
{
    NetworkTest::Loopback net;
    Zem_Session* session = net.MakeSession();
    NetworkSocket* record = session->OpenSocket(8, NetworkSocket::kDatagram, AnyLoopbackPort(), 0, 0);
    ASSERT_NE(record, nullptr);
    // The test plays a thread that is busy with the record. While it is held the record cannot be
    // removed, so each Acquire needs its Release or the close never completes.
    record->Acquire();
    Core::Stopwatch clock;
    clock.Start();
    // False means here that the record was not gone within the limit, not that the close was
    // refused: it is still carried out after the Release below.
    EXPECT_FALSE(session->Close(8, true));
    EXPECT_GE(clock.GetElapsed(), Zem_Session::kCloseWaitMs - 10.0);
    EXPECT_LT(clock.GetElapsed(), 2.0 * Zem_Session::kCloseWaitMs) << "the wait ends at its limit";
    EXPECT_EQ(EventLog::Instance().Count(session, Kind::SocketClosed), 0u);
    record->Release();
    EXPECT_TRUE(net.PumpUntil([&] { return EventLog::Instance().Count(session, Kind::SocketClosed) == 1; }));
}

TEST(SessionDeathTest, AWaitingCloseFromAHandlerIsAProgrammingError)
{
#if defined(NDEBUG) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "checked by an assertion, and death tests do not mix with the thread sanitizer";
#endif
    // The threadsafe style runs the test binary anew for the dying statement instead of only
    // forking, which matters because sessions have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            NetworkTest::Loopback net;
            static Zem_Session* session = nullptr;
            session = net.MakeSession(
                [](NetworkEvent* event)
                {
                    // SocketOpened arrives while the socket is being opened, so the waiting close
                    // is made from inside a handler.
                    if (event->kind == NetworkEventKind::SocketOpened)
                        event->session->Close(event->socketId, true);
                    return true;
                });
            session->OpenSocket(1, NetworkSocket::kDatagram, LoopbackAddress(0), 0, 0);
        },
        "must not be called from an event handler");
}

TEST(SessionDeathTest, LocksTakenOutOfOrderAreCaught)
{
#if defined(NDEBUG) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "checked by an assertion, and death tests do not mix with the thread sanitizer";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No lock is taken, only ranks are noted. Session followed by Queue is the order the check
    // must refuse.
    EXPECT_DEATH(
        {
            NoteRank(LockRank::Session);
            NoteRank(LockRank::Queue);
        },
        "out of order");
}

TEST(Session, AnIdleSessionSleepsInsteadOfSpinning)
{
    NetworkTest::Loopback net;
    Zem_Session* idle = net.MakeSession();
    Zem_Session* watching = net.MakeSession();
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(
        watching->OpenSocket(1, NetworkSocket::kDatagram, AnyLoopbackPort(), SocketMode::ReadByWorker, 0),
        nullptr);
    double before = ProcessCpuMs();
    // The test's own thread sleeps as well, so nearly all the time measured is the workers'.
    PAL::SleepThread(500, nullptr);
    double used = ProcessCpuMs() - before;
    // Two workers, one sleeping and one waiting in poll(), over half a second:
    // a spinning worker alone would use about 500 ms.
    EXPECT_LT(used, 150.0);
}
