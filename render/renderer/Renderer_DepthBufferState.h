#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// The depth test's compare code (0 never, 1 less, ... 7 always) and whether the test and
// depth writes are on.
class DepthBufferState : public State
{
public:
    int32_t function = 1;
    bool testEnabled = true;
    bool writeEnabled = true;

    DepthBufferState() = default;
    DepthBufferState(const DepthBufferState& other) = default;
    DepthBufferState& operator=(const DepthBufferState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::DepthBuffer; }

    bool operator==(const DepthBufferState& other) const;
};
} // namespace Renderer
