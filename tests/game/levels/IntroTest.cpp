/*
 * Checks the intro level's timeline and the fade of its splashes, first inside a running game and
 * then on a lone IntroFade. The timeline tests don't wait for time to pass: they shift the intro's
 * start back, run one frame and read what that update did. The intro only sets or clears a
 * splash's flag, and the splash's own update turns the flag into opacity, whereas the story texts
 * are faded by the intro directly. Leaving for the menu takes two frames, one that requests the
 * change and one that carries it out, so the tests check the pending request before the level
 * index.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/core/Core_Time.h"
#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/drawn/Zemira_Text.h"
#include "framework/loop/Zemira_Layer.h"
#include "game/levels/The_Varnok_Intro.h"
#include "game/levels/The_Varnok_IntroFade.h"
#include "tests/game/support/GameTestSupport.h"

namespace
{
using GameTest::kIntro;
using GameTest::kMenu;

// The intro's time as its next update will read it.
void SetIntroTime(Intro& intro, uint32_t milliseconds)
{
    // Rows one millisecond apart can only be told apart if the clock reads the same here and in
    // the update that follows, so call this immediately before running that frame.
    intro.startTime = Core::GetMilliseconds() - milliseconds;
}

// What one update at a given time does to each splash and to each story
// text. Flags: 'S' set, 'C' cleared, '.' left alone. Texts: '+' fades in,
// '-' fades out, '.' left alone.
struct TimelineRow
{
    uint32_t time;
    // One character per splash, in the order of splashNames in the test; the two must be changed
    // together.
    const char* splashes; // halvard, zemira, brasswick, fadeOverlay
    const char* texts;    // first, second, third
    // Whether a level change is pending after the update. Only the last row may expect it, since
    // the next frame would replace the intro whose objects the loop still points to.
    bool menu;
};

// Rows sit on and just beside each bound. For halvard, 1000 does nothing, 1001 and 2999 set the
// flag, 3000 does nothing and 3001 clears it. Clearing need not follow at once: brasswick stops
// being set at 8000 but is cleared only after 8500. Once past its bound, a clear is repeated by
// every later update.
constexpr TimelineRow kTimeline[] = {
    {1000, "....", "...", false},  {1001, "S...", "...", false},  {2999, "S...", "...", false},
    {3000, "....", "...", false},  {3001, "C...", "...", false},  {3500, "C...", "...", false},
    {3501, "CS..", "...", false},  {5500, "C...", "...", false},  {5501, "CC..", "...", false},
    {6000, "CC..", "...", false},  {6001, "CCS.", "...", false},  {7999, "CCS.", "...", false},
    {8000, "CC..", "...", false},  {8500, "CC..", "...", false},  {8501, "CCC.", "...", false},
    {9000, "CCC.", "...", false},  {9001, "CCCS", "...", false},  {9500, "CCCS", "...", false},
    {9501, "CCCS", "+..", false},  {11999, "CCCS", "+..", false}, {12000, "CCCS", "...", false},
    {12001, "CCCS", ".+.", false}, {14500, "CCCS", "...", false}, {14501, "CCCS", "..+", false},
    {17500, "CCCS", "...", false}, {17501, "CCCS", "---", false}, {19000, "CCCS", "---", false},
    {19001, "CCCS", "---", true},
};

TEST(IntroTest, EachRowOfTheTimelineActsOnlyStrictlyInsideItsBounds)
{
    GameTest::RunningGame running(kIntro, 320, 240);
    // After the first update: the splashes' own start has cleared their flags.
    running.harness.RunFrames(3);
    Intro* intro = dynamic_cast<Intro*>(running.game->GetCurrentLevel());
    ASSERT_NE(intro, nullptr);
    const char* splashNames[] = {"halvard", "zemira", "brasswick", "fadeOverlay"};
    const char* textNames[] = {"first", "second", "third"};
    IntroFade* splashes[4];
    Zemira::Text* texts[3];
    // The assignment sits inside the assertion, so a splash that isn't found ends the test before
    // the loop below dereferences it.
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(splashes[i] = FindObject<IntroFade>(splashNames[i]), nullptr) << splashNames[i];
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(texts[i] = FindObject<Zemira::Text>(textNames[i]), nullptr) << textNames[i];

    for (const TimelineRow& row : kTimeline)
    {
        SCOPED_TRACE("t = " + std::to_string(row.time));
        // A value neither set nor cleared stays 2.
        for (IntroFade* splash : splashes)
            splash->shown = 2;
        // Halfway leaves room for a step of 0.1 either way, so the clamp at full opacity can't
        // hide a wrong step.
        for (Zemira::Text* text : texts)
            text->SetOpacity(0.5f);
        SetIntroTime(*intro, row.time);
        // Exactly one update per row: a second would move the texts another step, and after the
        // last row would already switch levels.
        ASSERT_EQ(running.harness.RunFrames(1), 1);

        for (int i = 0; i < 4; ++i)
        {
            const char expected = row.splashes[i];
            EXPECT_EQ(splashes[i]->shown, expected == 'S' ? 1 : expected == 'C' ? 0 : 2) << splashNames[i];
        }
        for (int i = 0; i < 3; ++i)
        {
            const char expected = row.texts[i];
            // The float comparison allows for rounding in 0.5 plus or minus 0.1.
            EXPECT_FLOAT_EQ(texts[i]->GetOpacity(), expected == '+'   ? 0.6f
                                                    : expected == '-' ? 0.4f
                                                                      : 0.5f)
                << textNames[i];
        }
        EXPECT_EQ(running.game->IsLevelChangePending(), row.menu);
    }
    // The last row left the change pending and this frame carries it out, so the intro, splash and
    // text pointers must not be used from here on.
    ASSERT_EQ(running.harness.RunFrames(1), 1);
    EXPECT_EQ(running.game->GetCurrentLevelIndex(), kMenu);
    EXPECT_EQ(running.game->GetCurrentLevel()->GetName(), "menu");
}

// The times pick the rows for the first text: 10000 lies in its fade-in, between 9500 and 12000,
// and 18000 in the fade-out of all three texts after 17500.
TEST(IntroTest, StoryTextsStopAtFullOpacityButFadeOutBelowZero)
{
    GameTest::RunningGame running(kIntro, 320, 240);
    running.harness.RunFrames(2);
    Intro& intro = *dynamic_cast<Intro*>(running.game->GetCurrentLevel());
    Zemira::Text& first = *FindObject<Zemira::Text>("first");

    first.SetOpacity(0.95f);
    SetIntroTime(intro, 10000);
    running.harness.RunFrames(1);
    // 0.95 + 0.1 would be 1.05; the clamp gives exactly 1, hence the exact comparison.
    EXPECT_EQ(first.GetOpacity(), 1.0f);

    first.SetOpacity(0.05f);
    SetIntroTime(intro, 18000);
    running.harness.RunFrames(1);
    // Shifted again so that the second update also reads 18000, whatever the first frame did to
    // the clock.
    SetIntroTime(intro, 18000);
    running.harness.RunFrames(1);
    // Two steps down with no floor: 0.05 - 0.1 - 0.1 = -0.15.
    EXPECT_NEAR(first.GetOpacity(), -0.15f, 1e-6f);
}

// The inputs that skip the intro, and some that do not; each pressed after
// the first update of its own game, long before the first splash. (A button
// already held at the first update is the mouse's start-up wait's: it
// counts once it has been let go.)
TEST(IntroTest, ALeftOrRightClickOrEscapeSpaceOrEnterSkipsToTheMenu)
{
    struct Row
    {
        const char* name;
        // -1 marks the input a row doesn't use; the loop presses the key if it is 0 or more,
        // otherwise the button.
        int32_t key;
        int32_t button;
        bool skips;
    };
    const Row rows[] = {
        {"left button", -1, Input::Mouse::kLeft, true},
        {"right button", -1, Input::Mouse::kRight, true},
        {"middle button", -1, Input::Mouse::kMiddle, false},
        {"Escape", Input::kKeyEscape, -1, true},
        {"Space", Input::kKeySpace, -1, true},
        {"Enter", Input::kKeyEnter, -1, true},
        {"Tab", Input::kKeyTab, -1, false},
        {"A", Input::kKeyA, -1, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A fresh game for each row, because a row that skips leaves the intro behind.
        GameTest::RunningGame running(kIntro, 320, 240);
        running.harness.RunFrames(3);
        if (row.key >= 0)
            running.harness.PressKey(row.key);
        else
            running.harness.PressButton(row.button);
        running.harness.RunFrames(1);
        EXPECT_EQ(running.game->IsLevelChangePending(), row.skips);
        // The switch comes at the head of the next frame.
        EXPECT_EQ(running.game->GetCurrentLevelIndex(), kIntro);
        running.harness.RunFrames(1);
        EXPECT_EQ(running.game->GetCurrentLevelIndex(), row.skips ? kMenu : kIntro);
    }
}

TEST(IntroTest, StartingTheIntroHidesTheGuiPointerAndStartsTheTimelineAtTheClock)
{
    GameTest::RunningGame running(kIntro, 320, 240);
    // Shown first, so that finding it hidden below proves that starting the intro hid it.
    running.game->GetHUD()->SetCursorVisible(true);
    // Read before the frame that starts the intro; the equality below needs the clock to stand
    // still until then.
    const uint32_t start = Core::GetMilliseconds();
    running.harness.RunFrames(1);
    EXPECT_EQ(dynamic_cast<Intro&>(*running.game->GetCurrentLevel()).startTime, start);
    EXPECT_FALSE(running.game->GetHUD()->IsCursorVisible());
}

// An intro that lacks some of its objects runs the rows of those it has.
TEST(IntroTest, RowsOfMissingObjectsAreSkipped)
{
    ::Test::TestLevelFactory* factory = new ::Test::TestLevelFactory();
    factory->AddLevel(
        "intro",
        [](Zemira::Level& level)
        {
            Zemira::Layer* layer = new Zemira::Layer(0.0f);
            level.AddLayer(layer);
            IntroFade* zemira = new IntroFade();
            // The only named object in this intro, so the rows for the other splashes and the
            // texts find nothing to act on.
            zemira->SetName("zemira");
            layer->AddGameObject(zemira);
        },
        [] { return new Intro(); });
    factory->AddLevel("menu");
    ::Test::GameHarness harness;
    MyGame& game = harness.Start(new MyGame(factory, ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(2);
    Intro& intro = dynamic_cast<Intro&>(*game.GetCurrentLevel());
    // One time from each kind of row: 2000 would set the missing halvard, 4000 sets zemira, 10000
    // would fade in the first text, 18000 would fade out all three, and 19500 asks for the menu.
    for (uint32_t t : {2000u, 4000u, 10000u, 18000u, 19500u})
    {
        SetIntroTime(intro, t);
        harness.RunFrames(1);
    }
    harness.RunFrames(1);
    EXPECT_EQ(FindObject<IntroFade>("zemira"), nullptr) << "the menu should have followed";
    EXPECT_EQ(game.GetCurrentLevel()->GetName(), "menu");
}

// The fade's arithmetic: 0.1 per update toward the flag's end, clamped there.
TEST(IntroFadeTest, FadesByATenthPerUpdateAndStopsAtTheEnds)
{
    struct Row
    {
        float start;
        bool shown;
        int32_t updates;
        float expected;
    };
    // Each direction clamps only at its own end. Fading in from -0.5 gives -0.4 but from 1.5 gives
    // 1; fading out from 1.5 gives 1.4 but from -0.5 gives 0.
    const Row rows[] = {
        {0.0f, true, 1, 0.1f},  {0.0f, true, 9, 0.9f},   {0.0f, true, 10, 1.0f},  {0.95f, true, 1, 1.0f},
        {1.0f, true, 5, 1.0f},  {1.0f, false, 1, 0.9f},  {1.0f, false, 10, 0.0f}, {0.05f, false, 1, 0.0f},
        {0.0f, false, 3, 0.0f}, {-0.5f, true, 1, -0.4f}, {-0.5f, false, 1, 0.0f}, {1.5f, true, 1, 1.0f},
        {1.5f, false, 1, 1.4f},
    };
    for (const Row& row : rows)
    {
        // Never started, since OnStart would clear the flag that the row sets.
        IntroFade fade;
        fade.SetOpacity(row.start);
        fade.shown = row.shown;
        for (int32_t i = 0; i < row.updates; ++i)
            fade.Update(1.0f / 60.0f);
        // The tolerance covers the rounding that builds up over as many as ten steps of 0.1.
        EXPECT_NEAR(fade.GetOpacity(), row.expected, 1e-5f)
            << "from " << row.start << (row.shown ? " in " : " out ") << row.updates << " updates";
    }
}

TEST(IntroFadeTest, StartingClearsTheFlagSoAFadeBuiltVisibleFadesOut)
{
    IntroFade fade;
    fade.shown = 1;
    fade.SetOpacity(1.0f);
    fade.OnStart();
    EXPECT_EQ(fade.shown, 0);
    // A time step of zero still fades by a tenth: the fade counts updates, not elapsed time.
    fade.Update(0.0f);
    EXPECT_NEAR(fade.GetOpacity(), 0.9f, 1e-6f);
}
} // namespace
