// Render-state setters of the OpenGL renderer: every call stores the values
// and sends them, whatever OpenGL holds already.
#include <GL/gl.h>

#include "render/renderer/Internal_OGLRenderer.h"

namespace Renderer
{
namespace
{
GLenum ToBlendFactor(int32_t code)
{
    static const GLenum factors[11] = {GL_ZERO,
                                       GL_ONE,
                                       GL_SRC_COLOR,
                                       GL_ONE_MINUS_SRC_COLOR,
                                       GL_DST_COLOR,
                                       GL_ONE_MINUS_DST_COLOR,
                                       GL_SRC_ALPHA,
                                       GL_ONE_MINUS_SRC_ALPHA,
                                       GL_DST_ALPHA,
                                       GL_ONE_MINUS_DST_ALPHA,
                                       GL_SRC_ALPHA_SATURATE};
    // Codes outside the table blend with zero.
    return code >= 0 && code < 11 ? factors[code] : GL_ZERO;
}

void Enable(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}
} // namespace

void OGLRenderer::SetAlphaBlending(const AlphaBlendingState& state)
{
    alphaBlending = state;
    Enable(GL_BLEND, state.enabled);
    glBlendFunc(ToBlendFactor(state.sourceFactor), ToBlendFactor(state.destinationFactor));
}

void OGLRenderer::SetScissor(const ScissorState& state)
{
    scissor = state;
    Enable(GL_SCISSOR_TEST, state.enabled);
    glScissor(state.x, state.y, state.width, state.height);
}
} // namespace Renderer
