// One frame of the GUI through the OpenGL renderer: a skinned form with its
// caption text and picture, and the mouse cursor, drawn by the render
// queue's screen pass and checked on the pixels read back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "foundation/input/Internal_Mouse.h"
#include "foundation/pal/PAL_Window.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "render/renderer/Internal_OGLRenderer.h"
#include "render/renderer/Renderer_AdapterInformation.h"
#include "render/scene/Engine_FontCache.h"
#include "render/scene/Internal_RenderQueue.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/GLFrame.h"

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 240;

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

using ::Test::RGB;

RGB At(const std::vector<uint8_t>& pixels, int x, int y)
{
    return ::Test::PixelAt(pixels, kWidth, x, y);
}

bool Near(const RGB& a, const RGB& b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Pixels of the box whose channels are all above the level.
int BrightIn(const std::vector<uint8_t>& pixels, int left, int bottom, int right, int top, int level)
{
    int count = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x)
        {
            const RGB c = At(pixels, x, y);
            count += c.r > level && c.g > level && c.b > level;
        }
    return count;
}

TEST(GuiGLTest, ASkinnedFormItsCaptionAndTheCursorReachThePixels)
{
    GuiTest::WriteResourceTree();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        auto adapter = std::make_unique<Renderer::AdapterHolder>();
        auto window = std::make_unique<::Test::HiddenGLWindow>(kWidth, kHeight);
        ASSERT_NE(window->GetSDLWindow(), nullptr) << SDL_GetError();
        Renderer::DisplaySettings settings(kWidth, kHeight);
        settings.window = window.get();
        Core::Pointer<Renderer::IRenderer> renderer = Renderer::IRenderer::Create(settings);
        auto* gl = dynamic_cast<Renderer::OGLRenderer*>(renderer.Get());
        ASSERT_TRUE(gl && gl->HasContext()) << SDL_GetError();
        {
            Engine::FontCache fonts;
            Engine::FontCache::SetInstance(&fonts);
            Engine::RenderQueue queue;
            queue.SetRenderer(renderer.Get());
            Core::Pointer<PlacedMouse> mouse = new (__FILE__, __LINE__) PlacedMouse();
            mouse->PlaceAt(260, 120);
            auto hud = std::make_unique<GUI::HUD>();

            // A form of 220 x 180 at (20, 20): caption strip y 168..200, client
            // area (28, 28) to (232, 168).
            Core::Pointer<GUI::Form> form = new (__FILE__, __LINE__) GUI::Form();
            form->SetControlSize(220, 180);
            form->SetPosition(Math::Point2D(20, 20));
            form->SetText("Skinned panel");
            hud->AddForm(form);

            // The cursor chosen in one frame is drawn in the next.
            hud->Update(1.0f / 60);
            queue.ClearScreenObjects();
            hud->Update(1.0f / 60);
            renderer->Clear(Math::Vector4D(0, 0, 0, 1), 1.0f, 0);
            hud->Render();
            const std::vector<uint8_t> pixels = renderer->ReadPixels();
            ::Test::SaveFrameIfAsked(pixels, kWidth, kHeight, "GUI_SCREENSHOT");

            const RGB active{2, 106, 254};
            const RGB frame{2, 83, 199}; // the skin's frame texels (200 of 255) tinted
            EXPECT_TRUE(Near(At(pixels, 200, 190), active)) << At(pixels, 200, 190) << " caption centre";
            EXPECT_TRUE(Near(At(pixels, 200, 198), frame)) << At(pixels, 200, 198) << " caption top edge";
            EXPECT_TRUE(Near(At(pixels, 24, 100), frame)) << At(pixels, 24, 100) << " left border";
            EXPECT_TRUE(Near(At(pixels, 120, 22), frame)) << At(pixels, 120, 22) << " bottom border";
            EXPECT_TRUE(Near(At(pixels, 150, 80), {128, 128, 128})) << At(pixels, 150, 80) << " picture";
            EXPECT_TRUE(Near(At(pixels, 300, 200), {0, 0, 0})) << At(pixels, 300, 200) << " outside the form";
            EXPECT_TRUE(Near(At(pixels, 10, 10), {0, 0, 0})) << At(pixels, 10, 10) << " outside the form";
            // The caption text: white glyphs from the caption's left in its centre part.
            EXPECT_GT(BrightIn(pixels, 24, 176, 140, 192, 230), 60) << "caption text";
            EXPECT_EQ(BrightIn(pixels, 150, 172, 214, 196, 230), 0) << "no text past its end";
            // The close button, 20 by 20 two pixels inside the top right corner:
            // the skin's close look (a white centre in a light frame), untinted.
            EXPECT_TRUE(Near(At(pixels, 228, 188), {255, 255, 255}))
                << At(pixels, 228, 188) << " close button";
            EXPECT_TRUE(Near(At(pixels, 219, 179), {200, 200, 200})) << At(pixels, 219, 179) << " its frame";
            // The cursor, a light arrow: its top-left corner on the mouse at (260, 120).
            EXPECT_GT(BrightIn(pixels, 260, 88, 292, 120, 150), 20) << "cursor";
            EXPECT_GT(BrightIn(pixels, 260, 112, 268, 120, 150), 4) << "the arrow's tip at the mouse";
            EXPECT_EQ(BrightIn(pixels, 240, 40, 320, 86, 20), 0) << "nothing below the cursor";

            hud.reset();
            form = nullptr;
            mouse = nullptr;
            Engine::FontCache::SetInstance(nullptr);
        }
        renderer = nullptr;
        window.reset();
        adapter.reset();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace
