// Replays of the whole game: what the recorded game ignored is not pressed in
// the replay, and the replay reproduces the recorded run update by update.
//
// Every replay shares the saves folder's file of the game it interrupts: the
// tests of this suite run one at a time (a resource lock in the build).
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Mouse.h"
#include "game/actors/The_Varnok_EnemySpawnClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/levels/The_Varnok_PlayLayer.h"
#include "tests/game/support/ReplayTestSupport.h"

namespace
{
using GameTest::ExpectSameUpdates;
using GameTest::ScriptedGame;
using GameTest::UpdateState;

// A click on the intro skips it, and the button stays down across the switch
// into the menu: the menu, which ignores a button held from before, saw no
// click, and neither does the replay's menu (which would start the tutorial).
TEST(GameReplayTest, AClickHeldOverASwitchIsNoClickInTheReplay)
{
    ScriptedGame play;
    play.Updates(1);
    play.Harness().MoveMouse(20, 20);
    play.Updates(2);
    std::vector<UpdateState> recorded;
    std::vector<UpdateState> played;
    play.RecordAndReplay(
        [&](std::vector<UpdateState>& trace)
        {
            play.Updates(3, &trace);
            play.Harness().PressButton(Input::Mouse::kLeft);
            play.Updates(1, &trace);
            play.Updates(12, &trace);
            EXPECT_EQ(play.LevelName(), "menu");
            play.Harness().ReleaseButton(Input::Mouse::kLeft);
            play.Updates(12, &trace);
            EXPECT_EQ(play.LevelName(), "menu") << "the menu saw no click";
        },
        recorded, played);
    ExpectSameUpdates(recorded, played);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().summary.rfind("menu ", 0), 0u) << played.back().summary;
}

// The player's own walk on the play level: W for 20 updates, then D.
void WalkUpAndRight(ScriptedGame& play, std::vector<UpdateState>* trace)
{
    for (int32_t key : {Input::kKeyW, Input::kKeyD})
    {
        play.Harness().PressKey(key);
        play.Updates(20, trace);
        play.Harness().ReleaseAllKeys();
    }
}

// A replay recorded on the play level starts from a loaded level: its player
// walks as the recorded one did (the loaded one used to stand still), and so
// does the player of the game the replay interrupted, once it is back.
TEST(GameReplayTest, OnThePlayLevelTheReplayedPlayerWalksAndSoDoesTheOneThatComesBack)
{
    ScriptedGame play;
    play.IntroToMenu();
    play.MenuToPlay();
    std::vector<UpdateState> recorded;
    std::vector<UpdateState> played;
    play.RecordAndReplay([&](std::vector<UpdateState>& trace) { WalkUpAndRight(play, &trace); }, recorded,
                         played);
    ASSERT_EQ(played.size(), recorded.size());
    ASSERT_EQ(recorded.size(), 39u);
    // The texts and the camera's shake start afresh in a loaded level; the
    // walk is the same.
    for (size_t i = 0; i < recorded.size(); ++i)
        ASSERT_EQ(played[i].player, recorded[i].player) << "update " << i;
    EXPECT_NE(recorded.front().player, recorded.back().player);

    PlayerClass* player = FindObject<PlayerClass>("player");
    ASSERT_NE(player, nullptr);
    const Math::Point2D back = player->GetPosition();
    play.Harness().PressKey(Input::kKeyS);
    play.Updates(20);
    play.Harness().ReleaseAllKeys();
    EXPECT_LT(player->GetPositionY(), back.y - 20.0f) << "S walks down";
    Zemira::Sprite* shadow = FindObject<Zemira::Sprite>("playerShadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(player->shadow.Get(), shadow);
    EXPECT_LT(shadow->GetPositionY(), back.y - 20.0f) << "the shadow follows";
}

// Scripted play from the menu through the tutorial into the play level and
// about it for 2,000 updates: W is held across the switch into the play
// level (which ignores it until it is let go), the first conversation is
// told, then the player roams, aims and fires. A spawn comes to the player
// twice (enemies come only from the later acts' corners, out of reach of a
// short run); its enemies chase, hurt, trail and are shot. The replay, played
// on another day and later on the clock, goes through the same states update
// by update.
TEST(GameReplayTest, TwoThousandUpdatesThroughASwitchIntoThePlayLevelReplayUpdateByUpdate)
{
    constexpr size_t kUpdates = 2000;
    ScriptedGame play;
    play.IntroToMenu();
    std::vector<UpdateState> recorded;
    std::vector<UpdateState> played;
    play.RecordAndReplay(
        [&](std::vector<UpdateState>& trace)
        {
            ::Test::GameHarness& harness = play.Harness();
            play.Tap(Input::kKeyEnter, &trace);
            ASSERT_EQ(play.LevelName(), "Tutorial");
            for (int32_t page = 1; page < 6; ++page)
                play.Tap(Input::kKeySpace, &trace);
            harness.PressKey(Input::kKeyW);
            play.Tap(Input::kKeySpace, &trace);
            play.Updates(60, &trace);
            ASSERT_EQ(play.LevelName(), "level1");
            PlayerClass* player = FindObject<PlayerClass>("player");
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->GetPosition(), Math::Point2D(0.0f, 0.0f)) << "W held across the switch";
            harness.ReleaseAllKeys();
            for (int32_t i = 0; i < 60 && play.Game().conversationIndex < 2; ++i)
                play.Tap(Input::kKeySpace, &trace);
            ASSERT_EQ(play.Game().conversationIndex, 2);

            // Roaming: runs of one or two movement keys, the aim moved and
            // now and then a shot, from a fixed sequence of numbers.
            uint32_t seed = 46;
            auto next = [&seed](uint32_t n)
            {
                seed = seed * 1103515245u + 12345u;
                return (seed >> 16) % n;
            };
            const int32_t keys[] = {Input::kKeyW, Input::kKeyA, Input::kKeyS, Input::kKeyD};
            while (trace.size() < kUpdates)
            {
                harness.ReleaseAllKeys();
                harness.PressKey(keys[next(4)]);
                if (next(2) == 0)
                    harness.PressKey(keys[next(4)]);
                harness.MoveMouse(static_cast<int32_t>(next(ScriptedGame::kWidth)),
                                  static_cast<int32_t>(next(ScriptedGame::kHeight)));
                const int32_t run = 10 + static_cast<int32_t>(next(50));
                for (int32_t i = 0; i < run && trace.size() < kUpdates; ++i)
                {
                    const bool click = next(8) == 0;
                    if (click)
                        harness.PressButton(Input::Mouse::kLeft);
                    play.Updates(1, &trace);
                    if (click)
                        harness.ReleaseButton(Input::Mouse::kLeft);
                }
            }
            harness.ReleaseAllKeys();
            play.Updates(1, &trace);
        },
        recorded, played,
        [](size_t update)
        {
            if (update != 800 && update != 1400)
                return;
            const PlayerClass* player = FindObject<PlayerClass>("player");
            const EnemySpawnClass* trigger = FindObject<EnemySpawnClass>("trigger");
            if (!player || !trigger)
                return;
            Core::Pointer<Zemira::GameObject> spawn = static_cast<Zemira::GameObject*>(trigger->Clone());
            spawn->SetPosition(player->GetPosition());
            GetPlayLayer()->AddGameObject(spawn.Get());
        });
    EXPECT_EQ(recorded.size(), kUpdates);
    ExpectSameUpdates(recorded, played);
}
} // namespace
