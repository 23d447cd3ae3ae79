/*
 * Captures, copies and reapplies the depth compare code together with the test and write switches.
 */
#include "render/renderer/Renderer_DepthBufferState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
// Assigns this class's own fields only; the base part of the target is left as it was.
DepthBufferState& DepthBufferState::operator=(const DepthBufferState& other)
{
    function = other.function;
    testEnabled = other.testEnabled;
    writeEnabled = other.writeEnabled;
    return *this;
}

Core::Object* DepthBufferState::Clone() const
{
    return new (__FILE__, __LINE__) DepthBufferState(*this);
}

void DepthBufferState::Apply(IRenderer& renderer) const
{
    renderer.SetDepthBuffer(*this);
}

void DepthBufferState::Capture(IRenderer& renderer)
{
    renderer.GetDepthBuffer(*this);
}

// Back to compare code 1 (less) with test and writes on.
void DepthBufferState::Reset()
{
    *this = DepthBufferState();
}

bool DepthBufferState::operator==(const DepthBufferState& other) const
{
    return function == other.function && testEnabled == other.testEnabled &&
           writeEnabled == other.writeEnabled;
}
} // namespace Renderer
