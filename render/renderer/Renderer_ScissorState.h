/*
 * Declares the scissor render state, which keeps its rectangle even while the test is off.
 */
#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// The scissor rectangle in window pixels and whether the test is on.
class ScissorState : public State
{
public:
    // These initial values are also what Reset restores, since it assigns a default-constructed
    // object: a 640 by 480 rectangle at the origin, test off.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 640;
    int32_t height = 480;
    bool enabled = false;

    ScissorState() = default;
    ScissorState(int32_t x, int32_t y, int32_t width, int32_t height, bool enabled)
        : x(x), y(y), width(width), height(height), enabled(enabled)
    {
    }
    ScissorState(const ScissorState& other) = default;
    ScissorState& operator=(const ScissorState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::Scissor; }

    bool operator==(const ScissorState& other) const;
};
} // namespace Renderer
