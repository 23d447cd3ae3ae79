#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "foundation/input/Input_KeyTable.h"
#include "tests/game/support/GameTestSupport.h"
#include "tests/support/LeakCheck.h"

namespace
{
// The keys the game reads anywhere. Space and Enter come up more often and
// Escape less, so that the random walk gets through the tutorial's pages
// into the play level now and then.
constexpr int32_t kKeys[] = {Input::kKeyEnter, Input::kKeyEnter, Input::kKeySpace,  Input::kKeySpace,
                             Input::kKeySpace, Input::kKeySpace, Input::kKeyEscape, Input::kKeyUp,
                             Input::kKeyDown,  Input::kKeyW,     Input::kKeyA,      Input::kKeyS,
                             Input::kKeyD,     Input::kKeyLeft,  Input::kKeyRight,  Input::kKeyQ};

double SecondsFromEnvironment(const char* name, double fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atof(value) : fallback;
}

// A small window: the offscreen driver's presents do not wait for the
// software renderer, whose queue of frames the game's end then waits for.
constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

// Frames a level may hold the game before the soak moves on to the next.
constexpr int32_t kFramesPerLevel = 3000;

// The level a player reaches after this one.
Core::String NextInStory(const Core::String& level)
{
    if (level == "intro" || level == "gameOver")
        return "menu";
    if (level == "menu")
        return "Tutorial";
    if (level == "Tutorial")
        return "level1";
    return "gameOver";
}

// The game from its first frame, its window and first drawing of every
// level made while the leak check looks away (Mesa keeps blocks of its own).
std::unique_ptr<GameTest::RunningGame> StartGame()
{
#ifdef ENGINE_LEAK_CHECK
    __lsan_disable();
#endif
    const auto start = std::chrono::steady_clock::now();
    auto running = std::make_unique<GameTest::RunningGame>(MyGame::kStartLevel, kWidth, kHeight);
    running->harness.RunFrames(3);
    for (uint32_t level = 0; level < MyLevelFactory::kLevelCount; ++level)
    {
        running->game->GoToLevel(static_cast<double>(level));
        running->harness.RunFrames(4);
    }
    running->game->GoToLevel(static_cast<double>(MyGame::kStartLevel));
    running->harness.RunFrames(2);
#ifdef ENGINE_LEAK_CHECK
    __lsan_enable();
#endif
    std::printf("soak: game started in %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return running;
}

// Random keyboard and mouse input for SOAK_SECONDS of real time (a minute
// unless set), from the intro on: the menu's exit button ends a game, and a
// new one starts. Run by scripts/soak.sh in the ASan build; SOAK_SEED
// repeats a run.
TEST(DISABLED_GameSoak, RandomInputFromTheIntro)
{
    const double seconds = SecondsFromEnvironment("SOAK_SECONDS", 60.0);
    const uint32_t seed = static_cast<uint32_t>(
        SecondsFromEnvironment("SOAK_SEED", static_cast<double>(std::random_device()() & 0x7fffffff)));
    std::printf("soak: seed %u, %.0f s\n", seed, seconds);
    std::mt19937 random(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; };

    std::map<std::string, int64_t> framesPerLevel;
    int64_t frames = 0;
    int32_t games = 0;
    int32_t handOvers = 0;
    const Zemira::Level* lastLevel = nullptr;
    int32_t framesOnLevel = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    {
        std::unique_ptr<GameTest::RunningGame> running = StartGame();
        ++games;
        while (std::chrono::steady_clock::now() < end)
        {
            ::Test::GameHarness& harness = running->harness;
            if (chance(0.08))
            {
                const int32_t key = kKeys[random() % std::size(kKeys)];
                chance(0.5) ? harness.PressKey(key) : harness.ReleaseKey(key);
            }
            if (chance(0.01))
                harness.ReleaseAllKeys();
            if (chance(0.05))
                harness.MoveMouse(static_cast<int32_t>(random() % kWidth),
                                  static_cast<int32_t>(random() % kHeight));
            if (chance(0.01))
            {
                const int32_t button = static_cast<int32_t>(random() % 3);
                chance(0.5) ? harness.PressButton(button) : harness.ReleaseButton(button);
            }
            if (!harness.RunFrame())
            {
                running.reset();
                running.reset();
                running = StartGame();
                ++games;
                lastLevel = nullptr;
                continue;
            }
            ++frames;
            Zemira::Level* level = running->game->GetCurrentLevel();
            if (!level)
                continue;
            ++framesPerLevel[level->GetName().c_str()];
            // Random keys seldom turn all six tutorial pages: a level that
            // has held the game for a while hands over to the next one.
            if (level != lastLevel)
            {
                lastLevel = level;
                framesOnLevel = 0;
            }
            else if (++framesOnLevel == kFramesPerLevel)
            {
                running->game->GoToLevel(NextInStory(level->GetName()));
                ++handOvers;
            }
        }
    }
    std::printf("soak: %lld frames in %d games, %d hand-overs\n", static_cast<long long>(frames), games,
                handOvers);
    for (const auto& [level, count] : framesPerLevel)
        std::printf("soak: %lld frames on \"%s\"\n", static_cast<long long>(count), level.c_str());
    EXPECT_GT(frames, 0);
#ifdef ENGINE_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks are listed above";
#endif
}
} // namespace
