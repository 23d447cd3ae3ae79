// Whole frames of the game as a player meets them, drawing included, at
// 1024 x 768 through the offscreen driver: the menu, a tutorial page, level 1
// in act 3 and the finale. One iteration is one frame as the run loop makes
// it: the messages, BeginFrame, the step (update and drawing), EndFrame (the
// present and the frame lock), and glFinish, so that the driver's drawing is
// inside the frame as it is when a window's present waits for it.
//
// The game is the game's own, with its content, on the tests' harness (no
// sound device). Its frames run on the harness's virtual clock, so the frame
// lock never waits and a frame costs what its work costs. The menu is run a
// second time on the real clock with the game's own lock at 60 frames a
// second, in a window of 320 x 240 so that its work leaves the lock time to
// wait: the wall time shows the lock holding, the processor time what its
// wait costs.
//
// Counters, per frame: frame_ms, the wall time; cpu_ms, the processor time
// of the whole process (the driver rasterises on threads of its own, which
// the main thread's time would miss); draws, the OpenGL draw calls.
//
// Before any frame a level loads its textures: every image is decoded and
// each of its levels scaled from it and converted for upload. That is timed
// on its own, without OpenGL: the play level's four large textures read
// from the content tree, and made-up images of their sizes (colour noise, a
// soft round shape fading into transparent corners) through every level.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include <vector>

#include "bench/support/DrawCalls.h"
#include "bench/support/StoryPhases.h"
#include "foundation/core/Core_Time.h"
#include "game/content/The_Varnok_MyLevelFactory.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "render/renderer/Renderer_ImageDecoding.h"
#include "render/renderer/Renderer_Surface.h"
#include "tests/support/GameHarness.h"

namespace
{
// The levels by index, as the game's level factory numbers them.
constexpr uint32_t kLevel1 = 0;
constexpr uint32_t kMenu = 1;
constexpr uint32_t kTutorial = 3;

constexpr int kFrames = 120;

double Milliseconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

enum class Scene
{
    Menu,
    Tutorial,
    Act3,
    Finale,
};

enum class Clock
{
    Virtual,
    Real,
};

struct Playing
{
    Playing(Scene scene, Clock clock, int32_t width, int32_t height)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "no-such-backend", 0);
        // The harness installs its virtual clock; the real one goes back in
        // before the game reads any time.
        if (clock == Clock::Real)
            Core::SetClockSource(nullptr);
        const uint32_t level =
            scene == Scene::Menu ? kMenu : (scene == Scene::Tutorial ? kTutorial : kLevel1);
        game = &harness.Start(
            new MyGame(new MyLevelFactory(), Test::GameHarness::Settings(width, height), level));
        harness.RunFrames(3);
        // The pointer rests beside the menu's buttons.
        harness.MoveMouse(width * 7 / 8, height * 3 / 4);
        switch (scene)
        {
        case Scene::Menu:
            // The overlay has lifted.
            harness.RunFrames(100);
            return;
        case Scene::Tutorial:
            // The first page has faded in.
            harness.RunFrames(30);
            return;
        case Scene::Act3:
            Bench::ReachStoryPhase(harness, *game, Bench::StoryPhase::Act3);
            break;
        case Scene::Finale:
            Bench::ReachStoryPhase(harness, *game, Bench::StoryPhase::Finale);
            break;
        }
        // The smoke clouds fill up and the released enemies close in.
        for (int frame = 0; frame < 240; ++frame)
        {
            Bench::HoldView();
            harness.RunFrame();
        }
    }

    // Drawing is timed: windows of their full size.
    Test::GameHarness harness{Test::GameHarness::Drawing::FullWindow};
    MyGame* game = nullptr;
};

void MeasureFrames(benchmark::State& state, Scene scene, Clock clock = Clock::Virtual, int32_t width = 1024,
                   int32_t height = 768)
{
    Playing playing(scene, clock, width, height);
    double wall = 0.0;
    double processor = 0.0;
    long draws = 0;
    for (auto _ : state)
    {
        Bench::HoldView();
        const long drawsBefore = Bench::DrawCalls();
        const double wallStart = Milliseconds(CLOCK_MONOTONIC);
        const double processorStart = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
        if (!playing.harness.RunFrame())
        {
            state.SkipWithError("the game ended");
            break;
        }
        // The offscreen driver's present does not wait for the drawing, as
        // a window's does: the frame's drawing is made to end inside it.
        glFinish();
        processor += Milliseconds(CLOCK_PROCESS_CPUTIME_ID) - processorStart;
        wall += Milliseconds(CLOCK_MONOTONIC) - wallStart;
        draws += Bench::DrawCalls() - drawsBefore;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = wall / n;
    state.counters["cpu_ms"] = processor / n;
    state.counters["draws"] = static_cast<double>(draws) / n;
}

void BM_Menu(benchmark::State& state)
{
    MeasureFrames(state, Scene::Menu);
}
void BM_TutorialPage(benchmark::State& state)
{
    MeasureFrames(state, Scene::Tutorial);
}
void BM_Level1Act3(benchmark::State& state)
{
    MeasureFrames(state, Scene::Act3);
}
void BM_Level1Finale(benchmark::State& state)
{
    MeasureFrames(state, Scene::Finale);
}
void BM_SmallMenuLockedToSixty(benchmark::State& state)
{
    MeasureFrames(state, Scene::Menu, Clock::Real, 320, 240);
}

Renderer::DecodedImage MadeUpImage(int32_t width, int32_t height)
{
    Renderer::DecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height) * 4);
    uint32_t state = 7;
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* p = image.At(x, y);
            for (int c = 0; c < 3; ++c)
            {
                state = state * 1103515245u + 12345u;
                p[c] = static_cast<uint8_t>(state >> 16);
            }
            const double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
            const double fade = 1.0 - 2.0 * std::sqrt(dx * dx + dy * dy);
            p[3] = static_cast<uint8_t>(std::clamp(fade * 2.0, 0.0, 1.0) * 255.0);
        }
    }
    return image;
}

void BM_TextureLevels(benchmark::State& state)
{
    const Renderer::DecodedImage image =
        MadeUpImage(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    std::vector<Core::Pointer<Renderer::Surface>> levels;
    for (auto _ : state)
    {
        Renderer::BuildImageLevels(image, true, true, 4096, levels);
        benchmark::DoNotOptimize(levels.back()->GetPixels());
    }
}

void BM_PlayLevelTextures(benchmark::State& state)
{
    const char* const files[] = {"Resources/Animations/REDGLOW.png", "Resources/Animations/FILMGRAIN.png",
                                 "Resources/Animations/ROOM.png", "Resources/Animations/SPOTLIGHT.png"};
    std::vector<Core::Pointer<Renderer::Surface>> levels;
    for (auto _ : state)
    {
        for (const char* file : files)
        {
            int32_t width = 0, height = 0;
            if (!Renderer::LoadImageLevels(Core::String(file), true, true, 4096, width, height, levels))
            {
                state.SkipWithError("a texture of the content tree did not load");
                return;
            }
        }
    }
}
} // namespace

BENCHMARK(BM_TextureLevels)
    ->Args({1300, 1300})
    ->Args({1024, 768})
    ->Args({664, 500})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayLevelTextures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Menu)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TutorialPage)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1Act3)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1Finale)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallMenuLockedToSixty)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
