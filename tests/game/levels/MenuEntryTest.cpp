// The menu as a player comes to it: from the intro, with the pointer resting
// wherever it was left, and from the pause menu's "yes". The pointer's
// sprite takes its first place on the level at once, so the menu opens on
// "start" unless the pointer rests on a button, and Enter starts what is
// highlighted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "game/levels/The_Varnok_MenuLevel.h"
#include "tests/game/support/GameTestSupport.h"

namespace
{
using GameTest::kIntro;
using GameTest::kLevel1;

std::string LevelName(const MyGame& game)
{
    return game.GetCurrentLevel() ? std::string(game.GetCurrentLevel()->GetName().c_str()) : std::string();
}

// A key down for one frame and up for the next.
void Press(::Test::GameHarness& harness, int32_t key)
{
    harness.PressKey(key);
    harness.RunFrames(1);
    harness.ReleaseKey(key);
    harness.RunFrames(1);
}

TEST(MenuEntryTest, FromTheIntroTheMenuOpensOnStartOrOnTheButtonUnderThePointer)
{
    struct Row
    {
        const char* where;
        // Client pixels, y up, in the 1024 x 768 window.
        int32_t x, y;
        int32_t selection;
    };
    const Row rows[] = {
        {"bottom left", 0, 0, 1},
        {"bottom right", 1023, 0, 1},
        {"top left", 0, 767, 1},
        {"top right", 1023, 767, 1},
        // Between "time trial" and "controls".
        {"centre", 512, 384, 1},
        {"on credits", 512, 384 - 150, 4},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.where);
        GameTest::RunningGame running(kIntro);
        ::Test::GameHarness& harness = running.harness;
        harness.MoveMouse(row.x, row.y);
        harness.RunFrames(3);
        ASSERT_EQ(LevelName(*running.game), "intro");
        Press(harness, Input::kKeyEnter);
        ASSERT_EQ(LevelName(*running.game), "menu");
        // Long enough for the buttons to see the pointer (their collision
        // results lag one update).
        harness.RunFrames(3);
        auto* menu = dynamic_cast<MenuLevel*>(running.game->GetCurrentLevel());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->selection, row.selection);
        EXPECT_EQ(
            FindObject<Zemira::Sprite>(row.selection == 1 ? "start" : "credits")->GetCurrentFrameIndex(), 1u);

        Press(harness, Input::kKeyEnter);
        if (row.selection == 1)
        {
            EXPECT_EQ(LevelName(*running.game), "Tutorial");
            EXPECT_EQ(running.game->timeAttack, 0);
        }
        else
        {
            EXPECT_EQ(LevelName(*running.game), "menu");
            EXPECT_EQ(menu->creditsPage, 1);
        }
    }
}

// The pointer rests where "yes" was, beside "credits" and "exit" of the menu
// and on neither.
TEST(MenuEntryTest, QuittingFromThePauseMenuOpensTheMenuOnStart)
{
    GameTest::RunningGame running(kLevel1);
    ::Test::GameHarness& harness = running.harness;
    harness.RunFrames(3);
    // Client pixels with y up: the HUD's (x, y) is (x + 512, y + 384).
    auto click = [&](int32_t x, int32_t y)
    {
        harness.MoveMouse(x + 512, y + 384);
        harness.RunFrames(2);
        harness.PressButton(Input::Mouse::kLeft);
        harness.RunFrames(1);
        harness.ReleaseButton(Input::Mouse::kLeft);
        harness.RunFrames(1);
    };
    Press(harness, Input::kKeyEscape);
    ASSERT_EQ(running.game->paused, 1);
    click(0, -100);
    click(-160, -200);
    ASSERT_EQ(LevelName(*running.game), "menu");
    harness.RunFrames(3);
    auto* menu = dynamic_cast<MenuLevel*>(running.game->GetCurrentLevel());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->selection, 1);
    Press(harness, Input::kKeyEnter);
    EXPECT_EQ(LevelName(*running.game), "Tutorial");
}

