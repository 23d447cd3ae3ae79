/*
 * Declares a one-field render state that code can handle through the State interface without
 * knowing its type, using GetKind to tell it apart.
 */
#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// How polygons are drawn: 0 points, 1 lines, anything else filled.
class FillingState : public State
{
public:
    // Falls under anything else, so polygons start filled, as in a new OpenGL context.
    int32_t mode = 2;

    FillingState() = default;
    FillingState(const FillingState& other) = default;
    FillingState& operator=(const FillingState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::Filling; }

    bool operator==(const FillingState& other) const;
};
} // namespace Renderer
