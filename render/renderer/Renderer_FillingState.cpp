/*
 * Copies, compares and resets the polygon mode and moves it to and from the renderer through
 * SetFilling and GetFilling.
 */
#include "render/renderer/Renderer_FillingState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
FillingState& FillingState::operator=(const FillingState& other)
{
    mode = other.mode;
    return *this;
}

Core::Object* FillingState::Clone() const
{
    return new (__FILE__, __LINE__) FillingState(*this);
}

void FillingState::Apply(IRenderer& renderer) const
{
    renderer.SetFilling(*this);
}

void FillingState::Capture(IRenderer& renderer)
{
    renderer.GetFilling(*this);
}

// Assigns a newly built state, so the default is written only once, in the class.
void FillingState::Reset()
{
    *this = FillingState();
}

bool FillingState::operator==(const FillingState& other) const
{
    return mode == other.mode;
}
} // namespace Renderer
