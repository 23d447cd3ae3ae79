// The menu as a player comes to it: from the intro, with the pointer resting
// wherever it was left, and from the pause menu's "yes". The pointer's
// sprite takes its first place on the level at once, so the menu opens on
// "start" unless the pointer rests on a button, and Enter starts what is
// highlighted once the keys have rested for the double-click time after the
// press that opened the menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// Frames to run after a press that opened the menu has come up (a frame
// after it went down) before Enter acts: it goes down 31 frames after that
// press, past the double-click time (no fewer).
constexpr int32_t kKeysRest = 29;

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
        // results lag one update) and for the keys to rest.
        harness.RunFrames(kKeysRest);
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
    harness.RunFrames(kKeysRest);
    auto* menu = dynamic_cast<MenuLevel*>(running.game->GetCurrentLevel());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->selection, 1);
    Press(harness, Input::kKeyEnter);
    EXPECT_EQ(LevelName(*running.game), "Tutorial");
}

// The left button down for one frame and up from the next.
void Click(::Test::GameHarness& harness)
{
    harness.PressButton(Input::Mouse::kLeft);
    harness.RunFrames(1);
    harness.ReleaseButton(Input::Mouse::kLeft);
}

// The press that opens the menu: a key or a click on the intro, with the
// pointer at (x, y) (client pixels, y up, in the 1024 x 768 window), or a
// click on the pause menu's "yes" in level 1. It ends as the key or the
// button comes up, in the frame the menu starts.
void OpenTheMenu(GameTest::RunningGame& running, uint32_t level, int32_t key, int32_t x, int32_t y)
{
    ::Test::GameHarness& harness = running.harness;
    harness.MoveMouse(0, 0);
    harness.RunFrames(3);
    if (level == kLevel1)
    {
        Press(harness, Input::kKeyEscape);
        harness.MoveMouse(512, 384 - 100);
        harness.RunFrames(2);
        Click(harness);
        harness.RunFrames(1);
        ASSERT_TRUE(FindObject<Zemira::Sprite>("yes")->GetVisible());
    }
    harness.MoveMouse(x, y);
    harness.RunFrames(2);
    ASSERT_EQ(LevelName(*running.game), level == kIntro ? "intro" : "level1");
    if (key)
    {
        harness.PressKey(key);
        harness.RunFrames(1);
        harness.ReleaseKey(key);
    }
    else
    {
        Click(harness);
    }
    ASSERT_EQ(running.game->GetRequestedLevelIndex(), GameTest::kMenu);
}

// The pause menu's "yes", beside "credits" and "exit" of the menu.
constexpr int32_t kYesX = 512 - 160;
constexpr int32_t kYesY = 384 - 200;

// Clicks again and again on what opens the menu: the first click skips the
// intro, or confirms leaving the game on the pause menu's "yes"; the others
// come while the menu fades in, on what the first brought under the pointer:
// nothing ("start" is highlighted, and a click off every button starts it)
// or "exit". A click within the double-click time of the click before it, or
// up to 30 frames after the first (the menu starts in the frame after it, and
// the next frame runs no update), starts nothing: a burst of six, 2 to 29
// frames apart (the intro clicked away 100 to 300 ms apart, "yes" 250 ms
// apart), is one choice, though its later clicks come long after the menu's
// first half second. After it a click 29 frames after the last starts
// nothing and one 30 frames after that acts, as a second click 31 frames
// after the first does.
TEST(MenuEntryTest, ABurstOfClicksThatOpensTheMenuIsOneChoice)
{
    struct Opening
    {
        const char* how;
        uint32_t level;
        int32_t x, y;
        bool exit; // the pointer lies over "exit" in the menu, else over no button
    };
    const Opening openings[] = {
        {"the intro skipped, the pointer in a corner", kIntro, 0, 0, false},
        {"the intro skipped, the pointer where exit comes", kIntro, 512, 384 - 250, true},
        {"the pause menu's yes", kLevel1, kYesX, kYesY, false},
    };
    struct Burst
    {
        int32_t clicks;
        int32_t interval; // frames from a click to the next
    };
    // The first interval, in frames, at which a second click acts.
    constexpr int32_t kActs = 31;
    const Burst bursts[] = {{6, 2}, {6, 6}, {6, 15}, {6, 18}, {6, 29}, {2, 30}, {2, kActs}};
    for (const Opening& opening : openings)
    {
        for (const Burst& burst : bursts)
        {
            SCOPED_TRACE(std::string(opening.how) + ", " + std::to_string(burst.clicks) + " clicks " +
                         std::to_string(burst.interval) + " frames apart");
            GameTest::RunningGame running(opening.level);
            ::Test::GameHarness& harness = running.harness;
            OpenTheMenu(running, opening.level, 0, opening.x, opening.y);
            bool ended = false;
            // A click that many frames after the one before, and whether it
            // acts, which the next frame shows.
            auto clickAfter = [&](int32_t frames, bool acts)
            {
                harness.RunFrames(frames - 1);
                Click(harness);
                ASSERT_EQ(LevelName(*running.game), "menu");
                auto* menu = dynamic_cast<MenuLevel*>(running.game->GetCurrentLevel());
                ASSERT_NE(menu, nullptr);
                EXPECT_EQ(running.game->IsLevelChangePending(), acts && !opening.exit);
                EXPECT_EQ(menu->controlsPage, 0);
                EXPECT_EQ(menu->creditsPage, 0);
                EXPECT_EQ(running.game->GetMasterVolume(), 1.0f);
                EXPECT_FALSE(running.game->IsFullScreen());
                // The program ends at the next frame.
                ended = harness.RunFrames(1) < 1;
                EXPECT_EQ(ended, acts && opening.exit);
            };
            for (int32_t click = 2; click <= burst.clicks; ++click)
            {
                SCOPED_TRACE("click " + std::to_string(click));
                // The frame that showed the click before is one of the interval.
                clickAfter(click == 2 ? burst.interval : burst.interval - 1, burst.interval >= kActs);
            }
            if (burst.interval < kActs)
            {
                SCOPED_TRACE("after the burst");
                clickAfter(29 - 1, false);
                clickAfter(30 - 1, true);
            }
            EXPECT_EQ(ended, opening.exit);
        }
    }
}

