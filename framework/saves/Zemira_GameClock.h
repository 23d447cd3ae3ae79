#pragma once

#include <cstdint>

namespace Zemira
{
// The clocks the game's own logic reads: the millisecond clock and the
// calendar seconds. They are the live clocks, except during an update that a
// replay records or plays back: for the whole of such an update they stand
// still at one reading, which the recording keeps with the frame and
// playback gives back, so a replayed update sees the times its recording saw.
// Main thread only.
class GameClock
{
public:
    struct Reading
    {
        uint32_t milliseconds = 0;
        uint32_t calendarSeconds = 0;
    };

    static uint32_t GetMilliseconds();
    static uint32_t GetCalendarSeconds();
    // What the game reads now: the held reading, or the live clocks.
    static Reading Read();
    static Reading ReadLive();

    // Until Release, every reading gives these values.
    static void Hold(const Reading& reading);
    static void Release();
    static bool IsHeld();
};
} // namespace Zemira
