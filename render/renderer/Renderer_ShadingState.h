/*
 * Declares the shading render state, one integer code behind the shared state interface.
 */
#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Shading mode: 1 smooth, anything else flat.
class ShadingState : public State
{
public:
    // Any integer is stored unchecked; 1 is the value Reset returns to.
    int32_t mode = 1;

    ShadingState() = default;
    ShadingState(const ShadingState& other) = default;
    ShadingState& operator=(const ShadingState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::Shading; }

    bool operator==(const ShadingState& other) const;
};
} // namespace Renderer
