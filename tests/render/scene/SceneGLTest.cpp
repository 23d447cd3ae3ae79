// One frame drawn through the OpenGL renderer: a viewport cleared and
// covered by its background, an opaque mesh, a transparent sprite and a
// head-up sprite outside the viewport, checked on the pixels read back.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <limits>
#include <memory>

#include "foundation/pal/PAL_Window.h"
#include "render/renderer/Internal_OGLRenderer.h"
#include "render/renderer/Internal_TextureOGL.h"
#include "render/renderer/Renderer_AdapterInformation.h"
#include "render/scene/Engine_Camera.h"
#include "render/scene/Engine_SceneGraph.h"
#include "render/scene/Engine_Viewport.h"
#include "tests/render/renderer/ImageFixtures.h"
#include "tests/render/scene/SceneTestSupport.h"
#include "tests/support/GLFrame.h"

namespace
{
// The points sampled in the tests are worked out from this size, so a change to either number
// moves what lies under each of them.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A 2 x 2 texture of one colour, uploaded while the context is current.
class SolidTexture : public Renderer::ITexture
{
public:
    SolidTexture(uint8_t r, uint8_t g, uint8_t b)
    {
        const uint8_t texels[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
        glGenTextures(1, &handle);
        glBindTexture(GL_TEXTURE_2D, handle);
        // With the default minifying filter, which reads mipmaps, a texture holding level 0 alone
        // is incomplete and OpenGL draws as if texturing were off. GL_NEAREST avoids that and
        // keeps the colour exact for the equality checks.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Deleting needs the context still current, so the last reference must go before TearDown lets
    // go of the renderer.
    ~SolidTexture() override { glDeleteTextures(1, &handle); }
    int32_t GetWidth() const override { return 2; }
    int32_t GetHeight() const override { return 2; }
    int32_t GetFormat() const override { return 0; }
    int32_t GetType() const override { return 1; }
    uint32_t GetHandle() const override { return handle; }
    void Reload() override {}
    void ReleaseTexture() override {}
    bool HasMipmaps() const override { return false; }
    const Core::String& GetFileName() const override { return name; }

private:
    GLuint handle = 0;
    Core::String name;
};

using ::Test::RGB;

// Rows count from the bottom of the window: y = 44 of 48 is near the top edge, y = 4 near the
// lower one. The row length is kWidth, so the pixels must come from a whole-window read.
RGB At(const std::vector<uint8_t>& pixels, int x, int y)
{
    return ::Test::PixelAt(pixels, kWidth, x, y);
}

class SceneGLTest : public ::testing::Test
{
protected:
    // SDL's video part must be up before a window can be made, and the window must exist before
    // the renderer is created on it. A failed ASSERT here skips the test body, yet TearDown still
    // runs, so it has to cope with members that were never filled.
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        adapter = std::make_unique<Renderer::AdapterHolder>();
        window = std::make_unique<::Test::HiddenGLWindow>(kWidth, kHeight);
        ASSERT_NE(window->GetSDLWindow(), nullptr) << SDL_GetError();
        Renderer::DisplaySettings settings(kWidth, kHeight);
        settings.window = window.get();
        renderer = Renderer::IRenderer::Create(settings);
        // Create hands back the interface; the cast reaches HasContext, and a null result of it
        // fails the check too, so no test body runs without a context.
        auto* gl = dynamic_cast<Renderer::OGLRenderer*>(renderer.Get());
        ASSERT_TRUE(gl && gl->HasContext()) << SDL_GetError();
    }

    // Undoes SetUp backwards: the renderer was given a bare pointer to the window, so it goes
    // first, and SDL's video part goes last. The test body's locals are already gone by now.
    void TearDown() override
    {
        renderer = nullptr;
        window.reset();
        adapter.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::unique_ptr<Renderer::AdapterHolder> adapter;
    std::unique_ptr<::Test::HiddenGLWindow> window;
    Core::Pointer<Renderer::IRenderer> renderer;
};
} // namespace

TEST_F(SceneGLTest, ViewportBackgroundItemsAndOverlayReachThePixels)
{
    Core::Pointer<Engine::SceneGraph> scene = new (__FILE__, __LINE__) Engine::SceneGraph(renderer.Get());
    Core::Pointer<Engine::Camera> camera = new (__FILE__, __LINE__) Engine::Camera(90.0f, 1.0f, 1000.0f);
    scene->AddChild(camera);

    // Opaque: a mesh over the left third of the view at z = -10, where the
    // view is 30 units wide and 20 high.
    Core::Pointer<Engine::Mesh> mesh = new (__FILE__, __LINE__) Engine::Mesh();
    // At 90 degrees half the view's height equals the distance, 10 units here, so the viewport's
    // 32 pixel rows span 20 units at 1.6 pixels each. x -15..-5 then lands on columns 8..24 of the
    // window.
    for (const auto& corner : {Math::Vector3D(-15, -10, -10), Math::Vector3D(-5, -10, -10),
                               Math::Vector3D(-5, 10, -10), Math::Vector3D(-15, 10, -10)})
        mesh->AddVertex(corner);
    for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh->AddIndex(index);
    // The first and last index are both inclusive: 0..5 takes all six indices of the two
    // triangles.
    mesh->AddRange({0, 5, -1, false});
    Engine::RenderItem opaque;
    opaque.mesh = mesh;
    opaque.range = 0;
    opaque.effect = Renderer::Effect::CreateTextureBlend();
    opaque.color = Math::Vector4D(0, 1, 0, 1);
    Core::Pointer<SceneTest::ItemNode> opaqueNode = new (__FILE__, __LINE__) SceneTest::ItemNode(opaque);
    scene->AddChild(opaqueNode);

    // Transparent: a yellow sprite over x 5..15, y -5..5.
    Engine::RenderItem sprite;
    sprite.spriteQuad = true;
    sprite.range = 0;
    sprite.color = Math::Vector4D(1, 1, 0, 1);
    // The quad is scaled before it is moved: 10 wide about its centre, then shifted to x 5..15,
    // which is columns 40..56.
    sprite.worldMatrix = Math::Matrix4::Translation(10, 0, -10) * Math::Matrix4::Scaling(10, 10, 1);
    scene->AddChild(new (__FILE__, __LINE__) SceneTest::ItemNode(sprite));

    // Head-up: a magenta square in the window's top-left corner, outside the
    // viewport; the overlay plane has its origin at the window's centre.
    Engine::RenderItem hud;
    hud.spriteQuad = true;
    hud.range = 0;
    hud.overlay = true;
    hud.color = Math::Vector4D(1, 0, 1, 1);
    // Here one unit is one pixel: (-28, 20) from the window's middle at (32, 24) is pixel (4, 44),
    // and a size of 6 makes the square cover columns 1..7.
    hud.worldMatrix = Math::Matrix4::Translation(-kWidth / 2.0f + 4, kHeight / 2.0f - 4, 0) *
                      Math::Matrix4::Scaling(6, 6, 1);
    scene->AddChild(new (__FILE__, __LINE__) SceneTest::ItemNode(hud));

    Core::Pointer<Engine::Viewport> viewport = new (__FILE__, __LINE__) Engine::Viewport(8, 8, 48, 32, 0);
    viewport->SetClearColor(Math::Vector4D(1, 0, 0, 1));

    // ClearWindow comes first so that nothing of the previous frame survives outside the viewport.
    // Count and index must be set before RenderView: with count 1 and index 0 this view is also
    // the last, the one that draws the overlay.
    auto frame = [&]
    {
        scene->ClearWindow(Math::Vector4D(0, 0, 0, 1));
        scene->UpdateScene(0.016f);
        scene->viewportCount = 1;
        scene->viewportIndex = 0;
        scene->RenderView(camera, viewport);
        return renderer->ReadPixels();
    };

    // Without a background the viewport shows its clear colour, and only it.
    std::vector<uint8_t> pixels = frame();
    // Column 32 lies between the mesh's end at 24 and the sprite's start at 40, so only the clear
    // colour or the background can show there.
    EXPECT_EQ(At(pixels, 32, 24), (RGB{255, 0, 0})) << "viewport cleared";
    EXPECT_EQ(At(pixels, 2, 2), (RGB{0, 0, 0})) << "outside the viewport";
    EXPECT_EQ(At(pixels, 60, 44), (RGB{0, 0, 0})) << "outside the viewport";

    // The background texture is drawn with texturing on; turning it on is
    // the background effect's job once texture-unit states exist.
    Core::Pointer<SolidTexture> blue = new (__FILE__, __LINE__) SolidTexture(0, 0, 255);
    viewport->SetBackground(blue);
    glEnable(GL_TEXTURE_2D);
    pixels = frame();
    ::Test::SaveFrameIfAsked(pixels, kWidth, kHeight, "SCENE_SCREENSHOT");
    EXPECT_EQ(At(pixels, 12, 24), (RGB{0, 255, 0})) << "opaque mesh";
    EXPECT_EQ(At(pixels, 32, 24), (RGB{0, 0, 255})) << "background";
    EXPECT_EQ(At(pixels, 48, 24), (RGB{255, 255, 0})) << "transparent sprite";
    EXPECT_EQ(At(pixels, 48, 12), (RGB{0, 0, 255})) << "background below the sprite";
    EXPECT_EQ(At(pixels, 4, 44), (RGB{255, 0, 255})) << "overlay outside the viewport";
    EXPECT_EQ(At(pixels, 60, 4), (RGB{0, 0, 0})) << "window outside the viewport";
    // One draw for each of the two frames above.
    EXPECT_EQ(opaqueNode->drawCount, 2);

    // The viewport goes before the texture it shows, and both go while the context is still
    // current.
    viewport = nullptr;
    blue = nullptr;
    scene = nullptr;
}

// Three overlapping sprites, red behind blue behind green, submitted out of
// order with a sprite at a NaN depth among them: the three are still drawn
// back to front, and the NaN one, drawn after them, leaves no mark.
TEST_F(SceneGLTest, ANaNDepthLeavesTheOtherSpritesBackToFront)
{
    Core::Pointer<Engine::SceneGraph> scene = new (__FILE__, __LINE__) Engine::SceneGraph(renderer.Get());
    Core::Pointer<Engine::Camera> camera = new (__FILE__, __LINE__) Engine::Camera(90.0f, 1.0f, 1000.0f);
    scene->AddChild(camera);
    auto addSprite = [&](float x, float z, const Math::Vector4D& color)
    {
        Engine::RenderItem sprite;
        sprite.spriteQuad = true;
        sprite.range = 0;
        sprite.color = color;
        sprite.worldMatrix = Math::Matrix4::Translation(x, 0, z) * Math::Matrix4::Scaling(8, 8, 1);
        scene->AddChild(new (__FILE__, __LINE__) SceneTest::ItemNode(sprite));
    };
    // With 48 rows, a unit at distance d is 24 / d pixels. Red at 9 covers columns 13.3..34.7,
    // blue at 8 covers 20..44 and green at 7 covers 28.6..56, so each coloured sample below falls
    // in a different overlap.
    addSprite(-3, -9, Math::Vector4D(1, 0, 0, 1));
    addSprite(3, -7, Math::Vector4D(0, 1, 0, 1));
    // A NaN compares false with every number, so a plain less-than on depth would break the
    // ordering that a sort relies on. It is added between the others so that it can upset their
    // order.
    addSprite(0, std::numeric_limits<float>::quiet_NaN(), Math::Vector4D(1, 1, 1, 1));
    addSprite(0, -8, Math::Vector4D(0, 0, 1, 1));
    Core::Pointer<Engine::Viewport> viewport =
        new (__FILE__, __LINE__) Engine::Viewport(0, 0, kWidth, kHeight, 0);

    scene->UpdateScene(0.016f);
    scene->viewportCount = 1;
    scene->viewportIndex = 0;
    scene->RenderView(camera, viewport);
    const std::vector<uint8_t> pixels = renderer->ReadPixels();
    ::Test::SaveFrameIfAsked(pixels, kWidth, kHeight, "SCENE_NAN_SCREENSHOT");
    EXPECT_EQ(At(pixels, 16, 24), (RGB{255, 0, 0})) << "red alone";
    EXPECT_EQ(At(pixels, 24, 24), (RGB{0, 0, 255})) << "blue over red";
    EXPECT_EQ(At(pixels, 32, 24), (RGB{0, 255, 0})) << "green over blue and red";
    EXPECT_EQ(At(pixels, 40, 24), (RGB{0, 255, 0})) << "green over blue";
    EXPECT_EQ(At(pixels, 50, 24), (RGB{0, 255, 0})) << "green alone";
    EXPECT_EQ(At(pixels, 2, 24), (RGB{0, 0, 0})) << "nothing";

    viewport = nullptr;
    scene = nullptr;
}

// A background named by its file comes through the texture cache without
// mipmaps, and is drawn behind the scene.
TEST_F(SceneGLTest, ViewportBackgroundByFileNameIsTheCachedTextureWithoutMipmaps)
{
    TestImages::TempFolder folder;
    const std::string path = folder.Path("blue.png");
    ASSERT_TRUE(TestImages::WritePng(path, 4, 4, std::vector<TestImages::Pixel>(16, {0, 0, 255, 255})));
    Core::Pointer<Engine::SceneGraph> scene = new (__FILE__, __LINE__) Engine::SceneGraph(renderer.Get());
    Core::Pointer<Engine::Camera> camera = new (__FILE__, __LINE__) Engine::Camera(90.0f, 1.0f, 1000.0f);
    scene->AddChild(camera);
    Core::Pointer<Engine::Viewport> viewport = new (__FILE__, __LINE__) Engine::Viewport(8, 8, 48, 32, 0);
    viewport->SetClearColor(Math::Vector4D(1, 0, 0, 1));

    viewport->SetBackground(Core::String(path.c_str()));
    const Core::Pointer<Renderer::ITexture> background = viewport->GetBackground();
    ASSERT_TRUE(background);
    EXPECT_FALSE(background->HasMipmaps());
    EXPECT_EQ(background->GetFileName(), path.c_str());
    EXPECT_EQ(background->GetWidth(), 4);
    Core::Pointer<Renderer::TextureOGL> shared = Renderer::TextureOGL::Load(path.c_str(), true);
    // Equal addresses prove that the second load reused the cached object; the cast brings both
    // sides to the interface type.
    EXPECT_EQ(static_cast<Renderer::ITexture*>(shared.Get()), background.Get())
        << "one texture per file name";

    // Set again here because each test has a window and renderer of its own.
    glEnable(GL_TEXTURE_2D);
    scene->ClearWindow(Math::Vector4D(0, 0, 0, 1));
    scene->UpdateScene(0.016f);
    scene->viewportCount = 1;
    scene->viewportIndex = 0;
    scene->RenderView(camera, viewport);
    const std::vector<uint8_t> pixels = renderer->ReadPixels();
    // Blue rather than the red clear colour shows that the background was drawn over the cleared
    // viewport.
    EXPECT_EQ(At(pixels, 32, 24), (RGB{0, 0, 255})) << "background";
    EXPECT_EQ(At(pixels, 2, 2), (RGB{0, 0, 0})) << "outside the viewport";

    shared = nullptr;
    viewport = nullptr;
    scene = nullptr;
}
