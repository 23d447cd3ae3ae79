// Event order under scripted input: every frame sets the fake platform's
// cursor, buttons and keys, samples mouse and keyboard and runs the HUD. A
// control reacts in a frame to the hover and capture the HUD worked out at
// the end of the frame before (the hover of a frame in which a button goes
// down is worked out at its start).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/Gui_Form.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
using GuiTest::GuiFixture;
using Events = std::vector<std::string>;

class ControlEventsTest : public GuiFixture
{
protected:
    struct Step
    {
        const char* what;
        float x, y;
        uint32_t buttons;
        Events expected; // of every logged control, hover entries left out
        float dt = kFrameTime;
        std::vector<uint8_t> keys = {};
    };

    void SetUp() override
    {
        GuiFixture::SetUp();
        // Form F at (100, 100), 200 x 150, client area from (108, 108); its
        // child B at (128, 128), 60 x 30.
        form = AddForm("F", 100, 100);
        button = AddChild(*form, "B", 20, 20, 60, 30);
        log.Attach(*form);
        log.Attach(*button);
        Frames(2, kAway.x, kAway.y);
        log.Take();
    }

    void Run(const std::vector<Step>& steps, bool withHover = false)
    {
        for (const Step& step : steps)
        {
            Frame(step.x, step.y, step.buttons, step.keys, step.dt);
            Events events = log.Take();
            if (!withHover)
                events.erase(std::remove_if(events.begin(), events.end(),
                                            [](const std::string& e)
                                            { return e.find(".MouseHover") != std::string::npos; }),
                             events.end());
            EXPECT_EQ(events, step.expected) << step.what;
        }
    }

    // Tab pressed and let go: the name of the control that has the focus then.
    std::string FocusAfterTab()
    {
        Frame(kAway.x, kAway.y, 0, {kTabKey});
        Frame(kAway.x, kAway.y);
        return std::string(hud->GetFocusedControl()->GetName().c_str());
    }

    const Math::Point2D kAway{500, 400};
    const Math::Point2D kOnButton{150, 140};
    const Math::Point2D kOnForm{250, 200};

    Core::Pointer<GUI::Form> form;
    Core::Pointer<GUI::Control> button;
};

TEST_F(ControlEventsTest, ClickThenDoubleClickThenClickAgain)
{
    const float x = kOnButton.x, y = kOnButton.y;
    Run({
        {"arrive", x, y, 0, {}},
        {"hover starts a frame later", x, y, 0, {"B.MouseEnter"}},
        {"press", x, y, kLeft, {"B.MouseDown"}},
        {"release: a click", x, y, 0, {"B.Click", "B.MouseClick", "B.MouseUp"}, 0.1f},
        {"wait", x, y, 0, {}, 0.1f},
        {"press again", x, y, kLeft, {"B.MouseDown"}, 0.1f},
        {"released 0.3 s after the first: a double click",
         x,
         y,
         0,
         {"B.DoubleClick", "B.MouseDoubleClick", "B.MouseUp"},
         0.1f},
        {"wait", x, y, 0, {}, 0.1f},
        {"third press", x, y, kLeft, {"B.MouseDown"}, 0.1f},
        {"0.3 s later again: a single click", x, y, 0, {"B.Click", "B.MouseClick", "B.MouseUp"}, 0.1f},
    });
    EXPECT_TRUE(button->IsDoubleClickArmed());
    EXPECT_EQ(log.lastArgs.button, 0);
    EXPECT_EQ(log.lastArgs.x, x);
    EXPECT_EQ(log.lastArgs.y, y);
}

TEST_F(ControlEventsTest, ClicksTooCloseOrTooFarApartAreSingleClicks)
{
    const float x = kOnButton.x, y = kOnButton.y;
    const Events click = {"B.Click", "B.MouseClick", "B.MouseUp"};
    Run({
        {"arrive", x, y, 0, {}},
        {"enter", x, y, 0, {"B.MouseEnter"}},
        {"press", x, y, kLeft, {"B.MouseDown"}},
        {"release", x, y, 0, click},
        {"wait", x, y, 0, {}},
        {"press", x, y, kLeft, {"B.MouseDown"}},
        {"released 0.05 s later: too soon", x, y, 0, click},
        {"wait past the window", x, y, 0, {}, 0.6f},
        {"press", x, y, kLeft, {"B.MouseDown"}},
        {"released after 0.6 s: too late", x, y, 0, click},
    });
}

