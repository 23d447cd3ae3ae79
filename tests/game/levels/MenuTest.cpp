#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/levels/The_Varnok_MenuLevel.h"
#include "tests/game/support/GameTestSupport.h"
#include "tests/render/renderer/FakeDisplay.h"

namespace
{
using GameTest::kMenu;
using GameTest::kTutorial;
const char* const kButtons[] = {"start",      "timetrial", "controls", "credits", "exit",
                                "fullscreen", "mute",      "back1",    "back2"};

// How long a menu runs before a test takes over: past its first half second,
// in which a click is taken for the second of the double click that opened
// the menu, or only its first update.
enum class Opening
{
    Past,
    FirstUpdate,
};

// The menu on the harness, past its first updates, with the pointer resting
// in the lower left corner, where no button ever comes. The display offers
// the game's mode, so that the menu can go full screen. The window is as tall
// as the menu's view unless a test asks for more.
struct Menu
{
    explicit Menu(int32_t windowHeight = 768, Opening opening = Opening::Past)
        : running(kMenu, 1024, windowHeight)
    {
        running.harness.RunFrames(1);
        PointAt(-512.0f, -384.0f);
        running.harness.RunFrames(2);
        menu = dynamic_cast<MenuLevel*>(running.game->GetCurrentLevel());
        if (opening == Opening::Past)
            Run(kOpening);
    }

    // The pointer at a place of the menu's view (origin at its centre),
    // put there at once, so that it sweeps over no button on the way; the
    // buttons see it two updates later (collision results lag one).
    void PointAt(float x, float y)
    {
        running.harness.MoveMouse(static_cast<int32_t>(x + 512.0f), static_cast<int32_t>(y + 384.0f));
        Zemira::Sprite& cursor = Sprite("cursor");
        cursor.SetPosition(x, y);
        cursor.SetOldPosition(Math::Point2D(x, y));
    }

    // n frames, or fewer when the program is asked to end, which is noted.
    void Run(int32_t n)
    {
        if (running.harness.RunFrames(n) < n)
            ended = true;
    }

    // A key went down in one update and up in the next.
    void Tap(int32_t key)
    {
        running.harness.PressKey(key);
        Run(1);
        running.harness.ReleaseKey(key);
        Run(1);
    }

    // The left button down in one update and up in the next.
    void Click()
    {
        running.harness.PressButton(Input::Mouse::kLeft);
        Run(1);
        running.harness.ReleaseButton(Input::Mouse::kLeft);
        Run(1);
    }

    // Enter on the button of that number, then long enough for the page it
    // opens to stand still.
    void TurnPageWith(int32_t button)
    {
        menu->selection = button;
        Tap(Input::kKeyEnter);
        Run(kSettle);
    }

    // With the pointer in the lower left corner, back to the main page, then
    // on to the page the button of that number opens (none for 0).
    void Open(int32_t button)
    {
        PointAt(-512.0f, -384.0f);
        Run(3);
        if (menu->controlsPage)
            TurnPageWith(8);
        if (menu->creditsPage)
            TurnPageWith(9);
        if (button)
            TurnPageWith(button);
    }

    // The pointer on the middle of a button where it stands now, long enough
    // for the light to catch up.
    void RestOn(const char* name)
    {
        PointAt(0.0f, Sprite(name).GetPositionY());
        Run(3);
    }

    Zemira::Sprite& Sprite(const char* name) { return *FindObject<Zemira::Sprite>(name); }
    float BackgroundY() { return Sprite("menuBackground").GetPositionY(); }

    // Longer than any page takes to scroll and settle.
    static constexpr int32_t kSettle = 60;
    // Updates after the first to the end of the double-click time (half a
    // second) from the menu's start.
    static constexpr int32_t kOpening = 30;

    FakeDisplay display{{{1024, 768, 32, 60}}};
    GameTest::RunningGame running;
    MenuLevel* menu = nullptr;
    bool ended = false;
};

TEST(MenuTest, StartsOnTheMainPageWithStartHighlightedAndTheOverlayLifting)
{
    Menu m(768, Opening::FirstUpdate);
    ASSERT_NE(m.menu, nullptr);
    EXPECT_EQ(m.menu->selection, 1);
    EXPECT_EQ(m.menu->controlsPage, 0);
    EXPECT_EQ(m.menu->creditsPage, 0);
    EXPECT_EQ(m.Sprite("start").GetCurrentFrameIndex(), 1u);
    for (const char* name : kButtons)
    {
        if (std::string(name) != "start")
        {
            EXPECT_EQ(m.Sprite(name).GetCurrentFrameIndex(), 0u) << name;
        }
    }

    // One update so far: 0.01 less. The overlay reaches 0 and stays there.
    Zemira::Sprite& overlay = m.Sprite("fadeOverlay");
    EXPECT_FLOAT_EQ(overlay.GetOpacity(), 0.99f);
    m.running.harness.RunFrames(98);
    EXPECT_NEAR(overlay.GetOpacity(), 0.01f, 1e-5f);
    m.running.harness.RunFrames(2);
    EXPECT_EQ(overlay.GetOpacity(), 0.0f);
    m.running.harness.RunFrames(3);
    EXPECT_EQ(overlay.GetOpacity(), 0.0f);
}

TEST(MenuTest, UpAndDownKeepTheSelectionToThePageShown)
{
    struct Row
    {
        uint8_t controls;
        uint8_t credits;
        int32_t selection;
        int32_t key;
        int32_t expected;
    };
    const int32_t up = Input::kKeyUp;
    const int32_t down = Input::kKeyDown;
    const Row rows[] = {
        // The main page: 1 to 5, each bound on its own key; a selection
        // left on another page comes to the page's nearer end.
        {0, 0, 1, up, 1},
        {0, 0, 3, up, 2},
        {0, 0, 2, down, 3},
        {0, 0, 5, down, 5},
        {0, 0, 7, down, 5},
        {0, 0, 9, up, 5},
        {0, 0, 7, up, 5},
        // The controls page: 6 to 8. Right after "controls" the selection
        // is still 3, below the page: either key gives 6.
        {1, 0, 3, up, 6},
        {1, 0, 3, down, 6},
        {1, 0, 6, up, 6},
        {1, 0, 6, down, 7},
        {1, 0, 7, down, 8},
        {1, 0, 8, down, 8},
        // The credits page: only 9; its flag wins over the controls flag.
        {0, 1, 9, up, 9},
        {0, 1, 4, down, 9},
        {1, 1, 7, down, 9},
        {1, 1, 7, up, 9},
    };
    Menu m;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.key == up ? "Up" : "Down") + " from " + std::to_string(row.selection) +
                     (row.controls ? " controls" : "") + (row.credits ? " credits" : ""));
        m.menu->controlsPage = row.controls;
        m.menu->creditsPage = row.credits;
        m.menu->selection = row.selection;
        m.running.harness.PressKey(row.key);
        m.running.harness.RunFrames(1);
        EXPECT_EQ(m.menu->selection, row.expected);
        m.running.harness.ReleaseKey(row.key);
        m.running.harness.RunFrames(1);
        EXPECT_EQ(m.menu->selection, row.expected) << "a held key moves the selection once";
    }
}

