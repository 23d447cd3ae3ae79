/*
 * Reads single pixels from a captured frame and saves whole frames as PNG files. PixelAt and
 * SaveFrameIfAsked share RowBytes for the distance between rows, and both call ExpectFullWindows,
 * which marks the test as failed but lets it run on.
 */
#include "tests/support/GLFrame.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/HarnessBackend.h"

namespace Test
{
namespace
{
// A frame is only worth reading from windows of their full size.
void ExpectFullWindows()
{
    if (HarnessBackend::AnyDrawsOnePixel())
        ADD_FAILURE() << "this frame comes from a game harness that draws into one pixel: make it with "
                         "::Test::GameHarness::Drawing::FullWindow to read its pixels";
}

PAL::WindowOptions OpenGLOptions()
{
    PAL::WindowOptions options;
    options.openGL = true;
    return options;
}

// Rounds three bytes a pixel up to a multiple of four: width 5 needs 15 bytes and gives 16, width
// 4 needs 12 and stays at 12.
size_t RowBytes(int width)
{
    return (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
}
} // namespace

HiddenGLWindow::HiddenGLWindow(int32_t width, int32_t height) : PAL::Window(width, height, OpenGLOptions()) {}

std::ostream& operator<<(std::ostream& out, const RGB& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

RGB PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    ExpectFullWindows();
    const uint8_t* p = &pixels[RowBytes(width) * static_cast<size_t>(y) + static_cast<size_t>(x) * 3];
    return {p[0], p[1], p[2]};
}

void SaveFrameIfAsked(const std::vector<uint8_t>& pixels, int width, int height, const char* variable)
{
    const char* path = std::getenv(variable);
    // Leaves before the window check, so a run that asks for no picture cannot fail here.
    if (!path)
        return;
    ExpectFullWindows();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    // Turns the rows over: at height 240, surface row 0 takes frame row 239. The surface has its
    // own pitch, so rows are copied one by one without their padding.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + surface->pitch * y,
                    &pixels[RowBytes(width) * static_cast<size_t>(height - 1 - y)],
                    static_cast<size_t>(width) * 3);
    IMG_SavePNG(surface, path);
    SDL_FreeSurface(surface);
}
} // namespace Test