TEST_F(ControlEventsTest, MiddleAndRightButtonsPressAndClickToo)
{
    const float x = kOnButton.x, y = kOnButton.y;
    Frames(2, x, y);
    log.Take();
    Frame(x, y, kRight);
    EXPECT_EQ(log.TakeOf("B"), (Events{"MouseHover", "MouseDown"}));
    EXPECT_EQ(log.lastArgs.button, 2);
    Frame(x, y);
    EXPECT_EQ(log.TakeOf("B"), (Events{"MouseHover", "Click", "MouseClick", "MouseUp"}));
    EXPECT_EQ(log.lastArgs.button, 2);
    Frame(x, y, kMiddle);
    log.Take();
    EXPECT_EQ(log.lastArgs.button, 1);
}

TEST_F(ControlEventsTest, PressLeaveReleaseGivesNoClickAndHoldsTheCapture)
{
    const float x = kOnButton.x, y = kOnButton.y;
    const float fx = kOnForm.x, fy = kOnForm.y;
    Run({
        {"arrive", x, y, 0, {}},
        {"enter", x, y, 0, {"B.MouseEnter"}},
        {"press", x, y, kLeft, {"B.MouseDown"}},
        {"move out while held: seen as a move a frame late", fx, fy, kLeft, {"B.MouseMove"}},
        {"then the leave; the form under the mouse hears nothing", fx, fy, kLeft, {"B.MouseLeave"}},
        {"still captured", fx, fy, kLeft, {}},
        {"release outside: only the release", fx, fy, 0, {"B.MouseUp"}},
        {"free again: the form is entered", fx, fy, 0, {"F.MouseEnter"}},
    });
    EXPECT_EQ(hud->GetCapturedControl(), nullptr);
}

TEST_F(ControlEventsTest, AStillMouseHoversAMovingOneMoves)
{
    const float x = kOnButton.x, y = kOnButton.y;
    Run(
        {
            {"arrive", x, y, 0, {}},
            {"enter, standing", x, y, 0, {"B.MouseEnter", "B.MouseHover"}},
            {"standing", x, y, 0, {"B.MouseHover"}},
            {"moved", x + 1, y, 0, {"B.MouseMove"}},
            {"standing again", x + 1, y, 0, {"B.MouseHover"}},
        },
        true);
    EXPECT_EQ(log.lastArgs.button, 3) << "no button";
    EXPECT_EQ(log.lastArgs.x, x + 1);
}

TEST_F(ControlEventsTest, AModalFormAdmitsOnlyItselfAndItsDirectChildren)
{
    Core::Pointer<GUI::Form> modal = AddForm("M", 350, 100, 250, 200);
    Core::Pointer<GUI::Control> direct = AddChild(*modal, "MB", 10, 10, 60, 30);
    Core::Pointer<GUI::Control> panel = AddChild(*modal, "P", 100, 10, 100, 100);
    Core::Pointer<GUI::Control> deep = AddChild(*panel, "PB", 10, 10, 60, 30);
    for (GUI::Control* control :
         {static_cast<GUI::Control*>(modal.Get()), direct.Get(), panel.Get(), deep.Get()})
        log.Attach(*control);
    modal->SetModal(true);
    ASSERT_EQ(hud->GetModalForm(), modal.Get());
    ASSERT_EQ(hud->GetActiveForm(), modal.Get());
    Frames(2, kAway.x, kAway.y);
    log.Take();

    // Pressing on the other form flashes the modal one and raises nothing.
    const float bx = kOnButton.x, by = kOnButton.y;
    Run({
        {"arrive", bx, by, 0, {}},
        {"no enter", bx, by, 0, {}},
        {"refused press", bx, by, kLeft, {}},
        {"nothing released", bx, by, 0, {}},
    });
    EXPECT_TRUE(modal->IsFlashing());
    EXPECT_EQ(hud->GetActiveForm(), modal.Get());

    // A direct child of the modal form works (at (368, 118)).
    Run({
        {"arrive", 380, 130, 0, {}},
        {"enter", 380, 130, 0, {"MB.MouseEnter"}},
        {"press", 380, 130, kLeft, {"MB.MouseDown"}},
        {"release", 380, 130, 0, {"MB.Click", "MB.MouseClick", "MB.MouseUp"}},
    });
    // A button inside a panel inside it does not (at (468, 128)).
    Run({
        {"arrive: the last control hovered sees the move", 480, 140, 0, {"MB.MouseMove"}},
        {"it is left; the deep button is not entered", 480, 140, 0, {"MB.MouseLeave"}},
        {"refused press", 480, 140, kLeft, {}},
        {"nothing released", 480, 140, 0, {}},
    });

    // Once the modal mode ends, the other form reacts again.
    modal->SetModal(false);
    EXPECT_EQ(hud->GetModalForm(), nullptr);
    Run({
        {"the deep button, hovered last, is free to react", bx, by, 0, {"PB.MouseEnter", "PB.MouseMove"}},
        {"enter", bx, by, 0, {"B.MouseEnter", "PB.MouseLeave"}},
    });
}

