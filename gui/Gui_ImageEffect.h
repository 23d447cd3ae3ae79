#pragma once

#include <cstdint>

#include "render/renderer/Renderer_Effect.h"
#include "render/renderer/Renderer_TextureUnitState.h"

namespace GUI
{
// The effect every GUI image and glyph is drawn with: one pass that
// textures with modulation and clamping, tests depth without writing it,
// blends by source alpha and drops fully transparent texels, with lighting
// off. Its filter mode (0 nearest, 1 linear) reaches the texture unit
// through ApplyFilterMode.
class ImageEffect : public Renderer::Effect
{
public:
    explicit ImageEffect(int32_t filterMode = 0);

    // Copies the filter mode into the pass's texture-unit state.
    virtual void ApplyFilterMode();

    int32_t filterMode = 0;

    const Core::Pointer<Renderer::TextureUnit0State>& GetTextureUnitState() const { return textureUnit; }

private:
    Core::Pointer<Renderer::TextureUnit0State> textureUnit;
};
} // namespace GUI
