/*
 * Keeps a start time and a running flag, so an elapsed reading follows GetTime live while the
 * watch runs.
 */
#include "foundation/core/Core_Stopwatch.h"

#include "foundation/core/Core_Time.h"

namespace Core
{
void Stopwatch::Start()
{
    if (running)
        return;
    startTime = GetTime();
    running = true;
}

void Stopwatch::Reset()
{
    running = false;
    startTime = 0.0;
    stopTime = 0.0;
}

double Stopwatch::GetElapsed() const
{
    return running ? GetTime() - startTime : stopTime - startTime;
}
} // namespace Core
