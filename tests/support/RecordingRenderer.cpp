/*
 * Stands in for a graphics device: it remembers the state it is given and logs calls instead of
 * drawing. A setter typically stores its argument and hands its name, with a few numbers or a
 * pointer, to Record; Draw and DrawRange also go through RecordDraw, which captures the state in
 * force at that moment. State therefore has to be set before the draw it is meant for. The
 * coordinate conversions compute real results from the stored matrices and viewport, while
 * ReadPixels returns zeros.
 */
#include "tests/support/RecordingRenderer.h"

#include <cstring>

namespace Test
{
RecordingRenderer::RecordingRenderer(int32_t width, int32_t height)
{
    settings.width = width;
    settings.height = height;
    settings.refreshRate = 60;
    settings.colorBits = 32;
    viewport = {0, 0, width, height, 0.0f, 1.0f};
    SetInstance(this);
}

RecordingRenderer::~RecordingRenderer() = default;

std::vector<std::string> RecordingRenderer::CallNames() const
{
    std::vector<std::string> names;
    names.reserve(calls.size());
    for (const auto& call : calls)
        names.emplace_back(call.name);
    return names;
}

// Compares the text, not the pointers, so a name spelled out in a test matches wherever its
// literal is stored. The match is exact: "Draw" does not count "DrawRange" or "DrawPrimitives".
size_t RecordingRenderer::CountCalls(const char* name) const
{
    size_t count = 0;
    for (const auto& call : calls)
        count += std::strcmp(call.name, name) == 0 ? 1 : 0;
    return count;
}

// The switch gates the log alone. Setters store their state whether or not it is on, so a test can
// silence the log and still get correct draws and getters.
void RecordingRenderer::Record(const char* name, int32_t a, int32_t b, int32_t c, int32_t d,
                               const void* pointer)
{
    if (recordCalls)
        calls.push_back({name, a, b, c, d, pointer});
}

// Takes a snapshot of what the draw would use, under a switch separate from the call log's.
// Matrices, colour, viewport and the other states are copied, so later setters do not alter a
// recorded draw. Vertex, colour, texture coordinate and index arrays are kept as pointers: their
// contents are not copied, and a test that looks through them needs the caller's arrays still
// alive and unchanged.
void RecordingRenderer::RecordDraw(const char* name, int32_t first, int32_t last)
{
    if (!recordDraws)
        return;
    RecordedDraw draw;
    draw.name = name;
    draw.first = first;
    draw.last = last;
    draw.primitiveType = primitiveType;
    draw.color = currentColor;
    draw.world = world;
    draw.view = view;
    draw.projection = projection;
    // Of the texture units, a draw keeps the matrix, texture and coordinates of unit 0; what was
    // set on the others has to be looked up in the call log.
    draw.texture0 = textureMatrices[0];
    draw.viewport = viewport;
    draw.scissor = scissor;
    draw.blending = alphaBlending;
    draw.texture0Bound = textures[0].Get();
    draw.vertices = vertexArray;
    draw.colors = colorArray;
    draw.textureCoordinates = textureCoordinateArray;
    draw.indices = indexArray;
    draw.indices16 = indexArray16;
    draw.lineStipple = lineStipple;
    draws.push_back(draw);
}

void RecordingRenderer::SetAlphaBlending(const Renderer::AlphaBlendingState& state)
{
    alphaBlending = state;
    // The enabled flag goes into an integer argument, so on is logged as 1 and off as 0; the same
    // holds for the flags the setters below log.
    Record("SetAlphaBlending", state.enabled, state.sourceFactor, state.destinationFactor);
}

void RecordingRenderer::SetScissor(const Renderer::ScissorState& state)
{
    scissor = state;
    Record("SetScissor", state.x, state.y, state.width, state.height);
}

void RecordingRenderer::SetMaterial(const Renderer::Material& state)
{
    material = state;
    Record("SetMaterial");
}

void RecordingRenderer::SetNormalizeNormals(const Renderer::NormalizeNormalsState& state)
{
    normalizeNormals = state;
    Record("SetNormalizeNormals", state.enabled);
}

void RecordingRenderer::SetLighting(const Renderer::LightingState& state)
{
    lighting = state;
    Record("SetLighting", state.enabled, state.localViewer);
}

// Logged as SetTextureUnit, which is the name to give CountCalls, not this method's own.
void RecordingRenderer::SetUnit(int32_t unit, const Renderer::TexturingState& state)
{
    textureUnits[unit] = state;
    // The unit, then enabled, filter and environment mode.
    Record("SetTextureUnit", unit, state.enabled, state.filter, state.environmentMode);
}

void RecordingRenderer::SetLine(const Renderer::LineState& state)
{
    line = state;
    Record("SetLine");
}

void RecordingRenderer::SetPoint(const Renderer::PointState& state)
{
    point = state;
    Record("SetPoint");
}

void RecordingRenderer::SetDithering(const Renderer::DitheringState& state)
{
    dithering = state;
    Record("SetDithering", state.enabled);
}

void RecordingRenderer::SetTriangleOffset(const Renderer::TriangleOffsetState& state)
{
    triangleOffset = state;
    Record("SetTriangleOffset", state.enabled);
}

void RecordingRenderer::SetStencilBuffer(const Renderer::StencilBufferState& state)
{
    stencilBuffer = state;
    Record("SetStencilBuffer", state.enabled, state.function, state.reference);
}

void RecordingRenderer::SetDepthBuffer(const Renderer::DepthBufferState& state)
{
    depthBuffer = state;
    Record("SetDepthBuffer", state.testEnabled, state.writeEnabled, state.function);
}

void RecordingRenderer::SetShading(const Renderer::ShadingState& state)
{
    shading = state;
    Record("SetShading", state.mode);
}

void RecordingRenderer::SetFilling(const Renderer::FillingState& state)
{
    filling = state;
    Record("SetFilling", state.mode);
}

void RecordingRenderer::SetFog(const Renderer::FogState& state)
{
    fog = state;
    Record("SetFog", state.enabled, state.mode);
}

void RecordingRenderer::SetCulling(const Renderer::CullingState& state)
{
    culling = state;
    Record("SetCulling", state.enabled, state.face);
}

void RecordingRenderer::SetAlphaTesting(const Renderer::AlphaTestingState& state)
{
    alphaTesting = state;
    Record("SetAlphaTesting", state.enabled, state.function);
}

void RecordingRenderer::SetColorMask(const Renderer::ColorMaskState& state)
{
    colorMask = state;
    Record("SetColorMask", state.red, state.green, state.blue, state.alpha);
}

void RecordingRenderer::GetAlphaBlending(Renderer::AlphaBlendingState& state) const
{
    state = alphaBlending;
}

void RecordingRenderer::GetScissor(Renderer::ScissorState& state) const
{
    state = scissor;
}

// The call is logged before the range check, so a unit outside 0 to kUnits - 1 shows up in the log
// but changes no state. Passing a null texture to a valid unit unbinds what was there.
void RecordingRenderer::SetTexture(int32_t unit, const Core::Pointer<Renderer::ITexture>& texture)
{
    Record("SetTexture", unit, 0, 0, 0, texture.Get());
    if (unit >= 0 && unit < kUnits)
        textures[unit] = texture;
}

Core::Pointer<Renderer::ITexture> RecordingRenderer::GetTexture(int32_t unit) const
{
    return unit >= 0 && unit < kUnits ? textures[unit] : nullptr;
}

// Works as SetTexture does, with eight slots: index 8 is logged and then ignored, and GetLight(8)
// gives null.
void RecordingRenderer::SetLight(int32_t index, const Core::Pointer<Renderer::Light>& light)
{
    Record("SetLight", index, 0, 0, 0, light.Get());
    if (index >= 0 && index < 8)
        lights[index] = light;
}

Core::Pointer<Renderer::Light> RecordingRenderer::GetLight(int32_t index) const
{
    return index >= 0 && index < 8 ? lights[index] : nullptr;
}

void RecordingRenderer::SetTextureGenerationPlane(const Math::Vector4D& plane)
{
    Record("SetTextureGenerationPlane");
    textureGenerationPlane = plane;
}

void RecordingRenderer::SetCurrentColor(const Math::Vector4D& color)
{
    Record("SetCurrentColor");
    currentColor = color;
}

void RecordingRenderer::SetVertexArray(const float* xyz)
{
    Record("SetVertexArray", 0, 0, 0, 0, xyz);
    vertexArray = xyz;
}

void RecordingRenderer::SetNormalArray(const float* xyz)
{
    Record("SetNormalArray", 0, 0, 0, 0, xyz);
    normalArray = xyz;
}

void RecordingRenderer::SetColorArray(const float* rgba)
{
    Record("SetColorArray", 0, 0, 0, 0, rgba);
    colorArray = rgba;
}

void RecordingRenderer::SetSecondaryColorArray(const float* rgba)
{
    Record("SetSecondaryColorArray", 0, 0, 0, 0, rgba);
    secondaryColorArray = rgba;
}

void RecordingRenderer::SetTextureCoordinateArray(int32_t unit, const float* st)
{
    Record("SetTextureCoordinateArray", unit, 0, 0, 0, st);
    // Only unit 0 is remembered, as it is the one RecordDraw captures; arrays for other units
    // appear in the log alone.
    if (unit == 0)
        textureCoordinateArray = st;
}

// Both index setters write the same pointer, so the later call wins, and indexArray16 tells a
// reader of the draw which element width to use. Keep the two fields in step, or indices would be
// read at the wrong size.
void RecordingRenderer::SetIndexArray32(const uint32_t* indices)
{
    Record("SetIndexArray32", 0, 0, 0, 0, indices);
    indexArray = indices;
    indexArray16 = false;
}

void RecordingRenderer::SetIndexArray16(const uint16_t* indices)
{
    Record("SetIndexArray16", 0, 0, 0, 0, indices);
    indexArray = indices;
    indexArray16 = true;
}

// Stays in force for every later Draw and DrawRange until set again; DrawPrimitives takes its type
// as an argument and leaves this one alone.
void RecordingRenderer::SetPrimitiveType(int32_t type)
{
    Record("SetPrimitiveType", type);
    primitiveType = type;
}

void RecordingRenderer::DrawRange(int32_t first, int32_t last)
{
    Record("DrawRange", first, last);
    RecordDraw("DrawRange", first, last);
}

void RecordingRenderer::Draw(int32_t count)
{
    Record("Draw", count);
    // A plain count is recorded as a range from 0 whose last is the count itself: Draw(6) gives
    // first 0 and last 6, not 5.
    RecordDraw("Draw", 0, count);
}

// Leaves an entry in the call log but no RecordedDraw, as does the indexed form below, so tests
// find these draws through the calls and not through draws.
void RecordingRenderer::DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount)
{
    Record("DrawPrimitives", type, firstVertex, primitiveCount);
}

