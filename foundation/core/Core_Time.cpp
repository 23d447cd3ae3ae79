#include "foundation/core/Core_Time.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <sched.h>

#include "foundation/core/Core_AllocatorMutex.h"

namespace Core
{
namespace
{
double MonotonicMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

double CalendarSeconds()
{
    return static_cast<double>(std::time(nullptr));
}

// Set statically, so a reading before start-up never jumps through null.
// Atomic: threads read the clock while a test may swap it.
std::atomic<ClockFunction> clockSource{&MonotonicMilliseconds};
std::atomic<ClockFunction> calendarSource{&CalendarSeconds};

double ProcessStart()
{
    static const double start = MonotonicMilliseconds();
    return start;
}
// Fixes the origin when the program loads, not at the first reading.
[[maybe_unused]] const double processStartAtLoad = ProcessStart();

// Reduces a non-negative count modulo 2^32 without undefined conversions.
uint32_t Wrap32(double value)
{
    if (!(value > 0.0))
        return 0;
    return static_cast<uint32_t>(std::fmod(std::floor(value), 4294967296.0));
}

int32_t startupCount = 0;
} // namespace

void Startup(StartupRecord& record)
{
    if (startupCount++ != 0)
        return;
    CreateAllocatorMutex();
    // The monotonic clock is always there: it plays the performance counter.
    record.usesPerformanceClock = true;
}

void Shutdown(StartupRecord&)
{
    if (startupCount == 0 || --startupCount != 0)
        return;
    DestroyAllocatorMutex();
}

int32_t GetStartupCount()
{
    return startupCount;
}

double GetTime()
{
    return clockSource.load(std::memory_order_relaxed)();
}

uint32_t GetMilliseconds()
{
    ClockFunction source = clockSource.load(std::memory_order_relaxed);
    double now = source();
    // A test clock counts from its own origin; the real one from process start.
    return Wrap32(source == &MonotonicMilliseconds ? now - ProcessStart() : now);
}

uint32_t GetCalendarSeconds()
{
    return Wrap32(calendarSource.load(std::memory_order_relaxed)());
}

void SetClockSource(ClockFunction milliseconds, ClockFunction calendarSeconds)
{
    clockSource.store(milliseconds ? milliseconds : &MonotonicMilliseconds);
    calendarSource.store(calendarSeconds ? calendarSeconds : &CalendarSeconds);
}

void SleepMilliseconds(uint32_t milliseconds)
{
    if (milliseconds == 0)
    {
        sched_yield();
        return;
    }
    timespec wait{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0)
    {
    }
}
} // namespace Core
