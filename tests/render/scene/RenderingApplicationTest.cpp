#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <memory>

#include "foundation/core/Core_Time.h"
#include "render/renderer/Renderer_IRenderer.h"
#include "render/scene/Engine_RenderingApplication.h"
#include "tests/render/renderer/GLTestWindow.h"

using Engine::RenderingApplication;

namespace
{
double fakeNow = 0.0;
double FakeClock()
{
    return fakeNow;
}

// On the fake clock a yield lets a tenth of a millisecond pass, and a rest
// the time asked for and a little more (a sleep wakes late); on the real
// clock the rests sleep.
class CountingApplication : public RenderingApplication
{
public:
    using RenderingApplication::RenderingApplication;
    void Yield() override
    {
        ++yields;
        fakeNow += yieldStep;
    }
    void Rest(double milliseconds) override
    {
        ++rests;
        rested += milliseconds;
        if (realClock)
            RenderingApplication::Rest(milliseconds);
        else
            fakeNow += milliseconds + lateWake;
    }
    int yields = 0;
    double yieldStep = 0.1;
    int rests = 0;
    double rested = 0.0;
    double lateWake = 0.05;
    bool realClock = false;
};

Engine::ApplicationSettings Windowed()
{
    Engine::ApplicationSettings settings;
    settings.width = 64;
    settings.height = 48;
    settings.fullScreen = false;
    settings.verticalSync = false;
    return settings;
}

class RenderingApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(video.Started()) << SDL_GetError();
        app = std::make_unique<CountingApplication>(Windowed());
        ASSERT_NE(app->GetRenderer(), nullptr);
    }
    void TearDown() override
    {
        app.reset();
        Core::SetClockSource(nullptr);
    }
    // One frame whose step takes stepMs on the fake clock.
    void FakeFrame(double stepMs)
    {
        app->BeginFrame();
        fakeNow += stepMs;
        app->EndFrame();
    }

    VideoSession video;
    std::unique_ptr<CountingApplication> app;
};
} // namespace

TEST_F(RenderingApplicationTest, MakesWindowRendererAndInputAndPublishesThem)
{
    EXPECT_EQ(RenderingApplication::GetInstance(), app.get());
    EXPECT_EQ(Engine::Application::GetInstance(), app.get());
    EXPECT_EQ(Engine::FontCache::GetInstance(), &app->GetFontCache());
    EXPECT_EQ(Renderer::IRenderer::GetInstance().Get(), app->GetRenderer());
    EXPECT_NE(app->GetMouse(), nullptr);
    EXPECT_NE(app->GetKeyboard(), nullptr);
    EXPECT_FALSE(app->IsFullScreen());
    EXPECT_EQ(app->GetRenderer()->GetDisplaySettings().width, 64);

    // Windowed: caption kept, not topmost, no sizing border or maximize box, shown.
    const PAL::Window& window = *app->GetWindow();
    EXPECT_TRUE(window.IsDecorated());
    EXPECT_FALSE(window.IsTopMost());
    EXPECT_FALSE(window.IsResizable());
    EXPECT_FALSE(window.HasMaximizeBox());
    EXPECT_TRUE(window.IsVisible());
    EXPECT_NE(window.GetCallbacks().close, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetSDLWindow()) & SDL_WINDOW_OPENGL);

    // Asking for the mode already in force changes nothing.
    app->ToggleFullScreen(false);
    EXPECT_FALSE(app->IsFullScreen());

    app.reset();
    EXPECT_EQ(RenderingApplication::GetInstance(), nullptr);
    EXPECT_EQ(Engine::FontCache::GetInstance(), nullptr);
    EXPECT_FALSE(Renderer::IRenderer::GetInstance());
}

