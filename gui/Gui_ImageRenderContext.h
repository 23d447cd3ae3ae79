#pragma once

#include <cstdint>

#include "render/scene/Engine_TextRenderContext.h"

namespace GUI
{
// The render item of one part of a skin image: a screen quad whose filter
// flag (0 nearest, 1 linear) is written into its GUI::ImageEffect just
// before the render queue draws it.
class ImageRenderContext : public Engine::TextRenderContext
{
public:
    ImageRenderContext() = default;

    void Reset() override;
    void Prepare() override;

    int32_t filterFlag = 0;
};
} // namespace GUI
