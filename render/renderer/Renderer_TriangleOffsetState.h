#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Depth offset of filled triangles (factor and units) and whether it is on.
class TriangleOffsetState : public State
{
public:
    float factor = 0.0f;
    float units = 0.0f;
    bool enabled = false;

    TriangleOffsetState() = default;
    TriangleOffsetState(const TriangleOffsetState& other) = default;
    TriangleOffsetState& operator=(const TriangleOffsetState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::TriangleOffset; }

    bool operator==(const TriangleOffsetState& other) const;
};
} // namespace Renderer
