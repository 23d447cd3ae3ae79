// Raw surface reader on arbitrary bytes: any header must give a sane surface
// or a refusal, never a read outside the file or an allocation beyond it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "render/renderer/Renderer_Surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    Renderer::Surface surface(0, 0, 0);
    if (surface.ReadRaw(file))
    {
        const size_t expected = static_cast<size_t>(surface.GetWidth()) * surface.GetHeight() * 4;
        if (surface.GetWidth() <= 0 || surface.GetHeight() <= 0 || surface.GetByteCount() != expected ||
            expected > size)
            std::abort();
        // Touch every pixel byte so a wrong size shows.
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < surface.GetByteCount(); ++i)
            sum = sum + surface.GetPixels()[i];
    }
    std::fclose(file);
    return 0;
}
