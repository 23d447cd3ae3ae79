/*
 * Moves the fog settings between this state and the renderer, and copies, compares and resets
 * them. Assignment and comparison cover all six fields, Reset only five, so a new field must be
 * added to each by hand.
 */
#include "render/renderer/Renderer_FogState.h"

#include "render/renderer/Renderer_IRenderer.h"
#include "render/renderer/Renderer_SameColor.h"

namespace Renderer
{
FogState& FogState::operator=(const FogState& other)
{
    mode = other.mode;
    color = other.color;
    start = other.start;
    end = other.end;
    density = other.density;
    enabled = other.enabled;
    return *this;
}

Core::Object* FogState::Clone() const
{
    return new (__FILE__, __LINE__) FogState(*this);
}

void FogState::Apply(IRenderer& renderer) const
{
    renderer.SetFog(*this);
}

void FogState::Capture(IRenderer& renderer)
{
    renderer.GetFog(*this);
}

void FogState::Reset()
{
    // Fields are copied singly because assigning the whole default state would overwrite the
    // colour too.
    const FogState defaults;
    mode = defaults.mode;
    start = defaults.start;
    end = defaults.end;
    density = defaults.density;
    enabled = defaults.enabled;
}

bool FogState::operator==(const FogState& other) const
{
    return mode == other.mode && SameColor(color, other.color) && start == other.start && end == other.end &&
           density == other.density && enabled == other.enabled;
}
} // namespace Renderer
