#include "foundation/core/Core_Time.h"

#include <cmath>
#include <ctime>
#include <pthread.h>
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
ClockFunction clockSource = &MonotonicMilliseconds;
ClockFunction calendarSource = &CalendarSeconds;
const double processStart = MonotonicMilliseconds();

int32_t startupCount = 0;
pthread_mutex_t allocatorMutexStorage;
} // namespace

void Startup(StartupRecord& record)
{
    if (startupCount++ != 0)
        return;
    if (pthread_mutex_init(&allocatorMutexStorage, nullptr) == 0)
        PublishAllocatorMutex(&allocatorMutexStorage);
    record.usesPerformanceClock = true;
}

void Shutdown(StartupRecord&)
{
    if (startupCount == 0 || --startupCount != 0)
        return;
    pthread_mutex_t* mutex = GetAllocatorMutex();
    if (!mutex)
        return;
    pthread_mutex_lock(mutex);
    PublishAllocatorMutex(nullptr);
    pthread_mutex_unlock(mutex);
    pthread_mutex_destroy(mutex);
}

int32_t GetStartupCount()
{
    return startupCount;
}

double GetTime()
{
    return clockSource();
}

uint32_t GetMilliseconds()
{
    double elapsed = clockSource() - (clockSource == &MonotonicMilliseconds ? processStart : 0.0);
    if (!(elapsed > 0.0))
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed) & 0xFFFFFFFFu);
}

uint32_t GetCalendarSeconds()
{
    double seconds = calendarSource();
    if (!(seconds > 0.0))
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(std::fmod(seconds, 4294967296.0)));
}

void SetClockSource(ClockFunction milliseconds, ClockFunction calendarSeconds)
{
    clockSource = milliseconds ? milliseconds : &MonotonicMilliseconds;
    calendarSource = calendarSeconds ? calendarSeconds : &CalendarSeconds;
}

void SleepMilliseconds(uint32_t milliseconds)
{
    if (milliseconds == 0)
    {
        sched_yield();
        return;
    }
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0)
    {
    }
}
} // namespace Core