// A double click that opens the menu: the first click skips the intro, or
// confirms leaving the game on the pause menu's "yes"; the second comes
// while the menu fades in, on what the first brought under the pointer:
// nothing ("start" is highlighted, and a click off every button starts it)
// or "exit". Within the double-click time, half a second, the second click
// starts nothing: up to 30 frames after the first (the menu starts in the
// frame after it, and the next frame runs no update); just after it, a click
// acts as ever. A click that starts nothing changes nothing, so one opening
// of the menu takes a click every other frame: the even intervals in one,
// the odd ones in another.
TEST(MenuEntryTest, TheSecondClickOfADoubleClickThatOpensTheMenuStartsNothing)
{
    struct Row
    {
        const char* how;
        uint32_t level; // where the first click is given
        // The pointer's place, client pixels, y up, in the 1024 x 768 window.
        int32_t x, y;
        bool exit; // the pointer lies over "exit" in the menu, else over no button
    };
    const Row rows[] = {
        {"the intro skipped, the pointer in a corner", kIntro, 0, 0, false},
        {"the intro skipped, the pointer where exit comes", kIntro, 512, 384 - 250, true},
        {"the pause menu's yes", kLevel1, 512 - 160, 384 - 200, false},
    };
    // The first interval, in frames, at which a click acts.
    constexpr int32_t kActs = 31;
    for (const Row& row : rows)
    {
        GameTest::RunningGame running(row.level);
        ::Test::GameHarness& harness = running.harness;
        bool ended = false;
        for (const int32_t first : {2, 3})
        {
            if (first == 3)
                running.game->GoToLevel(row.level == kIntro ? "intro" : "level1");
            harness.MoveMouse(0, 0);
            harness.RunFrames(3);
            if (row.level == kLevel1)
            {
                Press(harness, Input::kKeyEscape);
                harness.MoveMouse(512, 384 - 100);
                harness.RunFrames(2);
                harness.PressButton(Input::Mouse::kLeft);
                harness.RunFrames(1);
                harness.ReleaseButton(Input::Mouse::kLeft);
                harness.RunFrames(1);
                ASSERT_TRUE(FindObject<Zemira::Sprite>("yes")->GetVisible());
            }
            harness.MoveMouse(row.x, row.y);
            harness.RunFrames(2);
            ASSERT_EQ(LevelName(*running.game), row.level == kIntro ? "intro" : "level1");

            harness.PressButton(Input::Mouse::kLeft);
            harness.RunFrames(1);
            harness.ReleaseButton(Input::Mouse::kLeft);
            ASSERT_EQ(running.game->GetRequestedLevelIndex(), GameTest::kMenu);
            int32_t frames = 0; // since the first click's
            for (int32_t interval = first; interval <= kActs; interval += 2)
            {
                SCOPED_TRACE(std::string(row.how) + ", a click " + std::to_string(interval) +
                             " frames after the first");
                harness.RunFrames(interval - 1 - frames);
                harness.PressButton(Input::Mouse::kLeft);
                harness.RunFrames(1);
                harness.ReleaseButton(Input::Mouse::kLeft);
                frames = interval;
                ASSERT_EQ(LevelName(*running.game), "menu");
                auto* menu = dynamic_cast<MenuLevel*>(running.game->GetCurrentLevel());
                ASSERT_NE(menu, nullptr);
                const bool acts = interval == kActs;
                EXPECT_EQ(running.game->IsLevelChangePending(), acts && !row.exit);
                EXPECT_EQ(menu->controlsPage, 0);
                EXPECT_EQ(menu->creditsPage, 0);
                EXPECT_EQ(running.game->GetMasterVolume(), 1.0f);
                EXPECT_FALSE(running.game->IsFullScreen());
                // The program ends at the next frame.
                ended = harness.RunFrames(1) < 1;
                ++frames;
                EXPECT_EQ(ended, acts && row.exit);
            }
        }
        EXPECT_EQ(ended, row.exit) << row.how;
    }
}
} // namespace
