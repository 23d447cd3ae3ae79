#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// The stencil test: compare code, stencil operation codes (0 keep, 1 zero, 2 replace,
// 3 increment, 4 decrement, 5 invert), reference, masks, and whether it is on.
class StencilBufferState : public State
{
public:
    int32_t function = 7;
    int32_t failOperation = 0;
    int32_t depthFailOperation = 0;
    int32_t depthPassOperation = 0;
    int32_t reference = 0;
    uint32_t mask = 0xFFFFFFFFu;
    uint32_t writeMask = 0xFFFFFFFFu;
    bool enabled = false;

    StencilBufferState() = default;
    StencilBufferState(const StencilBufferState& other) = default;
    StencilBufferState& operator=(const StencilBufferState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::StencilBuffer; }

    bool operator==(const StencilBufferState& other) const;
};
} // namespace Renderer
