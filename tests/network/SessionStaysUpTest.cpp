// Sessions that stay up: a host and a client keep answering after far more
// traffic than the event queue ever holds at once, and connections that never
// join cannot keep the players out. Every wait is on an event, with a
// generous guard against hangs only.
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "network/Network_Session.h"
#include "tests/network/SessionLayerSupport.h"

using namespace Zemira;
using SessionLayerTest::LogOf;
using SessionLayerTest::Trio;

namespace
{
constexpr uint32_t kGuardMs = 30000;

// What the host and Ann saw, counted without keeping the texts.
std::atomic<uint64_t> hostTexts{0}, hostTextBytes{0};
std::atomic<uint64_t> annTexts{0}, annTextBytes{0}, annMarks{0}, annPlayersJoined{0};

bool CountOnHost(NetMessage* message)
{
    if (auto* text = dynamic_cast<NetTextMessage*>(message))
    {
        ++hostTexts;
        hostTextBytes += text->GetText().size();
    }
    return true;
}

bool CountOnAnn(NetMessage* message)
{
    if (auto* text = dynamic_cast<NetTextMessage*>(message))
    {
        if (text->GetText() == "mark")
        {
            ++annMarks;
        }
        else
        {
            ++annTexts;
            annTextBytes += text->GetText().size();
        }
    }
    if (message->GetType() == NetMessageKind::PlayerJoined)
        ++annPlayersJoined;
    return true;
}

// Pumps the peer alone until a snapshot of its queue finds it empty (with the
// others pumped too, their answers can keep it busy on a loaded machine); the
// counts of received frames must then be zero as well.
void ExpectEmptyQueueCounts(Trio& trio, ZemNet& peer)
{
    Network::NetworkDispatcher::QueueCounts counts;
    ASSERT_TRUE(trio.PumpOneUntil(
        peer,
        [&]
        {
            counts = peer.GetSession()->GetDispatcher().GetQueueCounts();
            return counts.events == 0;
        },
        kGuardMs))
        << "the queue still holds " << counts.events << " events (" << counts.dataEvents << " frames, "
        << counts.dataBytes << " bytes)";
    EXPECT_EQ(counts.dataEvents, 0u);
    EXPECT_EQ(counts.dataBytes, 0u);
}
} // namespace

