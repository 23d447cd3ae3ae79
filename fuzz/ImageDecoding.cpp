// Image decoding on arbitrary bytes: PNG through libpng, BMP and JPEG through
// SDL2_image, JPEG headers read for their inks and scans measured against
// their frames. Any input gives an image of the size it claims, fully
// written, or a refusal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "render/renderer/Renderer_ImageDecoding.h"
#include "render/renderer/Renderer_JpegInk.h"
#include "render/renderer/Renderer_JpegScans.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Renderer::ReadJpegInk(data, size);
    Renderer::JpegScansCarryTheFrame(data, size);
    Renderer::DecodedImage image;
    const char* problem = nullptr;
    if (Renderer::DecodeImageBytes(data, size, image, &problem))
    {
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
            std::abort();
        volatile uint8_t sum = 0;
        for (uint8_t byte : image.pixels)
            sum = sum + byte;
    }
    return 0;
}
