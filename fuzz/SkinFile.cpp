// The ".gui" skin reader on arbitrary bytes, then the nine-part layout of
// every state read at a few sizes and the clipping of its parts: no read
// outside the bytes, nothing allocated beyond what the bytes announce, part
// sizes always inside the image.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "gui/Gui_SkinFile.h"

namespace
{
void CheckSize(float value, float limit)
{
    if (std::isnan(value) || std::isnan(limit) || limit < 0.0f)
        return;
    if (value < 0.0f || value > limit)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Core::MemoryFile file(data, static_cast<uint32_t>(size));
    std::vector<GUI::SkinState> states;
    const bool read = GUI::ReadSkinStates(file, states);
    if (!read && !states.empty())
        std::abort();
    if (read && 4 + states.size() * GUI::kSkinStateSize > size)
        std::abort();

    // Sizes from the first bytes, so odd, zero and negative ones are reached.
    float sizes[3] = {200.0f, 30.0f, 0.0f};
    if (size >= 12)
        std::memcpy(sizes, data + size - 12, sizeof(sizes));
    const float textureSizes[][2] = {{256, 128}, {1, 1}, {0, 0}};
    const GUI::NRectangle clip(0, 0, 640, 480);
    size_t laidOut = 0;
    for (const GUI::SkinState& state : states)
    {
        if (++laidOut > 64)
            break;
        for (float width : {sizes[0], sizes[2], 15.0f})
            for (float height : {sizes[1], 1.0f})
                for (const auto& texture : textureSizes)
                {
                    GUI::SkinParts parts;
                    GUI::LayOutSkinState(state, width, height, texture[0], texture[1], parts);
                    GUI::PlaceSkinParts(Math::Point2D(sizes[2], 7.0f), width, height, parts);
                    for (const GUI::TRectangle& part : parts.parts)
                    {
                        CheckSize(part.GetWidth(), width);
                        CheckSize(part.GetHeight(), height);
                        GUI::TRectangle clipped;
                        GUI::TRectangle::Clip(clipped, part, clip);
                    }
                }
    }
    return 0;
}
