/*
 * Takes render state, geometry and 2D images through the IRenderer interface, passes them to an
 * OpenGL context it owns, and keeps its own copy of much of what it was given. Construction
 * creates the context, detects what the driver offers and applies the fixed settings. After that,
 * setters and draws talk to GL directly, while DrawSurface requests wait in a queue that Present
 * runs just before it swaps the buffers. Matrices, viewport and depth settings are shared between
 * the 3D calls and that 2D pass. GL state belongs to the thread where the context is current, so
 * calls belong on the constructing thread.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Matrix4.h"
#include "render/renderer/Renderer_AlphaBlendingState.h"
#include "render/renderer/Renderer_IRenderer.h"
#include "render/renderer/Renderer_ITexture.h"
#include "render/renderer/Renderer_IVertexBuffer.h"
#include "render/renderer/Renderer_Light.h"
#include "render/renderer/Renderer_RasterCommand.h"
#include "render/renderer/Renderer_RenderingContext.h"
#include "render/renderer/Renderer_ScissorState.h"
#include "render/renderer/Renderer_States.h"

namespace Renderer
{
// The renderer's copy of the depth-buffer settings (compare code 1 = less).
struct DepthBufferValues
{
    // Index into the comparison table of SetDepthBufferValues, valid from 0 to 7. A number outside
    // that range is sent as "never", so no fragment passes while the test is on.
    int32_t function = 1;
    bool testEnabled = true;
    // GL does not write depth while the test is off, so this flag has an effect only together with
    // testEnabled.
    bool writeEnabled = true;
};

// The OpenGL 1.x fixed-function renderer. It draws into the settings'
// window through an OpenGL context of its own, made current on the calling
// thread at construction.
class OGLRenderer : public IRenderer
{
public:
    // Number of slots that can store a texture. It is an upper bound for the arrays, not what the
    // driver offers; textureUnitCount holds that.
    static constexpr int32_t kTextureSlots = 32;
    // OpenGL guarantees at least eight lights, so each index below this has a GL_LIGHT constant.
    static constexpr int32_t kLightCount = 8;
    static constexpr int32_t kTextureMatrixCount = 8;
    static constexpr int32_t kStreamCount = 16;

    // Throughout construction the settings are this object's own copy, and fullScreen in that copy
    // is cleared when the mode cannot be had. Read GetDisplaySettings for the mode actually in
    // use.
    explicit OGLRenderer(const DisplaySettings& settings);
    ~OGLRenderer() override;

    const char* GetClassName() const override { return "OGLRenderer"; }
    // Size of the object itself, without the heap memory behind its vectors.
    uint32_t GetSize() const override { return sizeof(OGLRenderer); }

    // Whether the OpenGL extension list names the extension (exact match).
    // Virtual so that tests can take other paths than the driver offers.
    virtual bool HasExtension(const char* name) const;
    // HasExtension of the process's renderer; false when there is none.
    static bool GlobalHasExtension(const char* name);

    void SetAlphaBlending(const AlphaBlendingState& state) override;
    void SetScissor(const ScissorState& state) override;
    // Answers from the stored copy and does not ask GL, as do the other getters written inline
    // here.
    void GetAlphaBlending(AlphaBlendingState& state) const override { state = alphaBlending; }
    void GetScissor(ScissorState& state) const override { state = scissor; }

    // The other render-state kinds (Internal_OGLRendererStates.cpp).
    void SetMaterial(const Material& state) override;
    void SetNormalizeNormals(const NormalizeNormalsState& state) override;
    void SetLighting(const LightingState& state) override;
    // The eight unit setters differ only in the index they pass on. Each unit's own state class is
    // handed over as the common TexturingState, so one function serves them all.
    void SetTextureUnit7(const TextureUnit7State& state) override { SetTextureUnitState(7, state); }
    void SetTextureUnit6(const TextureUnit6State& state) override { SetTextureUnitState(6, state); }
    void SetTextureUnit5(const TextureUnit5State& state) override { SetTextureUnitState(5, state); }
    void SetTextureUnit4(const TextureUnit4State& state) override { SetTextureUnitState(4, state); }
    void SetTextureUnit3(const TextureUnit3State& state) override { SetTextureUnitState(3, state); }
    void SetTextureUnit2(const TextureUnit2State& state) override { SetTextureUnitState(2, state); }
    void SetTextureUnit1(const TextureUnit1State& state) override { SetTextureUnitState(1, state); }
    void SetTextureUnit0(const TextureUnit0State& state) override { SetTextureUnitState(0, state); }
    void SetLine(const LineState& state) override;
    void SetPoint(const PointState& state) override;
    void SetDithering(const DitheringState& state) override;
    void SetTriangleOffset(const TriangleOffsetState& state) override;
    void SetStencilBuffer(const StencilBufferState& state) override;
    // The depth state has no record of its own class here; its values live in DepthBufferValues,
    // which is why the matching getter is not a plain copy.
    void SetDepthBuffer(const DepthBufferState& state) override;
    void SetShading(const ShadingState& state) override;
    void SetFilling(const FillingState& state) override;
    void SetFog(const FogState& state) override;
    void SetCulling(const CullingState& state) override;
    void SetAlphaTesting(const AlphaTestingState& state) override;
    void SetColorMask(const ColorMaskState& state) override;
    void GetMaterial(Material& state) const override { state = material; }
    void GetNormalizeNormals(NormalizeNormalsState& state) const override { state = normalizeNormals; }
    void GetLighting(LightingState& state) const override { state = lighting; }
    void GetTextureUnit7(TextureUnit7State& state) const override { CopyTextureUnit(7, state); }
    void GetTextureUnit6(TextureUnit6State& state) const override { CopyTextureUnit(6, state); }
    void GetTextureUnit5(TextureUnit5State& state) const override { CopyTextureUnit(5, state); }
    void GetTextureUnit4(TextureUnit4State& state) const override { CopyTextureUnit(4, state); }
    void GetTextureUnit3(TextureUnit3State& state) const override { CopyTextureUnit(3, state); }
    void GetTextureUnit2(TextureUnit2State& state) const override { CopyTextureUnit(2, state); }
    void GetTextureUnit1(TextureUnit1State& state) const override { CopyTextureUnit(1, state); }
    void GetTextureUnit0(TextureUnit0State& state) const override { CopyTextureUnit(0, state); }
    void GetLine(LineState& state) const override { state = line; }
    void GetPoint(PointState& state) const override { state = point; }
    void GetDithering(DitheringState& state) const override { state = dithering; }
    void GetTriangleOffset(TriangleOffsetState& state) const override { state = triangleOffset; }
    void GetStencilBuffer(StencilBufferState& state) const override { state = stencilBuffer; }
    void GetDepthBuffer(DepthBufferState& state) const override;
    void GetShading(ShadingState& state) const override { state = shading; }
    void GetFilling(FillingState& state) const override { state = filling; }
    void GetFog(FogState& state) const override { state = fog; }
    void GetCulling(CullingState& state) const override { state = culling; }
    void GetAlphaTesting(AlphaTestingState& state) const override { state = alphaTesting; }
    void GetColorMask(ColorMaskState& state) const override { state = colorMask; }

    // Sends a texture unit's settings to the texture bound at the active
    // unit index; sends nothing when no texture is bound there.
    void ApplyTextureUnit(const TexturingState& state);

    // Slots run from 0 to 31, and a unit outside them is ignored. Passing null empties the slot,
    // and GetTexture returns null for an empty slot as well as for an index out of range.
    void SetTexture(int32_t unit, const Core::Pointer<ITexture>& texture) override;
    Core::Pointer<ITexture> GetTexture(int32_t unit) const override;
    // Index 0 to 7, others are ignored. The light's values are read during the call, and its
    // position is interpreted in the modelview matrix loaded at that moment, so set the matrices
    // first.
    void SetLight(int32_t index, const Core::Pointer<Light>& light) override;
    Core::Pointer<Light> GetLight(int32_t index) const override;
    void SetTextureGenerationPlane(const Math::Vector4D& plane) override;
    void SetCurrentColor(const Math::Vector4D& color) override;
    Math::Vector4D GetCurrentColor() const override { return currentColor; }

    // The array setters hand GL the caller's own memory, which GL reads when a draw is issued. The
    // data must stay alive and in place until then; null switches the array off.
    void SetVertexArray(const float* xyz) override;
    void SetNormalArray(const float* xyz) override;
    void SetColorArray(const float* rgba) override;
    void SetSecondaryColorArray(const float* rgba) override;
    void SetTextureCoordinateArray(int32_t unit, const float* st) override;
    // The 32-bit and 16-bit index setters share one pointer, so the later call wins. Null returns
    // Draw and DrawRange to plain vertex order.
    void SetIndexArray32(const uint32_t* indices) override;
    void SetIndexArray16(const uint16_t* indices) override;
    // Used by Draw and DrawRange. DrawPrimitives and DrawIndexedPrimitives take their type as an
    // argument and leave this one alone.
    void SetPrimitiveType(int32_t type) override { primitiveType = type; }
    int32_t GetPrimitiveType() const override { return primitiveType; }

    // Both ends are included: 4 to 9 covers six elements. These are positions in the index array
    // if one is set, and vertices otherwise.
    void DrawRange(int32_t first, int32_t last) override;
    void Draw(int32_t count) override;
    // Counts primitives, not vertices: 4 triangles use 12 vertices as a list and 6 as a strip or
    // fan.
    void DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) override;
    void DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) override;
    // Stream 0 to 15, others are ignored. The previous buffer of the stream is unbound before the
    // new one is bound; null just empties the stream.
    void SetVertexBuffer(int32_t stream, const Core::Pointer<IVertexBuffer>& buffer) override;
    void SetIndexBuffer(const Core::Pointer<IIndexBuffer>& buffer) override;

    // Queues the image and draws nothing yet. It appears when the raster commands run, above what
    // was drawn directly before Present.
    void DrawSurface(const Core::Pointer<Surface>& surface, int32_t destinationX, int32_t destinationY,
                     int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, bool flipHorizontally,
                     bool flipVertically) override;
    // Draws at once with the current matrices and state, so unlike DrawSurface its coordinates are
    // not window pixels unless the matrices make them so.
    void DrawRectangle(float x1, float y1, float x2, float y2) override;

    void SetLineStipple(bool on) override;
    bool IsLineStipple() const override { return lineStipple; }
    void SetLineStipplePattern(uint16_t pattern) override;
    uint16_t GetLineStipplePattern() const override { return lineStipplePattern; }
    void SetLineStippleFactor(int32_t factor) override;
    int32_t GetLineStippleFactor() const override { return lineStippleFactor; }

    void Present() override;

    void SetViewport(const Viewport& viewport) override;
    // Asks GL for the rectangle and depth range, so it needs the context. GetStoredViewport gives
    // the renderer's own copy without a query.
    Viewport GetViewport() const override;
    // World and view are kept apart but reach GL as one product, so changing either reloads the
    // modelview matrix.
    void SetWorldMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetWorldMatrix() const override { return world; }
    void SetViewMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetViewMatrix() const override { return view; }
    void SetProjectionMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetProjectionMatrix() const override { return projection; }
    void SetTextureMatrix(int32_t unit, const Math::Matrix4& matrix) override;
    Math::Matrix4 GetTextureMatrix(int32_t unit) const override;
    // Both conversions work from the stored matrices and viewport, not from GL. On failure they
    // return false and leave the output point unchanged. Window y counts upwards from the lower
    // edge.
    bool ObjectToWindow(const Math::Vector3D& objectPoint, Math::Vector3D& windowPoint) const override;
    bool WindowToObject(const Math::Vector3D& windowPoint, Math::Vector3D& objectPoint) const override;

    void ClearColor(const Math::Vector4D& color) override;
    void ClearDepth(float depth) override;
    void ClearStencil(int32_t value) override;
    void Clear(const Math::Vector4D& color, float depth, int32_t stencil) override;
    // RGB bytes of the back buffer, lowest row first. Call it before Present, since the back
    // buffer's contents are undefined after a swap.
    std::vector<uint8_t> ReadPixels() override;

    // Replaces the stored settings and nothing else: window, context, display mode and swap
    // interval stay as they are until another call acts on the new values.
    void SetDisplaySettings(const DisplaySettings& newSettings) override { settings = newSettings; }
    DisplaySettings GetDisplaySettings() const override { return settings; }
    FixedRecord GetFixedRecord() const override { return FixedRecord(); }
    void ToggleFullscreen() override;
    void SetVSync(bool on) override;
    bool GetVSync() const override { return settings.verticalSync; }

    // The depth-buffer settings: stored, then sent to OpenGL every time.
    void SetDepthBufferValues(const DepthBufferValues& values);
    // Returns a copy, so a caller can keep it, change the settings and hand it back, as
    // ExecuteRasterCommands does.
    DepthBufferValues GetDepthBufferValues() const { return depthBuffer; }

    // The 2D pass of Present: runs and empties the raster command queue in a
    // window-pixel projection with the depth test and depth writes off, and
    // leaves the matrices and the depth-buffer settings as they were.
    void ExecuteRasterCommands();

    // Sends one light's parameters to GL_LIGHT0 + index (0 to 7 only).
    void ApplyLightParameters(int32_t index, const LightParameters& parameters);

    // True only for a context that exists and reports itself valid. Presentation, pixel reads and
    // the extension lists check it before using GL.
    bool HasContext() const { return context && context->IsValid(); }
    bool IsMultitextureAvailable() const { return multitextureAvailable; }
    int32_t GetTextureUnitCount() const { return textureUnitCount; }
    bool IsSwapControlAvailable() const { return swapControlAvailable; }
    // The unit last chosen by SelectTextureUnit, or 0 if the requested unit could not be selected.
    int32_t GetActiveTextureUnit() const { return activeTextureUnit; }
    const Viewport& GetStoredViewport() const { return viewport; }
    const std::vector<std::string>& GetOpenGLExtensions() const { return openGLExtensions; }
    const std::vector<std::string>& GetGLUExtensions() const { return gluExtensions; }
    const std::vector<std::string>& GetWGLExtensions() const { return wglExtensions; }
    size_t GetQueuedRasterCommandCount() const { return rasterCommands.size(); }

protected:
    // Multitexture and swap control, from the extension lists and the driver.
    // Derived test renderers call it again so that their HasExtension counts.
    void DetectCapabilities();

private:
    void ChoosePixelFormat();
    void FillExtensionLists();
    void WriteInformationFile() const;
    void ApplyVSync();
    void ApplyFixedSettings();
    // Multiplies view by world, stores the product and loads it. Has to follow any change of
    // either matrix.
    void LoadModelView();
    // Selects a texture unit as SetTexture does; false when none was selected.
    void SelectTextureUnit(int32_t unit, int32_t limit);
    // Shared end of Draw and DrawRange, which check the range first; this one does not.
    void DrawElements(int32_t first, int32_t count);
    void SetTextureUnitState(int32_t unit, const TexturingState& state);
    // The assignment goes through TexturingState, so only the part common to all unit classes is
    // copied. The unit is not checked, and the getters above pass 0 to 7.
    void CopyTextureUnit(int32_t unit, TexturingState& state) const { state = textureUnitStates[unit]; }

    // The renderer's own copy. ToggleFullscreen and SetVSync update it, and the size in it also
    // decides how much ReadPixels reads.
    DisplaySettings settings;
    // Set only when the extension is listed and both entry points are loaded; code that sees it
    // true may call them without another test.
    bool multitextureAvailable = false;
    int32_t textureUnitCount = 1;
    bool swapControlAvailable = false;
    Core::Pointer<ITexture> textures[kTextureSlots];
    // modelView is derived, always view times world as of the last LoadModelView. The setters keep
    // it in step, and the point conversions rely on that.
    Math::Matrix4 world, view, modelView, projection;
    Math::Matrix4 textureMatrices[kTextureMatrixCount];
    // The viewport last set through SetViewport. Its size also spans the pixel projection of the
    // 2D pass.
    Viewport viewport;
    int32_t activeTextureUnit = 0;
    Core::Pointer<IVertexBuffer> vertexBuffers[kStreamCount];
    Core::Pointer<IIndexBuffer> indexBuffer;
    // Borrowed pointers to the callers' arrays, not owned or freed here. Draw and DrawRange do
    // nothing while vertexArray is null.
    const float* vertexArray = nullptr;
    const float* colorArray = nullptr;
    const float* secondaryColorArray = nullptr;
    const float* textureCoordinateArray = nullptr;
    const float* normalArray = nullptr;
    const void* indexArray = nullptr;
    // Tells the element size behind the untyped indexArray: 2 bytes when true, 4 when false.
    bool indexArray16 = false;
    // Hold the range of a Draw or DrawRange call while it runs and are reset to 0 at its end.
    int32_t drawCount = 0, drawFirst = 0, drawLast = 0;
    int32_t primitiveType = kTriangles;
    Math::Vector4D currentColor{0, 0, 0, 1};
    Core::Pointer<Light> lights[kLightCount];
    // 2D work waiting for the next ExecuteRasterCommands, run in the order it was queued.
    std::vector<Core::Pointer<RasterCommand>> rasterCommands;
    Math::Vector4D textureGenerationPlane{0, 0, 0, 0};
    DepthBufferValues depthBuffer;
    AlphaBlendingState alphaBlending;
    ScissorState scissor;
    // The other current states; the depth buffer's live in depthBuffer.
    Material material;
    NormalizeNormalsState normalizeNormals;
    LightingState lighting;
    // One value record per unit; the unit-0 class only serves as storage.
    TextureUnit0State textureUnitStates[8];
    LineState line;
    PointState point;
    DitheringState dithering;
    TriangleOffsetState triangleOffset;
    StencilBufferState stencilBuffer;
    ShadingState shading;
    FillingState filling;
    FogState fog;
    CullingState culling;
    AlphaTestingState alphaTesting;
    ColorMaskState colorMask;
    // Window position from before the last switch to full screen, restored on the way back. It
    // stays 0, 0 if the renderer started in full-screen mode.
    int32_t savedWindowX = 0, savedWindowY = 0;
    bool lineStipple = false;
    // GL uses the lowest bit first. 0xAAAA alternates from an unset bit, so with factor 1 it skips
    // one pixel, draws the next, and so on.
    uint16_t lineStipplePattern = 0xAAAA;
    int32_t lineStippleFactor = 1;
    std::vector<std::string> openGLExtensions, gluExtensions, wglExtensions;
    // Reset by hand in the destructor after the GL objects are gone, so the release order does not
    // depend on where the member stands.
    Core::Pointer<RenderingContext> context;
    // Null when diagnostics are off or the file could not be opened. The destructor closes it.
    std::FILE* errorLog = nullptr;
};
} // namespace Renderer