TEST_F(RenderingApplicationTest, FullScreenWindowLosesItsDecorationAndStaysOnTop)
{
    app.reset();
    Engine::ApplicationSettings settings = Windowed();
    settings.fullScreen = true;
    app = std::make_unique<CountingApplication>(settings);
    const PAL::Window& window = *app->GetWindow();
    EXPECT_FALSE(window.IsDecorated());
    EXPECT_TRUE(window.IsTopMost());
    EXPECT_FALSE(window.IsResizable());
    int32_t x = -1, y = -1, width = 0, height = 0;
    window.GetPosition(x, y);
    window.GetClientSize(width, height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    ASSERT_NE(app->GetRenderer(), nullptr) << "a display without the mode gives a windowed renderer";
}

TEST_F(RenderingApplicationTest, FrameControlsStartAsDocumented)
{
    EXPECT_FALSE(app->IsFrameRateLocked());
    EXPECT_EQ(app->GetDesiredFrameRate(), 1000.0);
    EXPECT_EQ(app->GetMillisecondsPerFrame(), 1.0);
    EXPECT_EQ(app->GetCurrentFrameRate(), 0.0);
    app->SetDesiredFrameRate(50.0);
    EXPECT_EQ(app->GetMillisecondsPerFrame(), 20.0);
    EXPECT_EQ(app->GetDesiredFrameRate(), 50.0);
}

TEST_F(RenderingApplicationTest, FrameLockHoldsTheDesiredRateOnTheFakeClock)
{
    Core::SetClockSource(&FakeClock);
    app->SetDesiredFrameRate(60.0);
    app->LockFrameRate(true);
    auto counted = [&]
    {
        app->yields = 0;
        app->rests = 0;
        app->rested = 0.0;
    };
    for (int frame = 0; frame < 3; ++frame)
    {
        counted();
        const double start = fakeNow;
        FakeFrame(5.0);
        // 5 ms of work, asleep until a millisecond is left, then yields.
        EXPECT_EQ(app->rests, 1);
        EXPECT_NEAR(app->rested, 1000.0 / 60.0 - 5.0 - 1.0, 1e-9);
        EXPECT_GE(app->yields, 1);
        EXPECT_LE(app->yields, 10) << "yields only for the last millisecond";
        EXPECT_GE(fakeNow - start, 1000.0 / 60.0);
        EXPECT_LT(fakeNow - start, 1000.0 / 60.0 + app->yieldStep);
        EXPECT_LE(app->GetCurrentFrameRate(), 60.0);
        EXPECT_GT(app->GetCurrentFrameRate(), 59.6);
    }

    // A sleep that wakes past the end of the frame makes it longer, never
    // shorter; nothing is yielded after it.
    counted();
    app->lateWake = 3.0;
    FakeFrame(5.0);
    EXPECT_EQ(app->rests, 1);
    EXPECT_EQ(app->yields, 0);
    EXPECT_NEAR(app->GetCurrentFrameRate(), 1000.0 / (1000.0 / 60.0 + 2.0), 1e-6);
    app->lateWake = 0.05;

    // With less than a millisecond left the lock only yields.
    counted();
    FakeFrame(16.0);
    EXPECT_EQ(app->rests, 0);
    EXPECT_GE(app->yields, 6);
    EXPECT_LE(app->GetCurrentFrameRate(), 60.0);

    // A frame that already took long enough does not wait at all.
    counted();
    FakeFrame(25.0);
    EXPECT_EQ(app->yields + app->rests, 0);
    EXPECT_DOUBLE_EQ(app->GetCurrentFrameRate(), 40.0);

    // Unlocked: never waits, the rate is what the frame took.
    app->LockFrameRate(false);
    FakeFrame(5.0);
    EXPECT_EQ(app->yields + app->rests, 0);
    EXPECT_DOUBLE_EQ(app->GetCurrentFrameRate(), 200.0);

    // A rate of 0 or below waits for nothing rather than forever.
    app->LockFrameRate(true);
    for (double rate : {0.0, -10.0})
    {
        app->SetDesiredFrameRate(rate);
        FakeFrame(5.0);
        EXPECT_EQ(app->yields + app->rests, 0) << rate;
    }
}

TEST_F(RenderingApplicationTest, FrameLockHoldsSixtyOnTheRealClock)
{
    RenderingApplication& real = *app;
    app->yieldStep = 0.0; // the real clock moves by itself
    app->realClock = true;
    real.SetDesiredFrameRate(60.0);
    real.LockFrameRate(true);
    constexpr int kFrames = 12;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        real.BeginFrame();
        real.GetRenderer()->Clear(Math::Vector4D(0, 0, 0, 1), 1.0f, 0);
        real.EndFrame();
        EXPECT_LE(real.GetCurrentFrameRate(), 60.0 + 1e-9);
    }
    const double elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(elapsedMs, kFrames * 1000.0 / 60.0 - 1.0);
    // Generous: a loaded machine draws slowly, but the lock must not stall
    // (a second a frame would be a lock gone wrong).
    EXPECT_LT(elapsedMs, kFrames * 1000.0);
}
