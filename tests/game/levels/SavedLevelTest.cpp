// Every level of the game saved while it runs: the save loads back, and a load refused anywhere in it (cut
// short, or with a byte flipped) leaves the running level exactly as it was, and it plays on.
//
// With FUZZ_SAVEGAME_SEEDS naming a folder, each level's save is also written
// there as "level<N>", the seeds of the save-game fuzz target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/sound/Zemira_Jukebox.h"
#include "tests/game/support/GameTestSupport.h"
#include "tests/support/SavedGameState.h"

namespace
{
std::string Saved(Zemira::Game& game)
{
    Core::MemoryFile file;
    game.Save(file);
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// Loads the bytes; whether the game took them.
bool Load(Zemira::Game& game, const std::string& bytes)
{
    Core::MemoryFile file(reinterpret_cast<const uint8_t*>(bytes.data()),
                          static_cast<uint32_t>(bytes.size()));
    game.Load(file);
    return !file.HasFailed();
}

// A level run for half a second, and its save.
struct SavedLevel
{
    explicit SavedLevel(uint32_t index) : running(index)
    {
        frames = running.harness.RunFrames(30);
        real = Saved(*running.game);
        name = running.game->GetCurrentLevel()->GetName();
    }
    GameTest::RunningGame running;
    int32_t frames = 0;
    std::string real;
    Core::String name;
};

// A save holds whether the jukebox's track still sounds, which the sound
// device decides in real time: the music is stopped before states are taken.
void StopMusic(Zemira::Game& game)
{
    if (Zemira::JukeBox* jukeBox = game.GetCurrentLevel()->GetJukeBox())
        jukeBox->StopMusic();
}

class SavedLevelTest : public testing::TestWithParam<uint32_t>
{
};

TEST_P(SavedLevelTest, LoadsBackAndPlaysOn)
{
    SavedLevel saved(GetParam());
    ASSERT_EQ(saved.frames, 30);
    if (const char* seeds = std::getenv("FUZZ_SAVEGAME_SEEDS"))
        std::ofstream(std::string(seeds) + "/level" + std::to_string(GetParam()), std::ios::binary)
            << saved.real;
    MyGame& game = *saved.running.game;
    Zemira::Level* running = game.GetCurrentLevel();
    ASSERT_TRUE(Load(game, saved.real));
    EXPECT_NE(game.GetCurrentLevel(), running);
    EXPECT_EQ(game.GetCurrentLevel()->GetName(), saved.name);
    EXPECT_EQ(saved.running.harness.RunFrames(60), 60);
}

TEST_P(SavedLevelTest, ARefusedLoadLeavesTheRunningLevelWhole)
{
    SavedLevel saved(GetParam());
    MyGame& game = *saved.running.game;
    const std::string& real = saved.real;
    Zemira::Level* level = game.GetCurrentLevel();
    StopMusic(game);
    std::string before = ::Test::WholeGameState(game);
    auto tryLoad = [&](const std::string& bytes, const std::string& what)
    {
        const uint32_t idCounter = Zemira::GameObject::GetIdCounter();
        if (Load(game, bytes))
        {
            // A flipped byte may land where any value is good: the real
            // save takes over again.
            ASSERT_TRUE(Load(game, real)) << what;
            level = game.GetCurrentLevel();
            StopMusic(game);
            before = ::Test::WholeGameState(game);
            return;
        }
        ASSERT_EQ(game.GetCurrentLevel(), level) << what;
        ASSERT_EQ(Zemira::GameObject::GetIdCounter(), idCounter) << what;
        const std::string after = ::Test::WholeGameState(game);
        ASSERT_TRUE(after == before) << what << ": " << ::Test::FirstStateDifference(after, before);
    };
    // A few places all through the file and its very end: the framework's
    // own tests sweep a save byte by byte.
    for (size_t cut :
         {size_t(0), real.size() / 7, real.size() * 2 / 7, real.size() * 3 / 7, real.size() * 4 / 7,
          real.size() * 5 / 7, real.size() * 6 / 7, real.size() - 100, real.size() - 1})
        ASSERT_NO_FATAL_FAILURE(tryLoad(real.substr(0, cut), "cut at " + std::to_string(cut)));
    for (size_t at : {real.size() / 11, real.size() / 3, real.size() / 2, real.size() - 40})
    {
        std::string flipped = real;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
        ASSERT_NO_FATAL_FAILURE(tryLoad(flipped, "byte " + std::to_string(at) + " flipped"));
    }
    EXPECT_EQ(saved.running.harness.RunFrames(60), 60);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SavedLevelTest, testing::Range(0u, MyLevelFactory::kLevelCount));
} // namespace