// Taps shorter than a frame go down and up between two frames: each one
// moves the selection once, a tap in the frame after another a frame later.
TEST(MenuTest, EveryTapOfAnArrowShorterThanAFrameMovesTheSelection)
{
    Menu m;
    ::Test::GameHarness& harness = m.running.harness;
    auto tap = [&](int32_t key)
    {
        harness.PressKey(key);
        harness.ReleaseKey(key);
    };
    // One tap a frame for three frames.
    for (int frame = 0; frame < 3; ++frame)
    {
        tap(Input::kKeyDown);
        harness.RunFrames(1);
    }
    harness.RunFrames(4);
    EXPECT_EQ(m.menu->selection, 4);
    // Three taps inside one frame.
    for (int i = 0; i < 3; ++i)
        tap(Input::kKeyUp);
    harness.RunFrames(6);
    EXPECT_EQ(m.menu->selection, 1);
}

TEST(MenuTest, HoldingDownStopsAtExitAndEnterThenEndsTheProgram)
{
    Menu m;
    for (int i = 0; i < 6; ++i)
        m.Tap(Input::kKeyDown);
    EXPECT_EQ(m.menu->selection, 5);
    EXPECT_EQ(m.Sprite("exit").GetCurrentFrameIndex(), 1u);
    EXPECT_EQ(m.Sprite("start").GetCurrentFrameIndex(), 0u);
    m.running.harness.PressKey(Input::kKeyEnter);
    m.running.harness.RunFrames(1);
    EXPECT_FALSE(m.running.harness.RunFrame()) << "the program should have been asked to end";
}

