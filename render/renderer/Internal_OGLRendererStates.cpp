// Render-state setters of the OpenGL renderer: every call stores the values
// and sends them, whatever OpenGL holds already.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "render/renderer/Internal_OGLRenderer.h"

namespace Renderer
{
namespace
{
// Blend codes 0 to 10 index the table, so its order must stay as it is: code 6 gives GL_SRC_ALPHA
// and code 7 gives GL_ONE_MINUS_SRC_ALPHA.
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

// Compare codes 0 to 7; anything else never passes.
GLenum ToCompareFunction(int32_t code)
{
    static const GLenum functions[8] = {GL_NEVER,   GL_LESS,   GL_EQUAL,    GL_LEQUAL,
                                        GL_GREATER, GL_GEQUAL, GL_NOTEQUAL, GL_ALWAYS};
    return code >= 0 && code < 8 ? functions[code] : GL_NEVER;
}

// Stencil codes 0 to 5; anything else keeps.
GLenum ToStencilOperation(int32_t code)
{
    static const GLenum operations[6] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    return code >= 0 && code < 6 ? operations[code] : GL_KEEP;
}

// Code 3 has no case of its own: it blends through the default, together with negative and larger
// codes.
GLint ToEnvironmentMode(int32_t code)
{
    switch (code)
    {
    case 0:
        return GL_REPLACE;
    case 1:
        return GL_DECAL;
    case 2:
        return GL_MODULATE;
    default:
        return GL_BLEND;
    }
}

// Code 1 reaches GL_CLAMP through the default, as do codes outside 0 to 3.
GLint ToWrap(int32_t code)
{
    switch (code)
    {
    case 0:
        return GL_REPEAT;
    case 2:
        return GL_CLAMP_TO_EDGE;
    case 3:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_CLAMP;
    }
}

// Packs the components in x, y, z, w order for OpenGL calls that take a float pointer. The array
// is a temporary at the call sites, so data() holds only until the end of that statement; a
// pointer kept longer would dangle.
std::array<GLfloat, 4> Floats(const Math::Vector4D& v)
{
    return {v.x, v.y, v.z, v.w};
}

void Enable(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// The size from position on, cut where it would pass the 32-bit limit.
GLsizei SizeWithinLimit(int32_t position, int32_t size)
{
    // The subtraction needs 64 bits for negative positions: at -10 the limit is INT32_MAX + 10,
    // and a size of 50 stays 50. At position 100 a size of INT32_MAX is cut to INT32_MAX - 100.
    return static_cast<GLsizei>(std::min<int64_t>(size, int64_t{INT32_MAX} - position));
}
} // namespace

// The factors are sent even while blending is off. With source code 6 and destination code 7, a
// pixel of alpha 0.25 adds a quarter of its colour to three quarters of what the buffer holds.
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
    // The driver adds the size to the corner in 32 bits, and a box reaching
    // past that limit would come out empty: it is cut at the limit, beyond
    // which nothing is ever on screen. The kept state is the box as given.
    glScissor(state.x, state.y, SizeWithinLimit(state.x, state.width),
              SizeWithinLimit(state.y, state.height));
}

// Front and back faces share one material. OpenGL uses these values only while lighting is on,
// which SetLighting decides.
void OGLRenderer::SetMaterial(const Material& state)
{
    material = state;
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, Floats(state.ambient).data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, Floats(state.diffuse).data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, Floats(state.specular).data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, Floats(state.emission).data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, state.shininess);
}

// OpenGL rescales normals to unit length after transforming them; without this a scaling model
// matrix would change the lit brightness.
void OGLRenderer::SetNormalizeNormals(const NormalizeNormalsState& state)
{
    normalizeNormals = state;
    Enable(GL_NORMALIZE, state.enabled);
}

void OGLRenderer::SetLighting(const LightingState& state)
{
    lighting = state;
    Enable(GL_LIGHTING, state.enabled);
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, state.localViewer ? 1.0f : 0.0f);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, Floats(state.ambient).data());
}

void OGLRenderer::SetTextureUnitState(int32_t unit, const TexturingState& state)
{
    textureUnitStates[unit] = state;
    // Units the driver lacks fall back to whatever unit OpenGL has selected,
    // judged by the texture bound at index 0.
    SelectTextureUnit(unit, 8);
    // Has to follow the selection: ApplyTextureUnit looks up the texture through
    // activeTextureUnit, and its OpenGL calls act on the selected unit.
    ApplyTextureUnit(state);
}

