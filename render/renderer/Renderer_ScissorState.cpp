/*
 * Copies and compares a scissor rectangle together with its on/off flag, and exchanges both with
 * the renderer as one object.
 */
#include "render/renderer/Renderer_ScissorState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
ScissorState& ScissorState::operator=(const ScissorState& other)
{
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
    enabled = other.enabled;
    return *this;
}

Core::Object* ScissorState::Clone() const
{
    return new (__FILE__, __LINE__) ScissorState(*this);
}

void ScissorState::Apply(IRenderer& renderer) const
{
    renderer.SetScissor(*this);
}

void ScissorState::Capture(IRenderer& renderer)
{
    renderer.GetScissor(*this);
}

void ScissorState::Reset()
{
    *this = ScissorState();
}

bool ScissorState::operator==(const ScissorState& other) const
{
    // The flag does not hide the rectangle: two disabled states with widths 640 and 800 are
    // unequal.
    return x == other.x && y == other.y && width == other.width && height == other.height &&
           enabled == other.enabled;
}
} // namespace Renderer
