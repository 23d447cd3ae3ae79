/*
 * Copies, compares and resets the on/off switch and moves the state to and from the renderer:
 * Apply passes it as the new setting, while Capture has the renderer fill it in.
 */
#include "render/renderer/Renderer_DitheringState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
DitheringState& DitheringState::operator=(const DitheringState& other)
{
    enabled = other.enabled;
    return *this;
}

Core::Object* DitheringState::Clone() const
{
    return new (__FILE__, __LINE__) DitheringState(*this);
}

void DitheringState::Apply(IRenderer& renderer) const
{
    renderer.SetDithering(*this);
}

void DitheringState::Capture(IRenderer& renderer)
{
    renderer.GetDithering(*this);
}

// The default comes from the member initialiser in the class, so changing that changes Reset as
// well.
void DitheringState::Reset()
{
    *this = DitheringState();
}

bool DitheringState::operator==(const DitheringState& other) const
{
    return enabled == other.enabled;
}
} // namespace Renderer
