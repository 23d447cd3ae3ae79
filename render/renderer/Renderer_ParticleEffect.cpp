/*
 * Writes an effect's blend pair into a blending state that its pass also holds, and finds that
 * state again when the effect is copied.
 */
#include "render/renderer/Renderer_ParticleEffect.h"

namespace Renderer
{
ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Effect(other), blendSource(other.blendSource), blendDestination(other.blendDestination)
{
    // Looks only in the first pass of the first technique; without a blending state there the link
    // stays null and UpdateParameters does nothing.
    Core::Pointer<Technique> technique = GetTechnique(0);
    if (!technique || technique->GetPassCount() == 0)
        return;
    Core::Pointer<Pass> pass = technique->GetPass(0);
    for (int32_t i = 0; i < pass->GetStateCount(); ++i)
    {
        if (auto* blending = dynamic_cast<AlphaBlendingState*>(pass->GetState(i).Get()))
        {
            // Keeping the other effect's pointer would make this copy write its pair into that
            // effect's state.
            blendingState = blending;
            break;
        }
    }
}

Core::Object* ParticleEffect::Clone() const
{
    return new (__FILE__, __LINE__) ParticleEffect(*this);
}

void ParticleEffect::UpdateParameters()
{
    if (!blendingState)
        return;
    blendingState->sourceFactor = blendSource;
    blendingState->destinationFactor = blendDestination;
}
} // namespace Renderer
