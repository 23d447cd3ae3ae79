// Drawing side of the OpenGL renderer: textures, lights, client arrays,
// draws, 2D images, stipple, viewport and matrices, clears and reads.
#include <GL/gl.h>
#include <GL/glu.h>

#include "render/renderer/Internal_OGLRenderer.h"

namespace Renderer
{
namespace
{
// GL mode of a primitive type code; false for 3 and unknown codes.
bool PrimitiveMode(int32_t type, GLenum& mode)
{
    switch (type)
    {
    case kPoints:
        mode = GL_POINTS;
        return true;
    case kLines:
        mode = GL_LINES;
        return true;
    case kLineStrip:
        mode = GL_LINE_STRIP;
        return true;
    case kTriangles:
        mode = GL_TRIANGLES;
        return true;
    case kTriangleStrip:
        mode = GL_TRIANGLE_STRIP;
        return true;
    case kTriangleFan:
        mode = GL_TRIANGLE_FAN;
        return true;
    default:
        // The mode is left unwritten here, so callers have to test the result before they use it.
        return false;
    }
}

// Vertices a draw of n primitives of the type uses.
int64_t VertexCount(int32_t type, int32_t n)
{
    // Worked out in 64 bits: 1,000,000,000 separate triangles need 3,000,000,000 vertices, which
    // does not fit in an int32_t. The callers compare the result with INT32_MAX before narrowing
    // it.
    switch (type)
    {
    case kPoints:
        return n;
    case kLines:
        return int64_t(n) * 2;
    case kLineStrip:
        // Connected lines share end points: 4 segments use 5 vertices.
        return int64_t(n) + 1;
    case kTriangles:
        return int64_t(n) * 3;
    default:
        // Strips and fans need two vertices to start and one more per triangle, so 4 triangles use
        // 6. Unknown types land here too, but the callers reject them through PrimitiveMode.
        return int64_t(n) + 2;
    }
}

// An array must be disabled when its pointer goes away; an enabled one would make the next draw
// read through the old address.
void SetClientState(GLenum array, bool on)
{
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

void LoadFloats(const Math::Vector4D& v, GLfloat out[4])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = v.w;
}

// Built on first use and then shared. SetLight copies it to fill a slot that has no light.
const LightParameters& DefaultLightParameters()
{
    static const LightParameters defaults;
    return defaults;
}
} // namespace

void OGLRenderer::SelectTextureUnit(int32_t unit, int32_t limit)
{
    // The limit is the caller's own bound on top of the driver's count. With 4 units and a limit
    // of 32, unit 3 is selected and unit 4 is not.
    if (multitextureAvailable && unit >= 0 && unit < textureUnitCount && unit < limit)
    {
        activeTextureUnit = unit;
        GetExtensionProcs().activeTexture(GL_TEXTURE0_ARB + unit);
    }
    else
    {
        activeTextureUnit = 0;
    }
}

void OGLRenderer::SetTexture(int32_t unit, const Core::Pointer<ITexture>& texture)
{
    if (unit < 0 || unit >= kTextureSlots)
        return;
    SelectTextureUnit(unit, kTextureSlots);
    // The slot holds on to the texture for as long as it is set here, so its GL name is not
    // dropped while it is bound through this slot.
    textures[unit] = texture;
    if (texture)
    {
        // Type 1 is bound as a 2D texture, any other type as 1D. A GL texture name keeps the
        // target it was first bound to, so this choice has to match how the texture was created.
        glBindTexture(texture->GetType() == 1 ? GL_TEXTURE_2D : GL_TEXTURE_1D, texture->GetHandle());
    }
    else
    {
        // The slot does not record which target the old texture used, so both are unbound.
        glBindTexture(GL_TEXTURE_1D, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

Core::Pointer<ITexture> OGLRenderer::GetTexture(int32_t unit) const
{
    if (unit < 0 || unit >= kTextureSlots)
        return nullptr;
    return textures[unit];
}

void OGLRenderer::SetLight(int32_t index, const Core::Pointer<Light>& light)
{
    if (index < 0 || index >= kLightCount)
        return;
    // Stored before its kind is examined, so GetLight returns the object even if nothing is sent
    // to GL below.
    lights[index] = light;
    if (!light)
    {
        // An empty slot gets the default values and is switched off, so no colours or position of
        // the previous light remain active.
        LightParameters off = DefaultLightParameters();
        off.enabled = false;
        ApplyLightParameters(index, off);
        return;
    }
    LightParameters parameters;
    parameters.ambient = light->ambient;
    parameters.diffuse = light->diffuse;
    parameters.specular = light->specular;
    parameters.enabled = light->enabled;
    // The class of the light decides its type code: 2 for directional, 0 for point, 1 for spot.
    // Fields that a kind does not have keep the defaults of LightParameters.
    if (const auto* directional = dynamic_cast<const DirectionalLight*>(light.Get()))
    {
        parameters.type = 2;
        parameters.direction = directional->direction;
    }
    else if (const auto* point = dynamic_cast<const PointLight*>(light.Get()))
    {
        parameters.type = 0;
        parameters.position = point->position;
        parameters.constantAttenuation = point->constantAttenuation;
        parameters.linearAttenuation = point->linearAttenuation;
        parameters.quadraticAttenuation = point->quadraticAttenuation;
    }
    else if (const auto* spot = dynamic_cast<const SpotLight*>(light.Get()))
    {
        parameters.type = 1;
        parameters.position = spot->position;
        parameters.direction = spot->direction;
        parameters.spotExponent = spot->exponent;
        parameters.spotCutoff = spot->cutoff;
        parameters.constantAttenuation = spot->constantAttenuation;
        parameters.linearAttenuation = spot->linearAttenuation;
        parameters.quadraticAttenuation = spot->quadraticAttenuation;
    }
    else
    {
        // A light of no known kind sends nothing, so GL keeps what the index held before.
        return;
    }
    ApplyLightParameters(index, parameters);
}

Core::Pointer<Light> OGLRenderer::GetLight(int32_t index) const
{
    if (index < 0 || index >= kLightCount)
        return nullptr;
    return lights[index];
}

void OGLRenderer::ApplyLightParameters(int32_t index, const LightParameters& p)
{
    if (index < 0 || index >= kLightCount)
        return;
    // The GL_LIGHT constants are consecutive, so index 2 gives GL_LIGHT2. GL transforms positions
    // and spot directions by the modelview matrix current at the time of the call; after a camera
    // change a light has to be sent again to stay in place in the world.
    const GLenum light = GL_LIGHT0 + index;
    if (p.enabled)
        glEnable(light);
    else
        glDisable(light);
    GLfloat values[4];
    LoadFloats(p.ambient, values);
    glLightfv(light, GL_AMBIENT, values);
    LoadFloats(p.diffuse, values);
    glLightfv(light, GL_DIFFUSE, values);
    LoadFloats(p.specular, values);
    glLightfv(light, GL_SPECULAR, values);
    if (p.type == 2)
    {
        // GL expects the vector towards the light, while direction is the way the light travels,
        // hence the minus signs. Light falling straight down, (0, -1, 0), becomes (0, 1, 0) with w
        // = 0, which marks a source at infinity.
        const GLfloat position[4] = {-p.direction.x, -p.direction.y, -p.direction.z, 0.0f};
        glLightfv(light, GL_POSITION, position);
        // Distance attenuation has no effect on a light at infinity, so its factors are not sent.
        return;
    }
    // A w of 1 makes this a real position, to which distance attenuation applies.
    const GLfloat position[4] = {p.position.x, p.position.y, p.position.z, 1.0f};
    glLightfv(light, GL_POSITION, position);
    if (p.type == 1)
    {
        const GLfloat direction[3] = {p.direction.x, p.direction.y, p.direction.z};
        // In degrees from the axis to the edge of the cone. GL accepts 0 to 90, or 180 for no cone
        // at all.
        glLightf(light, GL_SPOT_CUTOFF, p.spotCutoff);
        glLightfv(light, GL_SPOT_DIRECTION, direction);
        glLightf(light, GL_SPOT_EXPONENT, p.spotExponent);
    }
    else if (p.type == 0)
    {
        // 180 degrees means light in all directions. It has to be sent because the index may have
        // held a spot light, whose cone would otherwise remain.
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    }
    // GL divides the light by constant + linear * d + quadratic * d * d. With 1, 0 and 0.25, a
    // vertex at distance 2 gets 1 / (1 + 0 + 1), half the light.
    glLightf(light, GL_CONSTANT_ATTENUATION, p.constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, p.linearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, p.quadraticAttenuation);
}

void OGLRenderer::SetTextureGenerationPlane(const Math::Vector4D& plane)
{
    // Only stored; this call sends nothing to GL.
    textureGenerationPlane = plane;
}

void OGLRenderer::SetCurrentColor(const Math::Vector4D& color)
{
    currentColor = color;
    // Applies to vertices drawn without a colour array. GL leaves the current colour undefined
    // after a draw with that array enabled, so set it again before relying on it.
    glColor4f(color.x, color.y, color.z, color.w);
}

// Three tightly packed floats per vertex. This is also the array that Draw and DrawRange require
// before they draw anything.
void OGLRenderer::SetVertexArray(const float* xyz)
{
    vertexArray = xyz;
    SetClientState(GL_VERTEX_ARRAY, xyz != nullptr);
    if (xyz)
        glVertexPointer(3, GL_FLOAT, 0, xyz);
}

void OGLRenderer::SetNormalArray(const float* xyz)
{
    normalArray = xyz;
    SetClientState(GL_NORMAL_ARRAY, xyz != nullptr);
    if (xyz)
        glNormalPointer(GL_FLOAT, 0, xyz);
}

void OGLRenderer::SetColorArray(const float* rgba)
{
    colorArray = rgba;
    SetClientState(GL_COLOR_ARRAY, rgba != nullptr);
    if (rgba)
        glColorPointer(4, GL_FLOAT, 0, rgba);
}

void OGLRenderer::SetSecondaryColorArray(const float* rgba)
{
    secondaryColorArray = rgba;
    auto pointer = GetExtensionProcs().secondaryColorPointerEXT;
    // An entry point may be found even if the driver lacks the extension, so both are checked. The
    // pointer has been stored by then in either case.
    if (!pointer || !HasExtension("GL_EXT_secondary_color"))
        return;
    SetClientState(GL_SECONDARY_COLOR_ARRAY_EXT, rgba != nullptr);
    // Takes three components but steps four floats, 16 bytes, per vertex: the caller's data is
    // RGBA and the alpha is skipped.
    if (rgba)
        pointer(3, GL_FLOAT, 4 * sizeof(float), rgba);
}

void OGLRenderer::SetTextureCoordinateArray(int32_t unit, const float* st)
{
    if (unit < 0 || unit >= kTextureSlots)
        return;
    // The client-side unit for coordinate arrays is separate from the one SelectTextureUnit
    // chooses for binding, so it has to be selected here on its own.
    if (multitextureAvailable)
        GetExtensionProcs().clientActiveTexture(GL_TEXTURE0_ARB + unit);
    // One pointer for all units, so it holds the array set last, whichever unit that was for.
    textureCoordinateArray = st;
    SetClientState(GL_TEXTURE_COORD_ARRAY, st != nullptr);
    if (st)
        glTexCoordPointer(2, GL_FLOAT, 0, st);
}

void OGLRenderer::SetIndexArray32(const uint32_t* indices)
{
    indexArray = indices;
    indexArray16 = false;
}

void OGLRenderer::SetIndexArray16(const uint16_t* indices)
{
    indexArray = indices;
    indexArray16 = true;
}

// Draws with the stored primitive type, and draws nothing for a type without a GL mode. With an
// index array, first and count refer to indices, otherwise to vertices.
void OGLRenderer::DrawElements(int32_t first, int32_t count)
{
    GLenum mode;
    if (!PrimitiveMode(primitiveType, mode))
        return;
    if (indexArray)
    {
        const size_t indexSize = indexArray16 ? sizeof(uint16_t) : sizeof(uint32_t);
        // first counts elements, so it is scaled to bytes: starting at index 6 skips 12 bytes of
        // 16-bit indices or 24 bytes of 32-bit ones.
        const auto* start = static_cast<const uint8_t*>(indexArray) + static_cast<size_t>(first) * indexSize;
        glDrawElements(mode, count, indexArray16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, start);
    }
    else
    {
        glDrawArrays(mode, first, count);
    }
}

void OGLRenderer::Draw(int32_t count)
{
    drawCount = count;
    if (vertexArray && count > 0)
        DrawElements(0, count);
    drawCount = 0;
}

void OGLRenderer::DrawRange(int32_t first, int32_t last)
{
    drawFirst = first;
    drawLast = last;
    // Both ends count, so 4 to 9 gives 6. In 64 bits, 0 to INT32_MAX gives 2147483648, which the
    // test below rejects instead of wrapping to a negative count.
    const int64_t count = int64_t(last) - first + 1;
    // A negative range or first index draws nothing (GL would only flag an error).
    if (vertexArray && count > 0 && first >= 0 && count <= INT32_MAX)
        DrawElements(first, static_cast<int32_t>(count));
    drawCount = drawFirst = drawLast = 0;
}

// Draws from the GL arrays currently enabled and does not look at vertexArray, so vertices
// supplied through a bound vertex buffer work too.
void OGLRenderer::DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount)
{
    GLenum mode;
    const int64_t count = VertexCount(type, primitiveCount);
    // Overflowing counts and negative starts are turned away before GL sees them. A count too
    // small for one primitive, such as 2 for a triangle strip of 0, passes and makes GL draw
    // nothing.
    if (!PrimitiveMode(type, mode) || count <= 0 || count > INT32_MAX || firstVertex < 0)
        return;
    glDrawArrays(mode, firstVertex, static_cast<GLsizei>(count));
}

// Reads its indices from the bound index buffer and ignores the array given to SetIndexArray16 or
// SetIndexArray32. Without an index buffer nothing is drawn.
void OGLRenderer::DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount)
{
    GLenum mode;
    const int64_t count = VertexCount(type, primitiveCount);
    if (!indexBuffer || !PrimitiveMode(type, mode) || count <= 0 || count > INT32_MAX || firstIndex < 0)
        return;
    const bool wide = indexBuffer->Is32Bit();
    // The buffer's own index width sets the step: firstIndex 6 starts 24 bytes in for 32-bit
    // indices and 12 for 16-bit ones.
    const auto* start = static_cast<const uint8_t*>(indexBuffer->GetIndexData()) +
                        static_cast<size_t>(firstIndex) * (wide ? 4 : 2);
    glDrawElements(mode, static_cast<GLsizei>(count), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, start);
}

void OGLRenderer::SetVertexBuffer(int32_t stream, const Core::Pointer<IVertexBuffer>& buffer)
{
    if (stream < 0 || stream >= kStreamCount)
        return;
    // The old buffer is unbound before the new one is bound. The other way round, its Unbind could
    // undo what the new Bind had just set up.
    if (vertexBuffers[stream])
        vertexBuffers[stream]->Unbind();
    vertexBuffers[stream] = buffer;
    if (buffer)
        buffer->Bind();
}

void OGLRenderer::SetIndexBuffer(const Core::Pointer<IIndexBuffer>& buffer)
{
    if (indexBuffer)
        indexBuffer->Unbind();
    // Replaced between the two calls, so the old buffer is still held when it is unbound.
    indexBuffer = buffer;
    if (buffer)
        buffer->Bind();
}

void OGLRenderer::DrawSurface(const Core::Pointer<Surface>& surface, int32_t destinationX,
                              int32_t destinationY, int32_t sourceX, int32_t sourceY, int32_t width,
                              int32_t height, bool flipHorizontally, bool flipVertically)
{
    // The command captures the arguments now and is executed later, so matrices set between this
    // call and Present do not affect it.
    rasterCommands.push_back(new (__FILE__, __LINE__)
                                 DrawSurfaceCommand(surface, destinationX, destinationY, sourceX, sourceY,
                                                    width, height, flipHorizontally, flipVertically));
}

void OGLRenderer::DrawRectangle(float x1, float y1, float x2, float y2)
{
    glRectf(x1, y1, x2, y2);
}

void OGLRenderer::SetLineStipple(bool on)
{
    lineStipple = on;
    if (on)
        glEnable(GL_LINE_STIPPLE);
    else
        glDisable(GL_LINE_STIPPLE);
}

void OGLRenderer::SetLineStipplePattern(uint16_t pattern)
{
    lineStipplePattern = pattern;
    // GL takes factor and pattern in a single call, so each of the two setters sends the other's
    // stored value along with its own.
    glLineStipple(lineStippleFactor, lineStipplePattern);
}

void OGLRenderer::SetLineStippleFactor(int32_t factor)
{
    lineStippleFactor = factor;
    // Each pattern bit covers this many pixels: with factor 3 the 16 bits repeat after 48 pixels.
    // GL clamps the factor to 1 to 256, while the getter returns the number as it was passed in.
    glLineStipple(lineStippleFactor, lineStipplePattern);
}

void OGLRenderer::SetViewport(const Viewport& newViewport)
{
    viewport = newViewport;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // Maps normalized depth to this part of the depth buffer; GL clamps both values to 0 to 1.
    glDepthRange(viewport.nearDepth, viewport.farDepth);
}

Viewport OGLRenderer::GetViewport() const
{
    // Starting values, returned as they are if the queries write nothing, for instance without a
    // context.
    GLint box[4] = {0, 0, 0, 0};
    GLfloat range[2] = {0.0f, 1.0f};
    glGetIntegerv(GL_VIEWPORT, box);
    glGetFloatv(GL_DEPTH_RANGE, range);
    return {box[0], box[1], box[2], box[3], range[0], range[1]};
}

void OGLRenderer::LoadModelView()
{
    modelView = view * world;
    // The matrix mode is global GL state and stays as the last user left it. Each matrix setter
    // therefore selects its own mode before loading and does not restore the previous one.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView.m);
}

void OGLRenderer::SetWorldMatrix(const Math::Matrix4& matrix)
{
    world = matrix;
    LoadModelView();
}

void OGLRenderer::SetViewMatrix(const Math::Matrix4& matrix)
{
    view = matrix;
    LoadModelView();
}

void OGLRenderer::SetProjectionMatrix(const Math::Matrix4& matrix)
{
    projection = matrix;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m);
}

void OGLRenderer::SetTextureMatrix(int32_t unit, const Math::Matrix4& matrix)
{
    if (unit < 0 || unit >= kTextureMatrixCount)
        return;
    // Each GL texture unit has its own texture matrix, so the unit is selected before the load.
    SelectTextureUnit(unit, kTextureSlots);
    textureMatrices[unit] = matrix;
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(textureMatrices[unit].m);
}

Math::Matrix4 OGLRenderer::GetTextureMatrix(int32_t unit) const
{
    if (unit < 0 || unit >= kTextureMatrixCount)
        return Math::Matrix4();
    return textureMatrices[unit];
}

namespace
{
// GLU takes matrices of doubles, while the renderer stores floats. The element order is unchanged.
void Widen(const Math::Matrix4& m, GLdouble out[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = m.m[i];
}
} // namespace

bool OGLRenderer::ObjectToWindow(const Math::Vector3D& objectPoint, Math::Vector3D& windowPoint) const
{
    GLdouble model[16], project[16], x, y, z;
    Widen(modelView, model);
    Widen(projection, project);
    // The stored viewport is used, so no GL query is needed. gluProject ignores the viewport's
    // depth range and returns z from 0 at the near plane to 1 at the far plane.
    const GLint box[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
    // Fails when the projected w is 0, as for a point in the plane of the eye. The output point is
    // written only after this test.
    if (gluProject(objectPoint.x, objectPoint.y, objectPoint.z, model, project, box, &x, &y, &z) != GL_TRUE)
        return false;
    windowPoint = Math::Vector3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

bool OGLRenderer::WindowToObject(const Math::Vector3D& windowPoint, Math::Vector3D& objectPoint) const
{
    GLdouble model[16], project[16], x, y, z;
    Widen(modelView, model);
    Widen(projection, project);
    const GLint box[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
    // Fails when the combined matrix cannot be inverted or the resulting w is 0. The z of the
    // window point picks the depth: 0 gives the point on the near plane, 1 the one on the far
    // plane.
    if (gluUnProject(windowPoint.x, windowPoint.y, windowPoint.z, model, project, box, &x, &y, &z) != GL_TRUE)
        return false;
    objectPoint = Math::Vector3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

void OGLRenderer::ClearColor(const Math::Vector4D& color)
{
    glClearColor(color.x, color.y, color.z, color.w);
    // glClear obeys the scissor rectangle and the colour mask, so a full clear needs both opened
    // first.
    glClear(GL_COLOR_BUFFER_BIT);
}

void OGLRenderer::ClearDepth(float depth)
{
    glClearDepth(depth);
    // Depth is cleared only while depth writes are enabled, so the flag set through
    // SetDepthBufferValues matters here as well.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void OGLRenderer::ClearStencil(int32_t value)
{
    glClearStencil(value);
    glClear(GL_STENCIL_BUFFER_BIT);
}

// Sets the three clear values first and then clears all buffers in one call, which drivers can
// handle faster than three separate clears. The same masks and scissor apply.
void OGLRenderer::Clear(const Math::Vector4D& color, float depth, int32_t stencil)
{
    glClearColor(color.x, color.y, color.z, color.w);
    glClearDepth(depth);
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

std::vector<uint8_t> OGLRenderer::ReadPixels()
{
    std::vector<uint8_t> pixels(GetReadPixelsSize(settings.width, settings.height));
    // Without a context the buffer is returned at its full size, filled with zeros. An empty
    // buffer is returned as it is, with no GL call.
    if (pixels.empty() || !HasContext())
        return pixels;
    // Rows are padded to the pack alignment the size above assumes.
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Rows begin on 4-byte boundaries: a width of 5 gives 15 bytes of RGB and 1 of padding. A
    // different alignment would shift the rows against the computed size, and the caller's value
    // is put back after the read.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, settings.width, settings.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return pixels;
}

void OGLRenderer::SetDepthBufferValues(const DepthBufferValues& values)
{
    // The position in the table is the compare code: 1 is less, 3 is less or equal, 7 lets every
    // fragment pass.
    static const GLenum functions[8] = {GL_NEVER,   GL_LESS,   GL_EQUAL,    GL_LEQUAL,
                                        GL_GREATER, GL_GEQUAL, GL_NOTEQUAL, GL_ALWAYS};
    depthBuffer = values;
    if (values.testEnabled)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(values.writeEnabled ? GL_TRUE : GL_FALSE);
    // The range check keeps a code such as -1 or 8 from reading outside the table; it becomes
    // GL_NEVER instead.
    glDepthFunc(values.function >= 0 && values.function < 8 ? functions[values.function] : GL_NEVER);
}
} // namespace Renderer
