#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Blending on or off with its source and destination factors (blend codes:
// 6 source alpha, 7 one minus source alpha, 1 one).
class AlphaBlendingState : public State
{
public:
    int32_t sourceFactor = 6;
    int32_t destinationFactor = 7;
    bool enabled = false;

    AlphaBlendingState() = default;
    AlphaBlendingState(const AlphaBlendingState& other) = default;
    AlphaBlendingState& operator=(const AlphaBlendingState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::AlphaBlending; }

    bool operator==(const AlphaBlendingState& other) const;
};
} // namespace Renderer
