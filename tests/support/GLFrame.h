#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "foundation/pal/PAL_Window.h"

namespace Test
{
// A hidden OpenGL window of the given client size, as the application makes it.
class HiddenGLWindow : public PAL::Window
{
public:
    HiddenGLWindow(int32_t width, int32_t height);
};

struct RGB
{
    int r, g, b;
    bool operator==(const RGB&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RGB& c);

// A pixel of a frame read back with IRenderer::ReadPixels (RGB, rows bottom
// first, each padded to four bytes), x from the left and y from the bottom.
RGB PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y);

// Writes the frame as a PNG, top row first, when the environment variable
// names a file; does nothing otherwise.
void SaveFrameIfAsked(const std::vector<uint8_t>& pixels, int width, int height, const char* variable);
} // namespace Test
