// Controls that leave the GUI while something still names them: a destroyed
// form or panel that waits in a removal list and is saved there, and a close
// button moved to another form that outlives its first form.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_RadioButton.h"
#include "gui/Gui_ResourcePaths.h"
#include "tests/gui/GuiRecordBytes.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
using namespace GuiTest;
using GUI::Control;
using DestroyedBytes = std::vector<uint8_t>;

DestroyedBytes SavedHUD(GUI::HUD& hud)
{
    Core::MemoryFile file;
    hud.Save(file);
    return DestroyedBytes(file.GetData(), file.GetData() + file.GetSize());
}

// The names of every control the HUD's forms and pending form removals hold.
std::set<std::string> HeldNames(const GUI::HUD& hud)
{
    std::vector<Control*> pending;
    for (const auto* list : {&hud.GetForms(), &hud.GetPendingFormRemovals()})
        for (const Core::Pointer<Control>& root : *list)
            pending.push_back(root.Get());
    std::set<const Control*> seen;
    std::set<std::string> names;
    while (!pending.empty())
    {
        Control* control = pending.back();
        pending.pop_back();
        if (!seen.insert(control).second)
            continue;
        names.insert(control->GetName().c_str());
        control->AppendHeldControls(pending);
    }
    return names;
}

// The fields of a form record (no object header: it is read into a live
// form) whose one child is its own close button. The button names no parent,
// since the form it is read into is not in the stream.
std::vector<uint8_t> DestroyedFormFields()
{
    GuiImageRecord image;
    image.values = {1, 0, 0, 0};
    auto writeImage = [image](RecordBytes& out) { image.Write(out); };
    ButtonRecord close;
    close.control.name = "read close button";
    close.skin = NewRef("GUI::GuiImage", 2, writeImage);
    FormRecord form;
    form.control.name = "read form";
    form.control.children = {NewRef("GUI::Button", 1, [close](RecordBytes& out) { close.Write(out); })};
    for (uint32_t k = 0; k < 4; ++k)
        form.strips[k] = NewRef("GUI::GuiImage", 3 + k, writeImage);
    form.closeButton = BackRef("GUI::Button", 1);
    form.picture = GUI::GetOverlayFile("Gray.png");
    RecordBytes out;
    form.Write(out);
    return out.data;
}

// Counts the events it hears.
struct DestroyedControlCounter
{
    int clicks = 0, presses = 0, checks = 0;
    void Click(Control*) { ++clicks; }
    void Press(Control*, GUI::MouseEventArgs&) { ++presses; }
    void Checked(Control*) { ++checks; }
};

class DestroyedControlTest : public GuiFixture
{
protected:
    // A press and a release over (x, y), with the frames the one-frame lag
    // of the hover needs.
    void ClickAt(float x, float y)
    {
        Frames(2, x, y);
        Frame(x, y, kLeft);
        Frame(x, y);
    }
};

// A form, or a panel inside a form, is destroyed with a child that only its
// links still name, then saved: while the destroy is queued, in the removal
// window after the update that ran it, and once the next update took it out.
// The save writes nothing freed (the sanitised build stops on the write),
// holds nothing the destroyed control let go, and loads back to the same bytes.
TEST_F(DestroyedControlTest, ADestroyedControlSavedInItsRemovalWindowNamesNothingItLetGo)
{
    enum class Child
    {
        LastAdded,
        LastAddedTabStop,
        LastPressed
    };
    enum class Stage
    {
        Queued,
        RemovalWindow,
        Removed
    };
    const std::pair<Child, const char*> children[] = {{Child::LastAdded, "last added"},
                                                      {Child::LastAddedTabStop, "last added, a tab stop"},
                                                      {Child::LastPressed, "last pressed"}};
    const std::pair<Stage, const char*> stages[] = {
        {Stage::Queued, "queued"}, {Stage::RemovalWindow, "removal window"}, {Stage::Removed, "removed"}};
    for (bool panel : {false, true})
        for (const auto& [child, childName] : children)
            for (const auto& [stage, stageName] : stages)
            {
                const std::string what =
                    std::string(panel ? "panel, " : "form, ") + childName + ", " + stageName;
                hud->Clear();
                Core::Pointer<GUI::Form> form = AddForm("form", 100, 100, 300, 250);
                Core::Pointer<Control> holder = form;
                if (panel)
                    holder = AddChild(*form, "panel", 10, 10, 200, 150);
                Core::Pointer<Control> dropped = AddChild(*holder, "child", 20, 20, 60, 30);
                Core::Pointer<Control> kept;
                if (child != Child::LastAddedTabStop)
                    dropped->SetTabStop(false);
                // Drawn once, with the mouse resting where a load puts it back.
                Frame(600, 10);
                if (child == Child::LastPressed)
                {
                    // The child sits at (128, 128) in a form, (138, 138) in the panel.
                    ClickAt(panel ? 150.0f : 140.0f, panel ? 150.0f : 140.0f);
                    ASSERT_EQ(holder->GetRememberedChild(), dropped.Get()) << what;
                    kept = AddChild(*holder, "kept", 100, 20);
                }
                holder->Destroy();
                dropped = nullptr;
                const int updates = stage == Stage::Queued ? 0 : stage == Stage::RemovalWindow ? 1 : 2;
                Frames(updates, 600, 10);
                holder = nullptr;
                if (!panel)
                    form = nullptr;

                const DestroyedBytes saved = SavedHUD(*hud);
                EXPECT_EQ(HeldNames(*hud).count("child"), stage == Stage::Queued ? 1u : 0u) << what;
                hud->Clear();
                form = nullptr;
                Core::MemoryFile in(saved.data(), static_cast<uint32_t>(saved.size()));
                hud->Load(in);
                ASSERT_FALSE(in.HasFailed()) << what;
                EXPECT_EQ(in.GetRemaining(), 0u) << what;
                EXPECT_EQ(SavedHUD(*hud), saved) << what;
                // The loaded destroy ends as the saved one would have.
                Frames(2, 600, 10);
                const std::set<std::string> left = HeldNames(*hud);
                EXPECT_EQ(left.count(panel ? "panel" : "form"), 0u) << what;
                EXPECT_EQ(left.count("child"), 0u) << what;
                EXPECT_EQ(hud->GetForms().size(), panel ? 1u : 0u) << what;
            }
}

