#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_ResourcePaths.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
using GUI::Button;
using GUI::NRectangle;
using GuiTest::GuiFixture;
using Math::Point2D;

bool SameColor(const Math::Vector4D& a, const Math::Vector4D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

const char* LookName(int32_t look)
{
    static const char* const names[] = {"normal", "pressed", "hover", "disabled", "focused"};
    return look >= 0 && look < 5 ? names[look] : "?";
}

class ButtonTest : public GuiFixture
{
protected:
    // A button of 100 x 30 at (x, y) in the parent's client area.
    Core::Pointer<Button> AddButton(GUI::Control& parent, const char* name, float x, float y)
    {
        Core::Pointer<Button> button = new (__FILE__, __LINE__) Button();
        button->SetName(name);
        button->SetControlSize(100, 30);
        parent.AddControl(button);
        button->SetPosition(Point2D(x, y));
        log.Attach(*button);
        return button;
    }
};

TEST_F(ButtonTest, ANewButtonWearsTheDefaultSkinAndLooksNormal)
{
    Core::Pointer<Button> button = new (__FILE__, __LINE__) Button();
    EXPECT_EQ(button->GetWidth(), 64.0f);
    EXPECT_EQ(button->GetHeight(), 64.0f);
    ASSERT_TRUE(button->GetSkin());
    const GUI::GuiImage& skin = *button->GetSkin();
    EXPECT_EQ(button->GetSkinName(), "DefaultButtonSkin");
    EXPECT_EQ(skin.GetName(), GUI::GetSkinPath("DefaultButtonSkin"));
    EXPECT_EQ(skin.GetStateCount(), 5u);
    // The skin keeps its own size until the control's size changes.
    EXPECT_EQ(Point2D(skin.GetWidth(), skin.GetHeight()), Point2D(75, 25));
    EXPECT_EQ(button->GetFontName(), "DefaultFont");
    EXPECT_EQ(button->GetVisualState(), Button::kNormal);
    const int32_t records[] = {0, 1, 2, 4, 3}; // normal, pressed, hover, disabled, focused
    for (int32_t look = 0; look < 5; ++look)
        EXPECT_EQ(button->GetRecord(look), records[look]) << LookName(look);
    EXPECT_TRUE(button->GetArrowTexture());
    EXPECT_TRUE(button->GetDisabledArrowTexture());
    EXPECT_NE(button->GetArrowTexture(), button->GetDisabledArrowTexture());

    button->SetControlSize(90, 20);
    EXPECT_EQ(Point2D(skin.GetWidth(), skin.GetHeight()), Point2D(90, 20));

    // Other records for the looks: a normal button shows the normal record.
    button->SetNormalRecord(4);
    button->SetPressedRecord(5);
    button->SetHoverRecord(6);
    button->SetDisabledRecord(4);
    button->SetFocusedRecord(4);
    button->SetSkin("DefaultFormSkin");
    button->RefreshSkin();
    EXPECT_EQ(button->GetSkin()->GetState(), 4u);
    // A form's close button is such a button.
    Core::Pointer<GUI::Form> form = new (__FILE__, __LINE__) GUI::Form();
    const Button& close = *form->GetCloseButton();
    EXPECT_EQ(close.GetSkin()->GetState(), 4u);
    EXPECT_EQ(close.GetRecord(Button::kPressed), 5);
    EXPECT_EQ(close.GetRecord(Button::kHover), 6);
    EXPECT_EQ(Point2D(close.GetSkin()->GetWidth(), close.GetSkin()->GetHeight()), Point2D(20, 20));
}

TEST_F(ButtonTest, TheLookFollowsTheMouseAndTheFocus)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100, 300, 200);
    Core::Pointer<Button> a = AddButton(*form, "a", 20, 20);
    Core::Pointer<Button> b = AddButton(*form, "b", 20, 80);
    // b lies at (128, 188) to (228, 218) on the screen.
    struct Step
    {
        const char* what;
        float x, y;
        uint32_t buttons;
        std::vector<uint8_t> keys;
        int32_t lookA, lookB;
        std::vector<std::string> eventsB;
    };
    const Step steps[] = {
        {"the first update focuses the first tab stop", 50, 50, 0, {}, Button::kFocused, Button::kNormal, {}},
        {"the mouse arrives over b (seen next frame)",
         150,
         200,
         0,
         {},
         Button::kFocused,
         Button::kNormal,
         {}},
        {"b is entered", 150, 200, 0, {}, Button::kFocused, Button::kHover, {"MouseEnter", "MouseHover"}},
        {"a press focuses b, which stays pressed",
         150,
         200,
         kLeft,
         {},
         Button::kNormal,
         Button::kPressed,
         {"MouseHover", "MouseDown"}},
        {"held", 150, 200, kLeft, {}, Button::kNormal, Button::kPressed, {"MouseHover"}},
        {"released over b",
         150,
         200,
         0,
         {},
         Button::kNormal,
         Button::kHover,
         {"MouseHover", "Click", "MouseClick", "MouseUp"}},
        {"the mouse leaves (seen next frame)",
         400,
         400,
         0,
         {},
         Button::kNormal,
         Button::kHover,
         {"MouseMove"}},
        {"left: b has the focus", 400, 400, 0, {}, Button::kNormal, Button::kFocused, {"MouseLeave"}},
        {"Tab moves the focus to a", 400, 400, 0, {kTabKey}, Button::kFocused, Button::kNormal, {}},
    };
    for (const Step& step : steps)
    {
        Frame(step.x, step.y, step.buttons, step.keys);
        EXPECT_STREQ(LookName(a->GetVisualState()), LookName(step.lookA)) << step.what;
        EXPECT_STREQ(LookName(b->GetVisualState()), LookName(step.lookB)) << step.what;
        EXPECT_EQ(log.TakeOf("b"), step.eventsB) << step.what;
        // The skin shows the record of the look the button had when it drew.
        EXPECT_EQ(b->GetSkin()->GetState(), static_cast<uint32_t>(b->GetRecord(b->GetVisualState())))
            << step.what;
    }
}

