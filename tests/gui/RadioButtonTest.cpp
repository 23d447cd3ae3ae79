/*
 * Checks how the radio buttons of one parent share a single check, and which skin state they show
 * for it. The tests place radio buttons on forms or panels and drive them with simulated mouse
 * frames or by calling SetChecked and the event handlers directly. Checked listeners write the
 * sender's name into one log in the fixture, and taking the log empties it, so an expectation on
 * it covers what ran since the last take. Hover trails the mouse by a frame and the default check
 * comes with the parent's first update, so the number and order of frames matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_RadioButton.h"
#include "gui/Gui_ResourcePaths.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
using GUI::RadioButton;
using GuiTest::GuiFixture;
using Math::Point2D;

// Names of the radio buttons whose checked listeners ran, in order.
struct CheckedLog
{
    void Checked(GUI::Control* sender) { names.push_back(sender->GetName().c_str()); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(names);
        return taken;
    }
    std::vector<std::string> names;
};

class RadioButtonTest : public GuiFixture
{
protected:
    // The listener holds the address of the fixture's log, so all radio buttons made here report
    // to one list. No frame runs in between, which lets a test disable or check the radio button
    // before its parent's first update.
    Core::Pointer<RadioButton> AddRadio(GUI::Control& parent, const char* name, float x, float y)
    {
        Core::Pointer<RadioButton> radio = new (__FILE__, __LINE__) RadioButton();
        radio->SetName(name);
        parent.AddControl(radio);
        radio->SetPosition(Point2D(x, y));
        radio->AddCheckedListener(
            std::make_unique<GUI::MemberFunction1Param<CheckedLog>>(&checked, &CheckedLog::Checked));
        return radio;
    }

    // One click: press and release over (x, y), with the frames the
    // one-frame lag of the hover needs.
    void ClickAt(float x, float y)
    {
        Frames(2, x, y);
        Frame(x, y, kLeft);
        Frame(x, y);
    }

    CheckedLog checked;
};

TEST_F(RadioButtonTest, ANewRadioButtonIsAnUncheckedSquareOf13Pixels)
{
    Core::Pointer<RadioButton> radio = new (__FILE__, __LINE__) RadioButton();
    EXPECT_FALSE(radio->GetChecked());
    EXPECT_EQ(Point2D(radio->GetWidth(), radio->GetHeight()), Point2D(13, 13));
    ASSERT_TRUE(radio->GetSkin());
    EXPECT_EQ(radio->GetSkin()->GetName(), GUI::GetSkinPath("DefaultRadioButtonSkin"));
    EXPECT_EQ(radio->GetSkin()->GetStateCount(), 10u);
    EXPECT_EQ(radio->GetSkin()->GetState(), RadioButton::kNormalLook);
    EXPECT_EQ(radio->GetSkinName(), "") << "the default skin is not the control's skin name";
    // The listener list keeps one of each.
    CheckedLog other;
    using Listener = GUI::MemberFunction1Param<CheckedLog>;
    // Two separate listener objects with the same target and method count as one listener: the
    // comparison goes by what they call, not by their addresses, and the second is turned down
    // with false.
    EXPECT_TRUE(radio->AddCheckedListener(std::make_unique<Listener>(&other, &CheckedLog::Checked)));
    EXPECT_FALSE(radio->AddCheckedListener(std::make_unique<Listener>(&other, &CheckedLog::Checked)));
}

TEST_F(RadioButtonTest, CheckingOneUnchecksTheCheckedRadioButtonsOfItsParentOnly)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100, 300, 200);
    Core::Pointer<RadioButton> first = AddRadio(*form, "first", 10, 10);
    Core::Pointer<RadioButton> second = AddRadio(*form, "second", 10, 30);
    // The button and the nested form stand between second and third in the child list, so
    // unchecking the group has to pass over children that are no radio buttons.
    Core::Pointer<GUI::Button> button = new (__FILE__, __LINE__) GUI::Button();
    form->AddControl(button);
    button->SetPosition(Point2D(100, 10));
    Core::Pointer<GUI::Form> inner = new (__FILE__, __LINE__) GUI::Form();
    form->AddControl(inner);
    inner->SetControlSize(100, 80);
    inner->SetPosition(Point2D(150, 100));
    Core::Pointer<RadioButton> third = AddRadio(*form, "third", 10, 50);
    // Another group: the radio buttons of another parent.
    Core::Pointer<GUI::Control> panel = AddChild(*form, "panel", 100, 60, 40, 40);
    Core::Pointer<RadioButton> elsewhere = AddRadio(*panel, "elsewhere", 5, 5);
    // No frame has run when the log is taken below, so the listeners must run inside SetChecked
    // itself.
    elsewhere->SetChecked(true);
    second->SetChecked(true);
    EXPECT_EQ(checked.Take(), (std::vector<std::string>{"elsewhere", "second"}));
    // The form's first update finds second checked already, so first gets no default check.
    Frame(50, 50);

    // third lies at (118, 158) on the screen.
    ClickAt(122, 162);
    EXPECT_TRUE(third->GetChecked());
    EXPECT_FALSE(second->GetChecked());
    EXPECT_FALSE(first->GetChecked());
    EXPECT_TRUE(elsewhere->GetChecked()) << "another parent's group";
    EXPECT_EQ(checked.Take(), std::vector<std::string>{"third"}) << "the unchecked one runs no listener";
    EXPECT_EQ(second->GetSkin()->GetState(), RadioButton::kNormalLook);
    // A checked look is the plain look plus kCheckedOffset. The mouse still rests on third, so the
    // plain part is the hover look.
    EXPECT_EQ(third->GetSkin()->GetState(), RadioButton::kHoverLook + RadioButton::kCheckedOffset);

    ClickAt(122, 162);
    EXPECT_TRUE(third->GetChecked());
    EXPECT_EQ(checked.Take(), std::vector<std::string>()) << "checking a checked one runs no listener";

    // A checked one set again only shows its look again.
    third->GetSkin()->SetState(0);
    // State 0 is set past the control, so the state expected below can come from SetChecked alone.
    // SetChecked shows the focused look even though the mouse is still over the control.
    third->SetChecked(true);
    EXPECT_EQ(checked.Take(), std::vector<std::string>());
    EXPECT_EQ(third->GetSkin()->GetState(), RadioButton::kFocusedLook + RadioButton::kCheckedOffset)
        << "the click focused it";
}

TEST_F(RadioButtonTest, TheFirstEnabledRadioButtonIsCheckedAtItsParentsFirstUpdate)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100, 300, 200);
    struct Group
    {
        const char* name;
        // The three lists run in parallel with one entry per radio button, so they must have the
        // same length.
        std::vector<bool> enabled;
        std::vector<bool> checkedBefore;
        std::vector<bool> checkedAfter;
    };
    // A default is given just to a group with nothing checked, and it goes to the first enabled
    // radio button in child order. With the first disabled the second gets it, and with all
    // disabled none does.
    const Group groups[] = {
        {"none checked", {true, true, true}, {false, false, false}, {true, false, false}},
        {"the first disabled", {false, true, true}, {false, false, false}, {false, true, false}},
        {"one checked already", {true, true, true}, {false, false, true}, {false, false, true}},
        {"all disabled", {false, false}, {false, false}, {false, false}},
    };
    std::vector<std::vector<Core::Pointer<RadioButton>>> radios;
    float y = 5;
    for (const Group& group : groups)
    {
        // Each group needs a panel of its own, because the default is chosen per parent.
        Core::Pointer<GUI::Control> panel = AddChild(*form, group.name, 5, y, 200, 30);
        y += 40;
        radios.emplace_back();
        for (size_t i = 0; i < group.enabled.size(); ++i)
        {
            Core::Pointer<RadioButton> radio = AddRadio(*panel, group.name, 5 + 20 * float(i), 5);
            radio->SetEnabled(group.enabled[i]);
            if (group.checkedBefore[i])
                radio->SetChecked(true);
            radios.back().push_back(radio);
        }
    }
    // One frame gives the form and its panels their first update, the moment at which the defaults
    // are set.
    Frame(50, 50);
    for (size_t g = 0; g < std::size(groups); ++g)
        for (size_t i = 0; i < radios[g].size(); ++i)
            EXPECT_EQ(radios[g][i]->GetChecked(), groups[g].checkedAfter[i]) << groups[g].name << " #" << i;
}

TEST_F(RadioButtonTest, TheLookFollowsTheMouseTheFocusAndTheEnabling)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100, 300, 200);
    Core::Pointer<RadioButton> a = AddRadio(*form, "a", 10, 10);
    Core::Pointer<RadioButton> b = AddRadio(*form, "b", 10, 30);
    Frame(50, 50); // a is focused and checked: the first tab stop, the first enabled radio button
    ASSERT_TRUE(a->GetChecked());
    const uint32_t checkedLook = RadioButton::kCheckedOffset;
    struct Step
    {
        // Each step is one frame and the look is read after it. An answer to a mouse move
        // therefore shows one step late: "arrives" still expects the normal look, and "entered" at
        // the same place expects the hover look.
        const char* what;
        float x, y;
        uint32_t buttons;
        uint32_t lookB;
    };
    // b lies at (118, 138) to (131, 151).
    const Step steps[] = {
        {"arrives", 122, 142, 0, RadioButton::kNormalLook},
        {"entered", 122, 142, 0, RadioButton::kHoverLook},
        // The press focuses it, and the focused look follows the pressed one.
        {"pressed", 122, 142, kLeft, RadioButton::kFocusedLook},
        {"released: checked", 122, 142, 0, RadioButton::kHoverLook + checkedLook},
        {"moving away", 300, 300, 0, RadioButton::kHoverLook + checkedLook},
        {"left while focused", 300, 300, 0, RadioButton::kFocusedLook + checkedLook},
        {"back", 122, 142, 0, RadioButton::kFocusedLook + checkedLook},
        {"entered again", 122, 142, 0, RadioButton::kHoverLook + checkedLook},
        {"pressed again: focused already", 122, 142, kLeft, RadioButton::kPressedLook + checkedLook},
        {"released again", 122, 142, 0, RadioButton::kHoverLook + checkedLook},
    };
    for (const Step& step : steps)
    {
        Frame(step.x, step.y, step.buttons);
        EXPECT_EQ(b->GetSkin()->GetState(), step.lookB) << step.what;
    }
    EXPECT_FALSE(a->GetChecked());
    EXPECT_EQ(a->GetSkin()->GetState(), RadioButton::kNormalLook) << "unchecked and no longer focused";
    // Drops what the frames above logged, so that the empty list expected below speaks for the
    // disabled radio button alone.
    checked.Take();

    // Disabled, a radio button keeps its look and ignores clicks.
    a->SetEnabled(false);
    EXPECT_EQ(a->GetSkin()->GetState(), RadioButton::kDisabledLook);
    // The handlers are called directly, without the HUD in between, so the radio button itself has
    // to turn them down.
    a->OnClick();
    a->OnMouseEnter();
    EXPECT_FALSE(a->GetChecked());
    EXPECT_EQ(a->GetSkin()->GetState(), RadioButton::kDisabledLook);
    EXPECT_EQ(checked.Take(), std::vector<std::string>());
    // Checked while disabled: the disabled look of a checked one.
    a->SetChecked(true);
    EXPECT_EQ(a->GetSkin()->GetState(), RadioButton::kDisabledLook + checkedLook);
    // Being disabled stops input but not SetChecked: the group rule still holds, and b loses its
    // check.
    EXPECT_FALSE(b->GetChecked());
}

TEST_F(RadioButtonTest, ASkinWithFewerStatesKeepsItsLookWhereItHasNone)
{
    // The skin gets the first five radio looks alone, so the index of a checked look lies past its
    // last state. It must be on disk before SetSkin asks for it by name.
    GuiTest::WriteFramedSkin(GuiTest::ExecutableDirectory() + "/Resources/Skins/FiveLooks/FiveLooks",
                             {GuiTest::kRadioLooks, GuiTest::kRadioLooks + 5}, 13, 4);
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100, 300, 200);
    Core::Pointer<RadioButton> radio = AddRadio(*form, "radio", 10, 10);
    radio->SetSkin("FiveLooks");
    ASSERT_EQ(radio->GetSkin()->GetStateCount(), 5u);
    radio->OnMouseEnter();
    EXPECT_EQ(radio->GetSkin()->GetState(), RadioButton::kHoverLook);
    radio->SetChecked(true);
    EXPECT_EQ(radio->GetSkin()->GetState(), RadioButton::kHoverLook)
        << "no checked looks: the last one stays";
    // No mouse leave has come in, yet unchecking shows the normal look: SetChecked does not take
    // the hover into account.
    radio->SetChecked(false);
    EXPECT_EQ(radio->GetSkin()->GetState(), RadioButton::kNormalLook);
}
} // namespace
