/*
 * Runs real threads through ThreadManager and checks how they are stopped, joined and reported,
 * and how its mutexes, read-write locks and conditions behave. Most tests hand a Probe to one of
 * the thread functions below, wait until the thread has started, ask it to stop and join it before
 * the final checks. Stopping is a request: the thread has to look at its flag or sleep through
 * SleepThread to notice it. Where time matters, the bounds are wide, so that a busy machine does
 * not fail a test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <sys/resource.h>

#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "tests/support/Patience.h"

namespace
{
using PAL::Thread;
using PAL::ThreadManager;

// In milliseconds, as the bounds compared with it show: a sleep of 100 must take at least 99.
double Now()
{
    return Core::GetTime();
}

// What a test thread saw, written by the thread and read after it ended.
struct Probe
{
    // The fields are atomic because a test polls some of them while the thread is still running.
    std::atomic<bool> started{false};
    std::atomic<bool> exited{false};
    std::atomic<int> loops{0};
    // -1 means that the sleep has not returned yet; afterwards it is 1 for a full rest and 0 for
    // one cut short.
    std::atomic<int> sleepResult{-1};
    std::atomic<int> zeroSleepResult{-1};
    std::atomic<double> sleepTook{0.0};
    std::atomic<uint32_t> busyMilliseconds{0};
};

// The cast is unchecked, so the functions that use it may only be started with a Probe as their
// argument.
Probe* ProbeOf(Thread* thread)
{
    return static_cast<Probe*>(thread->GetArgument());
}

// Passed to CreateThread as its second function, which runs when the thread ends. The tests read
// exited only after a join or the manager's end, so it shows that those waited for this step too.
void MarkExited(Thread* thread)
{
    ProbeOf(thread)->exited.store(true);
}

// The well-behaved loop: keep running, sleep in small steps.
void CooperativeMain(Thread* thread)
{
    ProbeOf(thread)->started.store(true);
    while (thread->KeepRunning())
    {
        ProbeOf(thread)->loops.fetch_add(1);
        PAL::SleepThread(5, thread);
    }
}

// Works for a fixed time without looking at its stop flag.
void BusyMain(Thread* thread)
{
    ProbeOf(thread)->started.store(true);
    // This sleep is not given the thread, so a stop request cannot shorten it.
    Core::SleepMilliseconds(ProbeOf(thread)->busyMilliseconds.load());
}

// Waits for the stop request, then sleeps through SleepThread.
void SleepAfterStopMain(Thread* thread)
{
    Probe* probe = ProbeOf(thread);
    probe->started.store(true);
    // Waiting here makes sure that both sleeps below begin with the stop already requested.
    while (!thread->IsStopRequested())
        Core::SleepMilliseconds(1);
    probe->zeroSleepResult.store(PAL::SleepThread(0, thread) ? 1 : 0);
    double before = Now();
    probe->sleepResult.store(PAL::SleepThread(10000, thread) ? 1 : 0);
    probe->sleepTook.store(Now() - before);
}

// CreateThread may return before the new thread has run at all. Without this wait a stop could
// arrive first, and the test would not exercise what it means to.
void WaitUntilStarted(const Probe& probe)
{
    while (!probe.started.load())
        Core::SleepMilliseconds(1);
}

TEST(ThreadManager, SleepThreadWithoutAThreadSleepsPlainly)
{
    double before = Now();
    EXPECT_TRUE(PAL::SleepThread(100, nullptr));
    double took = Now() - before;
    EXPECT_GE(took, 99.0);
    EXPECT_LT(took, 10000.0) << "a sleep of milliseconds, not of seconds";
    EXPECT_TRUE(PAL::SleepThread(0, nullptr));
}

TEST(ThreadManager, SleepThreadOfAStoppedThreadReturnsAtOnce)
{
    ThreadManager manager;
    Probe probe;
    Thread* thread =
        manager.CreateThread(&SleepAfterStopMain, nullptr, &probe, PAL::ThreadPriority::Normal(), true);
    ASSERT_NE(thread, nullptr);
    WaitUntilStarted(probe);
    manager.StopThread(thread, false);
    // The join comes before the checks because the thread writes its results only after it has
    // seen the stop.
    ASSERT_TRUE(manager.JoinThread(thread));
    EXPECT_EQ(probe.zeroSleepResult.load(), 1); // 0 ms does not look at the flag
    EXPECT_EQ(probe.sleepResult.load(), 0);
    EXPECT_LT(probe.sleepTook.load(), 5000.0) << "the stopped thread's sleep of 10 s returned early";
}

// A managed thread's sleep rests for its whole length, not in small steps,
// and still ends as soon as the thread is told to stop.
TEST(ThreadManager, SleepThreadRestsWholeAndWakesOnStop)
{
    // Twice the patience: only a stop that fails to wake the sleeper lets
    // it run to its end, and that end comes well past the bound below.
    static constexpr uint32_t kLongSleepMs = 2 * ::Test::kPatienceMs;
    // Kept apart from Probe because it holds a count of context switches. Any negative wakeUps
    // fails the check at the end: -1 if the count was never stored, -2 if the first sleep was cut
    // short.
    struct Sleeper
    {
        std::atomic<long> wakeUps{-1};
        std::atomic<int> longSleepResult{-1};
        std::atomic<bool> inLongSleep{false};
    } sleeper;
    // Captures nothing, so it can be passed as a plain thread function; the constant it uses is
    // static and needs no capture.
    auto main = [](Thread* thread)
    {
        auto* self = static_cast<Sleeper*>(thread->GetArgument());
        rusage before{}, after{};
        // RUSAGE_THREAD counts the calling thread alone, so the test thread's own short sleeps
        // while it waits do not add to the number.
        getrusage(RUSAGE_THREAD, &before);
        bool rested = PAL::SleepThread(200, thread);
        getrusage(RUSAGE_THREAD, &after);
        // ru_nvcsw counts how often the thread gave up the processor of its own accord, which is
        // about once for each sleep it really made.
        self->wakeUps.store(rested ? after.ru_nvcsw - before.ru_nvcsw : -2);
        // Set after the first sleep, so the stop cannot disturb the measurement. If the stop
        // arrives just before the long sleep begins, that sleep still returns false at once, and
        // the result is the same.
        self->inLongSleep.store(true);
        self->longSleepResult.store(PAL::SleepThread(kLongSleepMs, thread) ? 1 : 0);
    };
    ThreadManager manager;
    Thread* thread = manager.CreateThread(main, nullptr, &sleeper, PAL::ThreadPriority::Normal(), true);
    ASSERT_NE(thread, nullptr);
    while (!sleeper.inLongSleep.load())
        Core::SleepMilliseconds(1);
    const double stopped = Now();
    manager.StopThread(thread, false);
    ASSERT_TRUE(manager.JoinThread(thread));
    EXPECT_LT(Now() - stopped, double(::Test::kPatienceMs)) << "the stop wakes the sleeper";
    EXPECT_EQ(sleeper.longSleepResult.load(), 0) << "the stop ends the sleep";
    // A sleep in 1 ms steps would give the processor up about 200 times.
    EXPECT_GE(sleeper.wakeUps.load(), 0);
    // Even steps of 5 ms would come to about 40 switches and fail; the room up to 20 is for waits
    // that are not the sleep's own.
    EXPECT_LT(sleeper.wakeUps.load(), 20);
}

TEST(ThreadManager, StopEndsACooperativeThreadAtItsNextCheck)
{
    ThreadManager manager;
    Probe probe;
    Thread* thread =
        manager.CreateThread(&CooperativeMain, &MarkExited, &probe, PAL::ThreadPriority::Normal(), false);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(manager.GetThreadCount(), 1);
    WaitUntilStarted(probe);
    // Two loops show that the thread got past KeepRunning more than once before the stop, so it
    // did not end for some other reason.
    while (probe.loops.load() < 2)
        Core::SleepMilliseconds(1);

    double before = Now();
    manager.StopThread(thread, true); // also drops it to the lowest priority
    EXPECT_TRUE(thread->IsStopRequested());
    ASSERT_TRUE(manager.JoinThread(thread));
    EXPECT_LT(Now() - before, double(::Test::kPatienceMs)) << "the thread loops for ever unless stopped";
    EXPECT_TRUE(probe.exited.load());
    EXPECT_EQ(manager.GetThreadCount(), 0);
    // The pointer is stale here, so the manager has to refuse it without following it.
    EXPECT_FALSE(manager.JoinThread(thread)); // already joined and freed
    EXPECT_FALSE(manager.JoinThread(nullptr));
}

TEST(ThreadManager, ResultTurnsMinusOneWhenTheThreadSeesItsStop)
{
    ThreadManager manager;
    Probe probe;
    Thread* thread =
        manager.CreateThread(&CooperativeMain, nullptr, &probe, PAL::ThreadPriority::Normal(), true);
    ASSERT_NE(thread, nullptr);
    WaitUntilStarted(probe);
    // Still 0 while the thread runs. CooperativeMain never sets a result itself, so the -1 awaited
    // below comes from the thread's own handling of the stop.
    EXPECT_EQ(thread->GetResult(), 0);
    manager.StopAllThreads();
    // Not closing: StopAllThreads asks and does not wait.
    while (thread->GetResult() != -1)
        Core::SleepMilliseconds(1);
    // A thread that has noticed its stop still has to be joined.
    EXPECT_TRUE(manager.JoinThread(thread));
}

TEST(ThreadManager, DestructorWaitsForAThreadThatEndsSoon)
{
    // Held by pointer so that the test can run the destructor at a chosen moment, while the probe
    // still exists and stderr is being captured.
    auto manager = std::make_unique<ThreadManager>();
    Probe probe;
    // Stored before the thread is created, since BusyMain reads it as soon as it runs.
    probe.busyMilliseconds.store(20);
    ASSERT_NE(manager->CreateThread(&BusyMain, &MarkExited, &probe, PAL::ThreadPriority::Normal(), true),
              nullptr);
    WaitUntilStarted(probe);
    double before = Now();
    testing::internal::CaptureStderr();
    manager.reset();
    std::string report = testing::internal::GetCapturedStderr();
    double took = Now() - before;
    EXPECT_TRUE(probe.exited.load());
    // Sooner than the destructor's limit for a thread that will not stop.
    EXPECT_LT(took, 500.0);
    EXPECT_EQ(report, "");
}

TEST(ThreadManager, DestructorReportsAThreadIgnoringItsStopAndJoinsIt)
{
    auto manager = std::make_unique<ThreadManager>();
    Probe probe;
    // Longer than the 500 ms the destructor allows, with 150 ms to spare for the time between the
    // thread's start and the reset.
    probe.busyMilliseconds.store(650);
    ASSERT_NE(manager->CreateThread(&BusyMain, &MarkExited, &probe, PAL::ThreadPriority::Normal(), true),
              nullptr);
    WaitUntilStarted(probe);
    double before = Now();
    testing::internal::CaptureStderr();
    manager.reset();
    std::string report = testing::internal::GetCapturedStderr();
    double took = Now() - before;
    EXPECT_NE(report.find("did not stop within 500 ms"), std::string::npos) << report;
    EXPECT_TRUE(probe.exited.load()); // joined: it had ended when the destructor returned
    // The destructor first waits out its limit and then joins, so it takes about 650 ms here; the
    // probe lives on this stack and must not be left to a running thread.
    EXPECT_GE(took, 500.0);
}

TEST(ThreadManager, TryWriteLockOnAReadHeldLockFailsAtOnce)
{
    ThreadManager manager;
    PAL::RWLockHandle lock = manager.CreateRWLock();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(ThreadManager::ReadLock(lock));
    EXPECT_TRUE(ThreadManager::ReadLock(lock)); // readers share
    // WriteLock would wait for ever here, because the readers it waits for are held by this same
    // thread.
    EXPECT_FALSE(ThreadManager::TryWriteLock(lock));
    EXPECT_TRUE(ThreadManager::UnlockRWLock(lock));
    // Each read lock needs an unlock of its own; after only one of them the write attempt below
    // would still fail.
    EXPECT_TRUE(ThreadManager::UnlockRWLock(lock));
    EXPECT_TRUE(ThreadManager::TryWriteLock(lock));
    EXPECT_TRUE(ThreadManager::UnlockRWLock(lock));
    EXPECT_TRUE(ThreadManager::WriteLock(lock));
    EXPECT_TRUE(ThreadManager::UnlockRWLock(lock));
    manager.DestroyRWLock(lock);
}

TEST(ThreadManager, NullHandlesFailWithoutTouchingThePlatform)
{
    ThreadManager manager;
    EXPECT_FALSE(ThreadManager::LockMutex(nullptr));
    EXPECT_FALSE(ThreadManager::UnlockMutex(nullptr));
    EXPECT_FALSE(ThreadManager::ReadLock(nullptr));
    EXPECT_FALSE(ThreadManager::WriteLock(nullptr));
    EXPECT_FALSE(ThreadManager::TryWriteLock(nullptr));
    EXPECT_FALSE(ThreadManager::UnlockRWLock(nullptr));
    EXPECT_FALSE(ThreadManager::SignalCondition(nullptr, true));
    // A real mutex, so that the null condition alone is the reason for the refusal in the next
    // call.
    PAL::MutexHandle mutex = manager.CreateMutex();
    EXPECT_FALSE(ThreadManager::WaitCondition(nullptr, mutex));
    EXPECT_FALSE(ThreadManager::WaitCondition(manager.CreateCondition(), nullptr));
    // These calls return nothing to check; the test is that they come back.
    manager.DestroyMutex(nullptr);
    manager.DestroyRWLock(nullptr);
    manager.DestroyCondition(nullptr);
    manager.StopThread(nullptr, true);
}

TEST(ThreadManager, MutexTypesAndRefusals)
{
    ThreadManager manager;
    PAL::MutexHandle recursive = manager.CreateMutex(PTHREAD_MUTEX_RECURSIVE);
    ASSERT_NE(recursive, nullptr);
    EXPECT_TRUE(ThreadManager::LockMutex(recursive));
    // A plain mutex would block its own thread at this second lock. The recursive one counts, so
    // it takes two unlocks to free it.
    EXPECT_TRUE(ThreadManager::LockMutex(recursive));
    EXPECT_TRUE(ThreadManager::UnlockMutex(recursive));
    EXPECT_TRUE(ThreadManager::UnlockMutex(recursive));
    // Not a mutex type, so creation fails and gives null instead of a half-made mutex.
    EXPECT_EQ(manager.CreateMutex(12345), nullptr);

    // Scheduling priorities come from the default policy's range, in order.
    EXPECT_LE(PAL::ThreadPriority::Lowest(), PAL::ThreadPriority::Low());
    // Equal values are allowed because Linux gives its default policy a single priority, 0, and
    // all five levels can then be the same.
    EXPECT_LE(PAL::ThreadPriority::Low(), PAL::ThreadPriority::Normal());
    EXPECT_LE(PAL::ThreadPriority::Normal(), PAL::ThreadPriority::High());
    EXPECT_LE(PAL::ThreadPriority::High(), PAL::ThreadPriority::Highest());
    Probe probe;
    EXPECT_EQ(
        manager.CreateThread(&CooperativeMain, nullptr, &probe, PAL::ThreadPriority::Highest() + 1000, false),
        nullptr);
    // The refused thread must not stay in the manager's list, where a later join would wait for a
    // thread that never ran.
    EXPECT_EQ(manager.GetThreadCount(), 0);
}

TEST(ThreadManager, DestroyingAHeldMutexLeavesItAlone)
{
    ThreadManager manager;
    PAL::MutexHandle mutex = manager.CreateMutex();
    ASSERT_TRUE(ThreadManager::LockMutex(mutex));
    testing::internal::CaptureStderr();
    // Destroying a locked POSIX mutex is undefined, so the manager has to refuse, say so on stderr
    // and keep the handle valid.
    manager.DestroyMutex(mutex);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("still locked"), std::string::npos) << report;
    // Still a working mutex, still ours: unlock it and destroy it properly.
    EXPECT_TRUE(ThreadManager::UnlockMutex(mutex));
    testing::internal::CaptureStderr();
    manager.DestroyMutex(mutex);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A bounded queue of one slot: the producer and the consumer both wait on
// the condition in a loop over their own predicate.
struct Exchange
{
    // Guards all the fields below the condition; both threads touch them only while holding it.
    PAL::MutexHandle mutex;
    // Serves both directions: the producer waits on it for an empty slot, the consumer for a full
    // one.
    PAL::ConditionHandle changed;
    int slot = 0;
    bool full = false;
    int received = 0;
    int sum = 0;
};
constexpr int kItems = 2000;

void Producer(Thread* thread)
{
    auto* exchange = static_cast<Exchange*>(thread->GetArgument());
    for (int i = 1; i <= kItems; ++i)
    {
        ThreadManager::LockMutex(exchange->mutex);
        // A loop and not an if, because a wait can end without a signal. The mutex is released
        // during the wait, which is what lets the consumer empty the slot.
        while (exchange->full)
            ThreadManager::WaitCondition(exchange->changed, exchange->mutex);
        exchange->slot = i;
        exchange->full = true;
        ThreadManager::SignalCondition(exchange->changed, true);
        // The signal was sent with the mutex still held, so the consumer cannot look at the slot
        // before this unlock.
        ThreadManager::UnlockMutex(exchange->mutex);
    }
}

void Consumer(Thread* thread)
{
    auto* exchange = static_cast<Exchange*>(thread->GetArgument());
    for (int i = 1; i <= kItems; ++i)
    {
        ThreadManager::LockMutex(exchange->mutex);
        while (!exchange->full)
            ThreadManager::WaitCondition(exchange->changed, exchange->mutex);
        // Taken out before full is cleared and the mutex released; after that the producer may
        // overwrite the slot.
        exchange->sum += exchange->slot;
        ++exchange->received;
        exchange->full = false;
        ThreadManager::SignalCondition(exchange->changed, false);
        ThreadManager::UnlockMutex(exchange->mutex);
    }
}

TEST(ThreadManager, MutexAndConditionHandOverEveryItem)
{
    ThreadManager manager;
    Exchange exchange;
    // Both handles must be in place before the threads start, as they use them at once.
    exchange.mutex = manager.CreateMutex();
    exchange.changed = manager.CreateCondition();
    ASSERT_NE(exchange.mutex, nullptr);
    ASSERT_NE(exchange.changed, nullptr);
    Thread* consumer =
        manager.CreateThread(&Consumer, nullptr, &exchange, PAL::ThreadPriority::Normal(), true);
    Thread* producer =
        manager.CreateThread(&Producer, nullptr, &exchange, PAL::ThreadPriority::Normal(), true);
    ASSERT_NE(consumer, nullptr);
    ASSERT_NE(producer, nullptr);
    // The counters are plain ints, so they may be read only once both threads have ended.
    EXPECT_TRUE(manager.JoinThread(producer));
    EXPECT_TRUE(manager.JoinThread(consumer));
    EXPECT_EQ(exchange.received, kItems);
    // 2000 * 2001 / 2 = 2001000. Together with the count this catches an item that was lost or
    // taken twice.
    EXPECT_EQ(exchange.sum, kItems * (kItems + 1) / 2);
    manager.DestroyCondition(exchange.changed);
    manager.DestroyMutex(exchange.mutex);
}

TEST(ThreadManager, StopAndJoinAllEndsEveryThread)
{
    ThreadManager manager;
    Probe probes[4];
    for (Probe& probe : probes)
        ASSERT_NE(
            manager.CreateThread(&CooperativeMain, &MarkExited, &probe, PAL::ThreadPriority::Low(), true),
            nullptr);
    EXPECT_EQ(manager.GetThreadCount(), 4);
    // One call both asks and waits: nothing else stops these loops, and the count is 0 as soon as
    // it returns.
    manager.StopAndJoinAll();
    EXPECT_EQ(manager.GetThreadCount(), 0);
    for (Probe& probe : probes)
        EXPECT_TRUE(probe.exited.load());
}
} // namespace

TEST(ThreadManager, LocksCanBeMadeAndDestroyedFromSeveralThreadsAtOnce)
{
    // A network session's worker makes the locks of accepted connections
    // while the main thread makes and destroys others.
    ThreadManager manager;
    // Works on the manager that started it, passed in as the thread's argument. Each pass makes
    // and destroys one lock of each kind, so the two threads together create 12000 and keep
    // changing the manager's records at the same time.
    auto churn = [](Thread* thread)
    {
        auto* owner = static_cast<ThreadManager*>(thread->GetArgument());
        for (int i = 0; i < 2000; ++i)
        {
            PAL::MutexHandle mutex = owner->CreateMutex(0);
            PAL::RWLockHandle lock = owner->CreateRWLock();
            PAL::ConditionHandle condition = owner->CreateCondition();
            EXPECT_TRUE(ThreadManager::LockMutex(mutex));
            EXPECT_TRUE(ThreadManager::UnlockMutex(mutex));
            owner->DestroyCondition(condition);
            owner->DestroyRWLock(lock);
            owner->DestroyMutex(mutex);
        }
    };
    Thread* first = manager.CreateThread(churn, nullptr, &manager, 0, false);
    Thread* second = manager.CreateThread(churn, nullptr, &manager, 0, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both threads use the manager on this stack, so they have to end before it goes out of scope.
    EXPECT_TRUE(manager.JoinThread(first));
    EXPECT_TRUE(manager.JoinThread(second));
}