TEST_F(ControlEventsTest, ThePressedFormBecomesActiveAndComesToTheFront)
{
    Core::Pointer<GUI::Form> other = AddForm("O", 350, 100);
    Core::Pointer<GUI::Control> otherChild = AddChild(*other, "OB", 10, 10);
    Frame(kAway.x, kAway.y);
    ASSERT_EQ(hud->GetActiveForm(), other.Get());
    ASSERT_TRUE(otherChild->IsFocused());
    ASSERT_EQ(hud->GetForms().back().Get(), other.Get());

    const float x = kOnButton.x, y = kOnButton.y;
    Frames(2, x, y);
    Frame(x, y, kLeft);
    EXPECT_EQ(hud->GetActiveForm(), form.Get());
    EXPECT_TRUE(button->IsFocused());
    EXPECT_EQ(hud->GetFocusedControl(), form.Get()) << "the form gains the focus after its child";
    EXPECT_FALSE(otherChild->IsFocused()) << "the old active form's children lose the focus";
    EXPECT_FALSE(other->IsFocused()) << "and so does the form";
    EXPECT_EQ(hud->GetSelectedControl(), button.Get());
    EXPECT_EQ(hud->GetFrontForm(), form.Get());
    Frame(x, y);
    EXPECT_EQ(hud->GetForms().back().Get(), form.Get());
    EXPECT_EQ(hud->GetFrontForm(), nullptr);
}

TEST_F(ControlEventsTest, TabSkipsDisabledStopsAndEnterClicksTheFocusedControl)
{
    Core::Pointer<GUI::Control> a = button;
    Core::Pointer<GUI::Control> b = AddChild(*form, "B2", 20, 60, 60, 30);
    Core::Pointer<GUI::Control> c = AddChild(*form, "C", 100, 60, 60, 30);
    log.Attach(*c);
    b->SetEnabled(false);
    ASSERT_TRUE(a->IsFocused());
    EXPECT_EQ(FocusAfterTab(), "C");
    EXPECT_FALSE(a->IsFocused());
    EXPECT_EQ(FocusAfterTab(), "B");
    EXPECT_EQ(FocusAfterTab(), "C");
    // Held down, Tab counts once.
    Frames(3, kAway.x, kAway.y);
    Frame(kAway.x, kAway.y, 0, {kTabKey});
    Frame(kAway.x, kAway.y, 0, {kTabKey});
    EXPECT_EQ(hud->GetFocusedControl(), a.Get());

    // Enter clicks the focused control (not as a mouse click); the form
    // keeps its own focus flag, so it is clicked too.
    log.Take();
    Frame(kAway.x, kAway.y, 0, {kEnterKey});
    const Events entered = log.Take();
    EXPECT_NE(std::find(entered.begin(), entered.end(), "B.Click"), entered.end());
    EXPECT_NE(std::find(entered.begin(), entered.end(), "F.Click"), entered.end());
    EXPECT_EQ(std::count_if(entered.begin(), entered.end(),
                            [](const std::string& e) { return e.find("MouseClick") != std::string::npos; }),
              0);
    EXPECT_EQ(std::find(entered.begin(), entered.end(), "C.Click"), entered.end());
    a->SetAcceptsEnter(false);
    Frame(kAway.x, kAway.y);
    Frame(kAway.x, kAway.y, 0, {kEnterKey});
    const Events refused = log.Take();
    EXPECT_EQ(std::find(refused.begin(), refused.end(), "B.Click"), refused.end());

    // With a single eligible stop, Tab changes nothing.
    c->SetEnabled(false);
    EXPECT_EQ(FocusAfterTab(), "B");
    EXPECT_EQ(form->GetTabPosition(), 0);
}

