/*
 * Checks the renderer's dealings with its context, driver and window: creation, extension lists,
 * vertical sync, display settings, and moves between the window and full screen. Most tests run on
 * a renderer the fixture has already made and compare its own record with what OpenGL, SDL or the
 * window reports. Full-screen tests run once on the machine's display and then on a FakeDisplay,
 * which records the modes set and the restores. Fixtures that need full screen from the start ask
 * for it in Customise, which acts on the settings before the renderer is built.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "render/renderer/Renderer_OpenGLExtensions.h"
#include "tests/render/renderer/FakeDisplay.h"
#include "tests/render/renderer/RendererFixture.h"

using Renderer::DisplayMode;

// A plain test without the fixture, so no renderer is made for it. The static query has to answer
// false when there is no instance to ask.
TEST(RendererInstanceTest, NoInstanceBeforeCreate)
{
    EXPECT_FALSE(Renderer::IRenderer::GetInstance());
    EXPECT_FALSE(Renderer::OGLRenderer::GlobalHasExtension("GL_ARB_multitexture"));
}

// A space ends a name, so two in a row leave an empty name between them, while one at the very end
// adds nothing: "GL_a  GL_b " gives three names, not four.
TEST(ExtensionStringTest, SplitsAtEverySingleSpace)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(Renderer::SplitExtensionString("GL_a  GL_b "), (Names{"GL_a", "", "GL_b"}));
    EXPECT_EQ(Renderer::SplitExtensionString("GL_a GL_b"), (Names{"GL_a", "GL_b"}));
    EXPECT_EQ(Renderer::SplitExtensionString(" x"), (Names{"", "x"}));
    // Empty and null text both give an empty list, not a list of one empty name.
    EXPECT_EQ(Renderer::SplitExtensionString(""), Names{});
    EXPECT_EQ(Renderer::SplitExtensionString(nullptr), Names{});
    // A name of 300 characters is cut to 255. The 45 left over are dropped and do not start a name
    // of their own, so "y" is still the second.
    const std::string longName(300, 'x');
    const Names cut = Renderer::SplitExtensionString((longName + " y").c_str());
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], std::string(255, 'x'));
    EXPECT_EQ(cut[1], "y");
}

using OGLRendererDeviceTest = RendererFixture;

TEST_F(OGLRendererDeviceTest, ConstructionMakesTheContextAndReadsTheDriver)
{
    EXPECT_EQ(Renderer::IRenderer::GetInstance().Get(), renderer.Get());
    EXPECT_EQ(window->GetPixelFormat(), 1) << "the chosen format is recorded on the window";
    EXPECT_FALSE(gl->GetOpenGLExtensions().empty());
    EXPECT_TRUE(gl->HasExtension("GL_ARB_multitexture"));
    EXPECT_FALSE(gl->HasExtension("gl_arb_multitexture")) << "names compare exactly";
    EXPECT_TRUE(Renderer::OGLRenderer::GlobalHasExtension("GL_ARB_multitexture"));
    EXPECT_FALSE(gl->GetWGLExtensions().empty()) << "the binding's own list (EGL or GLX)";
    EXPECT_TRUE(gl->IsMultitextureAvailable());
    EXPECT_GT(gl->GetTextureUnitCount(), 1);

    // Fixed settings and the initial viewport.
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    // Both start at 0, which neither expectation accepts, so a query that writes nothing fails the
    // test.
    GLint twoSided = 0, colorControl = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &colorControl);
    EXPECT_EQ(twoSided, 1);
    EXPECT_EQ(colorControl, GL_SEPARATE_SPECULAR_COLOR);
    const Renderer::Viewport viewport = gl->GetViewport();
    EXPECT_EQ(viewport.width, kWidth);
    EXPECT_EQ(viewport.height, kHeight);
    EXPECT_EQ(viewport.farDepth, 1.0f);

    const Renderer::FixedRecord record = gl->GetFixedRecord();
    EXPECT_FALSE(record.first);
    EXPECT_EQ(record.value, 1);
    EXPECT_FALSE(record.second);
    // OpenGL keeps an error flag until it is read, so this one check at the end also covers the
    // calls before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OGLRendererDeviceTest, VerticalSyncIsAskedForAndStoredEvenWhenRefused)
{
    gl->SetVSync(true);
    EXPECT_TRUE(gl->GetVSync());
    EXPECT_TRUE(gl->GetDisplaySettings().verticalSync);
    // The setting is stored either way; the interval SDL reports is compared just where the driver
    // lets it be changed.
    if (gl->IsSwapControlAvailable())
    {
        EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    }
    gl->SetVSync(false);
    EXPECT_FALSE(gl->GetVSync());
    if (gl->IsSwapControlAvailable())
    {
        EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    }
}

namespace
{
// A snapshot of the window's place and look. The defaulted comparison takes in all seven fields,
// so one expectation catches a move, a resize or a changed flag.
struct Placement
{
    int32_t x, y, width, height;
    bool decorated, topMost, visible;
    bool operator==(const Placement&) const = default;
};

Placement PlacementOf(const PAL::Window& window)
{
    Placement p{};
    window.GetPosition(p.x, p.y);
    window.GetClientSize(p.width, p.height);
    p.decorated = window.IsDecorated();
    p.topMost = window.IsTopMost();
    p.visible = window.IsVisible();
    return p;
}
} // namespace

// Neither the window nor the viewport follows the new record: the width reads back as 10 while the
// viewport keeps kWidth.
TEST_F(OGLRendererDeviceTest, SetDisplaySettingsOnlyReplacesTheRecord)
{
    Renderer::DisplaySettings changed = gl->GetDisplaySettings();
    changed.width = 10;
    changed.fullScreen = true;
    changed.verticalSync = true;
    const Placement before = PlacementOf(*window);
    gl->SetDisplaySettings(changed);
    EXPECT_EQ(gl->GetDisplaySettings().width, 10);
    EXPECT_TRUE(gl->GetDisplaySettings().fullScreen);
    EXPECT_TRUE(PlacementOf(*window) == before);
    EXPECT_EQ(gl->GetViewport().width, kWidth);
}

TEST_F(OGLRendererDeviceTest, PresentWithoutQueueShowsTheFrame)
{
    gl->ClearColor({0, 0, 1, 1});
    gl->Present();
    EXPECT_EQ(gl->GetQueuedRasterCommandCount(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// On the real display: the headless one lists no usable mode, so full screen
// falls back to the window; a display that can switch (X) goes there and back.
TEST_F(OGLRendererDeviceTest, FullScreenTogglingOnThisDisplay)
{
    const Placement before = PlacementOf(*window);
    if (!adapter->Get()->IsDisplayModeAvailable())
    {
        gl->ToggleFullscreen();
        EXPECT_FALSE(gl->GetDisplaySettings().fullScreen);
        EXPECT_TRUE(PlacementOf(*window) == before) << "the window is left alone";
        return;
    }
    gl->ToggleFullscreen();
    EXPECT_TRUE(gl->GetDisplaySettings().fullScreen);
    EXPECT_TRUE(adapter->Get()->IsDisplayModeChanged());
    // Masking first keeps the window's other flags out of the comparison.
    EXPECT_EQ(SDL_GetWindowFlags(window->GetSDLWindow()) & SDL_WINDOW_FULLSCREEN, SDL_WINDOW_FULLSCREEN);
    gl->ToggleFullscreen();
    EXPECT_FALSE(gl->GetDisplaySettings().fullScreen);
    EXPECT_FALSE(adapter->Get()->IsDisplayModeChanged());
    EXPECT_EQ(SDL_GetWindowFlags(window->GetSDLWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
}

// A display that lists the mode but refuses to take it.
class FullScreenRequestTest : public RendererFixture
{
protected:
    // The body runs once display is constructed and before SetUp, so the refusal is in place when
    // the renderer first asks for full screen.
    FullScreenRequestTest() { display.acceptModes = false; }
    void Customise(Renderer::DisplaySettings& settings) override { settings.fullScreen = true; }
    FakeDisplay display{{{kWidth, kHeight, 32, 60}}};
};

// The request is cleared from the settings when it fails, so fullScreen tells the state reached
// and not the one asked for.
TEST_F(FullScreenRequestTest, UnmatchedFullScreenRequestRunsInTheWindow)
{
    EXPECT_FALSE(gl->GetDisplaySettings().fullScreen);
    EXPECT_FALSE(adapter->Get()->IsDisplayModeChanged());
    EXPECT_TRUE(display.setModes.empty());

    // From the window, with no mode to be had, nothing changes.
    const Placement before = PlacementOf(*window);
    gl->ToggleFullscreen();
    EXPECT_FALSE(gl->GetDisplaySettings().fullScreen);
    EXPECT_TRUE(display.setModes.empty());
    EXPECT_TRUE(PlacementOf(*window) == before);
}

// A display that can switch, for the window choreography.
class SwitchingDisplayTest : public RendererFixture
{
protected:
    // Two modes of the window's size, differing in their third value. The toggle below still has
    // to set just one of them.
    FakeDisplay display{{{kWidth, kHeight, 32, 60}, {kWidth, kHeight, 24, 60}}};
};

TEST_F(SwitchingDisplayTest, ToggleGoesFullScreenAndBackToTheSavedPlace)
{
    // A place away from the origin, so that coming back to it can be told from staying at the
    // full-screen position (0, 0).
    window->SetPosition(40, 30);
    window->SetVisible(true);
    gl->ToggleFullscreen();
    EXPECT_TRUE(gl->GetDisplaySettings().fullScreen);
    EXPECT_EQ(display.target, window->GetSDLWindow());
    ASSERT_EQ(display.setModes.size(), 1u);
    EXPECT_EQ(display.setModes[0].width, kWidth);
    // Full screen puts the window at the origin, without decoration and above others; leaving
    // undoes all three.
    EXPECT_TRUE(PlacementOf(*window) == (Placement{0, 0, kWidth, kHeight, false, true, true}));

    gl->ToggleFullscreen();
    EXPECT_FALSE(gl->GetDisplaySettings().fullScreen);
    EXPECT_EQ(display.restores, 1);
    EXPECT_TRUE(PlacementOf(*window) == (Placement{40, 30, kWidth, kHeight, true, false, true}));
}

class StartFullScreenTest : public SwitchingDisplayTest
{
protected:
    void Customise(Renderer::DisplaySettings& settings) override { settings.fullScreen = true; }
};

// The place to return to is saved on entering full screen from the window. A renderer that started
// full screen has none, so it goes to (0, 0), and the move to (40, 30) made meanwhile does not
// count.
TEST_F(StartFullScreenTest, LeavingAStartedFullScreenGoesToTheOrigin)
{
    EXPECT_TRUE(gl->GetDisplaySettings().fullScreen);
    EXPECT_EQ(display.setModes.size(), 1u);
    window->SetPosition(40, 30);
    gl->ToggleFullscreen();
    EXPECT_FALSE(gl->GetDisplaySettings().fullScreen);
    // Starting at -1 keeps an untouched variable from passing as the origin.
    int32_t x = -1, y = -1;
    window->GetPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(StartFullScreenTest, DestroyingAFullScreenRendererRestoresTheDisplay)
{
    // Letting go of both pointers destroys the renderer while the adapter is still there to be
    // asked about the mode. Exactly one restore is expected.
    renderer = nullptr;
    gl = nullptr;
    EXPECT_EQ(display.restores, 1);
    EXPECT_FALSE(adapter->Get()->IsDisplayModeChanged());
}
