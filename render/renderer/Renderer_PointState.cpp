/*
 * Copies, compares and resets one point size; Apply and Capture pass the whole object to the
 * renderer's point setter and getter, so the two mirror each other.
 */
#include "render/renderer/Renderer_PointState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
PointState& PointState::operator=(const PointState& other)
{
    size = other.size;
    return *this;
}

Core::Object* PointState::Clone() const
{
    return new (__FILE__, __LINE__) PointState(*this);
}

void PointState::Apply(IRenderer& renderer) const
{
    renderer.SetPoint(*this);
}

void PointState::Capture(IRenderer& renderer)
{
    renderer.GetPoint(*this);
}

void PointState::Reset()
{
    *this = PointState();
}

bool PointState::operator==(const PointState& other) const
{
    return size == other.size;
}
} // namespace Renderer
