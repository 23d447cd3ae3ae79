/*
 * Pins down a form's layout, dragging, modal flash, closing, tinting and visibility. Layout is
 * checked on forms made directly, while behaviour is driven through the fixture's HUD by simulated
 * frames that carry a mouse position and buttons. Coordinates grow upward, so the caption is at
 * the high end of y. Many expected numbers follow from the default border of 8, the caption height
 * of 32 and the forms that AddForm makes, 200 x 150 when no size is given.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/Gui_Form.h"
#include "gui/Gui_ResourcePaths.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
using GUI::Form;
using GUI::NRectangle;
using GuiTest::GuiFixture;
using Math::Point2D;

class FormTest : public GuiFixture
{
protected:
    // 'A' for the active colour on the caption strip, 'I' for the inactive one.
    char StripColor(const Form& form)
    {
        // Only red, green and blue are compared, so a differing alpha does not matter. The active
        // colour is tested first, and '?' marks a strip that has neither colour.
        const Math::Vector4D& c = form.GetCaptionImage()->GetColor();
        const Math::Vector4D& inactive = form.GetInactiveModulationColor();
        const Math::Vector4D& active = form.GetModulationColor();
        if (c.x == active.x && c.y == active.y && c.z == active.z)
            return 'A';
        return c.x == inactive.x && c.y == inactive.y && c.z == inactive.z ? 'I' : '?';
    }
};

TEST_F(FormTest, ANewFormIsAWindowOf256PixelsWithItsPartsInPlace)
{
    Core::Pointer<Form> form = new (__FILE__, __LINE__) Form();
    EXPECT_EQ(form->GetRectangle(), NRectangle(0, 0, 256, 256));
    // The borders take 8 on the left, right and bottom and the caption 32 at the top: 256 - 16 =
    // 240 wide and 256 - 32 - 8 = 216 high.
    EXPECT_EQ(form->GetClientRectangle(), NRectangle(8, 8, 240, 216));
    EXPECT_EQ(form->GetClientOffset(), Point2D(8, 8));

    const GUI::Control& close = *form->GetCloseButton();
    EXPECT_EQ(close.GetParent(), form.Get());
    EXPECT_EQ(close.GetRectangle(), NRectangle(234, 234, 20, 20)) << "2 pixels inside the top right corner";
    EXPECT_EQ(close.GetName(), "CloseCloseClose");
    EXPECT_FALSE(close.GetTabStop());
    EXPECT_FALSE(close.GetAcceptsEnter());
    EXPECT_EQ(close.GetClippingMode(), GUI::Control::kClipToParent);
    EXPECT_EQ(close.GetSkinName(), "DefaultFormSkin");
    EXPECT_EQ(close.GetVisibleRectangle(), close.GetRectangle())
        << "over the caption, outside the client area";

    struct Strip
    {
        const char* what;
        const GUI::GuiImage& image;
        NRectangle place;
        uint32_t state;
    };
    // The caption and the bottom strip run the full width, and the side strips fill only the 216
    // pixels between them, so no two strips overlap. The last number is the image state expected
    // for each strip.
    const Strip strips[] = {
        {"caption", *form->GetCaptionImage(), {0, 224, 256, 32}, 0},
        {"bottom", *form->GetBottomBorderImage(), {0, 0, 256, 8}, 3},
        {"left", *form->GetLeftBorderImage(), {0, 8, 8, 216}, 1},
        {"right", *form->GetRightBorderImage(), {248, 8, 8, 216}, 2},
    };
    for (const Strip& s : strips)
    {
        EXPECT_EQ(s.image.GetName(), GUI::GetSkinPath("DefaultFormSkin")) << s.what;
        EXPECT_EQ(NRectangle(s.image.GetPosition().x, s.image.GetPosition().y, s.image.GetWidth(),
                             s.image.GetHeight()),
                  s.place)
            << s.what;
        EXPECT_EQ(s.image.GetState(), s.state) << s.what;
    }
    EXPECT_EQ(form->GetPicture(), GUI::GetOverlayFile("Gray.png"));
    EXPECT_EQ(form->GetFontName(), "DefaultFont");
    EXPECT_FLOAT_EQ(form->GetModulationColor().y, 106.0f / 255.0f);
    EXPECT_FLOAT_EQ(form->GetInactiveModulationColor().x, 129.0f / 255.0f);
}

TEST_F(FormTest, TheCloseButtonFollowsTheCaptionHeight)
{
    Core::Pointer<Form> form = new (__FILE__, __LINE__) Form();
    struct Case
    {
        float caption, side;
    };
    // The expected side is the caption height less 2, held between 2 and 20: 10 gives 8, 3 would
    // give 1 and is raised to 2, and 40 would give 38 and is cut to 20. The button's top right
    // corner stays at (254, 254) whatever its size.
    for (const Case& c : {Case{10, 8}, Case{3, 2}, Case{0, 2}, Case{40, 20}, Case{21, 19}})
    {
        form->SetCaptionHeight(c.caption);
        const GUI::Control& close = *form->GetCloseButton();
        EXPECT_EQ(close.GetWidth(), c.side) << c.caption;
        EXPECT_EQ(close.GetHeight(), c.side) << c.caption;
        EXPECT_EQ(close.GetRectangle().GetRight(), 254.0f) << c.caption;
        EXPECT_EQ(close.GetRectangle().GetTop(), 254.0f) << c.caption;
        EXPECT_EQ(form->GetCaptionImage()->GetHeight(), c.caption);
        EXPECT_EQ(form->GetLeftBorderImage()->GetHeight(), 256 - c.caption - 8);
        EXPECT_EQ(form->GetClientRectangle().GetHeight(), 256 - c.caption - 8);
    }
    form->SetLeftBorderWidth(20);
    form->SetBottomBorderHeight(12);
    // The caption is still 21 high from the last case of the loop. The width is 256 - 20 - 8 =
    // 228, as the right border keeps its 8.
    EXPECT_EQ(form->GetClientRectangle(), NRectangle(20, 12, 228, 256 - 21 - 12));
    EXPECT_EQ(form->GetCloseButton()->GetRectangle().GetRight(), 254.0f);
}

TEST_F(FormTest, OnlyTheCaptionDragsTheFormWithItsChildren)
{
    // The caption strip spans y 218..250; the client area starts at (108, 108).
    Core::Pointer<Form> form = AddForm("F", 100, 100);
    Core::Pointer<GUI::Control> child = AddChild(*form, "child", 10, 10);
    // Two frames without a button let the hover settle on what is under the mouse before the
    // press. The mouse then moves by (30, 20) with the button held, rests there for a frame and is
    // released.
    auto pressAndDrag = [&](float x, float y)
    {
        Frames(2, x, y);
        Frame(x, y, kLeft);
        Frame(x + 30, y + 20, kLeft);
        Frame(x + 30, y + 20, kLeft);
        Frame(x + 30, y + 20);
    };
    pressAndDrag(150, 235);
    EXPECT_EQ(form->GetPosition(), Point2D(130, 120));
    // The child started at 108 + 10 = 118 on both axes and moves by (30, 20) with the form. Its
    // own position is relative to the client area and so stays (10, 10).
    EXPECT_EQ(child->GetRectangle().GetPosition(), Point2D(148, 138));
    EXPECT_EQ(child->GetPosition(), Point2D(10, 10));
    EXPECT_EQ(form->GetCaptionImage()->GetPosition(), Point2D(130, 238));
    EXPECT_FALSE(form->IsDragging()) << "the release ends the drag";
    Frames(2, 400, 400);
    EXPECT_EQ(form->GetPosition(), Point2D(130, 120));

    // The client area does not drag.
    pressAndDrag(200, 180);
    EXPECT_EQ(form->GetPosition(), Point2D(130, 120));
    // Nor does anything when the form shows only its controls.
    form->SetShowOnlyControls(true);
    // After the first drag the caption spans y 238 to 270, so this press would land on it; only
    // the setting above keeps the form still.
    pressAndDrag(180, 255);
    EXPECT_EQ(form->GetPosition(), Point2D(130, 120));
}

TEST_F(FormTest, AModalFormFlashesWhenAnotherFormIsPressed)
{
    constexpr float dt = 0.03f;
    Core::Pointer<Form> other = AddForm("O", 20, 20);
    Core::Pointer<Form> modal = AddForm("M", 300, 100);
    modal->SetModal(true);
    // The mouse rests over the other form and clear of the modal one, which starts at x 300. These
    // frames settle the hover and colours before the press.
    for (int i = 0; i < 3; ++i)
        Frame(100, 100, 0, {}, dt);
    ASSERT_EQ(StripColor(*modal), 'A');
    EXPECT_EQ(StripColor(*other), 'I');

    // 0.8 s of switching every 0.1 s (four frames of 0.03 s), starting with
    // the inactive colour in the frame of the press.
    std::string seen;
    Frame(100, 100, kLeft, {}, dt);
    seen += StripColor(*modal);
    for (int i = 1; i < 30; ++i)
    {
        Frame(100, 100, 0, {}, dt);
        seen += StripColor(*modal);
    }
    // The press frame already counts towards the time, so the first run has three letters where a
    // full one has four. The last inactive run is cut to three because the 27th frame reaches 0.81
    // s, past the 0.8 s limit, and the active colour then stays.
    EXPECT_EQ(seen, "IIIAAAAIIIIAAAAIIIIAAAAIIIAAAA");
    EXPECT_FALSE(modal->IsFlashing());

    // A modal form that is not the active one does not flash.
    hud->SetActiveForm(other.Get());
    // The button was up in the frames before, so this counts as a new press on the other form.
    Frame(100, 100, kLeft, {}, dt);
    EXPECT_FALSE(modal->IsFlashing());
}

TEST_F(FormTest, TheCloseButtonDestroysTheFormAtTheEndOfTheFrame)
{
    Core::Pointer<Form> form = AddForm("F", 100, 100);
    hud->SetCursorVisible(false);
    // The close button sits at (278, 228), 20 x 20.
    Frames(2, 288, 238);
    ASSERT_EQ(hud->GetHoveredControl(), form->GetCloseButton().Get());
    Frame(288, 238, kLeft);
    // The click comes with the release in this frame, not with the press before it. The form is
    // still found by name after it but has already left the registered controls, so destruction
    // takes effect in two steps.
    EXPECT_GT(FrameQueuing(288, 238), 0u) << "the frame of the click still draws the form";
    EXPECT_EQ(hud->FindForm("F"), form.Get());
    const auto& registered = hud->GetRegisteredControls();
    EXPECT_EQ(std::find(registered.begin(), registered.end(), form.Get()), registered.end());
    // From the next frame it is neither updated nor drawn: only the cursor
    // chosen over its close button is drawn a last time.
    EXPECT_EQ(FrameQueuing(288, 238), 1u);
    EXPECT_EQ(hud->FindForm("F"), nullptr);
    EXPECT_EQ(hud->GetHoveredControl(), nullptr);
    EXPECT_EQ(FrameQueuing(288, 238), 0u);
    // The test's own pointer is the one reference left, so the HUD has let go of the form
    // completely.
    EXPECT_EQ(form->GetReferenceCount(), 1);
}

TEST_F(FormTest, AnInactiveFormTintsOnlyItsStrips)
{
    Core::Pointer<Form> back = AddForm("back", 20, 20);
    Core::Pointer<Form> front = AddForm("front", 300, 100);
    back->SetText("Caption");
    back->SetTextModulationColor({0.25f, 0.5f, 0.75f, 1});
    Frame(600, 450);
    // The form added last is the active one, with no call to activate it.
    EXPECT_EQ(StripColor(*front), 'A');
    EXPECT_EQ(StripColor(*back), 'I');
    EXPECT_EQ(back->GetPictureItem()->color.x, 1.0f) << "the picture is drawn untinted";
    const auto& caption = back->GetCaptionItem();
    ASSERT_TRUE(caption->visible);
    ASSERT_FALSE(caption->vertices.empty());
    // The text keeps the colour it was given although the form is inactive, and it lies 0.1 above
    // the form's depth.
    EXPECT_EQ(caption->color.y, 0.5f);
    EXPECT_FLOAT_EQ(caption->depth, back->GetDepth() + 0.1f);
    // Centred in the caption's centre part (caption at y 138..170, cut 4 from
    // each edge; the default font's lines are 16 high): the first glyph's
    // cell starts 4 above the centre part's bottom.
    EXPECT_EQ(caption->vertices[0].y, 142.0f + (24.0f - 16.0f) * 0.5f);
    // The centre part of the caption starts at 20 + 4 = 24, and the text may not begin left of it.
    EXPECT_GE(caption->vertices[0].x, 24.0f);
}

TEST_F(FormTest, AFormShowingOnlyItsControlsDrawsNothingOfItsOwn)
{
    Core::Pointer<Form> form = AddForm("F", 100, 100);
    hud->SetCursorVisible(false);
    Core::Pointer<GUI::Control> child = AddChild(*form, "child", 10, 10);
    EXPECT_GT(FrameQueuing(600, 450), 0u);
    form->SetShowOnlyControls(true);
    EXPECT_FALSE(form->GetCloseButton()->GetOwnVisible());
    // A count of 0 also shows that the plain child queues nothing itself, so the items counted
    // before came from the form's own parts.
    EXPECT_EQ(FrameQueuing(600, 450), 0u);
    form->SetShowOnlyControls(false);
    EXPECT_TRUE(form->GetCloseButton()->GetOwnVisible());
    form->SetCloseButtonVisible(false);
    EXPECT_FALSE(form->GetCloseButton()->GetOwnVisible());
    form->SetVisible(false);
    // The button shows only when its form is visible, its own setting is on and the form is not
    // limited to its controls. Turning the setting on under a hidden form is remembered and takes
    // effect once the form is shown again.
    form->SetCloseButtonVisible(true);
    EXPECT_FALSE(form->GetCloseButton()->GetOwnVisible()) << "hidden with its form";
    form->SetVisible(true);
    EXPECT_TRUE(form->GetCloseButton()->GetOwnVisible());
}
} // namespace
