/*
 * Drives PAL::Window through its public methods against a fake platform backend, then compares
 * what the window reports with what the backend recorded for the same handle. The fixture holds
 * the fake backend and the tests make their windows as locals, so a window is gone before the
 * backend it was created on. Backend state is looked up by handle and can be found only while the
 * platform window exists.
 */
#include <gtest/gtest.h>

#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_Window.h"

namespace
{
using PAL::FakeBackend;

struct WindowFixture : ::testing::Test
{
    PAL::FakeBackendScope fake;
    // Dereferences the lookup without a check. Find gives null for a destroyed window, so call
    // this only before Destroy.
    FakeBackend::FakeWindow& Of(PAL::Window& window) { return *fake->Find(window.GetHandle()); }
};

TEST_F(WindowFixture, IsCentredOnlyWhenTheUsableAreaIsStrictlyLarger)
{
    struct Case
    {
        int32_t screenWidth, screenHeight, width, height, expectedX, expectedY;
    };
    // The first row is (1920 - 1024) / 2 = 448 and (1080 - 768) / 2 = 156. The rows with one exact
    // dimension show that both axes must have room: at 1024x1080 the height alone would give y =
    // 156, yet 0 is expected.
    const Case cases[] = {
        {1920, 1080, 1024, 768, 448, 156}, // fits: centred, halves truncated
        {1025, 769, 1024, 768, 0, 0},      // one pixel to spare: (1/2, 1/2) truncates to 0
        {1024, 1080, 1024, 768, 0, 0},     // exactly as wide: top-left corner
        {1920, 768, 1024, 768, 0, 0},      // exactly as high
        {800, 600, 1024, 768, 0, 0},       // larger than the screen
    };
    for (const Case& c : cases)
    {
        // The screen size has to be set before the window is made, because the starting position
        // is settled during construction.
        fake->screenWidth = c.screenWidth;
        fake->screenHeight = c.screenHeight;
        PAL::Window window(c.width, c.height);
        int32_t x = 0, y = 0, w = 0, h = 0;
        // This reads the corner of the client area, not of the frame, so it is the client area
        // that is centred.
        fake->GetWindowClientPosition(window.GetHandle(), x, y);
        window.GetClientSize(w, h);
        EXPECT_EQ(x, c.expectedX) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(y, c.expectedY) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST_F(WindowFixture, StartsHiddenWithTheDefaultStyleAndEmptyNames)
{
    PAL::Window window(640, 480);
    ASSERT_NE(window.GetHandle(), nullptr);
    EXPECT_FALSE(Of(window).visible);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(window.IsDecorated());
    EXPECT_TRUE(window.IsResizable());
    EXPECT_TRUE(window.HasMaximizeBox());
    EXPECT_TRUE(window.HasMinimizeBox());
    EXPECT_TRUE(window.HasCaption());
    EXPECT_STREQ(window.GetTitle(), "");
    EXPECT_STREQ(window.GetIconFile(), "");
    EXPECT_EQ(window.GetPixelFormat(), 0);
    EXPECT_FALSE(Of(window).created.openGL);
    EXPECT_STREQ(PAL::Window::kClassName, "ZEM3DRenderingWindow");
}

TEST_F(WindowFixture, OpenGLOptionsReachThePlatformAtCreation)
{
    PAL::WindowOptions options;
    options.openGL = true;
    options.multisampleCount = 4;
    options.depthBits = 16;
    PAL::Window window(320, 200, options);
    const PAL::WindowCreateInfo& info = Of(window).created;
    EXPECT_TRUE(info.openGL);
    EXPECT_EQ(info.multisampleCount, 4);
    EXPECT_EQ(info.depthBits, 16);
    // The test never set the stencil bits, so this 8 is a default that must arrive along with the
    // chosen values.
    EXPECT_EQ(info.stencilBits, 8);
    EXPECT_TRUE(window.GetOptions().openGL);
}

TEST_F(WindowFixture, StyleChangesKeepTheClientArea)
{
    PAL::Window window(1024, 768);
    int32_t x0 = 0, y0 = 0;
    fake->GetWindowClientPosition(window.GetHandle(), x0, y0);

    window.SetDecorated(false);
    EXPECT_FALSE(Of(window).bordered);
    EXPECT_FALSE(Of(window).resizable) << "no sizing border without decoration";
    // Losing the frame has to change the outer rectangle, not the client area.
    int32_t w = 0, h = 0;
    window.GetClientSize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);

    // Only the decoration is switched back on, yet the sizing border returns with it: the
    // resizable setting must survive the time without a frame.
    window.SetDecorated(true);
    EXPECT_TRUE(Of(window).bordered);
    EXPECT_TRUE(Of(window).resizable);
    window.SetResizable(false);
    EXPECT_TRUE(Of(window).bordered);
    EXPECT_FALSE(Of(window).resizable);
    window.SetMaximizeBox(false);
    EXPECT_FALSE(window.HasMaximizeBox());
    window.GetClientSize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

TEST_F(WindowFixture, PositionIsTheOuterCornerAndClientSizeKeepsIt)
{
    PAL::Window window(400, 300);
    window.SetPosition(100, 50);
    int32_t x = 0, y = 0;
    window.GetPosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // The client area sits inside the frame.
    fake->GetWindowClientPosition(window.GetHandle(), x, y);
    EXPECT_EQ(x, 100 + FakeBackend::kBorder);
    EXPECT_EQ(y, 50 + FakeBackend::kCaption);

    window.SetClientSize(800, 600);
    window.GetPosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    int32_t w = 0, h = 0;
    window.GetClientSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);

    // Full-screen placement: undecorated at (0, 0) has its client at (0, 0).
    window.SetDecorated(false);
    window.SetPosition(0, 0);
    fake->GetWindowClientPosition(window.GetHandle(), x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(WindowFixture, TitleVisibilityTopMostAndPixelFormatReachThePlatform)
{
    PAL::Window window(200, 100);
    window.SetTitle("The_Varnok");
    EXPECT_STREQ(window.GetTitle(), "The_Varnok");
    EXPECT_EQ(Of(window).title, "The_Varnok");
    window.SetVisible(true);
    EXPECT_TRUE(Of(window).visible);
    window.SetTopMost(true);
    EXPECT_TRUE(Of(window).topMost);
    window.SetTopMost(false);
    EXPECT_FALSE(Of(window).topMost);
    EXPECT_TRUE(window.SetPixelFormat(7));
    EXPECT_EQ(window.GetPixelFormat(), 7);
}

TEST_F(WindowFixture, AnUnreadableIconIsStoredButNotSet)
{
    PAL::Window window(200, 100);
    window.SetIcon("/nonexistent\\GameIcon.ico");
    EXPECT_STREQ(window.GetIconFile(), "/nonexistent\\GameIcon.ico");
    EXPECT_EQ(Of(window).iconWidth, 0);
    // A failed icon load stays quiet: the backend has recorded neither a box nor an exit.
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_TRUE(fake->exits.empty());
}

TEST_F(WindowFixture, DestroyReleasesTheContextAndThePlatformWindowOnce)
{
    PAL::Window window(200, 100);
    // Destroy clears the window's own handle, so a copy is kept to show that neither the backend
    // nor FromHandle still knows the old value.
    PAL::WindowHandle handle = window.GetHandle();
    window.SetPixelFormat(3);
    // Set by hand in place of really binding a context, so that finding it false afterwards proves
    // Destroy released it.
    fake->glContextBound = true;
    window.Destroy();
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(window.GetPixelFormat(), 0);
    EXPECT_FALSE(fake->glContextBound);
    EXPECT_EQ(fake->Find(handle), nullptr);
    EXPECT_EQ(PAL::Window::FromHandle(handle), nullptr);
    window.Destroy(); // nothing left to do
    EXPECT_TRUE(fake->exits.empty());
}
} // namespace
