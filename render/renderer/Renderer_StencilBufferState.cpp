/*
 * Copies, compares and resets the stencil test settings, and moves them to and from the renderer
 * as one object.
 */
#include "render/renderer/Renderer_StencilBufferState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
// Fields are copied by hand, so a new field has to be added here and in operator== as well, or
// assignment, and Reset through it, would leave it unchanged.
StencilBufferState& StencilBufferState::operator=(const StencilBufferState& other)
{
    function = other.function;
    failOperation = other.failOperation;
    depthFailOperation = other.depthFailOperation;
    depthPassOperation = other.depthPassOperation;
    reference = other.reference;
    mask = other.mask;
    writeMask = other.writeMask;
    enabled = other.enabled;
    return *this;
}

Core::Object* StencilBufferState::Clone() const
{
    return new (__FILE__, __LINE__) StencilBufferState(*this);
}

void StencilBufferState::Apply(IRenderer& renderer) const
{
    renderer.SetStencilBuffer(*this);
}

void StencilBufferState::Capture(IRenderer& renderer)
{
    renderer.GetStencilBuffer(*this);
}

void StencilBufferState::Reset()
{
    *this = StencilBufferState();
}

bool StencilBufferState::operator==(const StencilBufferState& other) const
{
    // Masks and operations count even when the test is off, so equal means identical in every
    // setting.
    return function == other.function && failOperation == other.failOperation &&
           depthFailOperation == other.depthFailOperation && depthPassOperation == other.depthPassOperation &&
           reference == other.reference && mask == other.mask && writeMask == other.writeMask &&
           enabled == other.enabled;
}
} // namespace Renderer
