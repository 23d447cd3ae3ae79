#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_ResourcePaths.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
using GuiTest::GuiFixture;

class HUDTest : public GuiFixture
{
};

TEST_F(HUDTest, ConstructionPublishesTheHUDAndHidesTheSystemCursor)
{
    EXPECT_EQ(GUI::HUD::GetInstance(), hud.get());
    EXPECT_EQ(GUI::GetGraphics(), &hud->GetGraphics());
    EXPECT_FALSE((*fake)->cursorVisible);
    EXPECT_TRUE(hud->IsCursorVisible());
    EXPECT_FALSE(hud->IsSystemCursorShown());
    ASSERT_TRUE(hud->GetDefaultCursor());
    EXPECT_EQ(hud->GetDefaultCursor()->GetHotSpot(), Math::Point2D(0, 32));
    EXPECT_EQ(hud->GetDefaultCursor()->GetImageName(), GUI::GetCursorFile("Arrow.png"));
    EXPECT_FALSE(hud->GetCursorManager()->GetCursor());

    hud.reset();
    EXPECT_EQ(GUI::HUD::GetInstance(), nullptr);
    EXPECT_EQ(GUI::GetGraphics(), nullptr);
}

TEST_F(HUDTest, WithoutFormsAThousandFramesQueueOnlyTheCursorAndOnlyWhenVisible)
{
    // The cursor chosen at the end of a frame is drawn in the next one.
    EXPECT_EQ(FrameQueuing(300, 200), 0u);
    for (int frame = 0; frame < 1000; ++frame)
    {
        const size_t queued = FrameQueuing(300 + frame % 7, 200);
        ASSERT_EQ(queued, 1u) << "frame " << frame;
    }
    EXPECT_EQ(hud->GetCursorManager()->GetCursor(), hud->GetDefaultCursor());
    // The cursor is the default arrow with its top-left corner on the mouse.
    const auto& item = hud->GetDefaultCursor()->GetItem();
    EXPECT_FLOAT_EQ(item->vertices[3].x, 300 + 999 % 7);
    EXPECT_FLOAT_EQ(item->vertices[3].y, 200);

    // The game hides it every frame: from the next frame on nothing is queued.
    hud->SetCursorVisible(false);
    EXPECT_EQ(FrameQueuing(300, 200), 1u);
    for (int frame = 0; frame < 1000; ++frame)
        ASSERT_EQ(FrameQueuing(300, 200), 0u) << "frame " << frame;
    EXPECT_FALSE(hud->GetCursorManager()->GetCursor());
}

TEST_F(HUDTest, SystemCursorShowsOutsideTheWindowAndHidesInside)
{
    PAL::FakeBackend& backend = **fake;
    auto frameAt = [&](int32_t screenX, int32_t screenY)
    {
        backend.cursorX = screenX;
        backend.cursorY = screenY;
        mouse->Update();
        hud->Update(kFrameTime);
        hud->Render();
    };
    frameAt(originX + 10, originY + 10);
    EXPECT_FALSE(backend.cursorVisible);
    frameAt(originX - 5, originY + 10);
    EXPECT_TRUE(backend.cursorVisible);
    EXPECT_TRUE(hud->IsSystemCursorShown());
    frameAt(originX - 6, originY + 10);
    EXPECT_TRUE(backend.cursorVisible);
    frameAt(originX + 5, originY + 10);
    EXPECT_FALSE(backend.cursorVisible);
    EXPECT_FALSE(hud->IsSystemCursorShown());
}