// What activating each button does, on a menu of its own, the page standing
// still.
TEST(MenuTest, EachButtonDoesItsOwnThingWhenActivated)
{
    struct Row
    {
        int32_t button;
        std::function<void(Menu&)> before;
        std::function<void(Menu&)> check;
    };
    const auto requestsTutorial = [](Menu& m)
    {
        EXPECT_TRUE(m.running.game->IsLevelChangePending());
        EXPECT_EQ(m.running.game->GetRequestedLevelIndex(), kTutorial);
    };
    const auto playing = [](const char* sound) { return FindObject<Zemira::Sound>(sound)->IsPlaying(); };
    const Row rows[] = {
        // A time trial chosen earlier and left through the tutorial does
        // not carry over into a story run.
        {1, [](Menu& m) { m.running.game->timeAttack = 1; },
         [&](Menu& m)
         {
             EXPECT_EQ(m.running.game->timeAttack, 0);
             requestsTutorial(m);
         }},
        {2, nullptr,
         [&](Menu& m)
         {
             EXPECT_EQ(m.running.game->timeAttack, 1);
             requestsTutorial(m);
         }},
        {3, nullptr,
         [&](Menu& m)
         {
             EXPECT_EQ(m.menu->controlsPage, 1);
             EXPECT_EQ(m.menu->selection, 3);
             EXPECT_TRUE(playing("pageTurn"));
             EXPECT_FALSE(playing("pageBack"));
         }},
        {4, nullptr,
         [&](Menu& m)
         {
             EXPECT_EQ(m.menu->creditsPage, 1);
             EXPECT_TRUE(playing("pageBack"));
             EXPECT_FALSE(playing("pageTurn"));
         }},
        {6,
         [](Menu& m)
         {
             m.TurnPageWith(3);
             EXPECT_FALSE(m.running.game->IsFullScreen());
         },
         [](Menu& m)
         {
             EXPECT_TRUE(m.running.game->IsFullScreen());
             ASSERT_EQ(m.display.setModes.size(), 1u);
             EXPECT_EQ(m.display.setModes[0].width, 1024);
         }},
        {7,
         [](Menu& m)
         {
             m.TurnPageWith(3);
             m.running.game->SetMasterVolume(0.5f);
         },
         [](Menu& m) { EXPECT_EQ(m.running.game->GetMasterVolume(), 0.0f); }},
        {8, [](Menu& m) { m.TurnPageWith(3); },
         [&](Menu& m)
         {
             EXPECT_EQ(m.menu->controlsPage, 0);
             EXPECT_EQ(m.menu->selection, 3);
             EXPECT_TRUE(playing("pageTurn"));
         }},
        {9, [](Menu& m) { m.TurnPageWith(4); },
         [&](Menu& m)
         {
             EXPECT_EQ(m.menu->creditsPage, 0);
             EXPECT_EQ(m.menu->selection, 4);
             EXPECT_TRUE(playing("pageBack"));
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(kButtons[row.button - 1]);
        Menu m;
        if (row.before)
            row.before(m);
        m.menu->selection = row.button;
        m.running.harness.PressKey(Input::kKeyEnter);
        m.running.harness.RunFrames(1);
        row.check(m);
        EXPECT_TRUE(m.running.harness.GetBackend().exits.empty());
    }
}

TEST(MenuTest, MuteTogglesBetweenSilenceAndFullVolume)
{
    Menu m;
    m.running.game->SetMasterVolume(0.5f);
    m.TurnPageWith(3);
    m.menu->selection = 7;
    const float expected[] = {0.0f, 1.0f, 0.0f};
    for (float volume : expected)
    {
        m.Tap(Input::kKeyEnter);
        EXPECT_EQ(m.running.game->GetMasterVolume(), volume);
    }
}

TEST(MenuTest, ThePointerHighlightsTheButtonUnderItOverTheKeyboard)
{
    Menu m;
    // "credits" sits 150 below the background's centre.
    m.PointAt(0.0f, -150.0f);
    m.running.harness.RunFrames(3);
    EXPECT_EQ(m.menu->selection, 4);
    EXPECT_EQ(m.Sprite("credits").GetCurrentFrameIndex(), 1u);
    EXPECT_EQ(m.Sprite("start").GetCurrentFrameIndex(), 0u);

    // The key moves the selection, and the pointer takes it back in the
    // same update.
    m.Tap(Input::kKeyDown);
    EXPECT_EQ(m.menu->selection, 4);

    // Moved off every button, the pointer leaves the selection where it was.
    m.PointAt(300.0f, -150.0f);
    m.running.harness.RunFrames(3);
    m.Tap(Input::kKeyUp);
    EXPECT_EQ(m.menu->selection, 3);
    EXPECT_EQ(m.Sprite("controls").GetCurrentFrameIndex(), 1u);
    EXPECT_EQ(m.Sprite("credits").GetCurrentFrameIndex(), 0u);
}

TEST(MenuTest, AClickActivatesTheHighlightedButtonWhereverThePointerIs)
{
    Menu m;
    m.Tap(Input::kKeyDown);
    ASSERT_EQ(m.menu->selection, 2);
    m.running.harness.PressButton(Input::Mouse::kLeft);
    m.running.harness.RunFrames(1);
    EXPECT_EQ(m.running.game->timeAttack, 1);
    EXPECT_TRUE(m.running.game->IsLevelChangePending());
    EXPECT_EQ(m.running.game->GetRequestedLevelIndex(), kTutorial);
}

TEST(MenuTest, AClickOnAButtonActivatesIt)
{
    Menu m;
    m.PointAt(0.0f, -50.0f);
    m.running.harness.RunFrames(3);
    m.running.harness.PressButton(Input::Mouse::kLeft);
    m.running.harness.RunFrames(1);
    EXPECT_EQ(m.menu->controlsPage, 1);
}

// A click is judged where the pointer is when it comes, not where the
// collision results that light the buttons last saw it. From resting on
// "credits", the pointer moves to the view's (0, y) (client pixels, y up:
// (512, y + 384)) and the left button goes down in the same update (a tap)
// or in the next. On "controls" (which ends 75 below the centre; the
// pointer reaches 16 above it) the click opens the controls page and
// selects "controls"; it is on the button as the light would be, with a
// unit of overlap. Off every button, or only touching the edge of
// "controls", it starts the highlighted button, "credits".
TEST(MenuTest, AClickOrATapActsOnTheButtonItLandsOnOrElseOnTheHighlightedOne)
{
    struct Row
    {
        int32_t y;
        bool tap;
        int32_t started; // 3 "controls", 4 "credits"
    };
    for (const Row row : {Row{-50, true, 3}, Row{-50, false, 3}, Row{-90, true, 3}, Row{-100, true, 4},
                          Row{-100, false, 4}, Row{-91, true, 4}})
    {
        SCOPED_TRACE((row.tap ? "tapped at y " : "pressed an update after the move to y ") +
                     std::to_string(row.y));
        Menu m;
        ::Test::GameHarness& harness = m.running.harness;
        harness.MoveMouse(512, 384 - 150);
        harness.RunFrames(3);
        ASSERT_EQ(m.menu->selection, 4);
        harness.MoveMouse(512, 384 + row.y);
        if (!row.tap)
        {
            // The light follows the pointer an update or two behind.
            harness.RunFrames(1);
            EXPECT_EQ(m.menu->selection, 4);
            EXPECT_EQ(m.Sprite("credits").GetCurrentFrameIndex(), 1u);
        }
        harness.PressButton(Input::Mouse::kLeft);
        harness.RunFrames(1);

        const bool controls = row.started == 3;
        EXPECT_EQ(m.menu->selection, row.started);
        EXPECT_EQ(m.menu->controlsPage, controls ? 1 : 0);
        EXPECT_EQ(m.menu->creditsPage, controls ? 0 : 1);
        EXPECT_EQ(m.Sprite("controls").GetCurrentFrameIndex(), controls ? 1u : 0u);
        EXPECT_EQ(m.Sprite("credits").GetCurrentFrameIndex(), controls ? 0u : 1u);
        EXPECT_EQ(FindObject<Zemira::Sound>("pageTurn")->IsPlaying(), controls);
        EXPECT_EQ(FindObject<Zemira::Sound>("pageBack")->IsPlaying(), !controls);
    }
}

// A click is judged with the pointer's collision rectangle where the light
// has it: with its centre set 40 above the collision origin, a pointer
// resting 110 below the view's centre lies over "credits" and one tapped at
// the centre over "controls" (and over nothing were the centre left out).
TEST(MenuTest, AClickOrATapIsJudgedWhereTheCentredPointerLies)
{
    for (const bool tap : {true, false})
    {
        SCOPED_TRACE(tap ? "tapped" : "pressed an update after the move");
        Menu m;
        ::Test::GameHarness& harness = m.running.harness;
        m.Sprite("cursor").SetCenter(Math::Point2D(0.0f, 40.0f));
        // Client pixels, y up: the view's (x, y) is (x + 512, y + 384).
        harness.MoveMouse(512, 384 - 110);
        harness.RunFrames(3);
        ASSERT_EQ(m.menu->selection, 4);
        harness.MoveMouse(512, 384);
        if (!tap)
            harness.RunFrames(1);
        harness.PressButton(Input::Mouse::kLeft);
        harness.RunFrames(1);
        EXPECT_EQ(m.menu->selection, 3);
        EXPECT_EQ(m.menu->controlsPage, 1);
        EXPECT_EQ(m.menu->creditsPage, 0);
    }
}

// The first and the last buttons of the table are found as the others are:
// with the pointer resting off every button and another one selected, a tap
// or a press on "start" (the selection moved to "credits" by the keys)
// starts the story, and on the credits page (reached with Enter, "credits"
// still selected) one on "back" goes back to the main page. Enter, in the
// update the pointer jumps onto a button, starts the highlighted one.
TEST(MenuTest, AClickOrATapOnTheFirstOrTheLastButtonActsOnIt)
{
    struct Row
    {
        const char* button;
        bool creditsPage;
        bool enter; // Enter instead of the left button
    };
    for (const Row row : {Row{"start", false, false}, Row{"back2", true, false}, Row{"start", false, true}})
    {
        for (const bool tap : {true, false})
        {
            // An update after the move the light may have caught up.
            if (row.enter && !tap)
                continue;
            SCOPED_TRACE(std::string(row.button) + (row.enter ? ", Enter" : "") +
                         (tap ? ", tapped" : ", pressed an update after the move"));
            Menu m;
            ::Test::GameHarness& harness = m.running.harness;
            m.menu->selection = 4;
            if (row.creditsPage)
            {
                m.Tap(Input::kKeyEnter);
                harness.RunFrames(60);
                ASSERT_EQ(m.menu->creditsPage, 1);
            }
            ASSERT_EQ(m.menu->selection, 4);

            // Client pixels, y up: the view's (x, y) is (x + 512, y + 384).
            harness.MoveMouse(512, 384 + static_cast<int32_t>(m.Sprite(row.button).GetPositionY()));
            if (!tap)
            {
                harness.RunFrames(1);
                EXPECT_EQ(m.menu->selection, 4);
            }
            if (row.enter)
                harness.PressKey(Input::kKeyEnter);
            else
                harness.PressButton(Input::Mouse::kLeft);
            harness.RunFrames(1);
            const bool started = !row.creditsPage && !row.enter;
            EXPECT_EQ(m.running.game->IsLevelChangePending(), started);
            EXPECT_EQ(m.menu->creditsPage, row.enter ? 1 : 0);
            EXPECT_EQ(m.menu->selection, row.enter || row.creditsPage ? 4 : 1);
        }
    }
}

// Hovering is judged where the pointer is, not along its way: a jump from
// "time trial" to the lower left corner crosses "controls", which stays
// unlit and unselected; Enter, or a click (which starts the highlighted
// button wherever the pointer is), then starts the time trial. Moving onto a
// button lights it as soon as the collision results show it (two updates).
TEST(MenuTest, APointerThatJumpsAcrossAButtonDoesNotHighlightIt)
{
    struct Row
    {
        const char* how;
        bool click;
    };
    for (const Row row : {Row{"Enter", false}, Row{"click", true}})
    {
        SCOPED_TRACE(row.how);
        Menu m;
        ::Test::GameHarness& harness = m.running.harness;
        // Client pixels, y up: the view's (x, y) is (x + 512, y + 384). Up
        // the left edge, then across to "time trial".
        harness.MoveMouse(0, 384 + 50);
        harness.RunFrames(1);
        harness.MoveMouse(512, 384 + 50);
        harness.RunFrames(2);
        ASSERT_EQ(m.menu->selection, 2);
        ASSERT_EQ(m.Sprite("timetrial").GetCurrentFrameIndex(), 1u);

        harness.MoveMouse(0, 0);
        harness.RunFrames(3);
        EXPECT_EQ(m.menu->selection, 2);
        EXPECT_EQ(m.Sprite("controls").GetCurrentFrameIndex(), 0u);
        EXPECT_EQ(m.Sprite("timetrial").GetCurrentFrameIndex(), 1u);

        if (row.click)
            harness.PressButton(Input::Mouse::kLeft);
        else
            harness.PressKey(Input::kKeyEnter);
        harness.RunFrames(1);
        EXPECT_EQ(m.menu->controlsPage, 0);
        EXPECT_EQ(m.running.game->timeAttack, 1);
        EXPECT_EQ(m.running.game->GetRequestedLevelIndex(), kTutorial);
    }

    // And straight onto a button.
    Menu m;
    m.running.harness.MoveMouse(512, 384 - 150);
    m.running.harness.RunFrames(2);
    EXPECT_EQ(m.menu->selection, 4);
    EXPECT_EQ(m.Sprite("credits").GetCurrentFrameIndex(), 1u);
}

// The background scrolls toward the page's height; the buttons are pinned
// to where it was before the update's scroll, one update behind.
TEST(MenuTest, TheBackgroundScrollsToEachPageAndTheButtonsFollowAnUpdateLater)
{
    struct Row
    {
        const char* name;
        uint8_t controls;
        uint8_t credits;
        float start;
        float step;
        float end;
    };
    const Row rows[] = {
        {"controls", 1, 0, 0.0f, 20.0f, 768.0f},
        {"credits", 0, 1, 0.0f, 40.0f, 1536.0f},
        // The controls branch runs after the credits branch and holds the
        // page at 768.
        {"both", 1, 1, 0.0f, 60.0f, 768.0f},
        {"main", 0, 0, 1536.0f, -40.0f, 0.0f},
    };
    Menu m;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Zemira::Sprite& background = m.Sprite("menuBackground");
        background.SetPositionY(row.start);
        m.menu->controlsPage = row.controls;
        m.menu->creditsPage = row.credits;
        float expected = row.start;
        for (int update = 0; update < 100; ++update)
        {
            const float before = expected;
            expected += row.step;
            expected = row.step > 0.0f ? std::min(expected, row.end) : std::max(expected, row.end);
            m.running.harness.RunFrames(1);
            ASSERT_EQ(m.BackgroundY(), expected) << "update " << update;
            ASSERT_EQ(m.Sprite("fullscreen").GetPositionY(), before - 700.0f) << "update " << update;
            ASSERT_EQ(m.Sprite("start").GetPositionY(), before + 150.0f) << "update " << update;
        }
        EXPECT_EQ(m.BackgroundY(), row.end);
        // The pages ride on the background.
        EXPECT_EQ(m.Sprite("controlsBackground").GetPositionY(), row.end - 768.0f);
    }
}

TEST(MenuTest, ControlsThenBackReturnsToTheMainPageWithControlsHighlighted)
{
    Menu m;
    m.Tap(Input::kKeyDown);
    m.Tap(Input::kKeyDown);
    m.Tap(Input::kKeyEnter);
    ASSERT_EQ(m.menu->controlsPage, 1);
    m.running.harness.RunFrames(40);
    EXPECT_EQ(m.BackgroundY(), 768.0f);
    // Up gives the page's first button; down twice reaches "back".
    m.Tap(Input::kKeyUp);
    EXPECT_EQ(m.menu->selection, 6);
    m.Tap(Input::kKeyDown);
    m.Tap(Input::kKeyDown);
    EXPECT_EQ(m.Sprite("back1").GetCurrentFrameIndex(), 1u);
    m.Tap(Input::kKeyEnter);
    EXPECT_EQ(m.menu->controlsPage, 0);
    EXPECT_EQ(m.menu->selection, 3);
    m.running.harness.RunFrames(20);
    EXPECT_EQ(m.BackgroundY(), 0.0f);
    EXPECT_EQ(m.Sprite("controls").GetPositionY(), -50.0f);
}

TEST(MenuTest, WithoutThePointerOnlyTheKeyboardSelectionAndTheFadeRun)
{
    Menu m;
    m.Sprite("cursor").Destroy();
    m.menu->controlsPage = 1;
    m.menu->selection = 3;
    m.Tap(Input::kKeyDown);
    EXPECT_EQ(m.menu->selection, 6);
    m.Tap(Input::kKeyEnter);
    m.running.harness.RunFrames(5);
    EXPECT_FALSE(m.running.game->IsLevelChangePending());
    EXPECT_FALSE(m.running.game->IsFullScreen());
    EXPECT_EQ(m.menu->creditsPage, 0);
    EXPECT_EQ(m.BackgroundY(), 0.0f);
    EXPECT_LT(m.Sprite("fadeOverlay").GetOpacity(), 0.95f);
}

// Nothing that a button starts has happened, besides the page flags, which
// the tests check themselves: no level requested, the volume as set, the
// window as it was, and the program goes on.
void ExpectNoOtherAction(Menu& m, float volume)
{
    EXPECT_FALSE(m.running.game->IsLevelChangePending());
    EXPECT_EQ(m.running.game->GetMasterVolume(), volume);
    EXPECT_FALSE(m.running.game->IsFullScreen());
    EXPECT_FALSE(m.ended) << "the program was asked to end";
}

// A click, then one pressed that many updates after the one before for each
// gap (two at least: the mouse is read once an update, and a press in the
// update right after another is shown there as the release between the two
// and in the next update as the press). It ends as the last click's button
// comes up.
void Clicks(Menu& m, const std::vector<int32_t>& gaps)
{
    ::Test::GameHarness& harness = m.running.harness;
    harness.PressButton(Input::Mouse::kLeft);
    m.Run(1);
    harness.ReleaseButton(Input::Mouse::kLeft);
    for (const int32_t gap : gaps)
    {
        m.Run(gap - 1);
        harness.PressButton(Input::Mouse::kLeft);
        m.Run(1);
        harness.ReleaseButton(Input::Mouse::kLeft);
    }
}

// That many clicks, each that many updates after the one before.
void Burst(Menu& m, int32_t clicks, int32_t interval)
{
    Clicks(m, std::vector<int32_t>(static_cast<size_t>(clicks - 1), interval));
}

// The buttons that turn the page, each clicked again and again with the
// pointer resting on its middle. While the page scrolls, the buttons of the page that
// leaves slide under the pointer, which has not moved; the page stands still
// 41 updates after the first click (22 after "back" on the controls page:
// the buttons follow the background an update late, and the light waits for
// collision results of buttons that stood still), and a button of the new
// page may then lie under the pointer, lit ("exit" after either "back").
// Within the double-click time of the click before it (half a second, 29
// updates: the 30th comes a hair after it), or before the page stands still,
// a click starts nothing; a second click in the update after the last is the
// player's again.
struct PageTurn
{
    const char* button;
    int32_t from; // the button that opens the page the turn starts on; 0 the main page
    uint8_t controls;
    uint8_t credits;
    int32_t last;    // the last interval at which the second click starts nothing
    int32_t started; // what a second click an update later starts: "mute", "exit", or nothing (0)
};
const PageTurn kPageTurns[] = {
    {"controls", 0, 1, 0, 40, 7},
    {"credits", 0, 0, 1, 40, 0},
    {"back1", 3, 0, 0, 29, 5},
    {"back2", 4, 0, 0, 40, 5},
};

// Two, three and four clicks, each at every interval within the
// double-click time of the one before (a second click, too, at every
// interval up to the last at which the page still scrolls): the first turns
// the page and the others start nothing, though a third or fourth click comes
// well past the double-click time of the first, once the page stands still
// (a third 15 or more updates apart lands on "exit" after "back" on the
// controls page, which the main page brings under the pointer).
TEST(MenuTest, ABurstOfClicksOnAPageButtonIsOneChoice)
{
    constexpr int32_t kWithinTheDoubleClickTime = 29;
    for (const PageTurn& turn : kPageTurns)
    {
        // A menu whose program was asked to end makes way for another.
        auto m = std::make_unique<Menu>();
        for (const int32_t clicks : {2, 3, 4})
        {
            const int32_t last = clicks == 2 ? turn.last : kWithinTheDoubleClickTime;
            for (int32_t interval = 2; interval <= last; ++interval)
            {
                SCOPED_TRACE(std::string(turn.button) + ", " + std::to_string(clicks) + " clicks " +
                             std::to_string(interval) + " updates apart");
                if (m->ended)
                {
                    // One harness at a time.
                    m.reset();
                    m = std::make_unique<Menu>();
                }
                m->Open(turn.from);
                m->running.game->SetMasterVolume(0.5f);
                m->RestOn(turn.button);
                Burst(*m, clicks, interval);
                m->Run(Menu::kSettle);
                EXPECT_EQ(m->menu->controlsPage, turn.controls);
                EXPECT_EQ(m->menu->creditsPage, turn.credits);
                ExpectNoOtherAction(*m, 0.5f);
            }
        }
    }
}

// The wait begins again with every click it ignores, whether the click came
// within the double-click time of the one before or while the page scrolled:
// a click 29 updates after the last starts nothing, one 30 after it acts,
// on the lit button under the pointer.
TEST(MenuTest, TheWaitBeginsAgainWithEveryClickItIgnored)
{
    struct Row
    {
        const char* button;
        int32_t from;
        int32_t ignored; // updates from the click that turned the page to one it ignores
        int32_t started; // what a click 30 updates after that one starts: "mute" or "exit"
    };
    const Row rows[] = {
        {"back1", 3, 10, 5},
        {"back1", 3, 25, 5},
        // Past the double-click time of the first, but the page still
        // scrolls (it stands still 41 updates after the first click).
        {"controls", 0, 35, 7},
        {"back2", 4, 20, 5},
        {"back2", 4, 35, 5},
    };
    for (const Row& row : rows)
    {
        for (const int32_t gap : {29, 30})
        {
            SCOPED_TRACE(std::string(row.button) + ", a click " + std::to_string(row.ignored) +
                         " updates after the first and another " + std::to_string(gap) + " after it");
            Menu m;
            m.running.game->SetMasterVolume(0.5f);
            m.Open(row.from);
            m.RestOn(row.button);
            Clicks(m, {row.ignored, gap});
            const bool acts = gap == 30;
            EXPECT_EQ(m.menu->selection, acts ? row.started : m.menu->selection);
            // The program ends at the next frame.
            m.Run(1);
            EXPECT_EQ(m.ended, acts && row.started == 5);
            EXPECT_EQ(m.running.game->GetMasterVolume(), acts && row.started == 7 ? 0.0f : 0.5f);
            EXPECT_FALSE(m.running.game->IsFullScreen());
        }
    }
}

// A switch toggles on every click after a rest, and once for a burst of
// clicks: the clicks of a double, triple or quadruple click are one choice.
TEST(MenuTest, AClickOnASwitchTogglesItOncePerBurst)
{
    struct Row
    {
        int32_t clicks;
        int32_t interval;
        int32_t toggles;
    };
    for (const char* button : {"mute", "fullscreen"})
    {
        for (const Row row :
             {Row{2, 30, 2}, Row{4, 30, 4}, Row{2, 10, 1}, Row{3, 15, 1}, Row{3, 29, 1}, Row{4, 12, 1}})
        {
            SCOPED_TRACE(std::string(button) + ", " + std::to_string(row.clicks) + " clicks " +
                         std::to_string(row.interval) + " updates apart");
            Menu m;
            m.TurnPageWith(3);
            m.RestOn(button);
            Burst(m, row.clicks, row.interval);
            m.Run(1);
            const bool toggled = row.toggles % 2 == 1;
            if (std::string(button) == "mute")
                EXPECT_EQ(m.running.game->GetMasterVolume(), toggled ? 0.0f : 1.0f);
            else
                EXPECT_EQ(m.running.game->IsFullScreen(), toggled);
            EXPECT_EQ(m.menu->controlsPage, 1);
            EXPECT_FALSE(m.ended);
        }
    }
}

// Past both the scroll and the double-click time, the second click is the
// player's again, on the lit button under the pointer: after "controls"
// "mute", after either "back" "exit", which ends the game; on the credits
// page no button lies there, and "credits", still highlighted, is off the
// page.
TEST(MenuTest, AClickAfterTheScrollAndTheDoubleClickTimeActs)
{
    for (const PageTurn& turn : kPageTurns)
    {
        SCOPED_TRACE(turn.button);
        Menu m;
        m.running.game->SetMasterVolume(0.5f);
        m.Open(turn.from);
        m.RestOn(turn.button);
        const int32_t highlighted = m.menu->selection;
        Burst(m, 2, turn.last + 1);
        EXPECT_EQ(m.menu->selection, turn.started ? turn.started : highlighted);
        EXPECT_EQ(m.menu->controlsPage, turn.controls);
        EXPECT_EQ(m.menu->creditsPage, turn.credits);
        // The program ends at the next frame.
        m.Run(1);
        EXPECT_EQ(m.ended, turn.started == 5);
        EXPECT_EQ(m.running.game->GetMasterVolume(), turn.started == 7 ? 0.0f : 0.5f);
    }
}

// The menu takes a click in its first half second for the second of a
// double click whose first opened it: a tap onto "controls" (the pointer
// moves there and the button goes down in one update) neither starts nor
// selects it, up to the 29th update; the 30th comes a hair after the half
// second, and the tap acts there as ever.
TEST(MenuTest, AClickInTheMenusFirstHalfSecondStartsAndSelectsNothing)
{
    for (const int32_t update : {2, 15, 29, 30})
    {
        SCOPED_TRACE("a tap in update " + std::to_string(update));
        Menu m(768, Opening::FirstUpdate);
        m.Run(update - 2);
        m.running.harness.MoveMouse(512, 384 - 50);
        m.running.harness.PressButton(Input::Mouse::kLeft);
        m.Run(1);
        const bool acts = update == 30;
        EXPECT_EQ(m.menu->controlsPage, acts ? 1 : 0);
        EXPECT_EQ(m.menu->selection, acts ? 3 : 1);
        EXPECT_EQ(m.Sprite("controls").GetCurrentFrameIndex(), acts ? 1u : 0u);
        EXPECT_EQ(m.Sprite("start").GetCurrentFrameIndex(), acts ? 0u : 1u);
        ExpectNoOtherAction(m, 1.0f);
    }
}

// The half second is the game's clock's, to its end: at four frames a
// second a click or Enter in the menu's second update, half a second after
// its start, starts nothing, and one in its third update starts "start",
// highlighted, the pointer resting off every button.
TEST(MenuTest, TheMenusFirstHalfSecondIsTheGamesClocksToItsEnd)
{
    for (const bool enter : {false, true})
    {
        for (const int32_t update : {2, 3})
        {
            SCOPED_TRACE(std::string(enter ? "Enter" : "a click") + " in update " + std::to_string(update));
            GameTest::RunningGame running(kMenu);
            ::Test::GameHarness& harness = running.harness;
            harness.MoveMouse(0, 0);
            // The first frame starts the menu and the second takes no time, so
            // the time of a frame is its update's a frame later.
            harness.RunFrames(1);
            for (int32_t frame = 2; frame <= update + 2; ++frame)
            {
                ::Test::VirtualClock::Advance(250.0 - ::Test::VirtualClock::kFrameMilliseconds);
                if (frame == update + 2 && enter)
                    harness.PressKey(Input::kKeyEnter);
                else if (frame == update + 2)
                    harness.PressButton(Input::Mouse::kLeft);
                harness.RunFrames(1);
            }
            EXPECT_EQ(running.game->IsLevelChangePending(), update == 3);
        }
    }
}

// A click on a button that turns the page, the pointer resting there for a
// while as the page scrolls, then moved aside to read, off every button, and
// a click on empty space once the page stands still. The highlight did not
// follow what slid by, and a click off every button starts the highlighted
// button only when it is a button of the page shown, lit where the player
// sees it: after "controls" or "credits" nothing starts ("exit", or "full
// screen" of the controls page, slid by); back on the main page, "controls"
// or "credits" starts again ("full screen" slid by). A pointer left resting
// until the page stands still lies over "mute", which lights and then
// starts.
TEST(MenuTest, AClickOffEveryButtonAfterAPageTurnStartsOnlyALitButtonOfThatPage)
{
    struct Row
    {
        const char* button;
        int32_t from; // the button that opens the page the row starts on; 0 the main page
        int32_t rest; // updates from the click to the move aside
        int32_t lit;  // the highlighted button once the page stands still
        uint8_t controls;
        uint8_t credits;
        float volume;
    };
    const Row rows[] = {
        {"controls", 0, 10, 3, 1, 0, 0.5f},
        {"credits", 0, 5, 4, 0, 1, 0.5f},
        {"back1", 3, 10, 3, 1, 0, 0.5f},
        {"back2", 4, 30, 4, 0, 1, 0.5f},
        // "full screen" of the controls page itself slid by.
        {"controls", 0, 34, 3, 1, 0, 0.5f},
        {"controls", 0, 60, 7, 1, 0, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.button) + ", resting " + std::to_string(row.rest) + " updates");
        Menu m;
        m.running.game->SetMasterVolume(0.5f);
        if (row.from)
            m.TurnPageWith(row.from);
        m.RestOn(row.button);
        const float y = m.Sprite(row.button).GetPositionY();
        m.Click();
        m.Run(row.rest - 2);
        m.PointAt(-450.0f, y);
        m.Run(Menu::kSettle);
        EXPECT_EQ(m.menu->selection, row.lit);
        for (int32_t number = 1; number <= 9; ++number)
        {
            EXPECT_EQ(m.Sprite(kButtons[number - 1]).GetCurrentFrameIndex(), number == row.lit ? 1u : 0u)
                << kButtons[number - 1];
        }

        m.Click();
        m.Run(2);
        EXPECT_EQ(m.menu->controlsPage, row.controls);
        EXPECT_EQ(m.menu->creditsPage, row.credits);
        ExpectNoOtherAction(m, row.volume);
    }
}

