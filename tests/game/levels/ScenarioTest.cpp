#include <gtest/gtest.h>

#include "foundation/input/Input_KeyTable.h"
#include "framework/drawn/Zemira_Text.h"
#include "game/actors/The_Varnok_CameraClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/levels/The_Varnok_ConversationEngine.h"
#include "game/levels/The_Varnok_Level1.h"
#include "tests/game/support/PlayLevelSupport.h"
#include "tests/game/support/ScenarioSupport.h"

// The whole game from the intro, on short story texts. The full-length
// story, with the game's own texts and the intro's whole timeline, is in
// tests/story.
namespace
{
using GameTest::Scenario;

// Intro, menu, tutorial, the five acts and the finale, the game-over level
// with the whole story's report, and back to the menu.
TEST(GameScenarioTest, TheStoryFromTheIntroThroughEveryActToTheReportAndBackToTheMenu)
{
    Scenario play(true);
    play.IntroToPlay(false, false);
    play.PlayTheActs();
    // The finale: the view closes 0.05 per update until the game is over.
    CameraClass* camera = FindObject<CameraClass>("camera0");
    ASSERT_NE(camera, nullptr);
    const float before = camera->GetFOV();
    play.Frames();
    EXPECT_LE(camera->GetFOV(), before - 0.05f + 1e-4f) << "enemy touches close it further";
    const int32_t frames = play.RunUntilLevel("gameOver", 1200);
    EXPECT_LE(frames, 1 + static_cast<int32_t>((before - CameraClass::kLastView) / 0.05f) + 2);
    EXPECT_EQ(play.State().actIndex, 5);
    play.ReportToMenu(1.0f);
}

// The time trial: the timer shows and counts, the act-1 corner is the first
// objective and the objective it lays out the second. Leaving through the
// pause menu ends the mode; choosing the time trial and backing out of the
// tutorial leaves the next story run a story run.
TEST(GameScenarioTest, ATimeTrialCountsObjectivesAndLeavesNothingOfItToTheNextStoryRun)
{
    Scenario play(true);
    MyGame& state = play.State();
    play.IntroToPlay(false, true);
    Zemira::Text* timer = FindObject<Zemira::Text>("text1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->GetVisible());
    EXPECT_EQ(timer->GetText(), "Timer: 0");
    play.Frames(61);
    EXPECT_EQ(timer->GetText(), "Timer: 1");

    play.FinishConversation();
    play.Frames();
    play.Touch(-1024.0f, 1024.0f);
    EXPECT_EQ(state.actIndex, 1);
    EXPECT_EQ(FindObject<ConversationEngine>("ConversationObject")->line, " Objectives found: 1");
    play.Frames();
    EXPECT_EQ(play.Count("actAttack"), 1u);
    EXPECT_EQ(play.Count("timeAttackTrigger"), 2u) << "the template and the objective";
    EXPECT_GT(play.Count("dynamicTrigger"), 0u);
    const Level1& level = *static_cast<Level1*>(state.GetCurrentLevel());
    play.Touch(static_cast<float>(level.objectiveX), static_cast<float>(level.objectiveY));
    EXPECT_EQ(state.objectiveCount, 2);
    EXPECT_EQ(FindObject<ConversationEngine>("ConversationObject")->line, " Objectives found: 2");
    EXPECT_EQ(state.actIndex, 1) << "no story act in a time trial";

    // Paused and left as the pause menu's "yes" does (clicked in the test
    // below): the menu, the mode over.
    play.Press(Input::kKeyEscape);
    EXPECT_EQ(state.paused, 1);
    state.GoToLevel("menu");
    play.Frames(2);
    ASSERT_EQ(play.LevelName(), "menu");
    EXPECT_EQ(state.timeAttack, 0);

    // Time trial chosen, then Escape from the tutorial: back on the menu
    // the mode is still chosen, but "start" begins a story run.
    play.Harness().ReleaseAllKeys();
    play.PointerAside();
    play.HighlightStart();
    play.Press(Input::kKeyDown);
    play.Press(Input::kKeyEnter);
    ASSERT_EQ(play.LevelName(), "Tutorial");
    EXPECT_EQ(state.timeAttack, 1);
    play.Harness().ReleaseAllKeys();
    play.Frames(2);
    play.Press(Input::kKeyEscape);
    ASSERT_EQ(play.LevelName(), "menu");
    play.Harness().ReleaseAllKeys();
    play.PointerAside();
    play.HighlightStart();
    play.Press(Input::kKeyEnter);
    ASSERT_EQ(play.LevelName(), "Tutorial");
    EXPECT_EQ(state.timeAttack, 0);
}

// At the game's own size, where the pause menu's buttons are under the
// pointer: Escape pauses a time trial (the player stands, the conversation
// hides, the timer stops); "quitgame" asks, "no" takes it back, "yes"
// leaves for the menu with the pause and the mode cleared.
TEST(GameScenarioTest, PauseAndQuitThroughTheYesAndNoButtons)
{
    Scenario play(true, 1024, 768);
    MyGame& state = play.State();
    ::Test::GameHarness& harness = play.Harness();
    play.IntroToPlay(false, true);
    play.Frames(70);
    harness.PressKey(Input::kKeyD);
    play.Frames(5);
    PlayerClass* player = FindObject<PlayerClass>("player");
    ASSERT_NE(player, nullptr);
    Zemira::Text* timer = FindObject<Zemira::Text>("text1");
    harness.ReleaseAllKeys();
    play.Press(Input::kKeyEscape);
    ASSERT_EQ(state.paused, 1);
    const Math::Vector2D standing = GameTest::VelocityOf(*player);
    EXPECT_EQ(standing.x, 0.0f);
    EXPECT_EQ(standing.y, 0.0f);
    EXPECT_FALSE(FindObject<ConversationEngine>("ConversationObject")->GetVisible());
    const Core::String frozen = timer->GetText();
    play.Frames(130);
    EXPECT_EQ(timer->GetText(), frozen);

    // Client pixels with y up: the HUD's (x, y) is (512 + x, 384 + y).
    auto click = [&](int32_t x, int32_t y)
    {
        harness.MoveMouse(512 + x, 384 + y);
        play.Frames(2);
        harness.PressButton(0);
        play.Frames();
        harness.ReleaseButton(0);
        play.Frames();
    };
    auto shown = [](const char* name) { return FindObject<Zemira::Sprite>(name)->GetVisible(); };
    click(0, -100);
    EXPECT_TRUE(shown("yes"));
    EXPECT_TRUE(shown("no"));
    click(160, -200);
    EXPECT_FALSE(shown("yes"));
    EXPECT_EQ(state.paused, 1);
    EXPECT_EQ(play.LevelName(), "level1");
    click(0, -100);
    click(-160, -200);
    ASSERT_EQ(play.LevelName(), "menu");
    EXPECT_EQ(state.paused, 0);
    EXPECT_EQ(state.timeAttack, 0);
}

// A run that ends before the last act (the view closed while in act 1, as
// 8000 updates of it would do; the full wait is in tests/story) gets the
// short report at twice its size.
TEST(GameScenarioTest, DyingBeforeTheLastActGivesTheShortReportAtTwiceItsSize)
{
    Scenario play(true);
    play.IntroToPlay(false, false);
    play.FinishConversation();
    CameraClass* camera = FindObject<CameraClass>("camera0");
    ASSERT_NE(camera, nullptr);
    const float before = camera->GetFOV();
    play.Frames();
    EXPECT_NEAR(camera->GetFOV(), before - 0.005f, 1e-4f) << "the view closes slowly before the finale";
    camera->SetFOV(15.004f);
    play.Frames();
    EXPECT_LT(camera->GetFOV(), 15.0f);
    play.Frames();
    EXPECT_EQ(play.LevelName(), "gameOver");
    EXPECT_EQ(play.State().actIndex, 1);
    play.ReportToMenu(2.0f);
}
} // namespace