void RecordingRenderer::DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount)
{
    Record("DrawIndexedPrimitives", type, firstIndex, primitiveCount);
}

void RecordingRenderer::SetVertexBuffer(int32_t stream, const Core::Pointer<Renderer::IVertexBuffer>& buffer)
{
    Record("SetVertexBuffer", stream, 0, 0, 0, buffer.Get());
    // Streams 0 to 15 are kept; another number is logged and otherwise ignored.
    if (stream >= 0 && stream < 16)
        vertexBuffers[stream] = buffer;
}

void RecordingRenderer::SetIndexBuffer(const Core::Pointer<Renderer::IIndexBuffer>& buffer)
{
    Record("SetIndexBuffer", 0, 0, 0, 0, buffer.Get());
    indexBuffer = buffer;
}

// The log gets the destination corner and the surface; the unnamed arguments are dropped, so a
// test cannot tell two calls apart by them.
void RecordingRenderer::DrawSurface(const Core::Pointer<Renderer::Surface>& surface, int32_t destinationX,
                                    int32_t destinationY, int32_t, int32_t, int32_t, int32_t, bool, bool)
{
    Record("DrawSurface", destinationX, destinationY, 0, 0, surface.Get());
}

void RecordingRenderer::DrawRectangle(float, float, float, float)
{
    Record("DrawRectangle");
}

