// Loaded games: an object read from a save game is made by the class
// registry and does not start, yet it must go on as the saved one did.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/core/Core_Time.h"
#include "foundation/input/Input_KeyTable.h"
#include "framework/loop/Zemira_Layer.h"
#include "game/actors/The_Varnok_BlinkingTextClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "game/actors/The_Varnok_SmokeClass.h"
#include "game/actors/The_Varnok_Timer.h"
#include "game/levels/The_Varnok_Intro.h"
#include "game/levels/The_Varnok_IntroFade.h"
#include "game/levels/The_Varnok_Level1.h"
#include "game/levels/The_Varnok_Report.h"
#include "tests/game/support/PlayLevelSupport.h"
#include "tests/game/support/ReplayTestSupport.h"

namespace
{
using GameTest::ScriptedGame;

// Where the player and its shadow stood after each update.
struct Walked
{
    float x, y, shadowX, shadowY;
    bool operator==(const Walked&) const = default;
};

// W for 20 updates, then D for 20, from rest; the shadow is the one its
// layer holds, shown, and sits 12 below where the player stood when it
// moved it (before the update's physics step). Stops at the first fault.
std::vector<Walked> Walk(ScriptedGame& play)
{
    std::vector<Walked> steps;
    for (int32_t key : {Input::kKeyW, Input::kKeyD})
    {
        play.Harness().PressKey(key);
        for (int32_t i = 0; i < 20; ++i)
        {
            PlayerClass* player = FindObject<PlayerClass>("player");
            if (!player)
            {
                ADD_FAILURE() << "no player";
                return steps;
            }
            const Math::Point2D before = player->GetPosition();
            play.Updates(1);
            Zemira::Sprite* shadow = FindObject<Zemira::Sprite>("playerShadow");
            if (!shadow || player->shadow.Get() != shadow || !shadow->GetVisible() ||
                shadow->GetPositionX() != before.x ||
                shadow->GetPositionY() != before.y - PlayerClass::kShadowDrop)
            {
                ADD_FAILURE() << "step " << steps.size() << ": the shadow does not follow the player from ("
                              << before.x << ", " << before.y << ")";
                return steps;
            }
            steps.push_back({player->GetPositionX(), player->GetPositionY(), shadow->GetPositionX(),
                             shadow->GetPositionY()});
        }
        play.Harness().ReleaseAllKeys();
    }
    return steps;
}

// Saved in the middle of the first act, once the cage has opened: the loaded
// player walks the way the saved one went on to walk, shadow and all.
TEST(GameLoadTest, ALoadedPlayerWalksAsTheSavedOneAndItsShadowFollows)
{
    ScriptedGame play;
    play.IntroToMenu();
    play.MenuToPlay();
    const std::string name = play.SaveName("act1");
    ASSERT_TRUE(play.Game().RequestSave(name.c_str()));
    play.Updates(1);
    const std::vector<Walked> saved = Walk(play);
    ASSERT_EQ(saved.size(), 40u);
    EXPECT_GT(saved[19].y - saved[0].y, 20.0f) << "W walks up";
    EXPECT_GT(saved[39].x - saved[20].x, 20.0f) << "D walks right";

    ASSERT_TRUE(play.Game().RequestLoad(name.c_str()));
    play.Updates(1);
    EXPECT_EQ(FindObject<PlayerClass>("player")->speed, 100.0f);
    EXPECT_EQ(Walk(play), saved);
}

std::string SaveName(const char* what)
{
    return std::string("loadtest_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
           std::to_string(getpid()) + "_" + what;
}

void RemoveSave(const std::string& name)
{
    std::remove((std::string(Zemira::Game::GetDirectory().c_str()) + "/Saves/" + name).c_str());
}

// The play level saved in its last act, with an enemy about, a room caught
// shrinking by a shot and the time trial's timer: each loaded object goes on
// as a started one would, from the load.
TEST(GameLoadTest, ThePlayLevelsObjectsGoOnFromTheLoad)
{
    GameTest::PlayLevel level;
    MyGame& game = level.Game();
    EnemyClass& enemy = level.AddEnemy(Math::Point2D(300.0f, 0.0f));
    auto* room = static_cast<RoomClass*>(FindObject<RoomClass>("room0")->Clone());
    room->SetName("room");
    room->SetVisible(true);
    level.Teleport(*room, Math::Point2D(-600.0f, 600.0f));
    room->SetScale(0.5f, 0.5f);
    level.PlayLayer().AddGameObject(room);
    auto* smoke = static_cast<SmokeClass*>(FindObject<SmokeClass>("smoke0")->Clone());
    smoke->SetName("smoke5");
    level.PlayLayer().AddGameObject(smoke);
    level.Player().speed = Level1::kFinalActSpeed;
    level.RunFrames(2);
    const std::string name = SaveName("play");
    ASSERT_TRUE(game.RequestSave(name.c_str()));
    level.RunFrames(30);

    ASSERT_TRUE(game.RequestLoad(name.c_str()));
    const uint32_t loadedAt = GameTest::PlayLevel::NextFrameMilliseconds();
    level.RunFrames(1);
    RemoveSave(name);
    ASSERT_NE(FindObject<EnemyClass>("enemy"), &enemy) << "the level was loaded";

    PlayerClass& player = level.Player();
    EXPECT_EQ(player.speed, Level1::kFinalActSpeed) << "the last act's push";
    EXPECT_EQ(player.shadow.Get(), FindObject<Zemira::Sprite>("playerShadow"));
    EXPECT_EQ(FindObject<EnemyClass>("enemy")->lastTrailTime, loadedAt)
        << "the trail clock starts at the load";
    EXPECT_EQ(FindObject<Timer>("text1")->startTime, static_cast<float>(loadedAt));

    // The room shrinks on to its smallest and grows back to full size.
    RoomClass& loadedRoom = *FindObject<RoomClass>("room");
    float smallest = 1.0f;
    float sx = 0.0f;
    float sy = 0.0f;
    for (int32_t i = 0; i < 40; ++i)
    {
        level.RunFrames(1);
        loadedRoom.GetScale(sx, sy);
        smallest = std::min(smallest, sx);
    }
    EXPECT_LE(smallest, RoomClass::kSmallest);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(loadedRoom.shrunk, 0);
}

// The intro, the tutorial and the game-over level, saved a while after they
// started and loaded: the intro's timeline, the blinking prompt and the
// report's wait all run from the load.
TEST(GameLoadTest, TheOtherLevelsRunFromTheLoad)
{
    struct Case
    {
        const char* level;
        uint32_t index;
    };
    for (const Case& c : {Case{"intro", 4}, Case{"Tutorial", 3}, Case{"gameOver", 2}})
    {
        SCOPED_TRACE(c.level);
        GameTest::ScriptFolder scripts;
        scripts.Write("report.varnok", "report\n");
        GameTest::RunningGame running(c.index, 256, 192);
        running.harness.RunFrames(40);
        const std::string name = SaveName(c.level);
        ASSERT_TRUE(running.game->RequestSave(name.c_str()));
        running.harness.RunFrames(20);
        ASSERT_TRUE(running.game->RequestLoad(name.c_str()));
        const uint32_t loadedAt = Core::GetMilliseconds();
        running.harness.RunFrames(1);
        RemoveSave(name);

        if (c.index == 4)
        {
            EXPECT_EQ(static_cast<Intro*>(running.game->GetCurrentLevel())->startTime, loadedAt);
        }
        else if (c.index == 3)
        {
            // Counted down from 100, the prompt blinks at every tenth update.
            auto* prompt = FindObject<BlinkingTextClass>("Spacebar");
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->blinkCounter, 99);
            const bool shown = prompt->GetVisible();
            running.harness.RunFrames(10);
            EXPECT_NE(prompt->GetVisible(), shown);
        }
        else
        {
            Report* report = FindObject<Report>("report");
            ASSERT_NE(report, nullptr);
            EXPECT_EQ(report->startTime, loadedAt);
            // Two seconds of nothing from the load, then the report is told.
            running.harness.RunFrames(110);
            EXPECT_TRUE(report->GetText().empty());
            running.harness.RunFrames(20);
            EXPECT_FALSE(report->GetText().empty());
        }
    }
}
} // namespace
