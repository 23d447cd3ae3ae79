/*
 * Moves the culling settings to and from the renderer, with Reset built on assignment from a fresh
 * object.
 */
#include "render/renderer/Renderer_CullingState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
CullingState& CullingState::operator=(const CullingState& other)
{
    face = other.face;
    enabled = other.enabled;
    return *this;
}

Core::Object* CullingState::Clone() const
{
    return new (__FILE__, __LINE__) CullingState(*this);
}

void CullingState::Apply(IRenderer& renderer) const
{
    renderer.SetCulling(*this);
}

void CullingState::Capture(IRenderer& renderer)
{
    renderer.GetCulling(*this);
}

void CullingState::Reset()
{
    *this = CullingState();
}

// Compares the raw face number: 1 and 2 both stand for front faces, yet states holding them are
// unequal.
bool CullingState::operator==(const CullingState& other) const
{
    return face == other.face && enabled == other.enabled;
}
} // namespace Renderer