TEST_F(HUDTest, TheFrontMostControlUnderTheMouseIsHovered)
{
    // Two overlapping forms: the later one wins; a child wins over its form.
    Core::Pointer<GUI::Form> back = AddForm("back", 100, 100);
    Core::Pointer<GUI::Form> front = AddForm("front", 150, 120);
    Core::Pointer<GUI::Control> child = AddChild(*back, "child", 10, 10);
    Frames(2, 200, 150);
    EXPECT_EQ(hud->GetHoveredControl(), front.Get());
    Frames(2, 120, 120); // inside back only, on its child (client origin 108, 108)
    EXPECT_EQ(hud->GetHoveredControl(), child.Get());
    Frames(2, 120, 240); // back's caption, outside front
    EXPECT_EQ(hud->GetHoveredControl(), back.Get());

    // Brought to the front, back is updated last and so wins the overlap.
    hud->SetFrontForm(back.Get());
    Frames(2, 200, 150);
    ASSERT_EQ(hud->GetForms().back().Get(), back.Get());
    EXPECT_EQ(hud->GetHoveredControl(), back.Get());
    EXPECT_GT(back->GetDepth(), front->GetDepth());
    EXPECT_GT(child->GetDepth(), back->GetDepth());

    // Disabled or hidden controls are never hovered.
    back->SetEnabled(false);
    Frames(2, 200, 150);
    EXPECT_EQ(hud->GetHoveredControl(), front.Get());
    front->SetVisible(false);
    Frames(2, 200, 150);
    EXPECT_EQ(hud->GetHoveredControl(), nullptr);
}

TEST_F(HUDTest, ControlsOverridingTheCursorAndTheDefaultWhereNoneIs)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    Core::Pointer<GUI::Cursor> hand = new (__FILE__, __LINE__) GUI::Cursor(GUI::GetCursorFile("Arrow.png"));
    form->SetCursor(hand);
    Frames(2, 150, 150);
    EXPECT_EQ(hud->GetCursorManager()->GetCursor(), hand);
    Frames(2, 500, 400);
    EXPECT_EQ(hud->GetCursorManager()->GetCursor(), hud->GetDefaultCursor());
    hud->SetCursorVisible(false);
    Frames(1, 500, 400);
    EXPECT_FALSE(hud->GetCursorManager()->GetCursor());
    // Over a control its own cursor shows, whatever the default's setting.
    Frames(2, 150, 150);
    EXPECT_EQ(hud->GetCursorManager()->GetCursor(), hand);
}

TEST_F(HUDTest, CaptureHoldsUntilEveryButtonIsUp)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    Core::Pointer<GUI::Form> other = AddForm("other", 400, 100);
    Frames(2, 150, 150);
    Frame(150, 150, kLeft);
    EXPECT_EQ(hud->GetCapturedControl(), form.Get());
    // Dragged over another form with the button still held, then a second
    // button joins: the capture stays.
    Frames(3, 450, 150, kLeft);
    EXPECT_EQ(hud->GetCapturedControl(), form.Get());
    Frame(450, 150, kLeft | kRight);
    Frame(450, 150, kRight);
    EXPECT_EQ(hud->GetCapturedControl(), form.Get());
    Frame(450, 150);
    EXPECT_EQ(hud->GetCapturedControl(), nullptr);

    // Pressed over nothing, then moved onto a control: the capture is taken
    // there at once, but no press was raised on it, so nothing is released.
    log.Attach(*other);
    Frames(2, 50, 50);
    Frame(50, 50, kLeft);
    EXPECT_EQ(hud->GetCapturedControl(), nullptr);
    Frames(2, 450, 150, kLeft);
    EXPECT_EQ(hud->GetCapturedControl(), other.Get());
    Frame(450, 150);
    for (const std::string& event : log.TakeOf("other"))
        EXPECT_TRUE(event != "MouseUp" && event != "Click" && event != "MouseDown") << event;
}

// A button that goes down finds the control under the pointer at once, by
// the depths of the last update: tapped (moved and pressed in one update)
// where two forms overlap, the press, the capture and the hover are the
// front one's, here the form added first and brought to the front.
TEST_F(HUDTest, ATapFindsTheFrontMostControlUnderThePointer)
{
    Core::Pointer<GUI::Form> back = AddForm("back", 100, 100);
    Core::Pointer<GUI::Form> front = AddForm("front", 150, 120);
    hud->SetFrontForm(back.Get());
    log.Attach(*back);
    log.Attach(*front);
    Frames(3, 500, 400);
    log.Take();
    Frame(200, 150, kLeft);
    EXPECT_EQ(hud->GetHoveredControl(), back.Get());
    EXPECT_EQ(hud->GetCapturedControl(), back.Get());
    const std::vector<std::string> events = log.Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "back.MouseDown"), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), "front.MouseDown"), events.end());
}