// Enter, as a click, starts nothing while the page scrolls ("exit" slid
// under the pointer), and on a page at rest starts the highlighted button,
// "mute" there under the pointer. The keys move the highlight among the
// buttons of the page shown: Down from "controls", still highlighted as the
// controls page comes, gives "full screen", the page's first button; Enter
// in the update after the page turned starts nothing, the page scrolling.
// Once it stands still, "full screen" is lit, and a click off every button
// starts it, as Enter does.
TEST(MenuTest, EnterWhileThePageScrollsStartsNothingAndAtRestTheHighlightedButton)
{
    {
        Menu m;
        m.running.game->SetMasterVolume(0.5f);
        m.RestOn("controls");
        m.Click();
        m.Run(8);
        m.Tap(Input::kKeyEnter);
        EXPECT_FALSE(m.ended) << "the program was asked to end";
        m.Run(Menu::kSettle);
        EXPECT_EQ(m.menu->selection, 7);
        m.Tap(Input::kKeyEnter);
        EXPECT_EQ(m.running.game->GetMasterVolume(), 0.0f);
    }

    Menu m;
    ::Test::GameHarness& harness = m.running.harness;
    m.RestOn("controls");
    harness.PressButton(Input::Mouse::kLeft);
    m.Run(1);
    ASSERT_EQ(m.menu->controlsPage, 1);
    harness.ReleaseButton(Input::Mouse::kLeft);
    harness.PressKey(Input::kKeyDown);
    harness.PressKey(Input::kKeyEnter);
    m.Run(1);
    EXPECT_EQ(m.menu->selection, 6);
    EXPECT_FALSE(m.running.game->IsFullScreen());
    EXPECT_EQ(m.menu->creditsPage, 0);
    harness.ReleaseKey(Input::kKeyDown);
    harness.ReleaseKey(Input::kKeyEnter);
    m.PointAt(-450.0f, -50.0f);
    m.Run(Menu::kSettle);
    EXPECT_EQ(m.BackgroundY(), 768.0f);
    EXPECT_EQ(m.menu->selection, 6);
    EXPECT_EQ(m.Sprite("fullscreen").GetCurrentFrameIndex(), 1u);
    EXPECT_FALSE(m.running.game->IsFullScreen());
    m.Click();
    EXPECT_TRUE(m.running.game->IsFullScreen());
    m.Tap(Input::kKeyEnter);
    EXPECT_FALSE(m.running.game->IsFullScreen());
    EXPECT_EQ(m.menu->controlsPage, 1);
    EXPECT_EQ(m.menu->creditsPage, 0);
}

