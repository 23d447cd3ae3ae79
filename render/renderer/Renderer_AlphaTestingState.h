#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// The alpha test: compare code against a reference alpha, and whether it is on.
class AlphaTestingState : public State
{
public:
    int32_t function = 7;
    float reference = 0.0f;
    bool enabled = false;

    AlphaTestingState() = default;
    AlphaTestingState(const AlphaTestingState& other) = default;
    AlphaTestingState& operator=(const AlphaTestingState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::AlphaTesting; }

    bool operator==(const AlphaTestingState& other) const;
};
} // namespace Renderer
