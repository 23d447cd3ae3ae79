/*
 * Copies, compares and resets the lighting settings; Apply hands the whole object to a renderer to
 * read, Capture hands it over to be filled in.
 */
#include "render/renderer/Renderer_LightingState.h"

#include "render/renderer/Renderer_IRenderer.h"
#include "render/renderer/Renderer_SameColor.h"

namespace Renderer
{
// State's own assignment is not called, so base class data stays as it was, also when Reset
// assigns a default object.
LightingState& LightingState::operator=(const LightingState& other)
{
    ambient = other.ambient;
    localViewer = other.localViewer;
    enabled = other.enabled;
    return *this;
}

Core::Object* LightingState::Clone() const
{
    return new (__FILE__, __LINE__) LightingState(*this);
}

void LightingState::Apply(IRenderer& renderer) const
{
    renderer.SetLighting(*this);
}

void LightingState::Capture(IRenderer& renderer)
{
    renderer.GetLighting(*this);
}

void LightingState::Reset()
{
    *this = LightingState();
}

bool LightingState::operator==(const LightingState& other) const
{
    return SameColor(ambient, other.ambient) && localViewer == other.localViewer && enabled == other.enabled;
}
} // namespace Renderer