// Filters and wrap modes are stored by OpenGL in the texture object bound to the target, so they
// follow that texture to other units. The enable flag, environment mode and coordinate generation
// belong to the unit.
void OGLRenderer::ApplyTextureUnit(const TexturingState& state)
{
    const Core::Pointer<ITexture>& texture = textures[activeTextureUnit];
    // With no texture on the unit nothing is sent, not even the enable flag; SetTextureUnitState
    // has kept the values by then.
    if (!texture)
        return;
    const GLenum target = state.oneDimensional ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    const bool mipmaps = texture->HasMipmaps();
    const GLint magnification = state.filter == 1 ? GL_LINEAR : GL_NEAREST;
    // A mipmap filter is chosen only if the texture has mipmaps, because OpenGL treats a texture
    // with missing levels as incomplete. Filter 1 gives GL_LINEAR_MIPMAP_LINEAR with mipmaps and
    // GL_LINEAR without; codes other than 0 and 1 stay at GL_NEAREST either way.
    GLint minification = GL_NEAREST;
    if (state.filter == 0)
        minification = mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    else if (state.filter == 1)
        minification = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;

    Enable(target, state.enabled);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, ToEnvironmentMode(state.environmentMode));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, ToWrap(state.wrapS));
    if (target == GL_TEXTURE_2D)
        glTexParameteri(target, GL_TEXTURE_WRAP_T, ToWrap(state.wrapT));

    static const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum generation[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                         GL_TEXTURE_GEN_Q};
    // A 1D texture reads S alone, made here from the vertex in object space: with the plane (0, 0,
    // 0.1, 0), a vertex at z = 5 gets S = 0.5.
    if (target == GL_TEXTURE_1D)
    {
        Enable(GL_TEXTURE_GEN_S, state.generateCoordinates);
        if (state.generateCoordinates)
        {
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
            glTexGenfv(GL_S, GL_OBJECT_PLANE, Floats(textureGenerationPlane).data());
        }
        return;
    }
    for (int i = 0; i < 4; ++i)
    {
        Enable(generation[i], state.generateCoordinates);
        if (state.generateCoordinates)
        {
            // Each coordinate copies one axis: i = 2 gives the plane (0, 0, 1, 0), so R follows z.
            // OpenGL multiplies an eye plane by the inverse of the modelview matrix current at
            // this call, so the matrix set beforehand affects the result.
            GLfloat plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            plane[i] = 1.0f;
            glTexGeni(coordinates[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
            glTexGenfv(coordinates[i], GL_EYE_PLANE, plane);
        }
    }
}

// The width must be above zero; OpenGL rejects other values and keeps its previous width.
void OGLRenderer::SetLine(const LineState& state)
{
    line = state;
    glLineWidth(state.width);
}

void OGLRenderer::SetPoint(const PointState& state)
{
    point = state;
    glPointSize(state.size);
}

void OGLRenderer::SetDithering(const DitheringState& state)
{
    dithering = state;
    Enable(GL_DITHER, state.enabled);
}

// The offset applies to filled polygons only; those that SetFilling turns into lines or points are
// drawn without it.
void OGLRenderer::SetTriangleOffset(const TriangleOffsetState& state)
{
    triangleOffset = state;
    Enable(GL_POLYGON_OFFSET_FILL, state.enabled);
    glPolygonOffset(state.factor, state.units);
}

void OGLRenderer::SetStencilBuffer(const StencilBufferState& state)
{
    stencilBuffer = state;
    Enable(GL_STENCIL_TEST, state.enabled);
    // The write mask also limits which stencil bits glClear can reset.
    glStencilMask(state.writeMask);
    // Both sides are masked before the comparison, with the reference on the left: reference 5 and
    // mask 3 compare as 1, and function code 1 then passes where the masked stencil value is above
    // 1.
    glStencilFunc(ToCompareFunction(state.function), state.reference, state.mask);
    // The order is fixed by OpenGL: stencil test failed, stencil passed but depth failed, both
    // passed.
    glStencilOp(ToStencilOperation(state.failOperation), ToStencilOperation(state.depthFailOperation),
                ToStencilOperation(state.depthPassOperation));
}

void OGLRenderer::SetDepthBuffer(const DepthBufferState& state)
{
    // Present saves and restores the same record around its 2D pass.
    SetDepthBufferValues({state.function, state.testEnabled, state.writeEnabled});
}

// Answers from the renderer's own record and does not query OpenGL.
void OGLRenderer::GetDepthBuffer(DepthBufferState& state) const
{
    state.function = depthBuffer.function;
    state.testEnabled = depthBuffer.testEnabled;
    state.writeEnabled = depthBuffer.writeEnabled;
}

void OGLRenderer::SetShading(const ShadingState& state)
{
    shading = state;
    glShadeModel(state.mode == 1 ? GL_SMOOTH : GL_FLAT);
}

void OGLRenderer::SetFilling(const FillingState& state)
{
    filling = state;
    glPolygonMode(GL_FRONT_AND_BACK, state.mode == 0 ? GL_POINT : state.mode == 1 ? GL_LINE : GL_FILL);
}

// Mode 0 uses start and end, the other modes use density; all are sent whatever the mode. With
// start 10 and end 50, linear fog at distance 20 leaves (50 - 20) / 40 = 0.75 of the fragment's
// own colour.
void OGLRenderer::SetFog(const FogState& state)
{
    fog = state;
    Enable(GL_FOG, state.enabled);
    glFogi(GL_FOG_MODE, state.mode == 0 ? GL_LINEAR : state.mode == 1 ? GL_EXP : GL_EXP2);
    glFogfv(GL_FOG_COLOR, Floats(state.color).data());
    glFogf(GL_FOG_DENSITY, state.density);
    glFogf(GL_FOG_START, state.start);
    glFogf(GL_FOG_END, state.end);
}

// The face code names the side that is dropped: 0 removes back faces, other values remove front
// faces.
void OGLRenderer::SetCulling(const CullingState& state)
{
    culling = state;
    Enable(GL_CULL_FACE, state.enabled);
    glCullFace(state.face == 0 ? GL_BACK : GL_FRONT);
}

// Function code 4 with reference 0.5 keeps only fragments whose alpha is above 0.5.
void OGLRenderer::SetAlphaTesting(const AlphaTestingState& state)
{
    alphaTesting = state;
    Enable(GL_ALPHA_TEST, state.enabled);
    glAlphaFunc(ToCompareFunction(state.function), state.reference);
}

// The mask also holds for glClear, so a channel switched off here keeps its contents through a
// colour clear.
void OGLRenderer::SetColorMask(const ColorMaskState& state)
{
    colorMask = state;
    glColorMask(state.red, state.green, state.blue, state.alpha);
}
} // namespace Renderer