// Enter or Space pressed again and again to skip the intro (Enter twice 50 to
// 200 ms apart, Space mashed), or Enter after a click on the pause menu's
// "yes", is one choice: in the menu, Enter starts nothing until the keys have
// rested for the double-click time after the press that opened it, each
// Enter or Space pressed in that time beginning it again; Enter 29 frames
// after the last press starts nothing, one 30 frames after that starts
// "start", as Enter 31 frames after the press that opened the menu does.
TEST(MenuEntryTest, ABurstOfKeysThatOpensTheMenuIsOneChoice)
{
    struct Press
    {
        int32_t key;
        int32_t gap; // frames after the press before
    };
    struct Row
    {
        const char* how;
        uint32_t level;
        int32_t opener; // the key that skips the intro; 0 a click
        std::vector<Press> presses;
        bool acts; // the last press starts "start"
    };
    const int32_t enter = Input::kKeyEnter;
    const int32_t space = Input::kKeySpace;
    const Row rows[] = {
        {"Enter twice, 3 frames apart", kIntro, enter, {{enter, 3}}, false},
        {"Enter twice, 12 frames apart", kIntro, enter, {{enter, 12}}, false},
        {"Enter twice, 30 frames apart", kIntro, enter, {{enter, 30}}, false},
        {"Enter twice, 31 frames apart", kIntro, enter, {{enter, 31}}, true},
        {"Space, then Enter 6 frames later", kIntro, space, {{enter, 6}}, false},
        {"Enter every 6 frames",
         kIntro,
         enter,
         {{enter, 6}, {enter, 6}, {enter, 6}, {enter, 6}, {enter, 6}, {enter, 6}, {enter, 6}},
         false},
        {"Space every 20 frames, then Enter", kIntro, space, {{space, 20}, {space, 20}, {enter, 20}}, false},
        {"a click on the intro, then Enter 10 frames later", kIntro, 0, {{enter, 10}}, false},
        {"yes, then Enter 10 frames later", kLevel1, 0, {{enter, 10}}, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.how);
        GameTest::RunningGame running(row.level);
        ::Test::GameHarness& harness = running.harness;
        if (row.level == kLevel1)
            OpenTheMenu(running, row.level, row.opener, kYesX, kYesY);
        else
            OpenTheMenu(running, row.level, row.opener, 0, 0);
        // A key that many frames after the press before, down for a frame.
        auto pressAfter = [&](int32_t key, int32_t frames, bool acts)
        {
            harness.RunFrames(frames - 1);
            harness.PressKey(key);
            harness.RunFrames(1);
            harness.ReleaseKey(key);
            EXPECT_EQ(running.game->IsLevelChangePending(), acts);
            ASSERT_EQ(LevelName(*running.game), "menu");
        };
        for (size_t i = 0; i < row.presses.size(); ++i)
        {
            SCOPED_TRACE("press " + std::to_string(i + 2));
            pressAfter(row.presses[i].key, row.presses[i].gap, row.acts && i + 1 == row.presses.size());
        }
        if (!row.acts)
        {
            SCOPED_TRACE("after the burst");
            pressAfter(enter, 29, false);
            pressAfter(enter, 30, true);
        }
        harness.RunFrames(1);
        EXPECT_EQ(LevelName(*running.game), "Tutorial");
        EXPECT_EQ(running.game->timeAttack, 0);
    }
}
} // namespace
