/*
 * Drives a game one frame at a time on a fake backend and a virtual clock, so that a test decides
 * when time passes and what input is held. The clock's values are shared by this whole file;
 * VirtualClock's constructor installs them in Core and its destructor takes them out. RunFrame
 * moves the clock between the game's step and the end of its frame. TestLevelFactory builds levels
 * from stored callbacks, and the input methods write to the backend.
 */
#include "tests/support/GameHarness.h"
#include "tests/support/HarnessBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "foundation/core/Core_Time.h"
#include "foundation/input/Input_KeyTable.h"
#include "foundation/pal/PAL_Cursor.h"
#include "foundation/pal/PAL_Window.h"

namespace Test
{
namespace
{
double virtualNow = 0.0;
// Stands still while frames run: Advance moves virtualNow alone, and this changes through
// SetCalendarSeconds.
double virtualCalendar = 1.0e9;
// The thread the clock is virtual for: the one running the frames.
std::thread::id clockThread;

double VirtualMilliseconds()
{
    if (std::this_thread::get_id() == clockThread)
        return virtualNow;
    // The engines' own threads pace themselves in real time (a streaming
    // pass every 30 ms, network polls), which no frame advances.
    using Milliseconds = std::chrono::duration<double, std::milli>;
    return Milliseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double VirtualCalendarSeconds()
{
    return virtualCalendar;
}
} // namespace

// The constructing thread becomes the one that sees virtual time, so the frames must run on it.
// The start value and the thread are set before Core can read the clock.
VirtualClock::VirtualClock(double startMilliseconds)
{
    virtualNow = startMilliseconds;
    clockThread = std::this_thread::get_id();
    Core::SetClockSource(&VirtualMilliseconds, &VirtualCalendarSeconds);
}

VirtualClock::~VirtualClock()
{
    Core::SetClockSource(nullptr);
}

double VirtualClock::Now()
{
    return virtualNow;
}

void VirtualClock::Advance(double milliseconds)
{
    const double start = virtualNow;
    // The sum is rounded to a double and can land slightly low; near 1,000,000,000 neighbouring
    // doubles are about 0.0000001 apart. Code that subtracts two readings would then see less than
    // a full step, so next climbs to the following double until the difference is at least what
    // was asked.
    double next = start + milliseconds;
    while (next - start < milliseconds)
        next = std::nextafter(next, HUGE_VAL);
    virtualNow = next;
}

void VirtualClock::SetCalendarSeconds(double seconds)
{
    virtualCalendar = seconds;
}

void TestLevelFactory::AddLevel(const Core::String& name, Fill fill, Make make)
{
    // A level's index is its place in the order of these calls.
    levels.push_back(Entry{name, std::move(fill), std::move(make)});
}

Zemira::Level* TestLevelFactory::CreateLevel(uint32_t index)
{
    if (index >= levels.size())
        return nullptr;
    // Recorded before the callbacks run; an index past the end leaves no record.
    created.push_back(index);
    const Entry& entry = levels[index];
    // A make callback can supply a class derived from Level; without one a plain Level is made.
    // The name is set before fill runs, so fill can read it or replace it.
    Zemira::Level* level = entry.make ? entry.make() : new (__FILE__, __LINE__) Zemira::Level();
    level->SetName(entry.name);
    if (entry.fill)
        entry.fill(*level);
    return level;
}

bool TestLevelFactory::GetLevelIndex(const Core::String& name, uint32_t* index)
{
    // With duplicate names the first added wins, and index is left unwritten when nothing matches.
    for (size_t i = 0; i < levels.size(); ++i)
    {
        if (levels[i].name == name)
        {
            *index = static_cast<uint32_t>(i);
            return true;
        }
    }
    return false;
}

GameHarness::GameHarness(Drawing drawing) : backend(new HarnessBackend(drawing == Drawing::OnePixel))
{
    // The backend goes in before the calls below. Pending messages and the cursor count outlive a
    // harness, so they are cleared here and in the destructor to keep one test's leftovers out of
    // the next.
    PAL::SetBackend(backend);
    PAL::DiscardPendingMessages();
    PAL::ResetCursorCount();
}

GameHarness::~GameHarness()
{
    // The order matters: the game shuts down while its backend is still installed, and the backend
    // is deleted after PAL has let go of it.
    EndGame();
    PAL::DiscardPendingMessages();
    PAL::ResetCursorCount();
    PAL::SetBackend(nullptr);
    delete backend;
}

Engine::ApplicationSettings GameHarness::Settings(int32_t width, int32_t height)
{
    Engine::ApplicationSettings settings;
    settings.width = width;
    settings.height = height;
    settings.fullScreen = false;
    settings.verticalSync = false;
    return settings;
}

void GameHarness::Adopt(Engine::Application* game)
{
    EndGame();
    application = game;
    frames = 0;
}

void GameHarness::EndGame()
{
    if (!application)
        return;
    application->Shutdown();
    application = nullptr;
}

Zemira::Game* GameHarness::GetGame() const
{
    // Null when there is no application, and also when the one adopted is not a Zemira::Game.
    return dynamic_cast<Zemira::Game*>(application.Get());
}

bool GameHarness::RunFrame()
{
    // Messages are pumped before the frame begins. When this returns false, neither the clock nor
    // the frame count has moved.
    if (!application || !PAL::PumpMessages())
        return false;
    application->BeginFrame();
    application->Step();
    // Time moves before EndFrame, so a game locked to 60 frames a second finds its full frame
    // already elapsed there.
    VirtualClock::AdvanceFrame();
    // A game locked to a slower rate than the clock's would wait forever.
    if (auto* rendering = dynamic_cast<Engine::RenderingApplication*>(application.Get()))
    {
        // A lock at 30 frames a second asks for about 33.3 ms where the clock has given about
        // 16.7, and virtual time stands still during a wait. Dropping the lock turns a hang into a
        // reported failure.
        if (rendering->IsFrameRateLocked() && rendering->GetDesiredFrameRate() > 0.0 &&
            rendering->GetMillisecondsPerFrame() > VirtualClock::kFrameMilliseconds)
        {
            ADD_FAILURE() << "the game locks its frames to " << rendering->GetDesiredFrameRate()
                          << " per second; the harness clock runs 60";
            rendering->LockFrameRate(false);
        }
    }
    application->EndFrame();
    ++frames;
    return true;
}

int32_t GameHarness::RunFrames(int32_t n)
{
    int32_t run = 0;
    // A result below n means that a frame could not run.
    while (run < n && RunFrame())
        ++run;
    return run;
}

void GameHarness::PressKey(int32_t code)
{
    // A code without a virtual key gives a negative number and is ignored.
    const int32_t key = Input::VirtualKeyOf(code);
    if (key >= 0)
        backend->PressKey(static_cast<uint8_t>(key), true);
}

void GameHarness::ReleaseKey(int32_t code)
{
    const int32_t key = Input::VirtualKeyOf(code);
    if (key >= 0)
        backend->PressKey(static_cast<uint8_t>(key), false);
}

void GameHarness::ReleaseAllKeys()
{
    std::memset(backend->keys, 0, sizeof backend->keys);
}

void GameHarness::MoveMouse(int32_t x, int32_t y)
{
    auto* rendering = dynamic_cast<Engine::RenderingApplication*>(application.Get());
    if (!rendering)
        return;
    const PAL::WindowHandle window = rendering->GetWindow()->GetHandle();
    int32_t originX = 0, originY = 0, width = 0, height = 0;
    backend->GetWindowClientPosition(window, originX, originY);
    backend->GetWindowClientSize(window, width, height);
    backend->cursorX = originX + x;
    // Callers count y from the bottom of the client area, the backend's cursor from the top of the
    // screen. In a window 240 high, y = 0 becomes originY + 239 and y = 239 becomes originY.
    backend->cursorY = originY + (height - 1 - y);
}

void GameHarness::PressButton(int32_t button)
{
    backend->PressButton(button, true);
}

void GameHarness::ReleaseButton(int32_t button)
{
    backend->PressButton(button, false);
}

PAL::FakeBackend& GameHarness::GetBackend()
{
    return *backend;
}
} // namespace Test
