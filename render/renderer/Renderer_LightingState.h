/*
 * Holds the lighting settings as one state object that can be applied, captured, cloned and
 * compared, with its kind reported as Lighting.
 */
#pragma once

#include "foundation/math/Math_Vector4D.h"
#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Lighting on or off, with the model's ambient colour and local-viewer flag.
class LightingState : public State
{
public:
    Math::Vector4D ambient{0.2f, 0.2f, 0.2f, 1.0f};
    // OpenGL itself starts with this off; on, highlights are computed from the direction to the
    // eye at each vertex.
    bool localViewer = true;
    bool enabled = false;

    LightingState() = default;
    LightingState(const LightingState& other) = default;
    LightingState& operator=(const LightingState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::Lighting; }

    bool operator==(const LightingState& other) const;
};
} // namespace Renderer
