/*
 * Declares a render state holding a single float, starting at 1.0, that can be cloned, applied,
 * captured and reset through the shared state interface.
 */
#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Size of drawn points in pixels.
class PointState : public State
{
public:
    // Compared exactly, so 1.0 and 1.0001 count as different states.
    float size = 1.0f;

    PointState() = default;
    PointState(const PointState& other) = default;
    PointState& operator=(const PointState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::Point; }

    bool operator==(const PointState& other) const;
};
} // namespace Renderer
