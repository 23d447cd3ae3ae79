/*
 * Tests the stopwatch, the millisecond and calendar counters, and the counted start-up that owns
 * the allocator mutex. The Clock tests replace the process clock with functions that return plain
 * variables, so time moves only when a test changes them. The other tests run on the real clock,
 * so the replacement has to be taken out after each Clock test.
 */
#include <gtest/gtest.h>

#include "foundation/core/Core_Allocator.h"
#include "foundation/core/Core_AllocatorMutex.h"
#include "foundation/core/Core_Stopwatch.h"
#include "foundation/core/Core_Time.h"

namespace
{
double testNow = 0.0;
double TestClock()
{
    return testNow;
}
double testCalendar = 0.0;
double TestCalendar()
{
    return testCalendar;
}

class Clock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starting away from zero makes a stopwatch that returns the clock reading instead of a
        // difference fail.
        testNow = 1000.0;
        Core::SetClockSource(&TestClock, &TestCalendar);
    }
    // The clock source is process-wide, so without this the RealClock test would sleep while its
    // time stood still.
    void TearDown() override { Core::SetClockSource(nullptr); }
};

TEST_F(Clock, StopwatchMeasuresOnTheProcessClock)
{
    Core::Stopwatch watch;
    EXPECT_EQ(watch.GetElapsed(), 0.0);
    EXPECT_FALSE(watch.IsRunning());
    watch.Start();
    testNow += 16.5;
    EXPECT_EQ(watch.GetElapsed(), 16.5);
    watch.Start(); // already running: keeps its start time
    testNow += 10.0;
    EXPECT_EQ(watch.GetElapsed(), 26.5);
    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.GetElapsed(), 0.0);
    testNow += 5.0;
    EXPECT_EQ(watch.GetElapsed(), 0.0);
}

TEST_F(Clock, MillisecondCounterIs32BitAndWraps)
{
    struct Case
    {
        double clock;
        uint32_t expected;
    };
    // Fractions are dropped and larger values wrap at 2^32: 25000000000 less five times 4294967296
    // leaves 3525163520. A negative or enormous reading gives 0.
    const Case cases[] = {
        {0.0, 0u},
        {999.9, 999u},
        {4294967295.0, 4294967295u},
        {4294967296.0 + 5.0, 5u},
        {-3.0, 0u},
        {1e300, 0u},
        {2.5e10, uint32_t(25000000000ull % 4294967296ull)},
    };
    for (const Case& c : cases)
    {
        testNow = c.clock;
        EXPECT_EQ(Core::GetMilliseconds(), c.expected) << c.clock;
        EXPECT_EQ(Core::GetTime(), c.clock);
    }
    testCalendar = 4294967296.0 + 17.0;
    EXPECT_EQ(Core::GetCalendarSeconds(), 17u);
}

TEST(RealClock, AdvancesInMillisecondsAndSleeps)
{
    double before = Core::GetTime();
    uint32_t beforeMs = Core::GetMilliseconds();
    Core::SleepMilliseconds(20);
    double elapsed = Core::GetTime() - before;
    EXPECT_GE(elapsed, 19.0);
    EXPECT_LT(elapsed, 10000.0) << "a sleep of milliseconds, not of seconds";
    // Unsigned subtraction gives the right difference even if the counter wraps during the sleep.
    EXPECT_GE(Core::GetMilliseconds() - beforeMs, 19u);
    Core::SleepMilliseconds(0); // yields
}

TEST(Startup, IsCountedAndOnlyTheLastShutdownRemovesTheMutex)
{
    // The count is process-wide, so a test that leaves a start-up open makes this one stop here.
    ASSERT_EQ(Core::GetStartupCount(), 0);
    ASSERT_EQ(Core::GetAllocatorMutex(), nullptr);
    Core::StartupRecord record;
    Core::Startup(record);
    pthread_mutex_t* mutex = Core::GetAllocatorMutex();
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(record.usesPerformanceClock);

    Core::StartupRecord nested;
    Core::Startup(nested);
    EXPECT_EQ(Core::GetAllocatorMutex(), mutex);
    // The count drops from 2 to 1, so the mutex must survive as the same object.
    Core::Shutdown(nested);
    EXPECT_EQ(Core::GetAllocatorMutex(), mutex);
    EXPECT_EQ(Core::GetStartupCount(), 1);

    // Allocation works with and without the mutex.
    delete new int(1);
    Core::Shutdown(record);
    EXPECT_EQ(Core::GetAllocatorMutex(), nullptr);
    EXPECT_EQ(Core::GetStartupCount(), 0);
    delete new int(2);
    Core::Shutdown(record); // an extra shut-down does nothing
    EXPECT_EQ(Core::GetStartupCount(), 0);

    // A second start-up after shut-down makes a working mutex again.
    Core::Startup(record);
    EXPECT_NE(Core::GetAllocatorMutex(), nullptr);
    // Locking succeeds only between start-up and shut-down, and the lock is given back before the
    // shut-down that removes the mutex.
    EXPECT_TRUE(Core::LockAllocator());
    EXPECT_TRUE(Core::UnlockAllocator());
    Core::Shutdown(record);
    EXPECT_FALSE(Core::LockAllocator());
    EXPECT_GE(Core::GetTime(), 0.0); // the clock keeps working after shut-down
}
} // namespace
