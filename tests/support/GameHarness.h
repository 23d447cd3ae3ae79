#pragma once

// The game test harness: a whole game run frame by frame, headless, on a
// virtual clock, with keyboard and mouse scripted by the test.
//
//   Test::TestLevelFactory* factory = new Test::TestLevelFactory();
//   factory->AddLevel("first", [](Zemira::Level& level) {
//       Zemira::Layer* layer = new Zemira::Layer(0.0f);
//       level.AddLayer(layer);
//       layer->AddGameObject(new MyObject());
//   });
//   factory->AddLevel("second", ...);
//
//   Test::GameHarness harness;                       // clock and input first
//   Zemira::Game& game = harness.Start(new Zemira::Game(factory, Test::GameHarness::Settings(), 0));
//   harness.RunFrames(3);                            // frames 1-2 run no update, frame 3 the first
//   harness.PressKey(Input::kKeySpace);
//   harness.RunFrames(1);
//   harness.MoveMouse(100, 50);                      // client pixels, y up
//   harness.PressButton(Input::Mouse::kLeft);
//
// What it sets up, in this order:
// - A PAL backend that makes real SDL windows (the offscreen driver under
//   the test environment, so OpenGL draws with llvmpipe) but answers every
//   keyboard, mouse, message-box and exit query from the fake backend's
//   fields, which the input helpers below set. Nothing reaches the real
//   keyboard or pointer.
// - Windows of one pixel, by default: the game is told, and keeps, the size
//   it asked for, and OpenGL runs as ever (contexts, textures, states, every
//   draw call), but drawing a frame costs next to nothing, and what is read
//   back from it means nothing (Test::PixelAt fails while such a harness
//   lives). A test that reads pixels (ReadPixels, screenshots) asks for
//   windows of their full size:
//
//       ::Test::GameHarness harness(::Test::GameHarness::Drawing::FullWindow);
// - The virtual clock: one source for Core::GetTime and the millisecond
//   clock (timeGetTime), starting at 1000 ms. It stands still inside a frame
//   and moves on by exactly 1000/60 ms between a frame's step and its end, so
//   the frame lock (60 frames per second) never waits. It is virtual only for
//   the thread that made it: the engines' own threads (the sound engine's
//   streaming pass, network threads) read the real clock, so their sleeps
//   last real time whether frames run or not.
//
// A frame is what the run loop does: pump the messages, BeginFrame, Step,
// (the clock moves on), EndFrame. Because the clock stands still inside a
// frame, the first step takes no time: frame 1 builds and starts the level
// without an update, frame 2 updates with dt 0 (so it skips its update too),
// and every frame from 3 on updates with dt = 1/60 s. After a level switch
// the switch frame itself updates (the switch runs at the head of the
// update).
//
// Inside a TEST body write ::Test::GameHarness: there "Test" names
// GoogleTest's class.
//
// The game's keyboard ignores keys held at its first update and keys held
// across a level switch until every key is up (or 120 updates have passed):
// press keys after the first update, release them before a switch
// (ReleaseAllKeys). After a switch, too, one frame runs no update: the rest
// of the switch frame took no virtual time.
//
// The destructor shuts the game down (Game::Shutdown, as the run loop does),
// releases it and puts the real clock and backend back. Declare whatever the
// game's objects write into (journals, counters) before the harness, so it
// is still there while the game ends.

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/pal/PAL_FakeBackend.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/loop/Zemira_LevelFactory.h"
#include "render/scene/Engine_RenderingApplication.h"

namespace Test
{
// The virtual clock; installed for the life of the object (one at a time).
class VirtualClock
{
public:
    static constexpr double kFrameMilliseconds = 1000.0 / 60.0;

    explicit VirtualClock(double startMilliseconds = 1000.0);
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    static double Now();
    // Moves on by the time given (no less: a step whose rounding would come
    // out short is lengthened by the last bit, so a frame lock of exactly
    // that length never waits).
    static void Advance(double milliseconds);
    static void AdvanceFrame() { Advance(kFrameMilliseconds); }
    static void SetCalendarSeconds(double seconds);
};

// A level factory of named levels built by functions. CreateLevel makes the
// level (a plain Zemira::Level, or what `make` returns), names it and lets
// `fill` add its layers and objects; it records what it was asked.
class TestLevelFactory : public Zemira::LevelFactory
{
public:
    using Fill = std::function<void(Zemira::Level&)>;
    using Make = std::function<Zemira::Level*()>;

    void AddLevel(const Core::String& name, Fill fill = nullptr, Make make = nullptr);

    uint32_t GetLevelCount() override { return static_cast<uint32_t>(levels.size()); }
    Zemira::Level* CreateLevel(uint32_t index) override;
    void ClearObjects() override { ++clearObjectsCalls; }
    bool GetLevelIndex(const Core::String& name, uint32_t* index) override;

    // Indices of the levels made, in order.
    std::vector<uint32_t> created;
    int32_t clearObjectsCalls = 0;

private:
    struct Entry
    {
        Core::String name;
        Fill fill;
        Make make;
    };
    std::vector<Entry> levels;
};

// A backend with real SDL windows (for OpenGL) and scripted input.
class HarnessBackend;

class GameHarness
{
public:
    // See above: one-pixel windows, or windows of the size asked for.
    enum class Drawing
    {
        OnePixel,
        FullWindow
    };

    explicit GameHarness(Drawing drawing = Drawing::OnePixel);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // A small window, not full screen, without vertical sync.
    static Engine::ApplicationSettings Settings(int32_t width = 320, int32_t height = 240);

    // Takes the game (made after the harness, so that it opens its window on
    // the harness's backend and reads the virtual clock) and holds it.
    template <class G> G& Start(G* game)
    {
        Adopt(game);
        return *game;
    }
    void Adopt(Engine::Application* game);

    // One frame; false (and nothing run) once the quit message came.
    bool RunFrame();
    // Up to n frames; the number run.
    int32_t RunFrames(int32_t n);
    int32_t GetFrameCount() const { return frames; }

    // Input, seen by the game's devices at their next update. Keys are
    // engine key codes (Input::KeyCode); buttons 0 left, 1 middle, 2 right.
    void PressKey(int32_t code);
    void ReleaseKey(int32_t code);
    void ReleaseAllKeys();
    // The cursor at a client pixel of the game's window, y from the bottom
    // edge (as Input::Mouse reports it).
    void MoveMouse(int32_t x, int32_t y);
    void PressButton(int32_t button);
    void ReleaseButton(int32_t button);

    // What the fake side captured: message boxes and process exits.
    PAL::FakeBackend& GetBackend();
    Engine::Application* GetApplication() const { return application.Get(); }
    Zemira::Game* GetGame() const;

private:
    void EndGame();

    HarnessBackend* backend;
    VirtualClock clock;
    Core::Pointer<Engine::Application> application;
    int32_t frames = 0;
};
} // namespace Test
