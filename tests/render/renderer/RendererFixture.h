#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "render/renderer/Internal_OGLRenderer.h"
#include "render/renderer/Renderer_AdapterInformation.h"
#include "tests/render/renderer/GLTestWindow.h"

struct RGB
{
    int r, g, b;
    bool operator==(const RGB&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RGB& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Pixel (x, y) of a ReadPixels buffer, y counted from the bottom row.
inline RGB PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const uint8_t* p = &pixels[row * y + static_cast<size_t>(x) * 3];
    return {p[0], p[1], p[2]};
}

// A renderer on a hidden OpenGL window of kWidth x kHeight, made through the
// factory as the application makes it, with the adapter alive around it.
class RendererFixture : public ::testing::Test
{
protected:
    // Odd width: ReadPixels rows need padding.
    static constexpr int kWidth = 50;
    static constexpr int kHeight = 30;

    void SetUp() override
    {
        ASSERT_TRUE(video.Started()) << SDL_GetError();
        adapter = std::make_unique<Renderer::AdapterHolder>();
        window = std::make_unique<GLTestWindow>(kWidth, kHeight);
        ASSERT_NE(window->GetSDLWindow(), nullptr) << SDL_GetError();
        Renderer::DisplaySettings settings(kWidth, kHeight);
        settings.window = window.get();
        Customise(settings);
        MakeRenderer(settings);
        ASSERT_TRUE(gl) << "no renderer";
        ASSERT_TRUE(gl->HasContext()) << SDL_GetError();
    }

    void TearDown() override
    {
        renderer = nullptr;
        gl = nullptr;
        window.reset();
        adapter.reset();
    }

    virtual void Customise(Renderer::DisplaySettings&) {}
    virtual void MakeRenderer(const Renderer::DisplaySettings& settings)
    {
        renderer = Renderer::IRenderer::Create(settings);
        gl = dynamic_cast<Renderer::OGLRenderer*>(renderer.Get());
    }

    std::vector<uint8_t> Read() { return gl->ReadPixels(); }
    RGB At(const std::vector<uint8_t>& pixels, int x, int y) { return PixelAt(pixels, kWidth, x, y); }

    VideoSession video;
    std::unique_ptr<Renderer::AdapterHolder> adapter;
    std::unique_ptr<GLTestWindow> window;
    Core::Pointer<Renderer::IRenderer> renderer;
    Renderer::OGLRenderer* gl = nullptr;
};
