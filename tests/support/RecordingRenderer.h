/*
 * Lets tests check what code asks of a renderer: calls made through the IRenderer interface go
 * into one log, and draws go into a second one together with the state they ran under. The setters
 * and their getters meet in the private members at the end of the class, so the code under test
 * can read back what it set. The numbered texture-unit methods share one array through SetUnit and
 * GetUnit. A test can do its set-up, empty the logs with ClearLog, run the code and then read
 * calls and draws.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Matrix4.h"
#include "render/renderer/Renderer_AlphaBlendingState.h"
#include "render/renderer/Renderer_IRenderer.h"
#include "render/renderer/Renderer_ITexture.h"
#include "render/renderer/Renderer_IVertexBuffer.h"
#include "render/renderer/Renderer_Light.h"
#include "render/renderer/Renderer_ScissorState.h"
#include "render/renderer/Renderer_States.h"

namespace Test
{
// One call on the recording renderer: its operation name (a literal) and up
// to four integer arguments and one address, whichever the operation has.
struct RecordedCall
{
    // Just the pointer is kept, so the text has to outlive the log; a string literal does. The
    // empty default lets an unfilled record be printed or compared without a null check.
    const char* name = "";
    // An argument the operation does not have stays 0, so a 0 here reads the same as a passed 0;
    // name tells which fields count.
    int32_t a = 0, b = 0, c = 0, d = 0;
    // Serves to compare identities. It holds no reference, so the object may be gone by the time
    // the log is read.
    const void* pointer = nullptr;
};

// What a draw would have drawn with: the renderer's state when a draw call ran.
struct RecordedDraw
{
    const char* name = "";
    // How first and last read depends on name: for DrawRange they are its two arguments, while for
    // Draw last is a count.
    int32_t first = 0;
    int32_t last = 0; // the count for Draw
    int32_t primitiveType = 0;
    Math::Vector4D color;
    // Held by value, so a matrix set after the draw leaves this record as it was. There is room
    // for one texture matrix, though the renderer keeps eight.
    Math::Matrix4 world, view, projection, texture0;
    Renderer::Viewport viewport;
    Renderer::ScissorState scissor;
    Renderer::AlphaBlendingState blending;
    // A bare pointer, unlike the counted ones in the renderer's textures array: this record does
    // not keep the texture alive, so compare it rather than call through it once the texture may
    // be released.
    const Renderer::ITexture* texture0Bound = nullptr;
    // These are the addresses of the caller's arrays, not copies of their contents. Reading
    // through them later shows what the arrays hold then, and only while they still exist.
    const float* vertices = nullptr;
    const float* colors = nullptr;
    const float* textureCoordinates = nullptr;
    // Untyped because indices come in two widths: read it as uint16_t when indices16 is true and
    // as uint32_t otherwise.
    const void* indices = nullptr;
    bool indices16 = false;
    bool lineStipple = false;
};

// A renderer without OpenGL: it records every call with its arguments and
// keeps state the way the OpenGL renderer does, so getters answer. While it
// lives it is the process's renderer (IRenderer::GetInstance); hold it in a
// counted pointer.
class RecordingRenderer : public Renderer::IRenderer
{
public:
    // Both sizes have defaults, so explicit is what stops a bare integer from converting silently
    // into a renderer.
    explicit RecordingRenderer(int32_t width = 640, int32_t height = 480);
    ~RecordingRenderer() override;

    // Further recording can reallocate the vector, so do not hold a reference or iterator into it
    // across more renderer calls.
    std::vector<RecordedCall> calls;
    std::vector<RecordedDraw> draws;
    // Benchmarks switch the logs off; the state is kept either way.
    bool recordCalls = true;
    bool recordDraws = true;

    // Empties both logs but touches neither the render state nor the recording flags. Matrices,
    // textures and the like from the set-up stay in force, and the log then shows just what
    // follows.
    void ClearLog()
    {
        calls.clear();
        draws.clear();
    }
    // Names of the recorded calls, optionally only those in the filter list.
    std::vector<std::string> CallNames() const;
    size_t CountCalls(const char* name) const;

    // Blending and scissor are kept for their getters and also have a field in RecordedDraw, so a
    // test can check them for each draw.
    void SetAlphaBlending(const Renderer::AlphaBlendingState& state) override;
    void SetScissor(const Renderer::ScissorState& state) override;
    void GetAlphaBlending(Renderer::AlphaBlendingState& state) const override;
    void GetScissor(Renderer::ScissorState& state) const override;

    // The other render-state kinds: stored, and recorded with their main values.
    void SetMaterial(const Renderer::Material& state) override;
    void SetNormalizeNormals(const Renderer::NormalizeNormalsState& state) override;
    void SetLighting(const Renderer::LightingState& state) override;
    // The eight unit setters differ only in parameter type and pass on to SetUnit through the
    // common base TexturingState. The literal must match the unit in the method's name and in its
    // getter: were 6 passed here, GetTextureUnit7 would go on answering the old value.
    void SetTextureUnit7(const Renderer::TextureUnit7State& state) override { SetUnit(7, state); }
    void SetTextureUnit6(const Renderer::TextureUnit6State& state) override { SetUnit(6, state); }
    void SetTextureUnit5(const Renderer::TextureUnit5State& state) override { SetUnit(5, state); }
    void SetTextureUnit4(const Renderer::TextureUnit4State& state) override { SetUnit(4, state); }
    void SetTextureUnit3(const Renderer::TextureUnit3State& state) override { SetUnit(3, state); }
    void SetTextureUnit2(const Renderer::TextureUnit2State& state) override { SetUnit(2, state); }
    void SetTextureUnit1(const Renderer::TextureUnit1State& state) override { SetUnit(1, state); }
    void SetTextureUnit0(const Renderer::TextureUnit0State& state) override { SetUnit(0, state); }
    void SetLine(const Renderer::LineState& state) override;
    void SetPoint(const Renderer::PointState& state) override;
    void SetDithering(const Renderer::DitheringState& state) override;
    void SetTriangleOffset(const Renderer::TriangleOffsetState& state) override;
    void SetStencilBuffer(const Renderer::StencilBufferState& state) override;
    void SetDepthBuffer(const Renderer::DepthBufferState& state) override;
    void SetShading(const Renderer::ShadingState& state) override;
    void SetFilling(const Renderer::FillingState& state) override;
    void SetFog(const Renderer::FogState& state) override;
    void SetCulling(const Renderer::CullingState& state) override;
    void SetAlphaTesting(const Renderer::AlphaTestingState& state) override;
    void SetColorMask(const Renderer::ColorMaskState& state) override;
    // The getters assign the stored value to the caller's object. Changing that object afterwards
    // does nothing to the renderer until it is handed back to the setter.
    void GetMaterial(Renderer::Material& state) const override { state = material; }
    void GetNormalizeNormals(Renderer::NormalizeNormalsState& state) const override
    {
        state = normalizeNormals;
    }
    void GetLighting(Renderer::LightingState& state) const override { state = lighting; }
    // Reads the slot that the setter of the same number fills, so the two literals have to be
    // changed together.
    void GetTextureUnit7(Renderer::TextureUnit7State& state) const override { GetUnit(7, state); }
    void GetTextureUnit6(Renderer::TextureUnit6State& state) const override { GetUnit(6, state); }
    void GetTextureUnit5(Renderer::TextureUnit5State& state) const override { GetUnit(5, state); }
    void GetTextureUnit4(Renderer::TextureUnit4State& state) const override { GetUnit(4, state); }
    void GetTextureUnit3(Renderer::TextureUnit3State& state) const override { GetUnit(3, state); }
    void GetTextureUnit2(Renderer::TextureUnit2State& state) const override { GetUnit(2, state); }
    void GetTextureUnit1(Renderer::TextureUnit1State& state) const override { GetUnit(1, state); }
    void GetTextureUnit0(Renderer::TextureUnit0State& state) const override { GetUnit(0, state); }
    void GetLine(Renderer::LineState& state) const override { state = line; }
    void GetPoint(Renderer::PointState& state) const override { state = point; }
    void GetDithering(Renderer::DitheringState& state) const override { state = dithering; }
    void GetTriangleOffset(Renderer::TriangleOffsetState& state) const override { state = triangleOffset; }
    void GetStencilBuffer(Renderer::StencilBufferState& state) const override { state = stencilBuffer; }
    void GetDepthBuffer(Renderer::DepthBufferState& state) const override { state = depthBuffer; }
    void GetShading(Renderer::ShadingState& state) const override { state = shading; }
    void GetFilling(Renderer::FillingState& state) const override { state = filling; }
    void GetFog(Renderer::FogState& state) const override { state = fog; }
    void GetCulling(Renderer::CullingState& state) const override { state = culling; }
    void GetAlphaTesting(Renderer::AlphaTestingState& state) const override { state = alphaTesting; }
    void GetColorMask(Renderer::ColorMaskState& state) const override { state = colorMask; }

    void SetTexture(int32_t unit, const Core::Pointer<Renderer::ITexture>& texture) override;
    Core::Pointer<Renderer::ITexture> GetTexture(int32_t unit) const override;
    void SetLight(int32_t index, const Core::Pointer<Renderer::Light>& light) override;
    Core::Pointer<Renderer::Light> GetLight(int32_t index) const override;
    void SetTextureGenerationPlane(const Math::Vector4D& plane) override;
    void SetCurrentColor(const Math::Vector4D& color) override;
    Math::Vector4D GetCurrentColor() const override { return currentColor; }

    // The array setters receive an address without a length. Nothing here can check how many
    // elements there are, so the caller answers for the array's size and lifetime.
    void SetVertexArray(const float* xyz) override;
    void SetNormalArray(const float* xyz) override;
    void SetColorArray(const float* rgba) override;
    void SetSecondaryColorArray(const float* rgba) override;
    void SetTextureCoordinateArray(int32_t unit, const float* st) override;
    void SetIndexArray32(const uint32_t* indices) override;
    void SetIndexArray16(const uint16_t* indices) override;
    void SetPrimitiveType(int32_t type) override;
    int32_t GetPrimitiveType() const override { return primitiveType; }

    void DrawRange(int32_t first, int32_t last) override;
    void Draw(int32_t count) override;
    // Takes the primitive type as an argument, where DrawRange and Draw have none and depend on
    // SetPrimitiveType having been called before.
    void DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) override;
    void DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) override;
    void SetVertexBuffer(int32_t stream, const Core::Pointer<Renderer::IVertexBuffer>& buffer) override;
    void SetIndexBuffer(const Core::Pointer<Renderer::IIndexBuffer>& buffer) override;

    // Six integers, two flags and a surface are more than one RecordedCall can hold with its four
    // integers and one address, so a single log entry cannot show the whole call.
    void DrawSurface(const Core::Pointer<Renderer::Surface>& surface, int32_t destinationX,
                     int32_t destinationY, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                     bool flipHorizontally, bool flipVertically) override;
    void DrawRectangle(float x1, float y1, float x2, float y2) override;

    void SetLineStipple(bool on) override;
    bool IsLineStipple() const override { return lineStipple; }
    void SetLineStipplePattern(uint16_t pattern) override;
    uint16_t GetLineStipplePattern() const override { return lineStipplePattern; }
    void SetLineStippleFactor(int32_t factor) override;
    int32_t GetLineStippleFactor() const override { return lineStippleFactor; }

    void Present() override;

    void SetViewport(const Renderer::Viewport& viewport) override;
    Renderer::Viewport GetViewport() const override { return viewport; }
    void SetWorldMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetWorldMatrix() const override { return world; }
    void SetViewMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetViewMatrix() const override { return view; }
    void SetProjectionMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetProjectionMatrix() const override { return projection; }
    void SetTextureMatrix(int32_t unit, const Math::Matrix4& matrix) override;
    Math::Matrix4 GetTextureMatrix(int32_t unit) const override;
    bool ObjectToWindow(const Math::Vector3D& objectPoint, Math::Vector3D& windowPoint) const override;
    bool WindowToObject(const Math::Vector3D& windowPoint, Math::Vector3D& objectPoint) const override;

    void ClearColor(const Math::Vector4D& color) override;
    void ClearDepth(float depth) override;
    void ClearStencil(int32_t value) override;
    void Clear(const Math::Vector4D& color, float depth, int32_t stencil) override;
    std::vector<uint8_t> ReadPixels() override;

    void SetDisplaySettings(const Renderer::DisplaySettings& newSettings) override;
    Renderer::DisplaySettings GetDisplaySettings() const override { return settings; }
    // Builds a fresh default record on each call; nothing set on this renderer shows up in it.
    Renderer::FixedRecord GetFixedRecord() const override { return Renderer::FixedRecord(); }
    void ToggleFullscreen() override;
    void SetVSync(bool on) override;
    // The flag lives inside settings and has no copy of its own, so this and GetDisplaySettings
    // cannot disagree.
    bool GetVSync() const override { return settings.verticalSync; }

    const char* GetClassName() const override { return "RecordingRenderer"; }
    // The size of the object itself; the heap memory behind the two logs is not counted.
    uint32_t GetSize() const override { return sizeof(RecordingRenderer); }

private:
    // The number of texture slots, valid as 0 to 31. Texturing states and texture matrices have
    // just eight slots, so unit 9, for example, has a place for a texture but none for a matrix.
    static constexpr int32_t kUnits = 32;
    // The defaults let an operation pass only the arguments it has, in the order of RecordedCall's
    // fields. It is not const, so the const getters cannot call it and reading state leaves no
    // entry in the log.
    void Record(const char* name, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0,
                const void* pointer = nullptr);
    // Receives only what differs between draw calls; the state fields of a RecordedDraw have their
    // counterparts in the members below. A new state field there needs filling here too.
    void RecordDraw(const char* name, int32_t first, int32_t last);
    void SetUnit(int32_t unit, const Renderer::TexturingState& state);
    // The index is not checked: it relies on its callers passing literals from 0 to 7. The
    // assignment goes through the base reference, so it copies the TexturingState part, which is
    // why one storage class can serve all eight unit types.
    void GetUnit(int32_t unit, Renderer::TexturingState& state) const { state = textureUnits[unit]; }

    Renderer::DisplaySettings settings;
    Renderer::Viewport viewport;
    Renderer::ScissorState scissor;
    Renderer::AlphaBlendingState alphaBlending;
    Renderer::Material material;
    Renderer::NormalizeNormalsState normalizeNormals;
    Renderer::LightingState lighting;
    // One value record per unit; the unit-0 class only serves as storage.
    Renderer::TextureUnit0State textureUnits[8];
    Renderer::LineState line;
    Renderer::PointState point;
    Renderer::DitheringState dithering;
    Renderer::TriangleOffsetState triangleOffset;
    Renderer::StencilBufferState stencilBuffer;
    Renderer::DepthBufferState depthBuffer;
    Renderer::ShadingState shading;
    Renderer::FillingState filling;
    Renderer::FogState fog;
    Renderer::CullingState culling;
    Renderer::AlphaTestingState alphaTesting;
    Renderer::ColorMaskState colorMask;
    // Counted pointers: a texture bound here stays alive until its slot is replaced or the
    // renderer goes, even if the caller drops its own.
    Core::Pointer<Renderer::ITexture> textures[kUnits];
    Core::Pointer<Renderer::Light> lights[8];
    // One slot per stream, so stream numbers run from 0 to 15.
    Core::Pointer<Renderer::IVertexBuffer> vertexBuffers[16];
    Core::Pointer<Renderer::IIndexBuffer> indexBuffer;
    // The matrix getters return copies of these, so a caller cannot alter them except through the
    // setters.
    Math::Matrix4 world, view, projection, textureMatrices[8];
    Math::Vector4D currentColor{0, 0, 0, 1};
    Math::Vector4D textureGenerationPlane{0, 0, 0, 0};
    const float* vertexArray = nullptr;
    const float* normalArray = nullptr;
    const float* colorArray = nullptr;
    const float* secondaryColorArray = nullptr;
    // One address rather than one per unit, although SetTextureCoordinateArray takes a unit.
    const float* textureCoordinateArray = nullptr;
    // Shared by both index setters, so there is one current index array; indexArray16 has to
    // change along with it, or the indices would be read at the wrong width.
    const void* indexArray = nullptr;
    bool indexArray16 = false;
    int32_t primitiveType = 4;
    bool lineStipple = false;
    // In binary 1010101010101010: every other bit is set.
    uint16_t lineStipplePattern = 0xAAAA;
    int32_t lineStippleFactor = 1;
};
} // namespace Test
