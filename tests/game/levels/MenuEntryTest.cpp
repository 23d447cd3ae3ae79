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
} // namespace
