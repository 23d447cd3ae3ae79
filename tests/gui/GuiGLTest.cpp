// Frames of the GUI through the OpenGL renderer, drawn by the render queue's
// screen pass and checked on the pixels read back: a skinned form with its
// caption text, picture and close button, and the mouse cursor; then a form
// with every widget in each of its looks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/input/Internal_Mouse.h"
#include "foundation/pal/PAL_Window.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"
#include "render/renderer/Internal_OGLRenderer.h"
#include "render/renderer/Renderer_AdapterInformation.h"
#include "render/scene/Engine_FontCache.h"
#include "render/scene/Internal_RenderQueue.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/GLFrame.h"

namespace
{
using Math::Point2D;
using ::Test::RGB;

// A mouse whose state the test sets, made the process's mouse.
class PlacedMouse : public Input::MouseImp
{
public:
    PlacedMouse() : MouseImp(kRemote) { SetInstance(this); }
    void PlaceAt(int32_t x, int32_t y)
    {
        Input::MouseState state;
        state.x = x;
        state.y = y;
        state.inWindow = true;
        uint8_t bytes[Input::kMouseStateSize];
        Input::EncodeMouseState(state, bytes);
        SetState(bytes, Input::kMouseStateSize);
    }
};

bool Near(const RGB& a, const RGB& b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

RGB ToRGB(const TestImages::Pixel& p)
{
    return RGB{p.r, p.g, p.b};
}

// The GUI on a hidden OpenGL window: renderer, font cache, render queue, the
// mouse and the HUD.
class GuiGLTest : public ::testing::Test
{
protected:
    void Start(int frameWidth, int frameHeight)
    {
        width = frameWidth;
        height = frameHeight;
        GuiTest::WriteResourceTree();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        videoStarted = true;
        adapter = std::make_unique<Renderer::AdapterHolder>();
        window = std::make_unique<::Test::HiddenGLWindow>(width, height);
        ASSERT_NE(window->GetSDLWindow(), nullptr) << SDL_GetError();
        Renderer::DisplaySettings settings(width, height);
        settings.window = window.get();
        renderer = Renderer::IRenderer::Create(settings);
        auto* gl = dynamic_cast<Renderer::OGLRenderer*>(renderer.Get());
        ASSERT_TRUE(gl && gl->HasContext()) << SDL_GetError();
        fonts = std::make_unique<Engine::FontCache>();
        Engine::FontCache::SetInstance(fonts.get());
        queue = std::make_unique<Engine::RenderQueue>();
        queue->SetRenderer(renderer.Get());
        mouse = new (__FILE__, __LINE__) PlacedMouse();
        hud = std::make_unique<GUI::HUD>();
    }

    void TearDown() override
    {
        hud.reset();
        mouse = nullptr;
        Engine::FontCache::SetInstance(nullptr);
        queue.reset();
        fonts.reset();
        renderer = nullptr;
        window.reset();
        adapter.reset();
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Updates (the cursor chosen in one frame is drawn in the next), then
    // draws one frame over black and reads it back; saved as a PNG when the
    // environment variable (if any) names a file.
    void DrawFrame(int updates, const char* screenshotVariable)
    {
        for (int i = 0; i < updates; ++i)
        {
            queue->ClearScreenObjects();
            hud->Update(1.0f / 60);
        }
        renderer->Clear(Math::Vector4D(0, 0, 0, 1), 1.0f, 0);
        hud->Render();
        pixels = renderer->ReadPixels();
        if (screenshotVariable)
            ::Test::SaveFrameIfAsked(pixels, width, height, screenshotVariable);
    }

    RGB At(int x, int y) const { return ::Test::PixelAt(pixels, width, x, y); }

    // Pixels of the box whose channels are all above the level.
    int BrightIn(int left, int bottom, int right, int top, int level) const
    {
        int count = 0;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x)
            {
                const RGB c = At(x, y);
                count += c.r > level && c.g > level && c.b > level;
            }
        return count;
    }

    int width = 0, height = 0;
    bool videoStarted = false;
    std::unique_ptr<Renderer::AdapterHolder> adapter;
    std::unique_ptr<::Test::HiddenGLWindow> window;
    Core::Pointer<Renderer::IRenderer> renderer;
    std::unique_ptr<Engine::FontCache> fonts;
    std::unique_ptr<Engine::RenderQueue> queue;
    Core::Pointer<PlacedMouse> mouse;
    std::unique_ptr<GUI::HUD> hud;
    std::vector<uint8_t> pixels;
};

TEST_F(GuiGLTest, ASkinnedFormItsCaptionAndTheCursorReachThePixels)
{
    Start(320, 240);
    mouse->PlaceAt(260, 120);
    // A form of 220 x 180 at (20, 20): caption strip y 168..200, client
    // area (28, 28) to (232, 168).
    Core::Pointer<GUI::Form> form = new (__FILE__, __LINE__) GUI::Form();
    form->SetControlSize(220, 180);
    form->SetPosition(Point2D(20, 20));
    form->SetText("Skinned panel");
    hud->AddForm(form);
    DrawFrame(2, "GUI_SCREENSHOT");

    const RGB active{2, 106, 254};
    const RGB frame{2, 83, 199}; // the skin's frame texels (200 of 255) tinted
    EXPECT_TRUE(Near(At(200, 190), active)) << At(200, 190) << " caption centre";
    EXPECT_TRUE(Near(At(200, 198), frame)) << At(200, 198) << " caption top edge";
    EXPECT_TRUE(Near(At(24, 100), frame)) << At(24, 100) << " left border";
    EXPECT_TRUE(Near(At(120, 22), frame)) << At(120, 22) << " bottom border";
    EXPECT_TRUE(Near(At(150, 80), {128, 128, 128})) << At(150, 80) << " picture";
    EXPECT_TRUE(Near(At(300, 200), {0, 0, 0})) << At(300, 200) << " outside the form";
    EXPECT_TRUE(Near(At(10, 10), {0, 0, 0})) << At(10, 10) << " outside the form";
    // The caption text: white glyphs from the caption's left in its centre part.
    EXPECT_GT(BrightIn(24, 176, 140, 192, 230), 60) << "caption text";
    EXPECT_EQ(BrightIn(150, 172, 214, 196, 230), 0) << "no text past its end";
    // The close button, 20 by 20 two pixels inside the top right corner:
    // the skin's close look (a white centre in a light frame), untinted.
    EXPECT_TRUE(Near(At(228, 188), {255, 255, 255})) << At(228, 188) << " close button";
    EXPECT_TRUE(Near(At(219, 179), {200, 200, 200})) << At(219, 179) << " its frame";
    // The cursor, a light arrow: its top-left corner on the mouse at (260, 120).
    EXPECT_GT(BrightIn(260, 88, 292, 120, 150), 20) << "cursor";
    EXPECT_GT(BrightIn(260, 112, 268, 120, 150), 4) << "the arrow's tip at the mouse";
    EXPECT_EQ(BrightIn(240, 40, 320, 86, 20), 0) << "nothing below the cursor";
}

TEST_F(GuiGLTest, EveryWidgetInEachOfItsLooks)
{
    Start(480, 360);
    // Behind it, a form that is not the active one.
    Core::Pointer<GUI::Form> behind = new (__FILE__, __LINE__) GUI::Form();
    behind->SetControlSize(150, 120);
    behind->SetPosition(Point2D(320, 220));
    behind->SetText("Inactive");
    hud->AddForm(behind);
    // The form: 300 x 340 at (10, 10), its client area from (18, 18).
    Core::Pointer<GUI::Form> form = new (__FILE__, __LINE__) GUI::Form();
    form->SetControlSize(300, 340);
    form->SetPosition(Point2D(10, 10));
    form->SetText("Widgets");
    hud->AddForm(form);

    // One row per look: a button, then a group of an unchecked and a checked
    // radio button. No widget is a tab stop, so only the looks set here show.
    struct Row
    {
        const char* look;
        int32_t buttonLook;
        uint32_t radioLook;
        std::function<void(GUI::Control&)> show;
    };
    GUI::MouseEventArgs press;
    press.button = 0;
    const Row rows[] = {
        {"Normal", GUI::Button::kNormal, GUI::RadioButton::kNormalLook, [](GUI::Control&) {}},
        {"Pressed", GUI::Button::kPressed, GUI::RadioButton::kPressedLook,
         [&press](GUI::Control& c) { c.OnMouseDown(press); }},
        {"Hover", GUI::Button::kHover, GUI::RadioButton::kHoverLook,
         [](GUI::Control& c) { c.OnMouseEnter(); }},
        {"Disabled", GUI::Button::kDisabled, GUI::RadioButton::kDisabledLook,
         [](GUI::Control& c) { c.SetEnabled(false); }},
        {"Focused", GUI::Button::kFocused, GUI::RadioButton::kFocusedLook,
         [](GUI::Control& c) { c.GainFocus(); }},
    };
    struct Placed
    {
        Core::Pointer<GUI::Button> button;
        Core::Pointer<GUI::RadioButton> radios[2];
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const float y = 270 - 50 * float(i);
        Placed p;
        p.button = new (__FILE__, __LINE__) GUI::Button();
        p.button->SetTabStop(false);
        form->AddControl(p.button);
        p.button->SetControlSize(110, 28);
        p.button->SetPosition(Point2D(10, y));
        p.button->SetText(rows[i].look);
        Core::Pointer<GUI::Control> group = new (__FILE__, __LINE__) GUI::Control(Point2D(150, y), 80, 28);
        form->AddControl(group);
        for (int k = 0; k < 2; ++k)
        {
            p.radios[k] = new (__FILE__, __LINE__) GUI::RadioButton();
            p.radios[k]->SetTabStop(false);
            group->AddControl(p.radios[k]);
            p.radios[k]->SetPosition(Point2D(8.0f + 32 * float(k), 8));
        }
        p.radios[1]->SetChecked(true);
        placed.push_back(p);
    }
    // The hovered button is hovered by the mouse itself, at (40, 195).
    mouse->PlaceAt(40, 195);
    DrawFrame(2, nullptr);
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        if (rows[i].buttonLook != GUI::Button::kHover)
            rows[i].show(*placed[i].button);
        for (auto& radio : placed[i].radios)
            rows[i].show(*radio);
        // A pressed radio button shows the press once it has the focus.
        if (rows[i].radioLook == GUI::RadioButton::kPressedLook)
            for (auto& radio : placed[i].radios)
                rows[i].show(*radio);
    }
    DrawFrame(2, "GUI_WIDGETS_SCREENSHOT");

    for (size_t i = 0; i < std::size(rows); ++i)
    {
        SCOPED_TRACE(rows[i].look);
        const GUI::Button& button = *placed[i].button;
        ASSERT_EQ(button.GetVisualState(), rows[i].buttonLook);
        // The skin of the button's look, left of its caption: its fill, and
        // its frame at the edge.
        const GuiTest::SkinLook& look = GuiTest::kButtonLooks[button.GetRecord(rows[i].buttonLook)];
        const Point2D at = button.GetAbsolutePosition();
        EXPECT_TRUE(Near(At(int(at.x) + 7, int(at.y) + 7), ToRGB(look.fill)))
            << At(int(at.x) + 7, int(at.y) + 7);
        EXPECT_TRUE(Near(At(int(at.x) + 1, int(at.y) + 14), ToRGB(look.frame)))
            << At(int(at.x) + 1, int(at.y) + 14);
        // Its caption in its middle: dark glyphs of the font are white, so
        // bright pixels above the fill's level.
        const int captionLevel = rows[i].buttonLook == GUI::Button::kDisabled ? 140 : 230;
        EXPECT_GT(BrightIn(int(at.x) + 20, int(at.y) + 4, int(at.x) + 90, int(at.y) + 24, captionLevel) -
                      BrightIn(int(at.x) + 4, int(at.y) + 4, int(at.x) + 16, int(at.y) + 24, captionLevel),
                  20)
            << "caption";
        for (int k = 0; k < 2; ++k)
        {
            const GUI::RadioButton& radio = *placed[i].radios[k];
            const uint32_t state = rows[i].radioLook + (k ? GUI::RadioButton::kCheckedOffset : 0);
            ASSERT_EQ(radio.GetSkin()->GetState(), state) << "radio " << k;
            const Point2D r = radio.GetAbsolutePosition();
            const GuiTest::SkinLook& radioLook = GuiTest::kRadioLooks[rows[i].radioLook];
            // The centre: the dot when checked, else the fill; the frame at the edge.
            EXPECT_TRUE(Near(At(int(r.x) + 6, int(r.y) + 6), ToRGB(k ? GuiTest::kDotColor : radioLook.fill)))
                << "radio " << k << " " << At(int(r.x) + 6, int(r.y) + 6);
            EXPECT_TRUE(Near(At(int(r.x) + 1, int(r.y) + 6), ToRGB(radioLook.frame)))
                << "radio " << k << " " << At(int(r.x) + 1, int(r.y) + 6);
        }
    }
    // The form behind is drawn in the inactive colour: its caption centre.
    EXPECT_TRUE(Near(At(400, 325), {129, 169, 232})) << At(400, 325);
}
} // namespace
