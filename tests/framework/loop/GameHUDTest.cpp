// The game's HUD under the game loop: the game samples the mouse and runs
// the HUD once a frame, before the level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/Gui_Button.h"
#include "gui/Gui_Delegates.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "tests/support/GameHarness.h"

namespace
{
// The presses and clicks of the controls it listens to, as "<name>.press"
// and "<name>.click".
struct PressesAndClicks
{
    void Listen(GUI::Control& control)
    {
        control.AddMouseListener(
            GUI::ControlEvent::MouseDown,
            std::make_unique<GUI::MemberFunction2Param<PressesAndClicks>>(this, &PressesAndClicks::Pressed));
        control.AddListener(
            GUI::ControlEvent::Click,
            std::make_unique<GUI::MemberFunction1Param<PressesAndClicks>>(this, &PressesAndClicks::Clicked));
    }
    void Pressed(GUI::Control* control, GUI::MouseEventArgs&)
    {
        seen.push_back(std::string(control->GetName().c_str()) + ".press");
    }
    void Clicked(GUI::Control* control)
    {
        seen.push_back(std::string(control->GetName().c_str()) + ".click");
    }

    std::vector<std::string> seen;
};

// A form of two buttons on the game's HUD, the pointer resting on "a". In
// window pixels, y up (the form's client area starts 8 pixels in): "a" from
// (30, 118) to (130, 148), "b" from (30, 48) to (130, 78).
Zemira::Game& StartWithTwoButtons(::Test::GameHarness& harness, PressesAndClicks& events)
{
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("only");
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(3);
    Core::Pointer<GUI::Form> form = new (__FILE__, __LINE__) GUI::Form();
    form->SetControlSize(200, 200);
    form->SetPosition(Math::Point2D(10, 10));
    game.GetHUD()->AddForm(form);
    for (const auto& [name, y] : {std::pair{"a", 100.0f}, std::pair{"b", 30.0f}})
    {
        Core::Pointer<GUI::Button> button = new (__FILE__, __LINE__) GUI::Button();
        button->SetName(name);
        button->SetControlSize(100, 30);
        form->AddControl(button);
        button->SetPosition(Math::Point2D(12, y));
        events.Listen(*button);
    }
    harness.MoveMouse(80, 130);
    harness.RunFrames(3);
    return game;
}

// A tap on "b" (the pointer moved and the button pressed in one frame), or a
// press a frame after the move, presses and clicks "b" alone.
TEST(GameHUDTest, AButtonTappedStraightFromAnotherIsPressedAndClicked)
{
    for (const bool tap : {true, false})
    {
        SCOPED_TRACE(tap ? "tap" : "pressed a frame after the move");
        PressesAndClicks events;
        ::Test::GameHarness harness;
        Zemira::Game& game = StartWithTwoButtons(harness, events);
        ASSERT_NE(game.GetHUD()->GetHoveredControl(), nullptr);
        ASSERT_EQ(game.GetHUD()->GetHoveredControl()->GetName(), "a");

        harness.MoveMouse(80, 60);
        if (!tap)
            harness.RunFrames(1);
        harness.PressButton(0);
        harness.RunFrames(1);
        harness.ReleaseButton(0);
        harness.RunFrames(1);
        EXPECT_EQ(events.seen, (std::vector<std::string>{"b.press", "b.click"}));
    }
}

// A release is judged where it lands: "a" pressed, then left for "b" as the
// mouse button comes up in one frame, is not clicked, nor is "b"; left a
// frame before the release and come back onto as it comes up, it is.
TEST(GameHUDTest, AButtonLeftAsTheMouseButtonComesUpIsNotClicked)
{
    for (const bool comeBack : {false, true})
    {
        SCOPED_TRACE(comeBack ? "come back onto as it comes up" : "left as it comes up");
        PressesAndClicks events;
        ::Test::GameHarness harness;
        StartWithTwoButtons(harness, events);
        harness.PressButton(0);
        harness.RunFrames(2);
        if (comeBack)
        {
            harness.MoveMouse(80, 60);
            harness.RunFrames(2);
            harness.MoveMouse(80, 130);
        }
        else
        {
            harness.MoveMouse(80, 60);
        }
        harness.ReleaseButton(0);
        harness.RunFrames(2);
        EXPECT_EQ(events.seen, comeBack ? (std::vector<std::string>{"a.press", "a.click"})
                                        : std::vector<std::string>{"a.press"});
    }
}
} // namespace