// A press belongs to the button the pointer is on when the mouse button
// goes down. Tapped straight from a (moved and pressed in one update) with
// any mouse button, or pressed an update after the move, b takes the press
// and the click; a, which the pointer left, takes neither.
TEST_F(ButtonTest, APressStraightFromAnotherButtonPressesAndClicksTheOnePointedAt)
{
    using Events = std::vector<std::string>;
    struct Way
    {
        const char* what;
        bool tap;
        uint32_t button;
    };
    for (const Way way :
         {Way{"left tap", true, kLeft}, Way{"middle tap", true, kMiddle}, Way{"right tap", true, kRight},
          Way{"left press an update after the move", false, kLeft}})
    {
        SCOPED_TRACE(way.what);
        // A fresh pair: a at (108, 128) to (208, 158), b at (108, 188) to
        // (208, 218) on the screen.
        Core::Pointer<GUI::Form> form = AddForm(way.what, 100, 100, 200, 200);
        Core::Pointer<Button> a = AddButton(*form, "a", 0, 20);
        Core::Pointer<Button> b = AddButton(*form, "b", 0, 80);
        Frames(3, 150, 140);
        ASSERT_EQ(hud->GetHoveredControl(), a.Get());
        log.Take();
        // The frame's events of a and b, hover and move left out: they say
        // nothing of the press.
        auto frame = [&](uint32_t buttons)
        {
            Frame(150, 200, buttons);
            std::pair<Events, Events> events;
            for (const std::string& entry : log.Take())
            {
                const std::string event = entry.substr(2);
                if (event == "MouseHover" || event == "MouseMove")
                    continue;
                (entry[0] == 'a' ? events.first : events.second).push_back(event);
            }
            return events;
        };

        if (!way.tap)
        {
            EXPECT_EQ(frame(0), (std::pair<Events, Events>{}));
        }
        EXPECT_EQ(frame(way.button),
                  (std::pair<Events, Events>{{"MouseLeave"}, {"MouseEnter", "MouseDown"}}));
        EXPECT_NE(a->GetVisualState(), Button::kPressed);
        EXPECT_EQ(hud->GetCapturedControl(), b.Get());
        EXPECT_EQ(frame(0), (std::pair<Events, Events>{{}, {"Click", "MouseClick", "MouseUp"}}));
        EXPECT_EQ(b->GetVisualState(), Button::kHover);
        form->Destroy();
        Frame(20, 20);
    }
}

