/*
 * Plays the tutorial level through a real game, one frame at a time, and checks what key presses
 * do to its page counter, its page fades, its page-turn sound and the level the game is asked for
 * next. The Tutorial fixture starts the game and stops at a known update, and the numbers in the
 * tests count on from there. Key presses take effect only when a frame is run, so the tests press,
 * run and then look. The last two tests follow the blinking hint, first inside the level and then
 * on its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/input/Input_KeyTable.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/actors/The_Varnok_BlinkingTextClass.h"
#include "game/levels/The_Varnok_IntroFade.h"
#include "game/levels/The_Varnok_TutorialLevel.h"
#include "tests/game/support/GameTestSupport.h"

namespace
{
constexpr uint32_t kPlayLevel = 0;
using GameTest::kMenu;
using GameTest::kTutorial;
// Object names in page order: the level's page counter is the index of the page that shows, so the
// order matters.
const char* const kPages[] = {"intro", "tutorial1", "tutorial2", "tutorial3", "tutorial4", "tutorial5"};

// The tutorial after its first two updates. (In the first the pages' own
// start clears the flag the level has just set: the introduction page shows
// from the second.)
struct Tutorial
{
    Tutorial() : running(kTutorial, 320, 240)
    {
        // Only two of these four frames update the level, as the hint's count of 98 out of 100
        // confirms further down. The update numbers in the blink test rest on this.
        running.harness.RunFrames(4);
        tutorial = dynamic_cast<TutorialLevel*>(running.game->GetCurrentLevel());
    }

    // Takes 0 to 5. The level's counter goes on to 6 and beyond, but no page object belongs to
    // those values.
    IntroFade& Page(int32_t index) { return *FindObject<IntroFade>(kPages[index]); }

    GameTest::RunningGame running;
    TutorialLevel* tutorial = nullptr;
};

TEST(TutorialTest, SpaceTurnsTheSixPagesAndTheSixthPressStartsThePlayLevel)
{
    Tutorial t;
    ASSERT_NE(t.tutorial, nullptr);
    EXPECT_EQ(t.tutorial->page, 0);
    EXPECT_EQ(t.Page(0).shown, 1);
    // The introduction page was built a little off the origin.
    EXPECT_EQ(t.Page(0).GetPosition(), Math::Point2D(0.0f, 0.0f));
    t.running.harness.RunFrames(10);
    EXPECT_EQ(t.Page(0).GetOpacity(), 1.0f);
    EXPECT_EQ(t.Page(1).GetOpacity(), 0.0f) << "pages not shown fade out from their start";
    Zemira::Sound& pageTurn = *FindObject<Zemira::Sound>("pageTurn");
    EXPECT_FALSE(pageTurn.IsPlaying());

    for (int32_t press = 1; press <= 5; ++press)
    {
        SCOPED_TRACE("press " + std::to_string(press));
        // Held for one frame and then let go, so that the next round of the loop makes a new
        // press.
        t.running.harness.PressKey(Input::kKeySpace);
        t.running.harness.RunFrames(1);
        EXPECT_EQ(t.tutorial->page, press);
        EXPECT_TRUE(pageTurn.IsPlaying());
        t.running.harness.ReleaseKey(Input::kKeySpace);
        // The next update shows the new page and hides the old one; both
        // fades take ten updates.
        t.running.harness.RunFrames(1);
        EXPECT_EQ(t.Page(press - 1).shown, 0);
        EXPECT_EQ(t.Page(press).shown, 1);
        // One step of ten: the new page is at 0.1 and the old one at 0.9. The nine updates below
        // complete both fades.
        EXPECT_NEAR(t.Page(press).GetOpacity(), 0.1f, 1e-6f);
        EXPECT_NEAR(t.Page(press - 1).GetOpacity(), 0.9f, 1e-6f);
        t.running.harness.RunFrames(9);
        EXPECT_EQ(t.Page(press).GetOpacity(), 1.0f);
        EXPECT_EQ(t.Page(press - 1).GetOpacity(), 0.0f);
        for (int32_t other = 0; other < 6; ++other)
        {
            if (other != press && other != press - 1)
            {
                EXPECT_EQ(t.Page(other).shown, 0) << kPages[other];
            }
        }
    }
    EXPECT_FALSE(t.running.game->IsLevelChangePending());

    t.running.harness.PressKey(Input::kKeySpace);
    t.running.harness.RunFrames(1);
    EXPECT_EQ(t.tutorial->page, 6);
    // The press counts in this update; the request comes with the next.
    EXPECT_FALSE(t.running.game->IsLevelChangePending());
    t.running.harness.ReleaseKey(Input::kKeySpace);
    t.running.harness.RunFrames(1);
    EXPECT_TRUE(t.running.game->IsLevelChangePending());
    EXPECT_EQ(t.running.game->GetRequestedLevelIndex(), kPlayLevel);
    EXPECT_EQ(t.Page(5).shown, 1) << "the last page stays until the switch";
    // Third frame of the sequence: the first counts the press, the second makes the request, the
    // third switches.
    t.running.harness.RunFrames(1);
    EXPECT_EQ(t.running.game->GetCurrentLevelIndex(), kPlayLevel);
    EXPECT_EQ(t.running.game->GetCurrentLevel()->GetName(), "level1");
}

TEST(TutorialTest, EscapeGoesBackToTheMenuFromAnyPage)
{
    // The first page, one in the middle, and 6, the value at which the level itself asks for the
    // play level. There both requests fall into one update, and the menu has to win.
    for (int32_t page : {0, 3, 6})
    {
        SCOPED_TRACE("page " + std::to_string(page));
        Tutorial t;
        t.tutorial->page = page;
        t.running.harness.PressKey(Input::kKeyEscape);
        t.running.harness.RunFrames(1);
        EXPECT_EQ(t.running.game->GetRequestedLevelIndex(), kMenu) << "the menu's request is the last";
        t.running.harness.ReleaseKey(Input::kKeyEscape);
        t.running.harness.RunFrames(1);
        EXPECT_EQ(t.running.game->GetCurrentLevelIndex(), kMenu);
    }
}

TEST(TutorialTest, EscapeAndSpaceTogetherTurnThePageAndLeaveForTheMenu)
{
    Tutorial t;
    t.running.harness.PressKey(Input::kKeyEscape);
    t.running.harness.PressKey(Input::kKeySpace);
    t.running.harness.RunFrames(1);
    EXPECT_EQ(t.tutorial->page, 1);
    EXPECT_TRUE(FindObject<Zemira::Sound>("pageTurn")->IsPlaying());
    EXPECT_TRUE(t.running.game->IsLevelChangePending());
    EXPECT_EQ(t.running.game->GetRequestedLevelIndex(), kMenu);
}

TEST(TutorialTest, PressesPastTheEndShowNothingMore)
{
    Tutorial t;
    for (int32_t page = 0; page < 6; ++page)
        t.Page(page).shown = 2;
    // One past the value that starts the play level, so no request may follow. The 2 put into the
    // pages is neither of the level's own values, so a write of 0 or 1 would show.
    t.tutorial->page = 7;
    t.running.harness.RunFrames(2);
    EXPECT_FALSE(t.running.game->IsLevelChangePending());
    for (int32_t page = 0; page < 6; ++page)
        EXPECT_EQ(t.Page(page).shown, 2) << kPages[page];
}

// The tutorial's hint, update by update: the updates after which its
// visibility changed.
TEST(BlinkingTextTest, SwitchesEveryTenUpdatesAndElevenOnceAfterTheCountRunsOut)
{
    Tutorial t;
    BlinkingTextClass& hint = *FindObject<BlinkingTextClass>("Spacebar");
    // Two updates so far: the count started at 100.
    EXPECT_EQ(hint.blinkCounter, 98);
    EXPECT_TRUE(hint.GetVisible()) << "built visible";
    std::vector<int32_t> switches;
    bool visible = hint.GetVisible();
    for (int32_t update = 3; update <= 135; ++update)
    {
        t.running.harness.RunFrames(1);
        if (hint.GetVisible() != visible)
            switches.push_back(update);
        visible = hint.GetVisible();
    }
    // The count falls by one an update, from 100 to 0 at update 100, with a switch at every tenth.
    // The next switch comes at 111, not 110, and then the steps of ten resume. The loop ends at
    // 135, before another is due.
    const std::vector<int32_t> expected = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 111, 121, 131};
    EXPECT_EQ(switches, expected);
}

TEST(BlinkingTextTest, ATextBuiltHiddenFirstShowsAfterTenUpdates)
{
    BlinkingTextClass text;
    text.SetVisible(false);
    // No level runs this text, so the test calls the start and the updates itself. The time step
    // of 0 shows that updates are counted, not seconds.
    text.OnStart();
    for (int32_t update = 1; update <= 10; ++update)
    {
        text.Update(0.0f);
        EXPECT_EQ(text.GetVisible(), update == 10) << "update " << update;
    }
}
} // namespace