TEST_F(ControlEventsTest, TabAfterTheFocusedLastStopLeftTheTabOrderGoesToTheFirstStop)
{
    // Tab order B, C, B2: a new stop lands after the stops of index 0.
    Core::Pointer<GUI::Control> last = AddChild(*form, "B2", 20, 60, 60, 30);
    AddChild(*form, "C", 100, 60, 60, 30);
    ASSERT_TRUE(button->IsFocused());
    EXPECT_EQ(FocusAfterTab(), "C");
    EXPECT_EQ(FocusAfterTab(), "B2");
    ASSERT_EQ(form->GetTabPosition(), 2);
    // The focused stop leaves the tab order: the position now points past
    // the last stop, and the next Tab starts over from the first.
    last->SetTabStop(false);
    ASSERT_EQ(form->GetTabStops().size(), 2u);
    EXPECT_EQ(FocusAfterTab(), "B");
    EXPECT_EQ(form->GetTabPosition(), 0);
    EXPECT_FALSE(last->IsFocused()) << "the focus left it with the Tab";
    log.Attach(*last);
    log.Take();
    Frame(kAway.x, kAway.y, 0, {kEnterKey});
    EXPECT_EQ(log.TakeOf("B2"), Events{});
    EXPECT_EQ(FocusAfterTab(), "C");
}

TEST_F(ControlEventsTest, AControlDestroyedByItsOwnHandlerLivesUntilItsParentDropsIt)
{
    // The probe records its own deletion.
    struct Doomed : GUI::Control
    {
        Doomed(bool& deleted) : Control(Math::Point2D(20, 20), 60, 30), deleted(deleted) {}
        ~Doomed() override { deleted = true; }
        bool& deleted;
    };
    struct Destroyer
    {
        void OnClick(GUI::Control* sender)
        {
            sender->Destroy();
            // Still whole while its handler runs.
            stillWhole = !*deleted && sender->GetWidth() == 60.0f;
        }
        bool* deleted = nullptr;
        bool stillWhole = false;
    };
    bool deleted = false;
    Destroyer destroyer{&deleted};
    {
        Core::Pointer<GUI::Control> doomed = new (__FILE__, __LINE__) Doomed(deleted);
        doomed->SetName("D");
        doomed->AddListener(GUI::ControlEvent::Click, std::make_unique<GUI::MemberFunction1Param<Destroyer>>(
                                                          &destroyer, &Destroyer::OnClick));
        log.Attach(*doomed);
        button->Destroy();
        Frame(kAway.x, kAway.y);
        form->AddControl(doomed);
    }
    const float x = kOnButton.x, y = kOnButton.y;
    Frames(3, x, y);
    Frame(x, y, kLeft);
    Frame(x, y);
    EXPECT_TRUE(destroyer.stillWhole);
    // The release went on after the handler: the rest of the frame ran.
    const Events events = log.TakeOf("D");
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 3], "Click");
    EXPECT_EQ(events.back(), "MouseUp");
    EXPECT_FALSE(deleted) << "it is its parent's child until the parent's next update";
    Frame(x, y);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(form->FindControl("D"), nullptr);
    EXPECT_EQ(hud->GetHoveredControl(), form.Get());
}

// Who holds the focus after a focus change that follows a change under the
// focus. Each case builds its GUI and names the controls that must hold the
// focus then: the form that has it and, inside it, one stop. Enter clicks
// those and no other control.
class FocusHolderTest;
struct FocusCase
{
    const char* name;
    void (*run)(FocusHolderTest&);
    std::vector<std::string> holders;
};

void PrintTo(const FocusCase& c, std::ostream* os)
{
    *os << c.name;
}

class FocusHolderTest : public GuiFixture, public ::testing::WithParamInterface<FocusCase>
{
public:
    Core::Pointer<GUI::Form> Form(const char* name, float x, float y)
    {
        Core::Pointer<GUI::Form> form = AddForm(name, x, y);
        Track(*form);
        return form;
    }

    Core::Pointer<GUI::Control> Child(GUI::Control& parent, const char* name, float x, float y)
    {
        Core::Pointer<GUI::Control> child = AddChild(parent, name, x, y);
        Track(*child);
        return child;
    }

    void Track(GUI::Control& control)
    {
        controls.push_back(&control);
        log.Attach(control);
    }

    GUI::Control& Get(const char* name)
    {
        for (GUI::Control* control : controls)
            if (control->GetName() == name)
                return *control;
        ADD_FAILURE() << "no control " << name;
        return *controls.front();
    }

    // Form F at (100, 100) with the stops A, B, C in that tab order (each new
    // stop lands right after A), and D, which is no stop; A has the focus.
    void Stops()
    {
        Core::Pointer<GUI::Form> form = Form("F", 100, 100);
        Child(*form, "A", 10, 10);
        Child(*form, "C", 110, 10);
        Child(*form, "B", 60, 10);
        Child(*form, "D", 10, 60)->SetTabStop(false);
        Settle();
    }

    void Settle() { Frame(kAway.x, kAway.y); }

    void Tab()
    {
        Frame(kAway.x, kAway.y, 0, {kTabKey});
        Settle();
    }

