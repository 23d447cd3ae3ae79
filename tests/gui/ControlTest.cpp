/*
 * Checks the tree of GUI controls: where children lie and are clipped, what they inherit from
 * their parents, how tab stops and focus move, and how controls change parents, get destroyed and
 * hear events. A test builds a small tree, usually under a form, changes one property and reads
 * the result back. Some effects show at once, while hits, first focus and removal need a frame of
 * the HUD. Where the order of callbacks matters, probes write to one journal owned by the fixture.
 * A test empties that journal just before the step it examines, so that entries from building the
 * tree don't mix with the expected ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/Gui_Form.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
using GUI::Control;
using GUI::NRectangle;
using GuiTest::GuiFixture;
using Math::Point2D;

// A control that counts what the tree does to it, in one shared journal.
class Probe : public Control
{
public:
    // The name is set in the body because the base constructor takes only position and size. It
    // has to be set before the probe is used, since it starts every journal entry, as in
    // "child.Update".
    Probe(const char* name, std::vector<std::string>& journal, Point2D position = {0, 0}, float w = 40,
          float h = 20)
        : Control(position, w, h), journal(journal)
    {
        SetName(name);
    }
    // This override and the ones below only write an entry and don't call the base class, so a
    // probe shows when the tree reaches it and does no work of its own.
    void Update(float) override { journal.push_back(std::string(GetName().c_str()) + ".Update"); }
    void Draw(float) override { journal.push_back(std::string(GetName().c_str()) + ".Draw"); }
    void OnEnabledChanged() override { journal.push_back(std::string(GetName().c_str()) + ".Enabled"); }
    void OnOpacityChanged() override { journal.push_back(std::string(GetName().c_str()) + ".Opacity"); }
    void OnFontChanged() override { journal.push_back(std::string(GetName().c_str()) + ".Font"); }

    // Held by reference, so that entries of several probes interleave in the order of the calls.
    // The vector must outlive whatever callbacks the probes still get.
    std::vector<std::string>& journal;
};

class ControlTest : public GuiFixture
{
protected:
    // The probe comes back without a parent; a test that needs it in the tree adds it itself.
    Core::Pointer<Probe> MakeProbe(const char* name, Point2D position = {0, 0}, float w = 40, float h = 20)
    {
        return new (__FILE__, __LINE__) Probe(name, journal, position, w, h);
    }
    // Swapping hands over the entries and leaves the journal empty but in place, so the references
    // held by the probes stay valid.
    std::vector<std::string> TakeJournal()
    {
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }
    // Gives the stops in their stored order, each as its name followed by its tab index: "C1" is
    // control C with index 1. One comparison thus covers both the order and the numbering.
    std::vector<std::string> TabOrder(const Control& parent)
    {
        std::vector<std::string> names;
        for (const auto& stop : parent.GetTabStops())
            names.push_back(std::string(stop->GetName().c_str()) + std::to_string(stop->GetTabIndex()));
        return names;
    }

    std::vector<std::string> journal;
};

TEST_F(ControlTest, PositionsAreRelativeToTheParentsClientArea)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 200);
    Core::Pointer<Control> child = AddChild(*form, "child", 10, 5);
    Core::Pointer<Control> grandchild = AddChild(*child, "grandchild", 3, 4);
    // The client area starts 8 units in from the form's corner: 100 + 8 + 10 = 118 and 200 + 8 + 5
    // = 213.
    EXPECT_EQ(child->GetAbsolutePosition(), Point2D(118, 213));
    EXPECT_EQ(grandchild->GetAbsolutePosition(), Point2D(121, 217))
        << "a plain control's client area is itself";
    EXPECT_EQ(child->GetRectangle(), NRectangle(118, 213, 40, 20));
    EXPECT_EQ(form->GetClientRectangle(), NRectangle(108, 208, 184, 110));

    // Moving the form moves the whole subtree; the children keep their positions.
    form->SetPosition(Point2D(0, 0));
    // The stored position is relative and stays as it was, while the rectangle follows the form: 0
    // + 8 + 10 = 18 and 0 + 8 + 5 = 13.
    EXPECT_EQ(child->GetPosition(), Point2D(10, 5));
    EXPECT_EQ(child->GetRectangle(), NRectangle(18, 13, 40, 20));
    EXPECT_EQ(grandchild->GetRectangle(), NRectangle(21, 17, 40, 20));
}

TEST_F(ControlTest, ClippingModesCutTheVisibleRectanglesAndTheHits)
{
    // The form's client area is (108, 108) to (292, 218).
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    struct Case
    {
        const char* what;
        int32_t mode;
        Point2D position;
        // The part left after clipping, in screen coordinates; all zeros when nothing shows.
        NRectangle visible;
        Point2D inside, outside; // mouse positions in and out of the hit area
    };
    // The first three cases put the same 40 x 20 child at (278, 208). The client area ends at
    // (292, 218) and leaves 14 x 10; the form ends at (300, 250) and leaves 22 x 20; without
    // clipping the child reaches (318, 228). In the last two cases the outside point lies within
    // the unclipped rectangle, so a miss there shows that hits follow the visible part.
    const Case cases[] = {
        {"client clip", Control::kClipToParentClient, {170, 100}, {278, 208, 14, 10}, {290, 212}, {295, 212}},
        {"parent clip", Control::kClipToParent, {170, 100}, {278, 208, 22, 20}, {295, 222}, {301, 222}},
        {"no clip", Control::kNoClipping, {170, 100}, {278, 208, 40, 20}, {310, 222}, {319, 229}},
        {"wholly outside", Control::kClipToParentClient, {400, 100}, {0, 0, 0, 0}, {-1, -1}, {510, 212}},
        {"unknown mode", 7, {10, 10}, {0, 0, 0, 0}, {-1, -1}, {125, 125}},
    };
    for (const Case& c : cases)
    {
        Core::Pointer<Control> child = new (__FILE__, __LINE__) Control(c.position, 40, 20);
        child->SetClippingMode(c.mode);
        form->AddControl(child);
        EXPECT_EQ(child->GetVisibleRectangle(), c.visible) << c.what;
        // A negative x marks a case with no visible part, which has no inside point to try.
        if (c.inside.x >= 0)
        {
            Frame(c.inside.x, c.inside.y);
            EXPECT_TRUE(child->IsUnderMouse()) << c.what;
        }
        Frame(c.outside.x, c.outside.y);
        EXPECT_FALSE(child->IsUnderMouse()) << c.what;
        child->Destroy();
        // This frame takes the destroyed child out of the HUD, so it can't compete for the mouse
        // with the next case's child at the same place.
        Frame(0, 0);
    }
}

TEST_F(ControlTest, VisibilityAndEnablingHoldForTheWholeSubtree)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    Core::Pointer<Probe> child = MakeProbe("child");
    Core::Pointer<Probe> grandchild = MakeProbe("grandchild");
    form->AddControl(child);
    child->AddControl(grandchild);

    form->SetVisible(false);
    EXPECT_FALSE(grandchild->IsVisible());
    // The control's own flag is kept apart from the inherited answer, which is why showing the
    // form again restores the grandchild without touching it.
    EXPECT_TRUE(grandchild->GetOwnVisible());
    form->SetVisible(true);
    EXPECT_TRUE(grandchild->IsVisible());

    TakeJournal();
    child->SetEnabled(false);
    EXPECT_FALSE(grandchild->IsEnabled());
    EXPECT_TRUE(grandchild->GetOwnEnabled());
    EXPECT_TRUE(form->IsEnabled());
    // The change is announced from the top down, and the grandchild hears of it although its own
    // flag didn't change.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"child.Enabled", "grandchild.Enabled"}));
}

TEST_F(ControlTest, OpacityIsClampedAndCombinedOnlyBelowOne)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    Core::Pointer<Probe> child = MakeProbe("child");
    Core::Pointer<Probe> grandchild = MakeProbe("grandchild");
    form->AddControl(child);
    child->AddControl(grandchild);
    struct Case
    {
        float parent, child, expectedChild, effective;
    };
    // Out-of-range values are clamped when set: 1.7 becomes 1 and -0.2 becomes 0. With both at 0.5
    // the effective opacity is 0.5 * 0.5 = 0.25, while the child's own value stays 0.5.
    const Case cases[] = {
        {1, 1.7f, 1, 1}, {1, -0.2f, 0, 0}, {0.5f, 0.5f, 0.5f, 0.25f}, {1, 0.5f, 0.5f, 0.5f}};
    for (const Case& c : cases)
    {
        child->SetOpacity(c.child);
        // The parent is set after the child, so the effective value has to take in a later change
        // further up.
        form->SetOpacity(c.parent);
        EXPECT_EQ(child->GetOpacity(), c.expectedChild);
        EXPECT_FLOAT_EQ(child->GetEffectiveOpacity(), c.effective);
    }
    TakeJournal();
    child->SetOpacity(0.3f);
    // A new opacity reaches the descendants too, since their effective opacity depends on it.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"child.Opacity", "grandchild.Opacity"}));
    // The form passes its opacity to its strips and close button.
    form->SetOpacity(0.4f);
    EXPECT_FLOAT_EQ(form->GetCaptionImage()->GetOpacity(), 0.4f);
    EXPECT_FLOAT_EQ(form->GetCloseButton()->GetOpacity(), 0.4f);
}

TEST_F(ControlTest, NewTabStopsLandAfterTheStopsOfIndexZero)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    Core::Pointer<Control> panel = AddChild(*form, "panel", 0, 0, 150, 100);
    for (const char* name : {"A", "B", "C"})
        AddChild(*panel, name, 0, 0);
    // A is the only stop of index 0, so C, added last, lands right after it and pushes B back to
    // index 2.
    EXPECT_EQ(TabOrder(*panel), (std::vector<std::string>{"A0", "C1", "B2"}));

    Control* b = panel->FindControl("B");
    b->SetTabStop(false);
    EXPECT_EQ(TabOrder(*panel), (std::vector<std::string>{"A0", "C1"}));
    // The index is given while B is out of the order. On rejoining, B ties with C at 1, goes
    // behind it and is renumbered to 2.
    b->SetTabIndex(1);
    b->SetTabStop(true);
    EXPECT_EQ(TabOrder(*panel), (std::vector<std::string>{"A0", "C1", "B2"})) << "stable: C stays before B";
    b->SetTabStop(true);
    EXPECT_EQ(panel->GetTabStops().size(), 3u) << "setting the same flag again changes nothing";

    Core::Pointer<Control> untabbed = new (__FILE__, __LINE__) Control(Point2D(0, 0), 10, 10);
    untabbed->SetTabStop(false);
    panel->AddControl(untabbed);
    // The flag was cleared before the control joined, so it becomes a child without becoming a
    // stop.
    EXPECT_EQ(panel->GetTabStops().size(), 3u);
}

TEST_F(ControlTest, AControlJoinsOneParentOnceAndNeverItsOwnSubtree)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    Core::Pointer<Control> outer = AddChild(*form, "outer", 0, 0, 150, 100);
    Core::Pointer<Control> inner = AddChild(*outer, "inner", 10, 10);
    // Taken once the tree is complete. Neither the refused additions nor the later moves may
    // change this count.
    const size_t registered = hud->GetRegisteredControls().size();

    // Each of these three calls would close a loop: a control in itself, in its child, and in its
    // grandchild. They are refused and leave the parents as they were.
    outer->AddControl(outer);
    inner->AddControl(outer);
    inner->AddControl(form);
    EXPECT_EQ(outer->GetParent(), form.Get());
    EXPECT_EQ(form->GetParent(), nullptr);
    EXPECT_EQ(inner->GetChildren().size(), 0u);
    EXPECT_EQ(hud->GetRegisteredControls().size(), registered);
    Frame(10, 10); // the walks up and down the tree end

    // Added to another parent, it leaves the first one's children and tab stops.
    form->AddControl(inner);
    // Moving a control needs no removal first: adding it to the new parent also takes it out of
    // the old one's lists.
    EXPECT_EQ(inner->GetParent(), form.Get());
    EXPECT_TRUE(outer->GetChildren().empty());
    EXPECT_TRUE(outer->GetTabStops().empty());
    EXPECT_EQ(form->FindControl("inner"), inner.Get());
    // Added again to the same parent, it moves to the end, once.
    const size_t count = form->GetChildren().size();
    form->AddControl(outer);
    EXPECT_EQ(form->GetChildren().size(), count);
    EXPECT_EQ(form->GetChildren().back().Get(), outer.Get());
    EXPECT_EQ(inner->GetAbsolutePosition(), Point2D(118, 118));
    EXPECT_EQ(hud->GetRegisteredControls().size(), registered) << "each is still one hover candidate";
}

TEST_F(ControlTest, HidingTheFocusedChildMovesTheFocusToTheNextStop)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    Core::Pointer<Control> a = AddChild(*form, "A", 0, 0);
    Core::Pointer<Control> b = AddChild(*form, "B", 0, 30);
    Frame(600, 400); // the first update focuses the first stop
    ASSERT_TRUE(a->IsFocused());
    ASSERT_EQ(hud->GetFocusedControl(), a.Get());
    a->SetVisible(true);
    EXPECT_TRUE(a->IsFocused()) << "showing a visible focused child keeps the focus";
    a->SetVisible(false);
    EXPECT_FALSE(a->IsFocused());
    // The focus moves inside SetVisible itself; no frame runs in between.
    EXPECT_TRUE(b->IsFocused());
    EXPECT_EQ(hud->GetFocusedControl(), b.Get());
    // Disabling a focused child moves the focus too, and the disabled child
    // gives it up.
    a->SetVisible(true);
    // A was shown again just before, so there is an eligible stop to take the focus from B.
    b->SetEnabled(false);
    EXPECT_TRUE(a->IsFocused());
    EXPECT_FALSE(b->IsFocused());
    EXPECT_EQ(hud->GetFocusedControl(), a.Get());
}

TEST_F(ControlTest, ADestroyedControlFinishesItsFrameAndLeavesInTwoStages)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    Core::Pointer<Probe> first = MakeProbe("first");
    Core::Pointer<Probe> second = MakeProbe("second", {0, 30});
    Core::Pointer<Probe> grandchild = MakeProbe("grandchild");
    form->AddControl(first);
    form->AddControl(second);
    first->AddControl(grandchild);
    Frame(600, 400);
    TakeJournal();

    // Destroyed before its update in a frame: it still updates and draws.
    first->Destroy();
    Frame(600, 400);
    // A control updates, then its children update and draw, then it draws itself; only after that
    // does the next sibling have its turn.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"first.Update", "grandchild.Update", "grandchild.Draw",
                                                       "first.Draw", "second.Update", "second.Draw"}));
    // At the end of that frame it left the HUD, with its subtree.
    const auto& registered = hud->GetRegisteredControls();
    EXPECT_EQ(std::find(registered.begin(), registered.end(), first.Get()), registered.end());
    EXPECT_EQ(std::find(registered.begin(), registered.end(), grandchild.Get()), registered.end());
    // The first stage also takes the subtree apart: the grandchild loses its parent although only
    // the control above it was destroyed.
    EXPECT_TRUE(first->GetChildren().empty());
    EXPECT_EQ(grandchild->GetParent(), nullptr);
    // It is still the form's child until the form's next update.
    EXPECT_EQ(form->FindControl("first"), first.Get());
    Frame(600, 400);
    // The second stage: the form's update drops the child along with its tab stop, and so neither
    // it nor the grandchild writes to the journal in this frame.
    EXPECT_EQ(form->FindControl("first"), nullptr);
    EXPECT_EQ(form->GetTabStops().size(), 1u);
    EXPECT_EQ(form->GetTabStops()[0].Get(), second.Get());
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"second.Update", "second.Draw"}));
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(first->GetReferenceCount(), 1) << "only the test holds it now";
}

TEST_F(ControlTest, AControlDroppedWhileRegisteredLeavesNoDanglingReference)
{
    // A panel that never joined a form, holding a child the HUD registered.
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    Core::Pointer<Control> panel = new (__FILE__, __LINE__) Control(Point2D(0, 0), 100, 100);
    Core::Pointer<Control> child = AddChild(*panel, "child", 0, 0);
    child->Destroy();
    // Counted after Destroy but before any frame, so the child is still registered here.
    const size_t registered = hud->GetRegisteredControls().size();
    child = nullptr;
    panel = nullptr;
    // Releasing the panel frees the child it held, and the child's entry has to go with it. The
    // count falls by one only, because the panel itself was never registered.
    EXPECT_EQ(hud->GetRegisteredControls().size(), registered - 1);
    // These frames walk the registered controls, so an entry left behind would be used after its
    // control is gone.
    Frames(3, 20, 20);
}

TEST_F(ControlTest, FontsComeFromTheCacheOncePerName)
{
    Core::Pointer<Probe> a = MakeProbe("a");
    Core::Pointer<Probe> b = MakeProbe("b");
    a->SetFont("DefaultFont");
    b->SetFont("DefaultFont");
    // Compares pointers: both controls share one font object, and the cache holds a single entry.
    EXPECT_EQ(a->GetFont(), b->GetFont());
    EXPECT_EQ(a->GetFont()->GetCellSize(), 16) << "the default font was read";
    EXPECT_EQ(fonts->GetCount(), 1u);
    a->SetFont("DefaultFont");
    // Setting the font a control already has raises no event, so "a.Font" appears once despite two
    // calls.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"a.Font", "b.Font"}));
}

TEST_F(ControlTest, ListenersAreKeptOncePerObjectAndFunction)
{
    // The listeners keep the addresses of these counters. Being declared before the control, the
    // counters are destroyed after it.
    struct Counter
    {
        void Count(Control*) { ++count; }
        void Other(Control*) { ++other; }
        int count = 0, other = 0;
    } counter, second;
    using Listener = GUI::MemberFunction1Param<Counter>;
    Core::Pointer<Control> control = new (__FILE__, __LINE__) Control(Point2D(0, 0), 10, 10);
    EXPECT_TRUE(control->AddListener(GUI::ControlEvent::SizeChanged,
                                     std::make_unique<Listener>(&counter, &Counter::Count)));
    // The listener is a new object, yet it is refused: listeners are compared by target object and
    // member function, not by their own address. Changing either one, as the next two calls do,
    // makes a different listener.
    EXPECT_FALSE(control->AddListener(GUI::ControlEvent::SizeChanged,
                                      std::make_unique<Listener>(&counter, &Counter::Count)));
    EXPECT_TRUE(control->AddListener(GUI::ControlEvent::SizeChanged,
                                     std::make_unique<Listener>(&counter, &Counter::Other)));
    EXPECT_TRUE(control->AddListener(GUI::ControlEvent::SizeChanged,
                                     std::make_unique<Listener>(&second, &Counter::Count)));
    EXPECT_FALSE(control->AddListener(GUI::ControlEvent::MouseDown,
                                      std::make_unique<Listener>(&counter, &Counter::Count)))
        << "mouse events take listeners of the mouse arguments";
    control->SetControlSize(20, 30);
    // One resize calls each of the three kept listeners once; had the duplicate been kept, this
    // count would be 2.
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.other, 1);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(control->GetWidth(), 20.0f);
}
} // namespace
