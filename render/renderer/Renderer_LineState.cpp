/*
 * Copies, compares and resets a line width, and passes it to or fills it from a renderer.
 */
#include "render/renderer/Renderer_LineState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
LineState& LineState::operator=(const LineState& other)
{
    width = other.width;
    return *this;
}

Core::Object* LineState::Clone() const
{
    return new (__FILE__, __LINE__) LineState(*this);
}

void LineState::Apply(IRenderer& renderer) const
{
    renderer.SetLine(*this);
}

void LineState::Capture(IRenderer& renderer)
{
    renderer.GetLine(*this);
}

void LineState::Reset()
{
    *this = LineState();
}

bool LineState::operator==(const LineState& other) const
{
    // An exact float comparison: widths that differ by a rounding error count as different.
    return width == other.width;
}
} // namespace Renderer
