#pragma once

#include <cstdint>

namespace Core
{
// Record of one Core start-up, owned by the run function.
struct StartupRecord
{
    bool usesPerformanceClock = false;
};

// Counted: only the first start-up and the last shut-down do the work
// (allocator mutex, clock choice).
void Startup(StartupRecord& record);
void Shutdown(StartupRecord& record);
int32_t GetStartupCount();

// Milliseconds on the process clock (monotonic); only differences matter.
double GetTime();
// Whole milliseconds since process start, 32-bit, wrapping.
uint32_t GetMilliseconds();
// Seconds of the calendar clock, truncated to 32 bits (random seeds).
uint32_t GetCalendarSeconds();

// Test seam: replaces the clock that feeds GetTime and GetMilliseconds (and
// the calendar seconds). Null restores the real clocks.
using ClockFunction = double (*)();
void SetClockSource(ClockFunction milliseconds, ClockFunction calendarSeconds = nullptr);

// Sleeps the calling thread; 0 yields the rest of the time slice.
void SleepMilliseconds(uint32_t milliseconds);
} // namespace Core