// The hover the controls run with is the one found at the end of the last
// update, except in an update in which a mouse button goes down: only then is
// it found again first. Moving or dragging from one form onto another, the
// first form is left an update later; tapped there, it is left at once.
TEST_F(HUDTest, OnlyAButtonGoingDownMovesTheHoverBeforeTheControlsRun)
{
    struct Row
    {
        const char* how;
        uint32_t before; // the buttons held while resting on "a"
        uint32_t moved;  // the buttons held in the update of the move onto "b"
        bool leftAtOnce;
    };
    for (const Row row :
         {Row{"moved", 0, 0, false}, Row{"dragged", kLeft, kLeft, false}, Row{"tapped", 0, kLeft, true},
          Row{"tapped with the right button", 0, kRight, true}})
    {
        SCOPED_TRACE(row.how);
        hud->Clear();
        log.entries.clear();
        Core::Pointer<GUI::Form> a = AddForm("a", 100, 100);
        Core::Pointer<GUI::Form> b = AddForm("b", 400, 100);
        log.Attach(*a);
        Frames(3, 150, 150, row.before);
        log.Take();
        auto left = [&]
        {
            const std::vector<std::string> events = log.TakeOf("a");
            return std::find(events.begin(), events.end(), "MouseLeave") != events.end();
        };
        Frame(450, 150, row.moved);
        EXPECT_EQ(left(), row.leftAtOnce);
        Frame(450, 150, row.moved);
        EXPECT_EQ(left(), !row.leftAtOnce);
        EXPECT_EQ(hud->GetHoveredControl(), b.Get());
    }
}

TEST_F(HUDTest, ClearEmptiesTheGUIButKeepsTheCursorSettings)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100);
    Core::Pointer<GUI::Control> child = AddChild(*form, "child", 10, 10);
    hud->SetCursorVisible(false);
    Frames(2, 120, 120, kLeft);
    ASSERT_EQ(hud->GetHoveredControl(), child.Get());
    ASSERT_EQ(hud->GetActiveForm(), form.Get());
    child->Destroy();
    form->SetModal(true);
    queue->AddScreenObject(form->GetPictureItem());
    ASSERT_EQ(queue->GetScreenObjectCount(), 1u);

    hud->Clear();
    EXPECT_TRUE(hud->GetForms().empty());
    EXPECT_TRUE(hud->GetRegisteredControls().empty());
    for (GUI::Control* reference :
         {hud->GetActiveForm(), hud->GetSelectedControl(), hud->GetFocusedControl(),
          hud->GetCapturedControl(), hud->GetHoveredControl(), hud->GetFrontForm(), hud->GetModalForm()})
        EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(queue->GetScreenObjectCount(), 0u);
    EXPECT_FALSE(hud->IsCursorVisible());
    EXPECT_TRUE(hud->GetDefaultCursor());
    EXPECT_FALSE(hud->IsLoading());
    // The queued destroy went with the rest; frames go on without the form.
    Frames(3, 120, 120);
    EXPECT_EQ(hud->GetHoveredControl(), nullptr);
    EXPECT_EQ(form->GetReferenceCount(), 1);
}

TEST_F(HUDTest, FindFormAndFrontFormFromOutsideTheForms)
{
    Core::Pointer<GUI::Form> a = AddForm("a", 0, 0);
    Core::Pointer<GUI::Form> b = AddForm("b", 300, 0);
    EXPECT_EQ(hud->FindForm("b"), b.Get());
    EXPECT_EQ(hud->FindForm("c"), nullptr);
    Frame(600, 400);
    EXPECT_EQ(hud->FindTopForm(), b.Get());

    // A top-level control given as the front form joins the forms.
    Core::Pointer<GUI::Control> loose = new (__FILE__, __LINE__) GUI::Control(Math::Point2D(0, 0), 10, 10);
    hud->SetFrontForm(loose.Get());
    Frame(600, 400);
    ASSERT_EQ(hud->GetForms().size(), 3u);
    EXPECT_EQ(hud->GetForms().back().Get(), loose.Get());
}
} // namespace
