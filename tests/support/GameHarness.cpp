#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "foundation/core/Core_Time.h"
#include "foundation/input/Input_KeyTable.h"
#include "foundation/pal/Internal_SDLBackend.h"
#include "foundation/pal/PAL_Cursor.h"
#include "foundation/pal/PAL_Window.h"

namespace Test
{
namespace
{
double virtualNow = 0.0;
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
    levels.push_back(Entry{name, std::move(fill), std::move(make)});
}

Zemira::Level* TestLevelFactory::CreateLevel(uint32_t index)
{
    if (index >= levels.size())
        return nullptr;
    created.push_back(index);
    const Entry& entry = levels[index];
    Zemira::Level* level = entry.make ? entry.make() : new (__FILE__, __LINE__) Zemira::Level();
    level->SetName(entry.name);
    if (entry.fill)
        entry.fill(*level);
    return level;
}

bool TestLevelFactory::GetLevelIndex(const Core::String& name, uint32_t* index)
{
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

// Windows, their OpenGL contexts and their events come from SDL; input,
// message boxes and exits from the fake backend's fields.
class HarnessBackend : public PAL::FakeBackend
{
public:
    const char* GetVideoDriverName() override { return video.GetVideoDriverName(); }
    PAL::WindowHandle CreateWindow(const PAL::WindowCreateInfo& info) override
    {
        return video.CreateWindow(info);
    }
    bool DestroyWindow(PAL::WindowHandle window) override { return video.DestroyWindow(window); }
    bool ReleaseGLContextOf(PAL::WindowHandle window) override { return video.ReleaseGLContextOf(window); }
    void SetWindowTitle(PAL::WindowHandle window, const char* title) override
    {
        video.SetWindowTitle(window, title);
    }
    void SetWindowIcon(PAL::WindowHandle window, const uint8_t* rgba, int32_t width, int32_t height) override
    {
        video.SetWindowIcon(window, rgba, width, height);
    }
    void SetWindowBordered(PAL::WindowHandle window, bool bordered) override
    {
        video.SetWindowBordered(window, bordered);
    }
    void SetWindowResizable(PAL::WindowHandle window, bool resizable) override
    {
        video.SetWindowResizable(window, resizable);
    }
    void SetWindowTopMost(PAL::WindowHandle window, bool topMost) override
    {
        video.SetWindowTopMost(window, topMost);
    }
    void SetWindowVisible(PAL::WindowHandle window, bool visible) override
    {
        video.SetWindowVisible(window, visible);
    }
    void SetWindowClientPosition(PAL::WindowHandle window, int32_t x, int32_t y) override
    {
        video.SetWindowClientPosition(window, x, y);
    }
    void GetWindowClientPosition(PAL::WindowHandle window, int32_t& x, int32_t& y) override
    {
        video.GetWindowClientPosition(window, x, y);
    }
    void SetWindowClientSize(PAL::WindowHandle window, int32_t width, int32_t height) override
    {
        video.SetWindowClientSize(window, width, height);
    }
    void GetWindowClientSize(PAL::WindowHandle window, int32_t& width, int32_t& height) override
    {
        video.GetWindowClientSize(window, width, height);
    }
    void GetWindowBorders(PAL::WindowHandle window, int32_t& top, int32_t& left, int32_t& bottom,
                          int32_t& right) override
    {
        video.GetWindowBorders(window, top, left, bottom, right);
    }
    void GetUsableScreenArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override
    {
        video.GetUsableScreenArea(x, y, width, height);
    }
    // SDL's own events are taken and dropped (they would pile up); the
    // scripted ones are delivered.
    bool PollEvent(PAL::Event& event) override
    {
        PAL::Event dropped;
        while (video.PollEvent(dropped))
        {
        }
        return FakeBackend::PollEvent(event);
    }

private:
    PAL::SDLBackend video;
};

GameHarness::GameHarness() : backend(new HarnessBackend())
{
    PAL::SetBackend(backend);
    PAL::DiscardPendingMessages();
    PAL::ResetCursorCount();
}

GameHarness::~GameHarness()
{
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
    return dynamic_cast<Zemira::Game*>(application.Get());
}

bool GameHarness::RunFrame()
{
    if (!application || !PAL::PumpMessages())
        return false;
    application->BeginFrame();
    application->Step();
    VirtualClock::AdvanceFrame();
    // A game locked to a slower rate than the clock's would wait forever.
    if (auto* rendering = dynamic_cast<Engine::RenderingApplication*>(application.Get()))
    {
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
    while (run < n && RunFrame())
        ++run;
    return run;
}

void GameHarness::PressKey(int32_t code)
{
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
    backend->cursorY = originY + (height - 1 - y);
}

void GameHarness::PressButton(int32_t button)
{
    if (button >= 0 && button < 3)
        backend->mouseButtons |= 1u << button;
}

void GameHarness::ReleaseButton(int32_t button)
{
    if (button >= 0 && button < 3)
        backend->mouseButtons &= ~(1u << button);
}

PAL::FakeBackend& GameHarness::GetBackend()
{
    return *backend;
}
} // namespace Test
