/*
 * Saves and restores the renderer's per-channel write mask as one state object.
 */
#include "render/renderer/Renderer_ColorMaskState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
// The defaulted copy constructor picks up a new field by itself; this list and operator== do not,
// and Reset relies on this one.
ColorMaskState& ColorMaskState::operator=(const ColorMaskState& other)
{
    red = other.red;
    green = other.green;
    blue = other.blue;
    alpha = other.alpha;
    return *this;
}

Core::Object* ColorMaskState::Clone() const
{
    return new (__FILE__, __LINE__) ColorMaskState(*this);
}

void ColorMaskState::Apply(IRenderer& renderer) const
{
    renderer.SetColorMask(*this);
}

void ColorMaskState::Capture(IRenderer& renderer)
{
    renderer.GetColorMask(*this);
}

void ColorMaskState::Reset()
{
    *this = ColorMaskState();
}

bool ColorMaskState::operator==(const ColorMaskState& other) const
{
    return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
}
} // namespace Renderer