// The player opens a page with the keys (Down, Down, Enter from "start" for
// the controls, once more Down for the credits), presses Down or Up a few
// times as the page comes, 6 updates apart, and Enter once it stands still:
// the highlight stays among the buttons of the page shown, so Down and Enter
// reach "full screen", Down twice "mute", three times or more "back", Up
// "full screen"; on the credits page either key lights "back". The credits
// do not open nor the game end, as they did when the keys moved a highlight
// left on the main page.
TEST(MenuTest, AfterAPageTurnsTheKeysMoveOnlyAmongItsButtons)
{
    struct Row
    {
        int32_t entry; // the button that opens the page
        int32_t key;
        int32_t presses;
        int32_t lit;
    };
    const int32_t up = Input::kKeyUp;
    const int32_t down = Input::kKeyDown;
    const Row rows[] = {
        {3, down, 1, 6}, {3, down, 2, 7}, {3, down, 3, 8}, {3, down, 4, 8},
        {3, up, 1, 6},   {3, up, 3, 6},   {4, down, 1, 9}, {4, up, 2, 9},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(kButtons[row.entry - 1]) + ", then " + (row.key == up ? "Up" : "Down") +
                     " x" + std::to_string(row.presses));
        Menu m;
        m.running.game->SetMasterVolume(0.5f);
        for (int32_t number = 1; number < row.entry; ++number)
            m.Tap(Input::kKeyDown);
        m.Tap(Input::kKeyEnter);
        ASSERT_EQ(m.menu->controlsPage + m.menu->creditsPage, 1);
        for (int32_t press = 0; press < row.presses; ++press)
        {
            m.Tap(row.key);
            m.Run(4);
        }
        m.Run(Menu::kSettle);
        EXPECT_EQ(m.menu->selection, row.lit);
        for (int32_t number = 1; number <= 9; ++number)
        {
            EXPECT_EQ(m.Sprite(kButtons[number - 1]).GetCurrentFrameIndex(), number == row.lit ? 1u : 0u)
                << kButtons[number - 1];
        }

        m.Tap(Input::kKeyEnter);
        const bool back = row.lit == 8 || row.lit == 9;
        EXPECT_EQ(m.running.game->IsFullScreen(), row.lit == 6);
        EXPECT_EQ(m.running.game->GetMasterVolume(), row.lit == 7 ? 0.0f : 0.5f);
        EXPECT_EQ(m.menu->controlsPage, row.entry == 3 && !back ? 1 : 0);
        EXPECT_EQ(m.menu->creditsPage, 0);
        EXPECT_EQ(m.menu->selection, back ? row.entry : row.lit);
        EXPECT_FALSE(m.running.game->IsLevelChangePending());
        m.Run(1);
        EXPECT_FALSE(m.ended) << "the program was asked to end";
    }
}

