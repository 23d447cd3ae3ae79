// The event queue and its three ways of delivery.
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "foundation/core/Core_Stopwatch.h"
#include "network/Network_Dispatcher.h"
#include "network/Network_Frame.h"
#include "tests/network/NetworkTestSupport.h"
#include "tests/support/Patience.h"

using namespace Network;

namespace
{
// A live thread whose record a poster can name.
class Poster
{
public:
    // The thread only idles until it is told to stop. It exists because Post wants the record of a
    // running thread and refuses a null one.
    Poster()
    {
        thread = manager.CreateThread(
            [](PAL::Thread* self)
            {
                while (self->KeepRunning())
                    PAL::SleepThread(1, self);
            },
            nullptr, nullptr, 0, false);
    }
    PAL::ThreadManager manager;
    PAL::Thread* thread = nullptr;
};

// Shared by the tests through Record, so a test that reads it must clear it first. The guard
// matters once a dispatch thread calls Record while the test's own thread is active.
std::vector<int32_t> delivered;
std::mutex deliveredGuard;

// Returning true leaves the event's frame to the dispatcher; false would make the handler its
// owner.
bool Record(NetworkEvent* event)
{
    std::lock_guard<std::mutex> lock(deliveredGuard);
    delivered.push_back(event->socketId);
    return true;
}

// Carries no frame; the socket id is only a label by which the tests recognise the order of
// delivery.
NetworkEvent Event(int32_t socketId, NetworkHandler handler = &Record)
{
    return NetworkEvent(NetworkEventKind::SendResult, nullptr, handler, socketId, nullptr, NetworkAddress(),
                        nullptr, 0);
}

// MakeFrame allocates the frame and the event carries it. Once queued it is the dispatcher's to
// free, unless a handler returns false; if Post refuses the event, the frame stays with the
// caller.
NetworkEvent DataEvent(NetworkHandler handler, const std::vector<uint8_t>& payload = {1, 2, 3})
{
    uint8_t* frame = MakeFrame(7, payload.data(), static_cast<uint32_t>(payload.size()));
    return NetworkEvent(NetworkEventKind::DataReceived, nullptr, handler, 4, nullptr, NetworkAddress(), frame,
                        0);
}

class DispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        delivered.clear();
        // With the threaded flag false nothing is delivered in the background, so events wait
        // until a test calls DispatchEvents or Drain.
        ASSERT_TRUE(dispatcher.Start(&NetworkDispatcher::DeliverEvent, false, 0, 0, 0));
    }
    // Drain still runs the handlers of the events that are left, after the test body has ended, so
    // a handler must not refer to the body's automatic variables.
    void TearDown() override { dispatcher.Drain(); }

    NetworkDispatcher dispatcher;
    Poster poster;
};
} // namespace

TEST_F(DispatcherTest, DeliversInPostingOrderAndReportsWhatIsLeft)
{
    for (int32_t id = 0; id < 5; ++id)
        ASSERT_TRUE(dispatcher.Post(Event(id), poster.thread));
    // Both start at a value the call can't produce here, which shows that they were really
    // written.
    uint32_t count = 99, remaining = 99;
    dispatcher.DispatchEvents(50, 3, &count, &remaining);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(delivered, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(DispatcherTest, AQuietQueueReturnsAfterTheIdleLimitLeavingRemainingAlone)
{
    // An idle return writes the count, as zero, but leaves the remaining number untouched, so 77
    // must survive.
    uint32_t count = 99, remaining = 77;
    Core::Stopwatch clock;
    clock.Start();
    dispatcher.DispatchEvents(::Test::kPatienceMs, 3, &count, &remaining);
    double elapsed = clock.GetElapsed();
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(remaining, 77u);
    EXPECT_GE(elapsed, 3.0);
    EXPECT_LT(elapsed, ::Test::kPatienceMs / 2.0)
        << "back after the idle limit, not at the end of the budget";
}

TEST_F(DispatcherTest, TheBudgetIsCheckedBetweenHandlers)
{
    // Each handler takes at least 2 ms against a budget of 5 ms. Three handlers use up 6 ms, so
    // delivery normally stops at the third; the upper bound of 4 leaves one to spare, and a slow
    // machine still delivers one.
    auto slow = [](NetworkEvent* event)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return Record(event);
    };
    for (int32_t id = 0; id < 20; ++id)
        ASSERT_TRUE(dispatcher.Post(Event(id, slow), poster.thread));
    uint32_t count = 0, remaining = 0;
    dispatcher.DispatchEvents(5, 3, &count, &remaining);
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, 4u);
    EXPECT_EQ(remaining, 20u - count);
    EXPECT_EQ(dispatcher.GetQueueSize(), 20u - count);
}