// A release is judged where it lands, as a press is: a button pressed, then
// left with the pointer moving off it in the update in which the mouse
// button comes up (a finger sliding off, a flick), is not clicked, whichever
// mouse button it was; one the pointer comes back onto, an update before the
// release or in its update, is.
TEST_F(ButtonTest, AReleaseIsJudgedWhereThePointerIsWhenTheMouseButtonComesUp)
{
    using Events = std::vector<std::string>;
    struct Way
    {
        const char* what;
        uint32_t button;
        bool leftWhileHeld; // the pointer off the button for two updates before the release
        bool releasedOn;    // the release lands on the button
    };
    const Way ways[] = {
        {"left, released as the pointer leaves", kLeft, false, false},
        {"middle, released as the pointer leaves", kMiddle, false, false},
        {"right, released as the pointer leaves", kRight, false, false},
        {"left, released as the pointer comes back", kLeft, true, true},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.what);
        // b at (108, 128) to (208, 158) on the screen.
        Core::Pointer<GUI::Form> form = AddForm(way.what, 100, 100, 200, 200);
        Core::Pointer<Button> b = AddButton(*form, "b", 0, 20);
        Frames(3, 150, 140);
        Frames(2, 150, 140, way.button);
        ASSERT_EQ(hud->GetCapturedControl(), b.Get());
        if (way.leftWhileHeld)
            Frames(2, 400, 400, way.button);
        log.Take();
        const Point2D release = way.releasedOn ? Point2D(150, 140) : Point2D(400, 400);
        Frame(release.x, release.y);
        Events events;
        for (const std::string& event : log.TakeOf("b"))
        {
            if (event != "MouseHover" && event != "MouseMove")
                events.push_back(event);
        }
        const Events expected = way.releasedOn ? Events{"MouseEnter", "Click", "MouseClick", "MouseUp"}
                                               : Events{"MouseLeave", "MouseUp"};
        EXPECT_EQ(events, expected);
        EXPECT_EQ(hud->GetCapturedControl(), nullptr);
        form->Destroy();
        Frame(20, 20);
    }

    // Back on the button an update before the release: clicked as ever.
    Core::Pointer<GUI::Form> form = AddForm("back before", 100, 100, 200, 200);
    Core::Pointer<Button> b = AddButton(*form, "b", 0, 20);
    Frames(3, 150, 140);
    Frames(2, 150, 140, kLeft);
    Frames(2, 400, 400, kLeft);
    Frame(150, 140, kLeft);
    log.Take();
    Frame(150, 140);
    const Events events = log.TakeOf("b");
    EXPECT_NE(std::find(events.begin(), events.end(), "Click"), events.end());
}

TEST_F(ButtonTest, ADisabledButtonKeepsItsLookAndRunsNoListener)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100, 300, 200);
    Core::Pointer<Button> own = AddButton(*form, "own", 20, 20);
    Core::Pointer<GUI::Control> panel = AddChild(*form, "panel", 20, 60, 200, 100);
    Core::Pointer<Button> inner = AddButton(*panel, "inner", 10, 10);
    own->SetText("Own");
    inner->SetText("Inner");
    Frame(50, 50);
    log.Take();

    own->SetEnabled(false);
    EXPECT_FALSE(own->IsFocused()) << "it gave the focus up to the panel";
    panel->SetEnabled(false);
    for (Button* button : {own.Get(), inner.Get()})
    {
        const std::string name = button->GetName().c_str();
        EXPECT_EQ(button->GetVisualState(), Button::kDisabled) << name;
        // Disabled, it neither gains nor loses the focus here.
        const bool focused = button->IsFocused();
        GUI::MouseEventArgs args;
        button->OnMouseEnter();
        button->OnMouseDown(args);
        button->OnMouseUp(args);
        button->OnMouseLeave();
        button->GainFocus();
        button->OnClick();
        button->OnMouseHover();
        EXPECT_EQ(button->GetVisualState(), Button::kDisabled) << name;
        EXPECT_EQ(button->IsFocused(), focused) << name;
        EXPECT_EQ(log.TakeOf(name), std::vector<std::string>()) << name;
    }
    // The caption is drawn in the disabled grey, whatever its own colour.
    own->SetTextModulationColor(Math::Vector4D(1, 0, 0, 1));
    Frame(50, 50);
    for (Button* button : {own.Get(), inner.Get()})
    {
        const Math::Vector4D& c = button->GetCaptionItem()->color;
        EXPECT_TRUE(SameColor(Math::Vector4D(c.x, c.y, c.z, 1), Button::kDisabledTextColor))
            << button->GetName().c_str();
        EXPECT_EQ(button->GetSkin()->GetState(), 4u) << "the disabled record";
    }

    panel->SetEnabled(true);
    EXPECT_EQ(inner->GetVisualState(), Button::kNormal);
    Frame(50, 50);
    EXPECT_TRUE(SameColor(inner->GetCaptionItem()->color, Math::Vector4D(1, 1, 1, 1)));
}