// Enter, as a click off every button, starts only a button of the page
// shown: right after "controls" or "credits" turned the page, the highlight
// is still on that button of the main page, out of view, and both leave it
// alone (the page's sound does not start again).
TEST(MenuTest, EnterOrAClickWithTheHighlightOffThePageStartsNothing)
{
    for (const bool enter : {true, false})
    {
        for (const int32_t entry : {3, 4})
        {
            SCOPED_TRACE(std::string(enter ? "Enter" : "a click") + " after " + kButtons[entry - 1]);
            Menu m;
            m.TurnPageWith(entry);
            Zemira::Sound& sound = *FindObject<Zemira::Sound>(entry == 3 ? "pageTurn" : "pageBack");
            sound.Stop();
            if (enter)
                m.Tap(Input::kKeyEnter);
            else
                m.Click();
            EXPECT_FALSE(sound.IsPlaying());
            EXPECT_EQ(m.menu->selection, entry);
            EXPECT_EQ(m.menu->controlsPage, entry == 3 ? 1 : 0);
            EXPECT_EQ(m.menu->creditsPage, entry == 4 ? 1 : 0);
        }
    }
}

// A player who has only the keys goes through every button of every page
// and back, the pointer resting where no button comes: the arrows light each
// button of the page shown in turn and stop at its ends, Enter starts what
// is lit, each switch toggles on every press, and each "back" returns to the
// main page with the button that opened the page lit.
TEST(MenuTest, TheKeysAloneReachEveryButtonOfEveryPageAndBack)
{
    Menu m;
    auto expectLit = [&](int32_t lit)
    {
        EXPECT_EQ(m.menu->selection, lit);
        for (int32_t number = 1; number <= 9; ++number)
        {
            EXPECT_EQ(m.Sprite(kButtons[number - 1]).GetCurrentFrameIndex(), number == lit ? 1u : 0u)
                << kButtons[number - 1] << " with " << kButtons[lit - 1] << " lit";
        }
    };
    auto tap = [&](int32_t key, int32_t lit)
    {
        m.Tap(key);
        expectLit(lit);
    };
    const int32_t up = Input::kKeyUp;
    const int32_t down = Input::kKeyDown;
    const int32_t enter = Input::kKeyEnter;
    for (int32_t lit = 2; lit <= 5; ++lit)
        tap(down, lit);
    tap(down, 5);
    for (int32_t lit = 4; lit >= 1; --lit)
        tap(up, lit);
    tap(up, 1);

    tap(down, 2);
    tap(down, 3);
    tap(enter, 3);
    ASSERT_EQ(m.menu->controlsPage, 1);
    m.Run(Menu::kSettle);
    tap(down, 6);
    tap(enter, 6);
    EXPECT_TRUE(m.running.game->IsFullScreen());
    tap(enter, 6);
    EXPECT_FALSE(m.running.game->IsFullScreen());
    tap(down, 7);
    tap(enter, 7);
    EXPECT_EQ(m.running.game->GetMasterVolume(), 0.0f);
    tap(enter, 7);
    EXPECT_EQ(m.running.game->GetMasterVolume(), 1.0f);
    tap(down, 8);
    tap(down, 8);
    tap(up, 7);
    tap(up, 6);
    tap(up, 6);
    tap(down, 7);
    tap(down, 8);
    tap(enter, 3);
    EXPECT_EQ(m.menu->controlsPage, 0);
    m.Run(Menu::kSettle);
    EXPECT_EQ(m.BackgroundY(), 0.0f);

    tap(down, 4);
    tap(enter, 4);
    ASSERT_EQ(m.menu->creditsPage, 1);
    m.Run(Menu::kSettle);
    tap(down, 9);
    tap(up, 9);
    tap(enter, 4);
    EXPECT_EQ(m.menu->creditsPage, 0);
    m.Run(Menu::kSettle);
    EXPECT_EQ(m.BackgroundY(), 0.0f);

    tap(down, 5);
    tap(up, 4);
    tap(up, 3);
    tap(up, 2);
    EXPECT_FALSE(m.running.game->IsLevelChangePending());
    m.Tap(enter);
    EXPECT_EQ(m.running.game->timeAttack, 1);
    EXPECT_EQ(m.running.game->GetRequestedLevelIndex(), kTutorial);
    EXPECT_FALSE(m.ended);
}

