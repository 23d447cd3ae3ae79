/*
 * Holds the normalizing flag as a state object, with its kind reported as NormalizeNormals.
 */
#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Whether OpenGL rescales normals to unit length.
class NormalizeNormalsState : public State
{
public:
    // Matters when the model-view matrix scales: at a scale of 2 OpenGL's normals come out half as
    // long, which dims the lighting unless they are normalized.
    bool enabled = false;

    NormalizeNormalsState() = default;
    NormalizeNormalsState(const NormalizeNormalsState& other) = default;
    NormalizeNormalsState& operator=(const NormalizeNormalsState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::NormalizeNormals; }

    bool operator==(const NormalizeNormalsState& other) const;
};
} // namespace Renderer
