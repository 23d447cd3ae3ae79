#pragma once

#include "render/renderer/Renderer_AlphaBlendingState.h"
#include "render/renderer/Renderer_Effect.h"

namespace Renderer
{
// An effect whose blend pair is set per particle item: UpdateParameters
// writes the pair into the blending state held in its pass.
class ParticleEffect : public Effect
{
public:
    ParticleEffect() = default;
    // The clone re-links to the blending state of its own cloned pass, so
    // that its parameter update keeps working.
    ParticleEffect(const ParticleEffect& other);

    Core::Object* Clone() const override;
    void UpdateParameters() override;

    void SetBlendingState(const Core::Pointer<AlphaBlendingState>& state) { blendingState = state; }
    const Core::Pointer<AlphaBlendingState>& GetBlendingState() const { return blendingState; }

    int32_t blendSource = 6;
    int32_t blendDestination = 7;

private:
    Core::Pointer<AlphaBlendingState> blendingState;
};
} // namespace Renderer