void RecordingRenderer::SetLineStipple(bool on)
{
    Record("SetLineStipple", on);
    lineStipple = on;
}

void RecordingRenderer::SetLineStipplePattern(uint16_t pattern)
{
    Record("SetLineStipplePattern", pattern);
    lineStipplePattern = pattern;
}

void RecordingRenderer::SetLineStippleFactor(int32_t factor)
{
    Record("SetLineStippleFactor", factor);
    lineStippleFactor = factor;
}

void RecordingRenderer::Present()
{
    Record("Present");
}

void RecordingRenderer::SetViewport(const Renderer::Viewport& newViewport)
{
    Record("SetViewport", newViewport.x, newViewport.y, newViewport.width, newViewport.height);
    viewport = newViewport;
}

void RecordingRenderer::SetWorldMatrix(const Math::Matrix4& matrix)
{
    Record("SetWorldMatrix");
    world = matrix;
}

void RecordingRenderer::SetViewMatrix(const Math::Matrix4& matrix)
{
    Record("SetViewMatrix");
    view = matrix;
}

void RecordingRenderer::SetProjectionMatrix(const Math::Matrix4& matrix)
{
    Record("SetProjectionMatrix");
    projection = matrix;
}

void RecordingRenderer::SetTextureMatrix(int32_t unit, const Math::Matrix4& matrix)
{
    Record("SetTextureMatrix", unit);
    if (unit >= 0 && unit < 8)
        textureMatrices[unit] = matrix;
}