TEST_F(ButtonTest, TheCaptionIsCentredInTheSkinsCentrePartAndCutThere)
{
    // The default skin's cuts lie 4 pixels inside each edge: at 100 x 30 the
    // centre part is 92 x 22, 4 pixels in from the button's corner.
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100, 300, 200);
    Core::Pointer<Button> button = AddButton(*form, "b", 20, 20);
    const NRectangle centre(132, 132, 92, 22);
    struct Case
    {
        const char* text;
        bool cut;
    };
    for (const Case& c : {Case{"OK", false}, Case{"A caption much wider than the button", true}})
    {
        button->SetText(c.text);
        Frame(50, 50);
        ASSERT_EQ(NRectangle(button->GetSkin()->GetCentrePart()), centre);

        // The same text laid out where the button should put it.
        const auto& font = button->GetFont();
        const Math::Vector2D size = font->MeasureString(c.text);
        const float freeWidth = centre.GetWidth() - size.x;
        const float freeHeight = centre.GetHeight() - font->GetLineHeight();
        const float x = centre.GetLeft() + (freeWidth > 0 ? freeWidth / 2 : 0) + 2;
        const float y = centre.GetBottom() + (freeHeight > 0 ? freeHeight / 2 : 0);
        GUI::Graphics& graphics = hud->GetGraphics();
        graphics.Reset();
        graphics.SetClipRectangle(centre);
        Core::Pointer<Engine::StringRenderContext> expected =
            new (__FILE__, __LINE__) Engine::StringRenderContext();
        graphics.DrawText(expected, x, y, c.text, font);

        const Engine::StringRenderContext& item = *button->GetCaptionItem();
        ASSERT_EQ(item.vertices.size(), expected->vertices.size()) << c.text;
        for (size_t i = 0; i < item.vertices.size(); ++i)
        {
            EXPECT_FLOAT_EQ(item.vertices[i].x, expected->vertices[i].x) << c.text << " vertex " << i;
            EXPECT_FLOAT_EQ(item.vertices[i].y, expected->vertices[i].y) << c.text << " vertex " << i;
        }
        float right = 0;
        for (const auto& v : item.vertices)
            right = std::max(right, v.x);
        if (c.cut)
            EXPECT_FLOAT_EQ(right, centre.GetRight()) << "cut at the centre part";
        else
            EXPECT_LT(right, centre.GetRight());
        EXPECT_FLOAT_EQ(item.depth, button->GetDepth() + 0.1f);
    }
}

TEST_F(ButtonTest, TheSkinLiesWhereTheButtonIsOnTheScreen)
{
    GuiTest::WriteFramedSkin(GuiTest::ExecutableDirectory() + "/Resources/Skins/Plain/Plain",
                             {GuiTest::kButtonLooks, GuiTest::kButtonLooks + 5}, 12, 3);
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 200, 300, 200);
    Core::Pointer<Button> button = AddButton(*form, "b", 10, 5);
    const GUI::GuiImage* skin = button->GetSkin().Get();
    // The form's client area starts 8 pixels right of and above its corner.
    EXPECT_EQ(skin->GetPosition(), Point2D(118, 213));
    button->SetPosition(Point2D(20, 5));
    EXPECT_EQ(button->GetSkin()->GetPosition(), Point2D(128, 213));
    form->SetPosition(Point2D(50, 50));
    EXPECT_EQ(button->GetSkin()->GetPosition(), Point2D(78, 63));

    // Another skin keeps the size, the look and the place.
    Frame(90, 70);
    Frame(90, 70);
    ASSERT_EQ(button->GetVisualState(), Button::kHover);
    button->SetSkin("Plain");
    ASSERT_NE(button->GetSkin().Get(), skin);
    EXPECT_EQ(button->GetSkin()->GetName(), GUI::GetSkinPath("Plain"));
    EXPECT_EQ(button->GetSkin()->GetPosition(), Point2D(78, 63));
    EXPECT_EQ(Point2D(button->GetSkin()->GetWidth(), button->GetSkin()->GetHeight()), Point2D(100, 30));
    EXPECT_EQ(button->GetSkin()->GetState(), 2u);
    EXPECT_EQ(NRectangle(button->GetSkin()->GetPart(0)), NRectangle(78, 90, 3, 3)) << "top-left corner";
}

TEST_F(ButtonTest, TheArrowOfACompoundControlIsCentredAndGreyedWhenDisabled)
{
    Core::Pointer<GUI::Form> form = AddForm("form", 100, 100, 300, 200);
    Core::Pointer<Button> button = AddButton(*form, "b", 20, 20);
    button->SetControlSize(40, 20);
    Frame(50, 50);
    EXPECT_EQ(button->GetArrowItem()->texture, nullptr) << "no arrow on a button of its own";

    button->SetPartOfParent(true);
    // The side is the smallest of width, height and the arrow image's width.
    const float side = 16;
    for (bool enabled : {true, false})
    {
        button->SetEnabled(enabled);
        Frame(50, 50);
        const Engine::TextRenderContext& arrow = *button->GetArrowItem();
        EXPECT_EQ(arrow.texture, enabled ? button->GetArrowTexture() : button->GetDisabledArrowTexture());
        EXPECT_EQ(arrow.vertices[0].x, 128 + (40 - side) / 2);
        EXPECT_EQ(arrow.vertices[0].y, 128 + (20 - side) / 2);
        EXPECT_EQ(arrow.vertices[2].x - arrow.vertices[0].x, side);
        EXPECT_EQ(arrow.effect, hud->GetGraphics().GetLinearEffect());
        EXPECT_FLOAT_EQ(arrow.depth, button->GetDepth() + 0.01f);
    }
}
} // namespace