// Enter or Space pressed again and again through a page turn is one choice:
// after an Enter that turned the page, Enter starts nothing until the keys
// have rested for the double-click time (29 updates; the 30th comes a hair
// after it), and every Enter or Space pressed in that time begins it again.
// "back" on the controls page stands still in 22 updates and leaves
// "controls" lit on the main page, and "back" on the credits page "credits"
// in 41: an Enter that acts opens that page again. A page that a click
// turned holds Enter back for no time, nor does an Enter that came as it
// scrolled, nor a switch that Enter toggled.
TEST(MenuTest, AfterAnEnterThatTurnedThePageEnterWaitsForTheKeysToRest)
{
    struct Press
    {
        int32_t key;
        int32_t gap; // updates after the press before
    };
    struct Row
    {
        const char* how;
        int32_t button; // pressed first, with Enter (or a click)
        bool click;     // the first press is a click on the button
        std::vector<Press> presses;
        bool acts; // the last Enter starts the lit button
    };
    const int32_t enter = Input::kKeyEnter;
    const int32_t space = Input::kKeySpace;
    const Row rows[] = {
        {"Enter 24 after back", 8, false, {{enter, 24}}, false},
        {"Enter 29 after back", 8, false, {{enter, 29}}, false},
        {"Enter 30 after back", 8, false, {{enter, 30}}, true},
        {"Enter 10 and 29 after back", 8, false, {{enter, 10}, {enter, 29}}, false},
        {"Enter 10 and 30 after back", 8, false, {{enter, 10}, {enter, 30}}, true},
        {"Space 10 and Enter 29 after back", 8, false, {{space, 10}, {enter, 29}}, false},
        {"Space 10 and Enter 30 after back", 8, false, {{space, 10}, {enter, 30}}, true},
        {"Enter every 10 updates through the credits' back",
         9,
         false,
         {{enter, 10}, {enter, 10}, {enter, 10}, {enter, 10}, {enter, 29}},
         false},
        {"Enter 45 after the credits' back", 9, false, {{enter, 45}}, true},
        {"Enter 24 after a click on back", 8, true, {{enter, 24}}, true},
        {"a click on controls, Enter as the page scrolls, then Down and Enter 25 updates after it",
         3,
         true,
         {{enter, 20}, {Input::kKeyDown, 24}, {enter, 1}},
         true},
        {"Enter 2 after mute", 7, false, {{enter, 2}}, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.how);
        Menu m;
        ::Test::GameHarness& harness = m.running.harness;
        m.running.game->SetMasterVolume(0.5f);
        if (row.button != 3)
            m.TurnPageWith(row.button == 9 ? 4 : 3);
        if (row.click)
        {
            m.RestOn(kButtons[row.button - 1]);
            harness.PressButton(Input::Mouse::kLeft);
            m.Run(1);
            harness.ReleaseButton(Input::Mouse::kLeft);
            // Aside, off what comes under the pointer ("exit", "mute").
            m.PointAt(-512.0f, -384.0f);
        }
        else
        {
            m.menu->selection = row.button;
            harness.PressKey(enter);
            m.Run(1);
            harness.ReleaseKey(enter);
        }
        for (const Press& press : row.presses)
        {
            m.Run(press.gap - 1);
            harness.PressKey(press.key);
            m.Run(1);
            harness.ReleaseKey(press.key);
        }
        m.Run(1);
        switch (row.button)
        {
        case 3:
            EXPECT_EQ(m.running.game->IsFullScreen(), row.acts);
            break;
        case 7:
            EXPECT_EQ(m.running.game->GetMasterVolume(), row.acts ? 1.0f : 0.0f);
            break;
        case 8:
            EXPECT_EQ(m.menu->controlsPage, row.acts ? 1 : 0);
            break;
        default:
            EXPECT_EQ(m.menu->creditsPage, row.acts ? 1 : 0);
            break;
        }
        EXPECT_FALSE(m.running.game->IsLevelChangePending());
        EXPECT_FALSE(m.ended);
    }
}