// A form's close button moved to another form closes its first form while
// that form lives; once the first form is gone, a click on it runs nothing of
// the form (the sanitised build stops on the call) and closes no other form.
TEST_F(DestroyedControlTest, ACloseButtonMovedToAnotherFormOutlivesItsFirstForm)
{
    for (bool firstFormLives : {true, false})
    {
        const char* what = firstFormLives ? "first form lives" : "first form freed";
        hud->Clear();
        Core::Pointer<GUI::Form> a = AddForm("A", 20, 20, 200, 150);
        Core::Pointer<GUI::Form> b = AddForm("B", 300, 50, 250, 200);
        Core::Pointer<Control> button = a->FindControl("CloseCloseClose");
        ASSERT_TRUE(button) << what;
        b->AddControl(button);
        ASSERT_EQ(button->GetParent(), b.Get()) << what;
        Frame(600, 10);
        const GUI::NRectangle& r = button->GetRectangle();
        const float x = r.GetLeft() + r.GetWidth() / 2, y = r.GetBottom() + r.GetHeight() / 2;
        const Control* moved = button.Get();
        if (!firstFormLives)
        {
            a->Destroy();
            Frames(2, 600, 10);
            ASSERT_EQ(a->GetReferenceCount(), 1) << what;
            a = nullptr;
        }
        button = nullptr;

        ClickAt(x, y);
        Frame(x, y);
        ASSERT_EQ(hud->GetForms().size(), 1u) << what;
        EXPECT_EQ(hud->GetForms()[0].Get(), b.Get()) << what;
        EXPECT_TRUE(hud->GetPendingDestroys().empty()) << what;
        const auto& kept = b->GetChildren();
        EXPECT_EQ(std::count_if(kept.begin(), kept.end(),
                                [moved](const Core::Pointer<Control>& c) { return c.Get() == moved; }),
                  1)
            << what;
        if (a)
        {
            EXPECT_EQ(a->GetReferenceCount(), 1) << what << ": closed and out of the HUD";
        }
    }
}

// A child is destroyed, then its panel before the update that would drop
// the child from the panel's removal list: the panel lets go of the child
// there with the rest of its tree. In the panel's own removal window nothing
// but the test holds the child, and a save of the HUD writes no destroyed
// control and loads back to the same bytes.
TEST_F(DestroyedControlTest, APanelDestroyedWhileItsChildWaitsInItsRemovalListLetsGoOfTheChild)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100, 300, 250);
    Core::Pointer<Control> panel = AddChild(*form, "panel", 10, 10, 200, 150);
    Core::Pointer<Control> child = AddChild(*panel, "destroyed child", 20, 20, 60, 30);
    Frame(600, 10);
    // Both destroys run at the end of the next update, the child's first:
    // it goes to the panel's removal list, and then the panel to the form's.
    child->Destroy();
    panel->Destroy();
    Frame(600, 10);
    ASSERT_EQ(form->GetPendingRemovals().size(), 1u);
    ASSERT_EQ(form->GetPendingRemovals()[0].Get(), panel.Get()) << "the panel's removal window";
    EXPECT_TRUE(panel->GetPendingRemovals().empty());
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetReferenceCount(), 1) << "held by the test alone";

    const std::set<std::string> held = HeldNames(*hud);
    EXPECT_EQ(held.count("panel"), 1u);
    EXPECT_EQ(held.count("destroyed child"), 0u);
    const DestroyedBytes saved = SavedHUD(*hud);
    const std::string name = "destroyed child";
    EXPECT_EQ(std::search(saved.begin(), saved.end(), name.begin(), name.end()), saved.end())
        << "the save names the destroyed child";
    hud->Clear();
    Core::MemoryFile in(saved.data(), static_cast<uint32_t>(saved.size()));
    hud->Load(in);
    ASSERT_FALSE(in.HasFailed());
    EXPECT_EQ(SavedHUD(*hud), saved);
}