// A unit outside 0 to 7 gets a default-constructed matrix, matching SetTextureMatrix, which
// ignores such a unit after logging it.
Math::Matrix4 RecordingRenderer::GetTextureMatrix(int32_t unit) const
{
    return unit >= 0 && unit < 8 ? textureMatrices[unit] : Math::Matrix4();
}

bool RecordingRenderer::ObjectToWindow(const Math::Vector3D& objectPoint, Math::Vector3D& windowPoint) const
{
    // The product applies world first, then view, then projection.
    const Math::Vector4D clip =
        (projection * view * world) * Math::Vector4D(objectPoint.x, objectPoint.y, objectPoint.z, 1.0f);
    // With w of 0 there is no perspective division to make; the caller's windowPoint is left as it
    // was.
    if (clip.w == 0.0f)
        return false;
    // Maps -1..1 onto the viewport and depth onto 0..1. With a 320 by 240 viewport at the origin,
    // a clip point (0.5, -0.5, 0, 1) lands at x = 320 * 1.5 / 2 = 240, y = 240 * 0.5 / 2 = 60 and
    // z = 0.5.
    windowPoint.x = viewport.x + viewport.width * (clip.x / clip.w + 1.0f) / 2.0f;
    windowPoint.y = viewport.y + viewport.height * (clip.y / clip.w + 1.0f) / 2.0f;
    windowPoint.z = (clip.z / clip.w + 1.0f) / 2.0f;
    return true;
}

bool RecordingRenderer::WindowToObject(const Math::Vector3D& windowPoint, Math::Vector3D& objectPoint) const
{
    Math::Matrix4 all = projection * view * world;
    // A singular matrix has no inverse and an empty viewport would divide by zero below, so both
    // are refused before objectPoint is touched.
    if (all.GetDeterminant() == 0.0f || viewport.width == 0 || viewport.height == 0)
        return false;
    all.Invert();
    // Undoes the mapping of ObjectToWindow: in the same 320 by 240 viewport, window point (240,
    // 60, 0.5) gives 240 * 2 / 320 - 1 = 0.5, 60 * 2 / 240 - 1 = -0.5 and depth 0.
    const Math::Vector4D ndc((windowPoint.x - viewport.x) * 2.0f / viewport.width - 1.0f,
                             (windowPoint.y - viewport.y) * 2.0f / viewport.height - 1.0f,
                             windowPoint.z * 2.0f - 1.0f, 1.0f);
    const Math::Vector4D object = all * ndc;
    if (object.w == 0.0f)
        return false;
    // The inverse of a perspective projection generally leaves w different from 1, so the division
    // is needed to get back to a plain point.
    objectPoint = Math::Vector3D(object.x / object.w, object.y / object.w, object.z / object.w);
    return true;
}

void RecordingRenderer::ClearColor(const Math::Vector4D&)
{
    Record("ClearColor");
}

void RecordingRenderer::ClearDepth(float)
{
    Record("ClearDepth");
}

void RecordingRenderer::ClearStencil(int32_t value)
{
    Record("ClearStencil", value);
}

// The log holds the rectangle but none of the three clear values; a test that needs the stencil
// value gets it from ClearStencil.
void RecordingRenderer::Clear(const Math::Vector4D&, float, int32_t stencil)
{
    // The scissor rectangle in force is what a clear touches.
    Record("Clear", scissor.x, scissor.y, scissor.width, scissor.height);
    (void)stencil;
}

std::vector<uint8_t> RecordingRenderer::ReadPixels()
{
    Record("ReadPixels");
    // The buffer's size follows the current settings, so it changes after SetDisplaySettings; its
    // bytes are zero whatever was drawn.
    return std::vector<uint8_t>(Renderer::GetReadPixelsSize(settings.width, settings.height), 0);
}

void RecordingRenderer::SetDisplaySettings(const Renderer::DisplaySettings& newSettings)
{
    Record("SetDisplaySettings");
    // Replaces the whole settings, including the full-screen and vertical sync flags set by the
    // two methods below. The viewport is left alone, so a caller that changes the size has to set
    // it separately.
    settings = newSettings;
}

void RecordingRenderer::ToggleFullscreen()
{
    Record("ToggleFullscreen");
    settings.fullScreen = !settings.fullScreen;
}

void RecordingRenderer::SetVSync(bool on)
{
    Record("SetVSync", on);
    settings.verticalSync = on;
}
} // namespace Test