TEST_F(DispatcherTest, AHandlerThatReturnsFalseKeepsTheFrame)
{
    // The handler is a lambda without captures, so it can only hand its findings to the test
    // through static storage.
    static uint8_t* kept = nullptr;
    static const uint8_t* seenPayload = nullptr;
    auto keep = [](NetworkEvent* event)
    {
        kept = event->frame;
        seenPayload = event->payload;
        return false;
    };
    auto release = [](NetworkEvent*) { return true; };
    ASSERT_TRUE(dispatcher.Post(DataEvent(keep, {9, 8}), poster.thread));
    ASSERT_TRUE(dispatcher.Post(DataEvent(release), poster.thread));
    // An event without a handler has to pass through dispatch as well.
    ASSERT_TRUE(dispatcher.Post(DataEvent(nullptr), poster.thread));
    dispatcher.DispatchEvents(50, 1, nullptr, nullptr);
    ASSERT_NE(kept, nullptr);
    // The payload pointer points into the frame itself, just behind the 8-byte header, so kept[8]
    // is the first payload byte.
    EXPECT_EQ(seenPayload, kept + kFrameHeaderSize);
    EXPECT_EQ(kept[8], 9);
    EXPECT_EQ(kept[9], 8);
    // By returning false the handler took the frame over, so the test has to free it.
    FreeFrame(kept);
}

TEST_F(DispatcherTest, APosterToldToStopIsRefused)
{
    poster.manager.StopThread(poster.thread, false);
    EXPECT_FALSE(dispatcher.Post(Event(1), poster.thread));
    EXPECT_FALSE(dispatcher.Post(Event(1), nullptr));
    std::vector<NetworkEvent> events{DataEvent(&Record)};
    // PostAll frees the frames it can't queue and clears their pointers, unlike Post, which leaves
    // a refused frame with its caller.
    dispatcher.PostAll(events, poster.thread);
    EXPECT_EQ(events[0].frame, nullptr) << "a refused frame is freed";
    EXPECT_EQ(dispatcher.GetQueueSize(), 0u);
}

TEST_F(DispatcherTest, ReceivedFramesAreCappedAndReadingPausesBeforeTheCap)
{
    EXPECT_TRUE(dispatcher.HasRoomForData());
    uint32_t posted = 0;
    // The loop runs ten past the limit so that a missing cap fails the comparison below instead of
    // posting forever.
    for (; posted < NetworkDispatcher::kDataEventsLimit + 10; ++posted)
    {
        NetworkEvent event = DataEvent(&Record, {});
        // At this point exactly the soft limit of events is queued, since the current one has not
        // been posted yet. Empty payloads keep each frame at 8 bytes, so the number of events is
        // what is being tested.
        if (posted == NetworkDispatcher::kDataEventsSoftLimit)
        {
            EXPECT_FALSE(dispatcher.HasRoomForData());
        }
        if (!dispatcher.Post(event, poster.thread))
        {
            event.FreeFrame();
            break;
        }
    }
    EXPECT_EQ(posted, NetworkDispatcher::kDataEventsLimit);
    // Other events still get through.
    EXPECT_TRUE(dispatcher.Post(Event(1), poster.thread));
    dispatcher.Drain();
    EXPECT_TRUE(dispatcher.HasRoomForData());
}

