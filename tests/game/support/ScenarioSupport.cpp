#include "tests/game/support/ScenarioSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/input/Input_KeyTable.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "game/levels/The_Varnok_IntroFade.h"
#include "game/levels/The_Varnok_MenuLevel.h"
#include "game/levels/The_Varnok_Report.h"
#include "game/levels/The_Varnok_TutorialLevel.h"
#include "gui/Gui_HUD.h"

namespace GameTest
{
namespace
{
// The corners of the acts' triggers, act 1 to act 4.
constexpr float kActCorners[4][2] = {
    {-1024.0f, 1024.0f}, {1024.0f, -1024.0f}, {1024.0f, 1024.0f}, {-1024.0f, -1024.0f}};
} // namespace

Scenario::Scenario(bool shortStory, int32_t width, int32_t height)
{
    if (shortStory)
    {
        scripts = std::make_unique<ScriptFolder>();
        for (const char* name : {"intro", "act2", "act3", "act4", "act5", "report", "report2"})
            scripts->Write(std::string(name) + ".varnok", std::string(name) + "\n");
    }
    // Pictures, when asked, at the game's own size.
    if (std::getenv("GAME_SCREENSHOT_DIR"))
    {
        width = 1024;
        height = 768;
    }
    running = std::make_unique<RunningGame>(MyGame::kStartLevel, width, height);
}

std::string Scenario::LevelName() const
{
    Zemira::Level* level = State().GetCurrentLevel();
    return level ? level->GetName().ToStdString() : std::string();
}

void Scenario::Press(int32_t key)
{
    running->harness.PressKey(key);
    Frames();
    running->harness.ReleaseKey(key);
    Frames();
}

int32_t Scenario::RunUntilLevel(const std::string& name, int32_t limit)
{
    int32_t frames = 0;
    while (LevelName() != name && frames < limit)
    {
        Frames();
        ++frames;
    }
    EXPECT_EQ(LevelName(), name) << "after " << frames << " frames";
    return frames;
}

size_t Scenario::Count(const char* name) const
{
    std::vector<Zemira::GameObject*> objects;
    State().GetCurrentLevel()->GetGameObjectsByName(name, objects);
    return objects.size();
}

void Scenario::IntroToPlay(bool wholeIntro, bool timeTrial)
{
    // Frame 1 builds the intro and runs no update; its start hides the pointer.
    Frames();
    ASSERT_EQ(LevelName(), "intro");
    const GUI::HUD* hud = GUI::HUD::GetInstance();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->IsCursorVisible());
    Frames(2);
    if (wholeIntro)
    {
        // Strict bounds on the clock read at the start of the update: 19000
        // ms after the start is still the intro, the frame after asks for
        // the menu, and the one after that switches.
        Screenshot("intro", 150);
        RunUntilLevel("menu", 1200);
        EXPECT_GE(Harness().GetFrameCount(), 1138);
        EXPECT_LE(Harness().GetFrameCount(), 1148);
    }
    else
    {
        Press(Input::kKeyEnter);
        ASSERT_EQ(LevelName(), "menu");
    }
    auto& menu = *static_cast<MenuLevel*>(State().GetCurrentLevel());
    EXPECT_EQ(menu.selection, 1);
    // The frame after a switch runs no update.
    Frames();
    PointerAside();
    auto* overlay = FindObject<Zemira::Sprite>("fadeOverlay");
    ASSERT_NE(overlay, nullptr);
    const float before = overlay->GetOpacity();
    Frames();
    EXPECT_NEAR(overlay->GetOpacity(), before - 0.01f, 1e-5f) << "the menu's overlay lifts";

    running->harness.ReleaseAllKeys();
    HighlightStart();
    if (timeTrial)
    {
        Press(Input::kKeyDown);
        EXPECT_EQ(menu.selection, 2);
    }
    Screenshot("menu", 100);
    Press(Input::kKeyEnter);
    ASSERT_EQ(LevelName(), "Tutorial");
    EXPECT_EQ(State().timeAttack, timeTrial ? 1 : 0);

