/*
 * Checks the test clock and the scripted input that other game loop tests rely on. One test
 * freezes the clock and watches a second thread keep waking. The others build a one-level game
 * whose probe object writes down what it sees in its update, run a known number of frames, then
 * compare the notes with exact values. Since the first two frames update nothing, the notes start
 * at the third frame.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "foundation/core/Core_Time.h"
#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "tests/framework/support/FrameworkTestSupport.h"

using FrameworkTest::Journal;
using FrameworkTest::ProbeObject;

namespace
{
// Both clocks, read by an object inside every update.
struct ClockReading
{
    // Milliseconds with their fraction, while dt is in seconds: the first update reads about
    // 1033.33, 1033 and 1/60.
    double time;
    uint32_t milliseconds;
    float dt;
};

// The clock stands still between frames only for the frame thread: an
// engine thread's sleep (timed by the same clock) still ends, so a sound
// engine keeps streaming and noting finished sources while a test waits.
TEST(GameHarnessTest, OtherThreadsSleepInRealTimeWhileTheVirtualClockStandsStill)
{
    ::Test::VirtualClock clock;
    struct Sleeper
    {
        // Atomic because the sleeping thread adds to it while the test thread polls it.
        std::atomic<int> wakes{0};
        static void Main(PAL::Thread* thread)
        {
            auto* self = static_cast<Sleeper*>(thread->GetArgument());
            // A false return from the sleep ends the loop without counting a wake.
            while (thread->KeepRunning() && PAL::SleepThread(10, thread))
                ++self->wakes;
        }
    } sleeper;
    PAL::ThreadManager threads;
    PAL::Thread* thread =
        threads.CreateThread(&Sleeper::Main, nullptr, &sleeper, PAL::ThreadPriority::Normal(), false);
    ASSERT_NE(thread, nullptr);
    const double frozen = Core::GetTime();
    // Bounded to 400 rounds, so a thread that never wakes fails the check below instead of hanging
    // the test.
    for (int i = 0; i < 400 && sleeper.wakes.load() < 3; ++i)
        Core::SleepMilliseconds(5);
    EXPECT_GE(sleeper.wakes.load(), 3);
    EXPECT_EQ(Core::GetTime(), frozen) << "still virtual for this thread";
    threads.StopThread(thread, false);
    // The thread uses the local sleeper, so it must have ended before this scope does.
    threads.JoinThread(thread);
}

TEST(GameHarnessTest, FramesAdvanceBothClocksByOneSixtiethOfASecondAndTheLockNeverWaits)
{
    // Declared before the harness and so destroyed after it: the probe's callback holds a
    // reference to this vector.
    std::vector<ClockReading> readings;
    ::Test::GameHarness harness;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("only",
                      [&readings](Zemira::Level& level)
                      {
                          auto* layer = new Zemira::Layer(0.0f);
                          level.AddLayer(layer);
                          auto* probe = new ProbeObject(nullptr, "clock");
                          probe->onUpdate = [&readings](ProbeObject& self) {
                              readings.push_back({Core::GetTime(), Core::GetMilliseconds(), self.lastDt});
                          };
                          layer->AddGameObject(probe);
                      });
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    game.SetDesiredFrameRate(60.0);
    game.LockFrameRate(true);

    ASSERT_EQ(harness.RunFrames(8), 8);
    // Frames 1 and 2 update nothing (the first step takes no virtual time).
    ASSERT_EQ(readings.size(), 6u);
    for (size_t i = 0; i < readings.size(); ++i)
    {
        // Update i runs in frame i + 3, two steps past the 1000 ms start: 1033.33 for the first,
        // 1116.67 for the sixth.
        const double expected = 1000.0 + (static_cast<double>(i) + 2.0) * 1000.0 / 60.0;
        EXPECT_NEAR(readings[i].time, expected, 1e-9) << "update " << i;
        // The whole milliseconds are cut, not rounded: 1116.67 reads as 1116.
        EXPECT_EQ(readings[i].milliseconds, static_cast<uint32_t>(expected)) << "update " << i;
        EXPECT_EQ(readings[i].dt, static_cast<float>(1.0 / 60.0)) << "update " << i;
    }
    EXPECT_NEAR(game.GetCurrentFrameRate(), 60.0, 1e-6);
}

TEST(GameHarnessTest, ScriptedKeysAndMouseReachTheGamesDevices)
{
    std::vector<std::string> seen;
    ::Test::GameHarness harness;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("only",
                      [&seen](Zemira::Level& level)
                      {
                          auto* layer = new Zemira::Layer(0.0f);
                          level.AddLayer(layer);
                          auto* probe = new ProbeObject(nullptr, "input");
                          probe->onUpdate = [&seen](ProbeObject& self)
                          {
                              Input::Keyboard* keyboard = self.GetNetworkKeyboard();
                              Input::Mouse* mouse = self.GetNetworkMouse();
                              std::string line;
                              line += keyboard->IsTriggered(Input::kKeySpace) ? "space-triggered " : "";
                              line += keyboard->IsPressed(Input::kKeySpace) ? "space-down " : "";
                              // Only the trigger is noted for the mouse button, so a button still
                              // held leaves no word in the second frame after the press.
                              line += mouse->IsTriggered(Input::Mouse::kLeft) ? "left-triggered " : "";
                              line += "at " + std::to_string(mouse->GetPositionX()) + "," +
                                      std::to_string(mouse->GetPositionY());
                              seen.push_back(line);
                          };
                          layer->AddGameObject(probe);
                      });
    harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(320, 240), 0));
    // These frames run no update, so seen is still empty when the input begins.
    harness.RunFrames(2);

    harness.MoveMouse(100, 50);
    harness.RunFrames(1);
    harness.PressKey(Input::kKeySpace);
    harness.PressButton(Input::Mouse::kLeft);
    harness.RunFrames(2);
    harness.ReleaseKey(Input::kKeySpace);
    // 239 is the last row of a window 240 pixels high.
    harness.MoveMouse(0, 239);
    harness.RunFrames(1);

    // One line per updated frame: the move, the press, the hold, then the release together with
    // the second move. The triggers show in the press frame alone, and space-down is gone in the
    // very frame that follows the release.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"at 100,50", "space-triggered space-down left-triggered at 100,50",
                                        "space-down at 100,50", "at 0,239"}));
}
} // namespace
