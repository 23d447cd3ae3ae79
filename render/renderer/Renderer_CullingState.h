/*
 * Declares face culling as a state object with copying, comparison and exchange with a renderer.
 */
#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Face culling: face 0 culls back faces, anything else front faces.
class CullingState : public State
{
public:
    // These defaults, back faces culled and culling on, are also what Reset restores.
    int32_t face = 0;
    bool enabled = true;

    CullingState() = default;
    CullingState(const CullingState& other) = default;
    CullingState& operator=(const CullingState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::Culling; }

    bool operator==(const CullingState& other) const;
};
} // namespace Renderer
