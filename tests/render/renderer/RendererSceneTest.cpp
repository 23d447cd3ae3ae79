/*
 * Draws one small scene with the OpenGL renderer, reads the frame back once, checks a few pixels
 * and writes the same buffer to a PNG. Session, adapter, window and renderer are locals made in
 * that order, so they go away in reverse and the renderer is released before the window it draws
 * to.
 */
#include <SDL_image.h>
#include <cstring>
#include <gtest/gtest.h>

#include "render/renderer/Renderer_Surface.h"
#include "tests/render/renderer/RendererFixture.h"

namespace
{
// Writes a ReadPixels buffer (bottom row first, padded rows) as a PNG.
bool SavePng(const std::vector<uint8_t>& pixels, int width, int height, const char* path)
{
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (!image)
        return false;
    // Rounds a row up to a multiple of 4 bytes: width 5 has 15 bytes of colour and takes 16, while
    // width 200 takes exactly 600.
    const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // The row orders are opposite, so image row 0 comes from the last buffer row. Only the colour
    // bytes are copied, since each side may pad its rows differently.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(image->pixels) + y * image->pitch, &pixels[row * (height - 1 - y)],
                    static_cast<size_t>(width) * 3);
    const bool ok = IMG_SavePNG(image, path) == 0;
    SDL_FreeSurface(image);
    return ok;
}

} // namespace

// A small scene through every kind of draw, kept as a picture to look at.
TEST(RendererSceneTest, SceneScreenshot)
{
    // A 50 x 30 unit scene on a 200 x 120 pixel window.
    constexpr int kWidth = 200, kHeight = 120;
    VideoSession video;
    ASSERT_TRUE(video.Started()) << SDL_GetError();
    Renderer::AdapterHolder adapter;
    GLTestWindow window(kWidth, kHeight);
    Renderer::DisplaySettings settings(kWidth, kHeight);
    settings.window = &window;
    Core::Pointer<Renderer::IRenderer> renderer = Renderer::IRenderer::Create(settings);
    auto* gl = static_cast<Renderer::OGLRenderer*>(renderer.Get());
    ASSERT_TRUE(gl->HasContext());
    auto At = [&](const std::vector<uint8_t>& p, int x, int y) { return PixelAt(p, kWidth, x, y); };

    // 200 / 50 and 120 / 30 both give 4 pixels per unit, so unit (x, y) lands on pixel (4x, 4y).
    gl->SetProjectionMatrix(Math::Matrix4::Orthographic(0, 50, 0, 30));
    gl->ClearColor({0.1f, 0.1f, 0.2f, 1});

    const float triangle[] = {2, 2, 0, 22, 2, 0, 12, 20, 0};
    const float colors[] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1};
    gl->SetVertexArray(triangle);
    gl->SetColorArray(colors);
    gl->SetPrimitiveType(Renderer::kTriangles);
    gl->Draw(3);
    // The array has colours for three vertices and the lines have four, so it is detached before
    // the current colour takes over.
    gl->SetColorArray(nullptr);

    gl->SetCurrentColor({1, 1, 0, 1});
    const float lines[] = {26, 2, 0, 48, 28, 0, 26, 28, 0, 48, 2, 0};
    gl->SetVertexArray(lines);
    gl->DrawPrimitives(Renderer::kLines, 0, 2);

    gl->SetCurrentColor({1, 1, 1, 1});
    gl->DrawRectangle(2, 24, 8, 28);

    Core::Pointer<Renderer::Surface> checker = new (__FILE__, __LINE__) Renderer::Surface(32, 32, 0);
    for (int i = 0; i < 32 * 32; ++i)
    {
        // Squares are 8 pixels wide: i = 0 gives 0 + 0, even, so 60; i = 8 gives 1 + 0, odd, so
        // 255.
        const uint8_t v = ((i % 32) / 8 + (i / 32) / 8) % 2 ? 255 : 60;
        uint8_t* p = checker->GetPixels() + i * 4;
        p[0] = v;
        p[1] = static_cast<uint8_t>(v / 2);
        p[2] = 0;
        p[3] = 255;
    }
    gl->DrawSurface(checker, 48, 88, 0, 0, 32, 32, false, false);
    gl->ExecuteRasterCommands();

    const std::vector<uint8_t> pixels = gl->ReadPixels();
    // Pixel (48, 32) is unit (12, 8), the triangle's centroid, where each corner colour weighs one
    // third.
    const RGB inside = At(pixels, 48, 32);
    EXPECT_TRUE(inside.r > 0 && inside.g > 0 && inside.b > 0) << "blended triangle colours " << inside;
    // Unit (4, 26) lies inside the rectangle from (2, 24) to (8, 28).
    EXPECT_EQ(At(pixels, 4 * 4, 4 * 26), (RGB{255, 255, 255}));
    // The surface was drawn at (48, 88), so its first pixel shows here as 60, 60 / 2 = 30, 0.
    // Eight pixels to the right the next square starts with 255, 127, 0.
    EXPECT_EQ(At(pixels, 48, 88), (RGB{60, 30, 0}));
    EXPECT_EQ(At(pixels, 56, 88), (RGB{255, 127, 0}));
    ASSERT_TRUE(SavePng(pixels, kWidth, kHeight, "/tmp/renderer-scene.png")) << SDL_GetError();
}
