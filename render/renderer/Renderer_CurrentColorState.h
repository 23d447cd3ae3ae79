/*
 * Declares the current colour as a state object that can be captured, cloned, compared and
 * applied.
 */
#pragma once

#include "foundation/math/Math_Vector4D.h"
#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// The colour drawn with when no colour array is set.
class CurrentColorState : public State
{
public:
    // Opaque white, in red, green, blue, alpha order; a default-made or Reset state holds this.
    Math::Vector4D color{1.0f, 1.0f, 1.0f, 1.0f};

    CurrentColorState() = default;
    CurrentColorState(const CurrentColorState& other) = default;
    CurrentColorState& operator=(const CurrentColorState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::CurrentColor; }

    bool operator==(const CurrentColorState& other) const;
};
} // namespace Renderer
