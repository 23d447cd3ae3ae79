/*
 * Numbers effects as they are built, copies them, and checks slots and indices before the arrays
 * behind them are touched.
 */
#include "render/renderer/Renderer_Effect.h"

#include <cassert>

namespace Renderer
{
// Counts up before returning, so the first serial is 1.
uint64_t Effect::NextSerial()
{
    static uint64_t next = 0;
    return ++next;
}

// The serial is not listed here, so its member initialiser runs and the copy draws a new number.
Effect::Effect(const Effect& other) : Core::Object(other), transparent(other.transparent)
{
    for (int32_t i = 0; i < kTextureSlots; ++i)
        textures[i] = other.textures[i];
    for (const auto& technique : other.techniques)
        techniques.emplace_back(static_cast<Technique*>(technique->Clone()));
}

Core::Object* Effect::Clone() const
{
    return new (__FILE__, __LINE__) Effect(*this);
}

void Effect::UpdateParameters() {}

void Effect::SetTexture(int32_t slot, const Core::Pointer<ITexture>& texture)
{
    // Debug builds stop here; with NDEBUG the check below ignores the call instead.
    assert(slot >= 0 && slot < kTextureSlots);
    if (slot < 0 || slot >= kTextureSlots)
        return;
    textures[slot] = texture;
}

Core::Pointer<ITexture> Effect::GetTexture(int32_t slot) const
{
    assert(slot >= 0 && slot < kTextureSlots);
    if (slot < 0 || slot >= kTextureSlots)
        return nullptr;
    return textures[slot];
}

Core::Pointer<Technique> Effect::GetTechnique(int32_t index) const
{
    // An effect without techniques gives null even for index 0.
    if (index < 0 || index >= GetTechniqueCount())
        return nullptr;
    return techniques[static_cast<size_t>(index)];
}
} // namespace Renderer
