// What a refused save game's read did to the running level through its
// scripts is taken back whole: the layers it added, newest first; the mount
// links it undid, on both sides; and the hold it put on the level's music.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sound/Zemira_Jukebox.h"
#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"
#include "tests/framework/support/SoundFixture.h"

namespace ReadOnceSaveGame
{
namespace
{
// Level scripts that find the running level through the game, as a save
// game is read: they add it layers, or undo its camera's mount links.
const char* const kAddsLayers = R"lua(
  function Constructor()
    local level = Game:GetCurrentLevel()
    for i = 1, (LayersToAdd or 0) do level:AddLayer(NewLayer()) end
  end
)lua";
const char* const kUnmountsTheRunningCamerasRiders = R"lua(
  function Constructor()
    local level = Game:GetCurrentLevel()
    local camera = level:GetGameObjectsByName("camera")[1]
    for _, name in ipairs(RidersToLetGo or {}) do
      camera:UnMount(level:GetGameObjectsByName(name)[1])
    end
  end
)lua";
// A level script that, as a save game is read, stops the running level's
// music and gives the running level its own jukebox.
const char* const kSwapsTheRunningJukeBox = R"lua(
  function Constructor()
    local level = Game:GetCurrentLevel()
    if level:GetJukeBox() then level:GetJukeBox():StopMusic() end
    if self:GetJukeBox() then level:CreateJukeBox(self:GetJukeBox()) end
  end
)lua";
} // namespace

class ReadTakeBacksTest : public ReadOnceSaveGameFixture
{
protected:
    void SetUp() override
    {
        ReadOnceSaveGameFixture::SetUp();
        WriteScript("adds_layers.lua", kAddsLayers);
        WriteScript("unmounts_the_running_cameras_riders.lua", kUnmountsTheRunningCamerasRiders);
        WriteScript("swaps_the_running_jukebox.lua", kSwapsTheRunningJukeBox);
    }

    void TearDown() override
    {
        Run("LayersToAdd = nil RidersToLetGo = nil");
        ReadOnceSaveGameFixture::TearDown();
    }

    // The save cut short: refused.
    void LoadRefused()
    {
        const std::string whole = Saved();
        ASSERT_FALSE(Load(whole.substr(0, whole.size() - 1)));
    }
};

// A "Constructor" that adds layers to the running level, as a refused save
// game is read: each comes off again, the newest first (only the level's last
// layer can be withdrawn), and the level's own layer keeps its index.
TEST_F(ReadTakeBacksTest, LayersAddedToTheRunningLevelComeOffNewestFirst)
{
    for (const int added : {1, 2, 3})
    {
        SCOPED_TRACE(std::to_string(added) + " layers added");
        Run("LayersToAdd = 0");
        StartLevelScript("adds_layers.lua");
        Zemira::Level* level = game->GetCurrentLevel();
        ASSERT_EQ(level->GetLayersCount(), 1u);
        const Zemira::Layer* own = level->GetLayer(0u);
        Run("LayersToAdd = " + std::to_string(added));
        const std::string before = ::Test::WholeGameState(*game);
        LoadRefused();
        EXPECT_EQ(level->GetLayersCount(), 1u);
        EXPECT_EQ(level->GetLayer(0u), own);
        EXPECT_EQ(own->GetIndex(), 0u);
        const std::string after = ::Test::WholeGameState(*game);
        EXPECT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
    }
}

// A "Constructor" that makes the running level's camera let go of its riders,
// as a refused save game is read: both sides of each link come back, the
// rider riding on the camera again and the camera carrying its riders in
// their order.
TEST_F(ReadTakeBacksTest, MountLinksARefusedReadUndidComeBackOnBothSides)
{
    for (const char* riders : {"{'player'}", "{'holder'}", "{'player', 'holder'}"})
    {
        SCOPED_TRACE(riders);
        Run("RidersToLetGo = {}");
        StartLevelScript("unmounts_the_running_cameras_riders.lua");
        Zemira::GameObject* camera = Named("camera");
        Zemira::GameObject* player = Named("player");
        Zemira::GameObject* holder = Named("holder");
        ASSERT_TRUE(camera->Mount(player));
        ASSERT_TRUE(camera->Mount(holder));
        harness.RunFrames(1);
        Run(std::string("RidersToLetGo = ") + riders);
        const std::string before = ::Test::WholeGameState(*game);
        LoadRefused();
        EXPECT_EQ(player->GetMountSupport(), camera) << "the rider lost its support";
        EXPECT_EQ(holder->GetMountSupport(), camera) << "the rider lost its support";
        EXPECT_EQ(camera->GetMounts(), (std::vector<Zemira::GameObject*>{player, holder}))
            << "the support lost its rider";
        const std::string after = ::Test::WholeGameState(*game);
        EXPECT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
    }
}

// While a save game is read the running level's music words do nothing (what
// they did could not be taken back); once a refused read is over, whatever
// its "Constructor" did to the running level's jukebox, they work again: a
// level script stops the music, and it plays again.
TEST_F(ReadTakeBacksTest, TheRunningLevelsMusicWordsWorkAgainAfterARefusedRead)
{
    const std::string music = FrameworkTest::ToneFile("read_take_backs_music.wav", 8.0);
    for (const char* script : {"adds_layers.lua", "swaps_the_running_jukebox.lua"})
    {
        SCOPED_TRACE(script);
        StartLevelScript(script);
        auto* jukeBox = new Zemira::JukeBox({Core::String(music.c_str())});
        game->GetCurrentLevel()->SetJukeBox(jukeBox);
        ASSERT_TRUE(jukeBox->PlayMusic(0));
        harness.RunFrames(1);
        LoadRefused();
        ASSERT_EQ(game->GetCurrentLevel()->GetJukeBox(), jukeBox);
        EXPECT_TRUE(jukeBox->IsMusicOn()) << "the read's script stopped the running level's music";
        Run("Game:GetCurrentLevel():GetJukeBox():StopMusic()");
        EXPECT_FALSE(jukeBox->IsMusicOn()) << "StopMusic does nothing after the read";
        EXPECT_TRUE(jukeBox->PlayMusic(0)) << "PlayMusic does nothing after the read";
        EXPECT_TRUE(jukeBox->IsMusicOn());
        harness.RunFrames(1);
    }
}
} // namespace ReadOnceSaveGame