    // A click on the middle of the control: hovered, pressed and released.
    void Press(const char* name)
    {
        GUI::Control& control = Get(name);
        const Math::Point2D corner = control.GetAbsolutePosition();
        const float x = corner.x + control.GetWidth() / 2, y = corner.y + control.GetHeight() / 2;
        Frames(2, x, y);
        Frame(x, y, kLeft);
        Frame(x, y);
    }

    const Math::Point2D kAway{600, 450};
    std::vector<GUI::Control*> controls;
};

TEST_P(FocusHolderTest, TheFocusChangeTakesTheFocusFromItsHolder)
{
    const FocusCase& c = GetParam();
    c.run(*this);
    std::vector<std::string> focused;
    for (GUI::Control* control : controls)
        if (control->IsFocused())
            focused.push_back(control->GetName().c_str());
    std::vector<std::string> holders = c.holders;
    std::sort(focused.begin(), focused.end());
    std::sort(holders.begin(), holders.end());
    EXPECT_EQ(focused, holders);

    log.Take();
    Frame(kAway.x, kAway.y, 0, {kEnterKey});
    Events clicked;
    for (const std::string& entry : log.Take())
        if (entry.size() > 6 && entry.compare(entry.size() - 6, 6, ".Click") == 0)
            clicked.push_back(entry.substr(0, entry.size() - 6));
    std::sort(clicked.begin(), clicked.end());
    EXPECT_EQ(clicked, holders) << "Enter clicks the holders alone";
}

const FocusCase kFocusCases[] = {
    {"LastStopLeftTheTabOrderThenAStopPressed",
     [](FocusHolderTest& t)
     {
         t.Stops();
         t.Tab();
         t.Tab();
         t.Get("C").SetTabStop(false);
         t.Press("B");
     },
     {"F", "B"}},
    {"LastStopLeftTheTabOrderThenHidden",
     [](FocusHolderTest& t)
     {
         t.Stops();
         t.Tab();
         t.Tab();
         t.Get("C").SetTabStop(false);
         t.Get("C").SetVisible(false);
     },
     {"F", "A"}},
    {"TabOrderResortedThenAStopPressed",
     [](FocusHolderTest& t)
     {
         t.Stops();
         // A goes last and D joins first: D, B, C, A.
         t.Get("A").SetTabIndex(5);
         t.Get("D").SetTabStop(true);
         t.Press("C");
     },
     {"F", "C"}},
    {"FocusedStopDisabled",
     [](FocusHolderTest& t)
     {
         t.Stops();
         t.Get("A").SetEnabled(false);
     },
     {"F", "B"}},
    {"FocusedInnerFormTabbedAway",
     [](FocusHolderTest& t)
     {
         t.Stops();
         // A form inside F is a stop too: A, N, B, C.
         Core::Pointer<GUI::Form> inner = new (__FILE__, __LINE__) GUI::Form();
         inner->SetName("N");
         inner->SetControlSize(60, 40);
         inner->SetPosition(Math::Point2D(110, 60));
         t.Get("F").AddControl(inner);
         t.Track(*inner);
         t.Settle();
         t.Tab();
         t.Tab();
     },
     {"F", "B"}},
    {"FormAddedAfterAnotherOne",
     [](FocusHolderTest& t)
     {
         t.Child(*t.Form("P", 50, 50), "PB", 10, 10);
         t.Settle();
         t.Child(*t.Form("Q", 350, 50), "QB", 10, 10);
         t.Settle();
     },
     {"Q", "QB"}},
    {"TwoFormsAddedBeforeTheirFirstUpdate",
     [](FocusHolderTest& t)
     {
         t.Child(*t.Form("P", 50, 50), "PB", 10, 10);
         t.Child(*t.Form("Q", 350, 50), "QB", 10, 10);
         t.Settle();
     },
     {"Q", "QB"}},
    {"ModalFormPressedThenLeftModal",
     [](FocusHolderTest& t)
     {
         Core::Pointer<GUI::Form> modal = t.Form("M", 50, 50);
         t.Child(*modal, "MB", 10, 10);
         t.Child(*t.Form("O", 350, 50), "OB", 10, 10);
         t.Settle();
         // The modal form becomes the active one without the focus; a press
         // inside it takes the focus there.
         modal->SetModal(true);
         t.Press("MB");
         modal->SetModal(false);
     },
     {"M", "MB"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FocusHolderTest, ::testing::ValuesIn(kFocusCases),
                         [](const ::testing::TestParamInfo<FocusCase>& info)
                         { return std::string(info.param.name); });
} // namespace
