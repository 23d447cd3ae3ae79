/*
 * Copies, compares and resets the flag for normalizing normals, and passes it to or fills it from
 * a renderer.
 */
#include "render/renderer/Renderer_NormalizeNormalsState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
// Assigns the flag alone and leaves the base class's data as it was; Reset goes through here too,
// with a default object.
NormalizeNormalsState& NormalizeNormalsState::operator=(const NormalizeNormalsState& other)
{
    enabled = other.enabled;
    return *this;
}

Core::Object* NormalizeNormalsState::Clone() const
{
    return new (__FILE__, __LINE__) NormalizeNormalsState(*this);
}

void NormalizeNormalsState::Apply(IRenderer& renderer) const
{
    renderer.SetNormalizeNormals(*this);
}

void NormalizeNormalsState::Capture(IRenderer& renderer)
{
    renderer.GetNormalizeNormals(*this);
}

void NormalizeNormalsState::Reset()
{
    *this = NormalizeNormalsState();
}

bool NormalizeNormalsState::operator==(const NormalizeNormalsState& other) const
{
    return enabled == other.enabled;
}
} // namespace Renderer
