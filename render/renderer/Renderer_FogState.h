#pragma once

#include "foundation/math/Math_Vector4D.h"
#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Fog: mode (0 linear, 1 exponential, anything else squared exponential), colour,
// linear range, density, and whether it is on. Reset leaves the colour as it is.
class FogState : public State
{
public:
    int32_t mode = 0;
    Math::Vector4D color{1.0f, 1.0f, 1.0f, 1.0f};
    float start = 0.0f;
    float end = 100.0f;
    float density = 0.0f;
    bool enabled = false;

    FogState() = default;
    FogState(const FogState& other) = default;
    FogState& operator=(const FogState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::Fog; }

    bool operator==(const FogState& other) const;
};
} // namespace Renderer
