#include <gtest/gtest.h>

#include <string>

#include "foundation/core/Core_Time.h"
#include "game/actors/The_Varnok_Timer.h"
#include "game/levels/The_Varnok_GameOver.h"
#include "game/levels/The_Varnok_Report.h"
#include "tests/game/support/PlayTestSupport.h"

namespace
{
using GameTest::ScriptFolder;
using GameTest::SmallGame;

// A game-over level holding the report, or (withReport false) nothing.
SmallGame::Fill GameOverContent(bool withReport)
{
    return [withReport](Zemira::Level& level)
    {
        Zemira::Layer& hud = GameTest::AddLayer(level, "gameOver_HUD");
        if (!withReport)
            return;
        auto* report = new Report("", "");
        report->SetName("report");
        // Left as a previous run might have left it.
        report->SetOpacity(0.3f);
        report->SetVisible(false);
        report->scriptOpen = 1;
        hud.AddGameObject(report);
    };
}

SmallGame::Make MakeGameOver()
{
    return [] { return new GameOver(); };
}

Report& TheReport()
{
    return *FindObject<Report>("report");
}

TEST(GameOverTest, StartingTheLevelRestartsItsReport)
{
    ScriptFolder scripts;
    SmallGame play(GameOverContent(true), MakeGameOver());
    const uint32_t startedAt = Core::GetMilliseconds();
    play.harness.RunFrames(1);
    Report& report = TheReport();
    EXPECT_EQ(report.GetOpacity(), 1.0f);
    EXPECT_TRUE(report.GetVisible());
    EXPECT_EQ(report.GetZOrder(), 5.0f);
    EXPECT_EQ(report.scriptOpen, 0);
    EXPECT_EQ(report.lastStepTime, startedAt);

    SmallGame empty(GameOverContent(false), MakeGameOver());
    EXPECT_EQ(empty.harness.RunFrames(3), 3);
}

// The report waits 2000 ms from its start; a run that ended before act 5
// then reads "report.varnok" at scale 2, one that reached act 5
// "report2.varnok" at the scale it was built with. At the end of the file
// the game goes to the menu.
TEST(ReportTest, WaitsTwoSecondsThenTellsTheReportOfHowFarTheStoryGotAndGoesToTheMenu)
{
    struct Case
    {
        int32_t act;
        const char* line;
        float scale;
    };
    for (const Case& c :
         {Case{1, "short run", 2.0f}, Case{4, "short run", 2.0f}, Case{5, "whole story", 1.0f}})
    {
        ScriptFolder scripts;
        scripts.Write("report.varnok", "short run\n");
        scripts.Write("report2.varnok", "whole story\n");
        SmallGame play(GameOverContent(true), MakeGameOver());
        play.Begin();
        play.game->actIndex = c.act;
        const uint32_t start = Core::GetMilliseconds();
        play.Update();
        EXPECT_EQ(TheReport().startTime, start) << "started at its first update";

        while (Core::GetMilliseconds() - start < 2000)
        {
            play.Update();
            float sx = 0.0f;
            float sy = 0.0f;
            TheReport().GetScale(sx, sy);
            ASSERT_EQ(sx, 1.0f);
            ASSERT_EQ(TheReport().GetText(), "");
        }
        play.Update();
        float sx = 0.0f;
        float sy = 0.0f;
        TheReport().GetScale(sx, sy);
        EXPECT_EQ(sx, c.scale) << c.act;
        EXPECT_EQ(sy, c.scale) << c.act;
        EXPECT_EQ(TheReport().GetText().ToStdString(), std::string(c.line, 1)) << c.act;

        int32_t updates = 0;
        while (play.game->GetCurrentLevel()->GetName() != "menu" && updates < 1000)
        {
            play.Update();
            ++updates;
        }
        EXPECT_EQ(play.game->GetCurrentLevel()->GetName(), "menu") << c.act;
        EXPECT_EQ(play.game->actIndex, c.act) << "no index moves";
    }
}

// An empty or missing report leaves for the menu right after the wait.
TEST(ReportTest, AnEmptyReportGoesToTheMenuAfterTheWait)
{
    ScriptFolder scripts;
    scripts.Write("report.varnok", "");
    SmallGame play(GameOverContent(true), MakeGameOver());
    play.Begin();
    play.Update(121);
    EXPECT_EQ(play.game->GetCurrentLevel()->GetName(), "level1") << "the game-over level of this test";
    play.Update(2);
    EXPECT_EQ(play.game->GetCurrentLevel()->GetName(), "menu");
}

struct TimerGame
{
    TimerGame()
        : small(
              [](Zemira::Level& level)
              {
                  auto* timer = new Timer("MyText", "");
                  timer->SetName("text1");
                  timer->SetVisible(false);
                  GameTest::AddLayer(level, "level1_HUD").AddGameObject(timer);
              })
    {
    }
    Timer& Clock() const { return *FindObject<Timer>("text1"); }

    SmallGame small;
};

TEST(TimerTest, InStoryModeTheTimerStaysHiddenAndUnchanged)
{
    TimerGame play;
    play.small.Begin();
    play.small.Update(200);
    EXPECT_FALSE(play.Clock().GetVisible());
    EXPECT_EQ(play.Clock().GetText(), "MyText");
}

// The timer shows whole seconds since the run began; a pause is left out.
TEST(TimerTest, InTheTimeTrialItCountsWholeSecondsLeavingOutThePauses)
{
    TimerGame play;
    play.small.Begin();
    play.small.game->timeAttack = 1;
    play.small.Update();
    EXPECT_TRUE(play.Clock().GetVisible());
    EXPECT_EQ(play.Clock().GetText(), "Timer: 0");
    play.small.Update(58);
    EXPECT_EQ(play.Clock().GetText(), "Timer: 0");
    play.small.Update(3);
    EXPECT_EQ(play.Clock().GetText(), "Timer: 1");

    // Ten seconds paused, then five more of play: 6 seconds, not 16.
    play.small.game->paused = 1;
    play.small.Update(600);
    EXPECT_EQ(play.Clock().GetText(), "Timer: 1") << "frozen while paused";
    play.small.game->paused = 0;
    play.small.Update(300);
    EXPECT_EQ(play.Clock().GetText(), "Timer: 6");
}
} // namespace
