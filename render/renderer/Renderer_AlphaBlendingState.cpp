/*
 * Carries the blending settings between callers and the renderer: Capture has the renderer fill
 * this object, Apply hands it back.
 */
#include "render/renderer/Renderer_AlphaBlendingState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
// Reset also goes through here, so a new field left out would survive a Reset.
AlphaBlendingState& AlphaBlendingState::operator=(const AlphaBlendingState& other)
{
    sourceFactor = other.sourceFactor;
    destinationFactor = other.destinationFactor;
    enabled = other.enabled;
    return *this;
}

Core::Object* AlphaBlendingState::Clone() const
{
    return new (__FILE__, __LINE__) AlphaBlendingState(*this);
}

void AlphaBlendingState::Apply(IRenderer& renderer) const
{
    renderer.SetAlphaBlending(*this);
}

void AlphaBlendingState::Capture(IRenderer& renderer)
{
    renderer.GetAlphaBlending(*this);
}

void AlphaBlendingState::Reset()
{
    *this = AlphaBlendingState();
}

// Factors count even with blending off: two disabled states with different factors are unequal.
bool AlphaBlendingState::operator==(const AlphaBlendingState& other) const
{
    return sourceFactor == other.sourceFactor && destinationFactor == other.destinationFactor &&
           enabled == other.enabled;
}
} // namespace Renderer
