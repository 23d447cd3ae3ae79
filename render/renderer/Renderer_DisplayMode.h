#pragma once

#include <cstdint>

namespace Renderer
{
// One mode of the display. A refresh rate of 0 means the display did not say.
struct DisplayMode
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t colorBits = 0;
    int32_t refreshRate = 0;

    bool operator==(const DisplayMode&) const = default;
};

// A pixel format, as a request or as one the driver offers.
struct PixelFormatDescription
{
    int32_t index = 0;
    int32_t colorBits = 0;
    int32_t redBits = 0;
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t alphaBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
    int32_t samples = 0;
    bool sampleBuffers = false;
    // 0 none given, 1 exchange, 2 copy, 3 undefined.
    int32_t swapMethod = 0;
};
} // namespace Renderer
