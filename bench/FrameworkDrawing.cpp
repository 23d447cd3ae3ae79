// The framework's drawing: one frame (Game::Update, then glFinish so the
// OpenGL work is inside the measure) of a level of depth-sorted animated
// sprites and 200 texts, on the offscreen driver. 2,000 sprites and 20,000
// show how the cost grows: per sprite it may grow by log n at most (the
// render queue's depth sort), so 20,000 should cost no more than about 13
// times 2,000 (10 x log 20,000 / log 2,000). The time is wall time per
// frame (the driver draws on threads of its own); the counters: OpenGL draw
// calls per frame, and the time per sprite and per n log2 n.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "bench/support/DrawCalls.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_Text.h"
#include "framework/loop/Zemira_Random.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"

namespace
{
constexpr int kTexts = 200;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Four sheets of 4 x 4 cells of 16 pixels, sixteen frames of 0.1 s each.
std::vector<Core::Pointer<Zemira::SpriteAnimation>> Sheets(const TestImages::TempFolder& folder)
{
    const DrawnTest::Pixel tints[4] = {DrawnTest::kRed, DrawnTest::kGreen, DrawnTest::kBlue,
                                       DrawnTest::kWhite};
    std::vector<Core::Pointer<Zemira::SpriteAnimation>> sheets;
    for (int s = 0; s < 4; ++s)
    {
        std::vector<DrawnTest::Pixel> cells(16, tints[s]);
        for (size_t c = 0; c < cells.size(); c += 2)
            cells[c].a = 160;
        const std::string name = "SHEET" + std::to_string(s);
        const std::string path = DrawnTest::WriteSheet(folder, name + ".png", 16, 16, 4, 4, cells);
        Core::Pointer<Zemira::SpriteAnimation> sheet =
            new Zemira::SpriteAnimation(path.c_str(), 4, 4, std::vector<float>(16, 0.1f));
        sheet->SetName(name.c_str());
        sheets.push_back(sheet);
    }
    return sheets;
}

// Sprites spread over the view at depths 0 to 50, each playing from a
// different frame; texts of twelve characters.
void Fill(DrawnTest::DrawnLevel& scene, int sprites)
{
    Zemira::RandomSeed(11);
    const std::vector<Core::Pointer<Zemira::SpriteAnimation>> sheets = Sheets(scene.folder);
    for (int i = 0; i < sprites; ++i)
    {
        auto* sprite = new Zemira::Sprite({sheets[static_cast<size_t>(i % 4)]});
        sprite->SetPosition(Zemira::RandomPointBetween({-300, -220}, {300, 220}));
        sprite->SetZOrder(Zemira::RandomFloat(0.0f, 50.0f));
        sprite->SetCurrentFrameIndex(static_cast<uint32_t>(i % 16), false);
        sprite->Play(true);
        scene.layer->AddGameObject(sprite);
    }
    const std::string font =
        DrawnTest::WriteFont(scene.folder, "BenchFont", {{'S', DrawnTest::kWhite}, {'0', DrawnTest::kGreen}});
    for (int i = 0; i < kTexts; ++i)
    {
        auto* text = new Zemira::Text(("Score " + std::to_string(100000 + i)).c_str(), font.c_str());
        text->SetPosition(Zemira::RandomPointBetween({-310, -230}, {200, 220}));
        text->SetZOrder(Zemira::RandomFloat(0.0f, 50.0f));
        scene.layer->AddGameObject(text);
    }
}

void BM_DrawLevel(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "no-such-backend", 0);
    const int sprites = static_cast<int>(state.range(0));
    DrawnTest::DrawnLevel scene([sprites](DrawnTest::DrawnLevel& s) { Fill(s, sprites); }, kWidth, kHeight);
    scene.game->GetHUD()->SetCursorVisible(false);
    scene.Update(1.0f / 60.0f);
    glFinish();
    const long drawsBefore = Bench::DrawCalls();
    for (auto _ : state)
    {
        scene.Update(1.0f / 60.0f);
        glFinish();
    }
    const double frames = static_cast<double>(state.iterations());
    const double n = static_cast<double>(sprites);
    state.counters["sprites"] = n;
    state.counters["texts"] = kTexts;
    state.counters["draw calls"] = static_cast<double>(Bench::DrawCalls() - drawsBefore) / frames;
    // Inverted rates: seconds of wall time per sprite, and per n log2 n.
    const auto perUnit = benchmark::Counter::kIsRate | benchmark::Counter::kInvert;
    state.counters["time per sprite"] = benchmark::Counter(frames * n, perUnit);
    state.counters["time per n log2 n"] = benchmark::Counter(frames * n * std::log2(n), perUnit);
}
BENCHMARK(BM_DrawLevel)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
