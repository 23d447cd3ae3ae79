/*
 * Declares a one-field render state that is cloned, applied, captured and reset through the State
 * interface, with GetKind telling callers which kind they hold.
 */
#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Colour dithering on or off.
class DitheringState : public State
{
public:
    // Starts on, as dithering does in a new OpenGL context.
    bool enabled = true;

    DitheringState() = default;
    DitheringState(const DitheringState& other) = default;
    DitheringState& operator=(const DitheringState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::Dithering; }

    bool operator==(const DitheringState& other) const;
};
} // namespace Renderer
