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
    switch (code)
    {
    case 0: return GL_ZERO;
    case 1: return GL_ONE;
    case 2: return GL_SRC_COLOR;
    case 3: return GL_ONE_MINUS_SRC_COLOR;
    case 4: return GL_DST_COLOR;
    case 5: return GL_ONE_MINUS_DST_COLOR;
    case 6: return GL_SRC_ALPHA;
    case 7: return GL_ONE_MINUS_SRC_ALPHA;
    case 8: return GL_DST_ALPHA;
    case 9: return GL_ONE_MINUS_DST_ALPHA;
    case 10: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ZERO;
    }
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
