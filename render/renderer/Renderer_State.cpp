/*
 * Makes Apply and Capture do nothing unless a derived state overrides them.
 */
#include "render/renderer/Renderer_State.h"

namespace Renderer
{
void State::Apply(IRenderer&) const {}

void State::Capture(IRenderer&) {}
} // namespace Renderer
