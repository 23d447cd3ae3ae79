#pragma once

#include <cstdint>

namespace PAL
{
class Window;
}

namespace Renderer
{

// The display the renderer is made for and reports back.
struct DisplaySettings
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
    int32_t multisampleCount = 0;
    int32_t colorBits = 0;
    int32_t depthBits = 24;
    int32_t stencilBits = 8;
    PAL::Window* window = nullptr; // not owned
    bool fullScreen = false;
    bool verticalSync = false;

    DisplaySettings() = default;
    // Width and height as given; refresh rate and colour bits of the desktop.
    DisplaySettings(int32_t width, int32_t height);
};

// Window pixels, origin at the lower left, and the depth range.
struct Viewport
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float nearDepth = 0.0f;
    float farDepth = 1.0f;
};
} // namespace Renderer
