/*
 * Carries the depth offset settings between a pass or restore list and the renderer: Capture fills
 * the object, Apply sends it back.
 */
#include "render/renderer/Renderer_TriangleOffsetState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
TriangleOffsetState& TriangleOffsetState::operator=(const TriangleOffsetState& other)
{
    factor = other.factor;
    units = other.units;
    enabled = other.enabled;
    return *this;
}

Core::Object* TriangleOffsetState::Clone() const
{
    return new (__FILE__, __LINE__) TriangleOffsetState(*this);
}

void TriangleOffsetState::Apply(IRenderer& renderer) const
{
    renderer.SetTriangleOffset(*this);
}

void TriangleOffsetState::Capture(IRenderer& renderer)
{
    renderer.GetTriangleOffset(*this);
}

// Assigns a default-constructed state, so the header's member initialisers are the single source
// of the reset values.
void TriangleOffsetState::Reset()
{
    *this = TriangleOffsetState();
}

bool TriangleOffsetState::operator==(const TriangleOffsetState& other) const
{
    // Floats are compared exactly, without a tolerance.
    return factor == other.factor && units == other.units && enabled == other.enabled;
}
} // namespace Renderer
