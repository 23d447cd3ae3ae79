/*
 * Declares the write mask as a state that code can handle through the State interface, with
 * GetKind telling which kind it is.
 */
#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Which colour channels drawing writes.
class ColorMaskState : public State
{
public:
    // By default all four channels are written; Reset returns to these values.
    bool red = true;
    bool green = true;
    bool blue = true;
    bool alpha = true;

    ColorMaskState() = default;
    ColorMaskState(const ColorMaskState& other) = default;
    ColorMaskState& operator=(const ColorMaskState& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::ColorMask; }

    bool operator==(const ColorMaskState& other) const;
};
} // namespace Renderer
