/*
 * One flag picks, at each call, between a stored reading and the core clocks, so both values
 * switch together.
 */
#include "framework/saves/Zemira_GameClock.h"

#include "foundation/core/Core_Time.h"

namespace Zemira
{
namespace
{
bool held = false;
GameClock::Reading heldReading;
} // namespace

uint32_t GameClock::GetMilliseconds()
{
    return held ? heldReading.milliseconds : Core::GetMilliseconds();
}

uint32_t GameClock::GetCalendarSeconds()
{
    return held ? heldReading.calendarSeconds : Core::GetCalendarSeconds();
}

GameClock::Reading GameClock::Read()
{
    return held ? heldReading : ReadLive();
}

// Bypasses a hold, so it gives moving time even between Hold and Release.
GameClock::Reading GameClock::ReadLive()
{
    return Reading{Core::GetMilliseconds(), Core::GetCalendarSeconds()};
}

void GameClock::Hold(const Reading& reading)
{
    // Holds do not nest: a second one replaces this reading, and one Release ends both.
    heldReading = reading;
    held = true;
}

void GameClock::Release()
{
    held = false;
}

bool GameClock::IsHeld()
{
    return held;
}
} // namespace Zemira
