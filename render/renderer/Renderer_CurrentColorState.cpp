/*
 * Saves and restores the renderer's current colour; unlike a state passed whole, only the colour
 * value crosses to the renderer and back.
 */
#include "render/renderer/Renderer_CurrentColorState.h"

#include "render/renderer/Renderer_IRenderer.h"
#include "render/renderer/Renderer_SameColor.h"

namespace Renderer
{
CurrentColorState& CurrentColorState::operator=(const CurrentColorState& other)
{
    color = other.color;
    return *this;
}

Core::Object* CurrentColorState::Clone() const
{
    return new (__FILE__, __LINE__) CurrentColorState(*this);
}

void CurrentColorState::Apply(IRenderer& renderer) const
{
    renderer.SetCurrentColor(color);
}

void CurrentColorState::Capture(IRenderer& renderer)
{
    color = renderer.GetCurrentColor();
}

void CurrentColorState::Reset()
{
    *this = CurrentColorState();
}

// SameColor decides what counts as equal, so a change there also changes this comparison.
bool CurrentColorState::operator==(const CurrentColorState& other) const
{
    return SameColor(color, other.color);
}
} // namespace Renderer