// A form's close button moved to another form, then a form record read into
// the first form: the form takes its listener off the button it had and
// puts it on the one it read. A click on the moved button does not close the
// form, and once the form is freed it reaches nothing of it (the sanitised
// build stops on the call) and closes no other form.
TEST_F(DestroyedControlTest, AFormReadFromARecordLetsGoOfItsFormerCloseButton)
{
    const std::vector<uint8_t> record = DestroyedFormFields();
    for (bool formLives : {true, false})
    {
        const char* what = formLives ? "form lives" : "form freed";
        hud->Clear();
        Core::Pointer<GUI::Form> a = AddForm("A", 20, 20, 200, 150);
        Core::Pointer<GUI::Form> b = AddForm("B", 300, 50, 250, 200);
        Core::Pointer<Control> moved = a->FindControl("CloseCloseClose");
        ASSERT_TRUE(moved) << what;
        b->AddControl(moved);
        Frame(600, 10);
        Core::MemoryFile in(record.data(), static_cast<uint32_t>(record.size()));
        a->Load(in);
        ASSERT_FALSE(in.HasFailed()) << what;
        EXPECT_EQ(in.GetRemaining(), 0u) << what;
        ASSERT_TRUE(a->GetCloseButton()) << what;
        ASSERT_EQ(a->GetCloseButton()->GetName(), "read close button") << what;
        Frame(600, 10);
        const Control* formA = a.Get();
        if (!formLives)
        {
            a->Destroy();
            Frames(2, 600, 10);
            ASSERT_EQ(a->GetReferenceCount(), 1) << what;
            a = nullptr;
        }

        const GUI::NRectangle& r = moved->GetRectangle();
        const float x = r.GetLeft() + r.GetWidth() / 2, y = r.GetBottom() + r.GetHeight() / 2;
        ClickAt(x, y);
        Frame(x, y);
        const auto& forms = hud->GetForms();
        EXPECT_EQ(std::count_if(forms.begin(), forms.end(),
                                [formA](const Core::Pointer<Control>& form) { return form.Get() == formA; }),
                  formLives ? 1 : 0)
            << what << ": the click closed the form read into";
        EXPECT_EQ(forms.size(), formLives ? 2u : 1u) << what;
        EXPECT_TRUE(hud->GetPendingDestroys().empty()) << what;
        EXPECT_EQ(moved->GetParent(), b.Get()) << what;
    }
}

// The means of the rule for listeners: one taken off its control (or radio
// button) is heard no more, whatever else the control raises.
TEST_F(DestroyedControlTest, AListenerTakenOffItsControlRunsNoMore)
{
    using Counter = DestroyedControlCounter;
    Counter counter;
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    Core::Pointer<Control> control = AddChild(*form, "control", 10, 10);
    Core::Pointer<GUI::RadioButton> radio = new (__FILE__, __LINE__) GUI::RadioButton();
    form->AddControl(radio);
    const GUI::MemberFunction1Param<Counter> click(&counter, &Counter::Click);
    const GUI::MemberFunction2Param<Counter> press(&counter, &Counter::Press);
    const GUI::MemberFunction1Param<Counter> checked(&counter, &Counter::Checked);
    ASSERT_TRUE(control->AddListener(GUI::ControlEvent::Click,
                                     std::make_unique<GUI::MemberFunction1Param<Counter>>(click)));
    ASSERT_TRUE(control->AddMouseListener(GUI::ControlEvent::MouseDown,
                                          std::make_unique<GUI::MemberFunction2Param<Counter>>(press)));
    ASSERT_TRUE(radio->AddCheckedListener(std::make_unique<GUI::MemberFunction1Param<Counter>>(checked)));
    // The control lies at (118, 118).
    ClickAt(125, 125);
    radio->SetChecked(true);
    EXPECT_EQ((std::vector<int>{counter.clicks, counter.presses, counter.checks}),
              (std::vector<int>{1, 1, 1}));

    EXPECT_FALSE(control->RemoveListener(GUI::ControlEvent::DoubleClick, click)) << "not on that list";
    EXPECT_FALSE(control->RemoveListener(GUI::ControlEvent::Click, press)) << "not of that kind";
    EXPECT_TRUE(control->RemoveListener(GUI::ControlEvent::Click, click));
    EXPECT_TRUE(control->RemoveListener(GUI::ControlEvent::MouseDown, press));
    EXPECT_TRUE(radio->RemoveCheckedListener(checked));
    EXPECT_FALSE(control->RemoveListener(GUI::ControlEvent::Click, click)) << "taken off once";
    Frames(30, 125, 125);
    ClickAt(125, 125);
    radio->SetChecked(false);
    radio->SetChecked(true);
    EXPECT_EQ((std::vector<int>{counter.clicks, counter.presses, counter.checks}),
              (std::vector<int>{1, 1, 1}));
}
} // namespace
