/*
 * Holds the line width as a state object, with its kind reported as Line.
 */
#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Width of drawn lines in pixels.
class LineState : public State
{
public:
    // OpenGL's own initial width; it rejects a width of zero or less with an error.
    float width = 1.0f;

    LineState() = default;
    LineState(const LineState& other) = default;
    LineState& operator=(const LineState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::Line; }

    bool operator==(const LineState& other) const;
};
} // namespace Renderer
