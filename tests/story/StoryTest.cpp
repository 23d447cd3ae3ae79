#include <gtest/gtest.h>

#include "game/actors/The_Varnok_CameraClass.h"
#include "tests/game/support/ScenarioSupport.h"

// The whole game at full length, with the game's own story texts: the
// intro's whole timeline, every conversation told line by line, and the
// view left to close by itself. Its own test program and label ("story"),
// next to the short scenarios of the game's tests. Each test is a suite of
// its own, so each runs in a process of its own with a time limit of its own
// (tests/CMakeLists.txt), beside the other.
namespace
{
using GameTest::Scenario;

TEST(WholeStoryTest, FromTheIntroToTheReportAndBackToTheMenu)
{
    Scenario play(false);
    play.IntroToPlay(true, false);
    play.PlayTheActs();
    CameraClass* camera = FindObject<CameraClass>("camera0");
    ASSERT_NE(camera, nullptr);
    const float before = camera->GetFOV();
    play.Screenshot("finale", 60);
    play.RunUntilLevel("gameOver", static_cast<int32_t>((before - CameraClass::kLastView) / 0.05f) + 10);
    EXPECT_EQ(play.State().actIndex, 5);
    play.ReportToMenu(1.0f);
}

// Left standing in act 1 after the first conversation, the view closes
// 0.005 per update: game over after about 8000 updates, with the short
// report at twice its size.
TEST(StandingStillStoryTest, InTheFirstActEndsTheGameWithTheShortReport)
{
    Scenario play(false);
    play.IntroToPlay(false, false);
    play.FinishConversation();
    const int32_t frames = play.RunUntilLevel("gameOver", 8200);
    EXPECT_GE(frames, 7900);
    EXPECT_EQ(play.State().actIndex, 1);
    play.ReportToMenu(2.0f);
}
} // namespace
