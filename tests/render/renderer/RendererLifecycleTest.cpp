/*
 * Checks that destroying a renderer undoes what it set up, by running two of them in turn, each
 * with a window in a block of its own. The first draws, takes a texture and is dropped while its
 * window still exists; the checks then look at the global instance, the current context, the
 * extension entry points and the texture. The second must work from a fresh start. The adapter
 * outlives both and is released last.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "render/renderer/Renderer_OpenGLExtensions.h"
#include "tests/render/renderer/RendererFixture.h"
#include "tests/render/renderer/TestDoubles.h"

namespace
{
// Draws a full-view quad in the colour and returns the centre pixel.
RGB DrawAndRead(Renderer::IRenderer& renderer, const Math::Vector4D& color, int width, int height)
{
    // The four corners in fan order, counter-clockwise from (-1, -1). They fill the window only
    // while the matrices leave coordinates as they are, so the helper is called right after
    // Create.
    static const float quad[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    renderer.ClearColor({0, 0, 0, 1});
    renderer.SetCurrentColor(color);
    renderer.SetVertexArray(quad);
    renderer.SetPrimitiveType(Renderer::kTriangleFan);
    renderer.Draw(4);
    const std::vector<uint8_t> pixels = renderer.ReadPixels();
    // In the 32 x 24 window this is pixel (16, 12), far from the quad's edges.
    return PixelAt(pixels, width, width / 2, height / 2);
}
} // namespace

// Every global the renderer sets and every OpenGL name it holds is gone when
// it is destroyed, so a second renderer starts clean.
TEST(RendererLifecycleTest, CreateDrawDestroyCreate)
{
    VideoSession video;
    ASSERT_TRUE(video.Started()) << SDL_GetError();
    // Kept on the heap so that the test can end its life with reset() and look at the adapter
    // afterwards.
    auto holder = std::make_unique<Renderer::AdapterHolder>();
    bool textureDeletedWithContext = false;
    {
        GLTestWindow window(32, 24);
        Renderer::DisplaySettings settings(32, 24);
        settings.window = &window;
        Core::Pointer<Renderer::IRenderer> renderer = Renderer::IRenderer::Create(settings);
        EXPECT_EQ(DrawAndRead(*renderer, {1, 0, 0, 1}, 32, 24), (RGB{255, 0, 0}));
        EXPECT_NE(Renderer::GetExtensionProcs().activeTexture, nullptr);

        // A texture whose only holder is the renderer must die while its
        // context is still current.
        renderer->SetTexture(0, new (__FILE__, __LINE__) TestTexture(1, &textureDeletedWithContext));
        renderer->DrawSurface(new (__FILE__, __LINE__) Renderer::Surface(2, 2, 0), 0, 0, 0, 0, 2, 2, false,
                              false);
        renderer->Present();
        // A count of one means that drawing and presenting kept no reference, so clearing the
        // pointer below destroys the renderer at once.
        EXPECT_EQ(renderer->GetReferenceCount(), 1);
        renderer = nullptr;

        EXPECT_TRUE(textureDeletedWithContext);
        EXPECT_FALSE(Renderer::IRenderer::GetInstance());
        EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
        EXPECT_EQ(Renderer::GetExtensionProcs().activeTexture, nullptr)
            << "no entry point of a deleted context";
        EXPECT_EQ(Renderer::GetExtensionProcs().clientActiveTexture, nullptr);
    }
    {
        // The size differs from the first window's, so a viewport width of 40 cannot be a leftover
        // 32.
        GLTestWindow window(40, 20);
        Renderer::DisplaySettings settings(40, 20);
        settings.window = &window;
        Core::Pointer<Renderer::IRenderer> renderer = Renderer::IRenderer::Create(settings);
        EXPECT_EQ(Renderer::IRenderer::GetInstance().Get(), renderer.Get());
        EXPECT_EQ(DrawAndRead(*renderer, {0, 0, 1, 1}, 40, 20), (RGB{0, 0, 255}));
        const Renderer::Viewport viewport = renderer->GetViewport();
        EXPECT_EQ(viewport.width, 40);
        // Unit 0 held the first renderer's texture; an empty unit shows that it was not carried
        // over.
        EXPECT_FALSE(renderer->GetTexture(0));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    EXPECT_FALSE(Renderer::IRenderer::GetInstance());
    EXPECT_TRUE(Renderer::Adapter::GetInstance());
    holder.reset();
    EXPECT_FALSE(Renderer::Adapter::GetInstance());
}