// Every way of delivering lowers the queue's counts of received frames by
// what it delivers, handlers that keep their frames included: counts that
// only ever grow would pause reading for good once the soft limit is reached.
TEST(DispatcherCounts, EveryDeliveryPathEmptiesTheCountsOfReceivedFrames)
{
    static std::atomic<uint32_t> handled{0};
    // Handlers alternate: the 1st, 3rd and 5th calls return true, the 2nd, 4th and 6th free the
    // frame and return false. As the frame is gone by then, its size can't be read from it after
    // the handler returns.
    auto keepEveryOther = [](NetworkEvent* event)
    {
        if (handled.fetch_add(1) % 2 == 0)
            return true;
        FreeFrame(event->frame); // kept: the handler owns the frame
        return false;
    };
    enum class Path
    {
        Polled,
        DispatchThread,
        ThreadPerEvent,
        Drain
    };
    // Rounds of 256 KiB frames that add up to more than the soft limit.
    constexpr uint32_t kRounds = 12, kFramesPerRound = 8, kPayload = 256u << 10;
    // 12 rounds of 8 frames of 256 KiB make 24 MiB of payload, while a single round holds only 2
    // MiB. Counts that were never lowered would thus pass the soft limit during the later rounds.
    static_assert(uint64_t(kRounds) * kFramesPerRound * kPayload > NetworkDispatcher::kDataBytesSoftLimit);
    const std::vector<uint8_t> payload(kPayload, 5);
    for (Path path : {Path::Polled, Path::DispatchThread, Path::ThreadPerEvent, Path::Drain})
    {
        SCOPED_TRACE(static_cast<int>(path));
        handled = 0;
        NetworkDispatcher dispatcher;
        bool threaded = path == Path::DispatchThread || path == Path::ThreadPerEvent;
        ASSERT_TRUE(dispatcher.Start(&NetworkDispatcher::DeliverEvent, threaded,
                                     path == Path::ThreadPerEvent ? 4 : 0, 0, 1));
        for (uint32_t round = 1; round <= kRounds; ++round)
        {
            // PostFromOwner takes no thread record, which is why this test needs no Poster.
            for (uint32_t i = 0; i < kFramesPerRound; ++i)
                ASSERT_TRUE(dispatcher.PostFromOwner(DataEvent(keepEveryOther, payload)));
            if (path == Path::Polled)
                dispatcher.DispatchEvents(1000, 0, nullptr, nullptr);
            else if (path == Path::Drain)
                dispatcher.Drain();
            NetworkDispatcher::QueueCounts counts;
            // The threaded paths finish on their own time, so the test waits for both the handler
            // calls and the empty queue. After round 3, for example, 24 calls must have been made.
            // For the other two paths the work is already done.
            ASSERT_TRUE(NetworkTest::RepeatUntil(
                [&]
                {
                    counts = dispatcher.GetQueueCounts();
                    return handled.load() == round * kFramesPerRound && counts.events == 0;
                },
                [] { PAL::SleepThread(1, nullptr); }, 30000));
            ASSERT_EQ(counts.dataEvents, 0u) << "after round " << round;
            ASSERT_EQ(counts.dataBytes, 0u) << "after round " << round;
            ASSERT_TRUE(dispatcher.HasRoomForData());
        }
        dispatcher.Stop();
    }
}

TEST(DispatcherThreads, OneDispatchThreadDeliversInOrderAndStopRefusesPosts)
{
    delivered.clear();
    Poster poster;
    NetworkDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Start(&NetworkDispatcher::DeliverEvent, true, 0, 0, 1));
    EXPECT_EQ(dispatcher.GetMode(), NetworkDispatcher::DispatchThreadMode);
    for (int32_t id = 0; id < 50; ++id)
        ASSERT_TRUE(dispatcher.Post(Event(id), poster.thread));
    Core::Stopwatch clock;
    clock.Start();
    // An empty queue doesn't mean that the last handler has returned. The test relies on Stop to
    // wait for it before the 50 deliveries are counted.
    while (dispatcher.GetQueueSize() > 0 && clock.GetElapsed() < ::Test::kPatienceMs)
        PAL::SleepThread(1, nullptr);
    dispatcher.Stop();
    EXPECT_FALSE(dispatcher.Post(Event(99), poster.thread));
    std::lock_guard<std::mutex> lock(deliveredGuard);
    ASSERT_EQ(delivered.size(), 50u);
    for (int32_t id = 0; id < 50; ++id)
        EXPECT_EQ(delivered[id], id);
}

TEST(DispatcherThreads, PerEventThreadsNeverExceedTheirLimit)
{
    static std::atomic<int> running{0}, most{0}, done{0};
    // Static counters outlive one run of the test, so they are reset for repeated runs.
    running = most = done = 0;
    auto handler = [](NetworkEvent*)
    {
        int now = ++running;
        int seen = most.load();
        // Raises the recorded peak to this thread's value. A failed exchange reloads seen, so the
        // loop ends as soon as another thread has stored an equal or higher peak.
        while (now > seen && !most.compare_exchange_weak(seen, now))
        {
        }
        // Holding each handler for 15 ms makes the eight events overlap if more threads than
        // allowed are started.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        --running;
        ++done;
        return true;
    };
    Poster poster;
    NetworkDispatcher dispatcher;
    // The 2 is the limit on threads handling events at the same time; a 0 in this place gives the
    // single dispatch thread of the test above.
    ASSERT_TRUE(dispatcher.Start(&NetworkDispatcher::DeliverEvent, true, 2, 0, 1));
    for (int32_t id = 0; id < 8; ++id)
        ASSERT_TRUE(dispatcher.Post(Event(id, handler), poster.thread));
    Core::Stopwatch clock;
    clock.Start();
    while (done.load() < 8 && clock.GetElapsed() < ::Test::kPatienceMs)
        PAL::SleepThread(1, nullptr);
    dispatcher.Stop();
    EXPECT_EQ(done.load(), 8);
    EXPECT_LE(most.load(), 2);
    // A peak of 2 is not demanded, because scheduling may keep the handlers from overlapping.
    EXPECT_GE(most.load(), 1);
}
