/*
 * Copies, compares and resets a shading code, and hands the object to the renderer to set or read
 * it.
 */
#include "render/renderer/Renderer_ShadingState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
ShadingState& ShadingState::operator=(const ShadingState& other)
{
    mode = other.mode;
    return *this;
}

Core::Object* ShadingState::Clone() const
{
    return new (__FILE__, __LINE__) ShadingState(*this);
}

void ShadingState::Apply(IRenderer& renderer) const
{
    renderer.SetShading(*this);
}

void ShadingState::Capture(IRenderer& renderer)
{
    renderer.GetShading(*this);
}

void ShadingState::Reset()
{
    *this = ShadingState();
}

bool ShadingState::operator==(const ShadingState& other) const
{
    // Raw codes are compared, so 0 and 2 differ although neither is 1.
    return mode == other.mode;
}
} // namespace Renderer
