/*
 * Holds alpha test settings that can be captured from a renderer, copied, compared and applied
 * again.
 */
#include "render/renderer/Renderer_AlphaTestingState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
AlphaTestingState& AlphaTestingState::operator=(const AlphaTestingState& other)
{
    function = other.function;
    reference = other.reference;
    enabled = other.enabled;
    return *this;
}

Core::Object* AlphaTestingState::Clone() const
{
    return new (__FILE__, __LINE__) AlphaTestingState(*this);
}

// Passes the whole state, so the reference goes along even when the test is off.
void AlphaTestingState::Apply(IRenderer& renderer) const
{
    renderer.SetAlphaTesting(*this);
}

void AlphaTestingState::Capture(IRenderer& renderer)
{
    renderer.GetAlphaTesting(*this);
}

void AlphaTestingState::Reset()
{
    *this = AlphaTestingState();
}

// The reference is compared exactly, without a tolerance; a NaN reference makes a state unequal
// even to itself.
bool AlphaTestingState::operator==(const AlphaTestingState& other) const
{
    return function == other.function && reference == other.reference && enabled == other.enabled;
}
} // namespace Renderer