    running->harness.ReleaseAllKeys();
    Frames(2);
    auto& tutorial = *static_cast<TutorialLevel*>(State().GetCurrentLevel());
    EXPECT_EQ(tutorial.page, 0);
    const char* pages[] = {"intro", "tutorial1", "tutorial2", "tutorial3", "tutorial4", "tutorial5"};
    for (int32_t page = 1; page < TutorialLevel::kEndPage; ++page)
    {
        Press(Input::kKeySpace);
        EXPECT_EQ(tutorial.page, page);
        EXPECT_EQ(FindObject<IntroFade>(pages[page])->shown, 1) << pages[page];
        EXPECT_EQ(FindObject<IntroFade>(pages[page - 1])->shown, 0) << pages[page - 1];
        if (page == 1)
            Screenshot("tutorial", 60);
    }
    // The sixth press raises the page past the last, the update after asks
    // for the play level, and the next frame switches.
    running->harness.PressKey(Input::kKeySpace);
    Frames();
    running->harness.ReleaseAllKeys();
    EXPECT_EQ(tutorial.page, TutorialLevel::kEndPage);
    EXPECT_EQ(RunUntilLevel("level1", 5), 2);
    // The switch frame lays out act 1 (the next frame, which takes no time,
    // runs no update).
    Frames(2);
    EXPECT_EQ(Count("room"), 81u);
    EXPECT_EQ(Count("ceiling"), 81u);
    EXPECT_EQ(Count("ActEnclosedRoom"), 1u);
    EXPECT_EQ(State().actIndex, 1);
    EXPECT_EQ(State().conversationIndex, 1);
    EXPECT_EQ(State().timeAttack, timeTrial ? 1 : 0);
}

void Scenario::PointerAside()
{
    // The pointer goes at once to
    // the left edge of the menu's 1024 x 768 view, where it touches no
    // button (a button under it takes the highlight from the keys).
    running->harness.MoveMouse(0, 384);
    if (Zemira::Sprite* cursor = FindObject<Zemira::Sprite>("cursor"))
    {
        cursor->SetPosition(-512.0f, 0.0f);
        cursor->SetOldPosition(Math::Point2D(-512.0f, 0.0f));
    }
}

void Scenario::HighlightStart()
{
    Frames(2);
    // The pointer's first move, from the middle, may have swept over a
    // button and taken the highlight: Up clamps back to "start".
    for (int32_t i = 0; i < 4; ++i)
        Press(Input::kKeyUp);
    EXPECT_EQ(static_cast<MenuLevel*>(State().GetCurrentLevel())->selection, 1);
    Frames(kMenuKeysRest);
}

void Scenario::FinishConversation()
{
    const int32_t index = State().conversationIndex;
    for (int32_t i = 0; i < 400 && State().conversationIndex == index; ++i)
        Press(Input::kKeySpace);
    ASSERT_EQ(State().conversationIndex, index + 1);
}

void Scenario::Touch(float x, float y)
{
    PlayerClass* player = FindObject<PlayerClass>("player");
    ASSERT_NE(player, nullptr);
    Teleport(*player, x + 40.0f, y);
    Frames();
    player->SetPosition(x, y);
    Frames(2);
}

void Scenario::PlayTheActs()
{
    MyGame& state = State();
    FinishConversation();
    Frames();
    EXPECT_EQ(Count("ActEnclosedRoom"), 0u) << "the first conversation's end opens the cage";
    size_t enemiesBefore = 0;
    for (int32_t act = 1; act <= 4; ++act)
    {
        Touch(kActCorners[act - 1][0], kActCorners[act - 1][1]);
        ASSERT_EQ(state.actIndex, act + 1);
        Frames();
        if (act == 2)
            Screenshot("act3", 30);
        enemiesBefore = Count("enemy");
        FinishConversation();
        if (act < 4)
            Frames();
    }
    // The fifth conversation's end lays out the finale: an end spawn under
    // smoke on every cell, each of which releases four enemies and goes.
    EXPECT_EQ(state.conversationIndex, 6);
    EXPECT_EQ(Count("smoke5"), 81u);
    EXPECT_EQ(Count("endTrigger1"), 0u);
    EXPECT_EQ(Count("enemy"), enemiesBefore + 324u);
    PlayerClass* player = FindObject<PlayerClass>("player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->speed, 0.1f);
}

void Scenario::ReportToMenu(float scale)
{
    ASSERT_EQ(LevelName(), "gameOver");
    Report* report = FindObject<Report>("report");
    ASSERT_NE(report, nullptr);
    // Two seconds of nothing, then the first character.
    int32_t frames = 0;
    while (report->GetText().empty() && frames < 400)
    {
        Frames();
        ++frames;
    }
    EXPECT_GE(frames, 118);
    EXPECT_LE(frames, 124);
    float sx = 0.0f;
    float sy = 0.0f;
    report->GetScale(sx, sy);
    EXPECT_EQ(sx, scale);
    EXPECT_EQ(sy, scale);
    Screenshot("report", 150);
    RunUntilLevel("menu", 20000);
    EXPECT_EQ(State().timeAttack, 0);
    EXPECT_EQ(State().paused, 0);
}

void Scenario::Screenshot(const std::string& name, int32_t settle)
{
    if (!std::getenv("GAME_SCREENSHOT_DIR"))
        return;
    Frames(settle);
    SaveScreenshotIfAsked(State(), name);
}
} // namespace GameTest