// Ann sends the host many small texts and many large ones to everyone; the
// host relays each back to her and sends her texts of its own. Both queues see
// several hundred thousand frames and well over the queue's byte limits in
// total. Afterwards a join, a ping and texts are still answered.
TEST(SessionStaysUp, LongTrafficLeavesHostAndClientAnswering)
{
    hostTexts = hostTextBytes = annTexts = annTextBytes = annMarks = annPlayersJoined = 0;
    Trio trio;
    trio.callbacks[0] = &CountOnHost;
    trio.callbacks[1] = &CountOnAnn;
    ASSERT_TRUE(trio.StartHost());
    ASSERT_TRUE(trio.StartClient(trio.clientA, 1));
    ASSERT_TRUE(trio.JoinWhenAnswered(trio.clientA, "Ann"));
    ASSERT_TRUE(trio.PumpUntil([&] { return trio.clientA.GetAllPlayers()->GetSize() == 2; }, kGuardMs));
    ZemPlayer* ann = trio.host.FindPlayerByName("Ann");
    ASSERT_NE(ann, nullptr);

    uint64_t sent = 0, marks = 0, hostSent = 0, annSentBytes = 0;
    // Each batch ends with a mark from the host: it travels behind every relay
    // of the batch on Ann's connection, so once she has it she has them all.
    auto finishBatch = [&]
    {
        ASSERT_TRUE(trio.PumpUntil([&] { return hostTexts.load() == sent; }, kGuardMs))
            << "the host took " << hostTexts.load() << " of " << sent << " texts";
        ASSERT_TRUE(trio.host.SendTextMessage(true, "mark", false));
        ++marks;
        ASSERT_TRUE(trio.PumpUntil([&] { return annMarks.load() == marks; }, kGuardMs))
            << "Ann has " << annMarks.load() << " of " << marks << " marks";
    };

    // Small frames, in both directions.
    constexpr int kSmallBatches = 16, kSmallPerBatch = 8192, kHostPerBatch = 4096;
    for (int batch = 0; batch < kSmallBatches; ++batch)
    {
        for (int i = 0; i < kSmallPerBatch; ++i, ++sent, ++annSentBytes)
            ASSERT_TRUE(trio.clientA.SendTextMessage(true, "x", false));
        for (int i = 0; i < kHostPerBatch; ++i, ++hostSent)
            ASSERT_TRUE(trio.host.SendTextMessage(true, "y", false));
        finishBatch();
        if (HasFatalFailure())
            return;
    }
    // Large frames: 64 MiB each way.
    const Core::String large(std::string(64 * 1024 - 1, 'z'));
    constexpr int kLargeBatches = 32, kLargePerBatch = 32;
    for (int batch = 0; batch < kLargeBatches; ++batch)
    {
        for (int i = 0; i < kLargePerBatch; ++i, ++sent)
        {
            ASSERT_TRUE(trio.clientA.SendTextMessage(true, large, false));
            annSentBytes += large.size();
        }
        finishBatch();
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(hostTextBytes.load(), annSentBytes);
    EXPECT_GE(annSentBytes, 64ull << 20);
    ASSERT_TRUE(trio.PumpUntil([&] { return annTexts.load() == hostSent; }, kGuardMs));
    // Ann received every relay, the host's texts and the marks.
    EXPECT_GE(2 * sent + hostSent + marks, 300000u);

    ExpectEmptyQueueCounts(trio, trio.host);
    ExpectEmptyQueueCounts(trio, trio.clientA);

    // A join is still answered, and Ann learns of it.
    ASSERT_TRUE(trio.StartClient(trio.clientB, 2));
    ASSERT_TRUE(trio.JoinWhenAnswered(trio.clientB, "Bob"));
    ASSERT_TRUE(trio.PumpUntil([&] { return annPlayersJoined.load() == 3; }, kGuardMs));
    // Ann answers pings.
    ann->SetPingTime(0.0);
    ASSERT_TRUE(trio.PumpUntil([&] { return ann->GetPingTime() > 0.0; }, kGuardMs));
    // Texts still go both ways.
    uint64_t hostBefore = hostTexts.load(), annBefore = annTexts.load();
    ASSERT_TRUE(trio.clientA.SendTextMessage(true, "still here", false));
    ASSERT_TRUE(trio.host.SendTextMessage(true, "so am I", false));
    ASSERT_TRUE(trio.PumpUntil(
        [&]
        {
            return hostTexts.load() == hostBefore + 1 && annTexts.load() == annBefore + 1 &&
                   LogOf(2).Count(NetMessageKind::TextReceived) == 2;
        },
        kGuardMs));

    ExpectEmptyQueueCounts(trio, trio.host);
    ExpectEmptyQueueCounts(trio, trio.clientA);
}

// More idle connections than the host takes: those that never send a join are
// closed once the join wait has passed in session time, and a player gets in.
TEST(SessionStaysUp, ConnectionsThatNeverJoinAreClosedSoAPlayerGetsIn)
{
    Trio trio;
    ASSERT_TRUE(trio.StartHost());
    ASSERT_TRUE(trio.StartClient(trio.clientA, 1));
    ASSERT_TRUE(trio.StartClient(trio.clientB, 2));
    ASSERT_TRUE(trio.JoinWhenAnswered(trio.clientA, "Ann"));
    Network::Zem_Session* session = trio.host.GetSession();
    const size_t base = session->CountRecords();
    const uint16_t port = trio.host.GetHostAddress().GetPort();

    // Ann's connection is one of those the host takes; four more than it
    // takes are closed at once.
    const uint32_t room = Network::Zem_Session::kMaxConnections - 1;
    std::vector<std::unique_ptr<NetworkTest::RawClient>> strangers;
    for (uint32_t i = 0; i < room + 4; ++i)
    {
        strangers.push_back(std::make_unique<NetworkTest::RawClient>(port));
        ASSERT_TRUE(strangers.back()->IsConnected());
        // One at a time, so the listener's backlog never overflows.
        if (i < room)
        {
            ASSERT_TRUE(NetworkTest::RepeatUntil([&] { return session->CountRecords() == base + i + 1; },
                                                 [] { PAL::SleepThread(1, nullptr); }, kGuardMs));
        }
    }
    // The strangers stay silent for whole seconds of session time.
    ASSERT_TRUE(trio.PumpUntil([&] { return session->CountRecords() == base; }, kGuardMs, 1.0f))
        << session->CountRecords() - base << " connections still open";
    ASSERT_TRUE(trio.JoinWhenAnswered(trio.clientB, "Bob"));
    EXPECT_EQ(trio.host.GetAllPlayers()->GetSize(), 3u) << "Ann's connection stays";
    EXPECT_NE(trio.host.FindPlayerByName("Ann"), nullptr);
}