// Enter is no click: a page it turns takes a click as soon as it stands
// still, within the double-click time too. After "back" on the controls
// page, the pointer resting where "credits" comes, a click 24 updates after
// Enter opens the credits.
TEST(MenuTest, APageThatEnterTurnedTakesAClickAsSoonAsItStandsStill)
{
    Menu m;
    m.TurnPageWith(3);
    m.PointAt(0.0f, -150.0f);
    m.Run(3);
    m.menu->selection = 8;
    m.Tap(Input::kKeyEnter);
    ASSERT_EQ(m.menu->controlsPage, 0);
    m.Run(21);
    ASSERT_EQ(m.BackgroundY(), 0.0f);
    m.Click();
    EXPECT_EQ(m.menu->creditsPage, 1);
    EXPECT_EQ(m.menu->selection, 4);
}

// A click off every button starts the lit button of the page shown, the
// first and the last of the table too: "start" asks for the tutorial, "back"
// goes back to the main page.
TEST(MenuTest, AClickOffEveryButtonStartsTheLitButtonOfThePageShown)
{
    struct Row
    {
        int32_t from; // the button that opens the page; 0 the main page
        int32_t lit;
    };
    for (const Row row : {Row{0, 1}, Row{3, 8}, Row{4, 9}})
    {
        SCOPED_TRACE(kButtons[row.lit - 1]);
        Menu m;
        if (row.from)
            m.TurnPageWith(row.from);
        m.menu->selection = row.lit;
        m.Run(1);
        m.running.harness.PressButton(Input::Mouse::kLeft);
        m.Run(1);
        EXPECT_EQ(m.menu->controlsPage, 0);
        EXPECT_EQ(m.menu->creditsPage, 0);
        EXPECT_EQ(m.running.game->IsLevelChangePending(), row.lit == 1);
    }
}

// Only the buttons of the page shown light and take clicks. In a window
// taller than the menu's view, a pointer above the view on the controls page
// lies over "credits" of the main page, which neither lights nor starts; nor
// does that click start "controls", still highlighted, but off the page.
TEST(MenuTest, OnlyTheButtonsOfThePageShownLightAndTakeClicks)
{
    Menu m(1536);
    m.TurnPageWith(3);
    ASSERT_EQ(m.Sprite("credits").GetPositionY(), 618.0f);
    m.RestOn("credits");
    ASSERT_EQ(m.Sprite("cursor").GetPositionY(), 618.0f);
    EXPECT_EQ(m.menu->selection, 3);
    EXPECT_EQ(m.Sprite("credits").GetCurrentFrameIndex(), 0u);
    m.Click();
    EXPECT_EQ(m.menu->selection, 3);
    EXPECT_EQ(m.menu->creditsPage, 0);
    EXPECT_EQ(m.menu->controlsPage, 1);
}

// A menu without its background keeps the buttons where they were built and
// takes clicks; one without a button takes them as ever.
TEST(MenuTest, AMenuWithoutItsBackgroundOrAButtonTakesClicks)
{
    for (const char* missing : {"menuBackground", "timetrial"})
    {
        SCOPED_TRACE(missing);
        Menu m;
        m.Sprite(missing).Destroy();
        m.Run(3);
        m.RestOn("credits");
        m.Click();
        EXPECT_EQ(m.menu->creditsPage, 1);
    }
}
} // namespace
