#pragma once

namespace Core
{
// Measures intervals in milliseconds on the process clock.
class Stopwatch
{
public:
    // No effect while running.
    void Start();
    // Stopped, both times 0.
    void Reset();
    // While running: now - start; otherwise stop - start (0 after a reset).
    double GetElapsed() const;
    bool IsRunning() const { return running; }

private:
    double startTime = 0.0;
    double stopTime = 0.0;
    bool running = false;
};
} // namespace Core
