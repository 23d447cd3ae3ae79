#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Matrix4.h"
#include "foundation/math/Math_Vector3D.h"
#include "foundation/math/Math_Vector4D.h"
#include "render/renderer/Renderer_DisplaySettings.h"

namespace Renderer
{
class ITexture;
class Light;
class Surface;
class IVertexBuffer;
class IIndexBuffer;
class ScissorState;
class AlphaBlendingState;
// Render-state kinds beyond scissor and blending.
class Material;
class NormalizeNormalsState;
class LightingState;
template <int32_t N> class TextureUnitState;
using TextureUnit0State = TextureUnitState<0>;
using TextureUnit1State = TextureUnitState<1>;
using TextureUnit2State = TextureUnitState<2>;
using TextureUnit3State = TextureUnitState<3>;
using TextureUnit4State = TextureUnitState<4>;
using TextureUnit5State = TextureUnitState<5>;
using TextureUnit6State = TextureUnitState<6>;
using TextureUnit7State = TextureUnitState<7>;
class LineState;
class PointState;
class DitheringState;
class TriangleOffsetState;
class StencilBufferState;
class DepthBufferState;
class ShadingState;
class FillingState;
class FogState;
class CullingState;
class AlphaTestingState;
class ColorMaskState;

// Primitive type codes of the draw operations.
enum PrimitiveType : int32_t
{
    kPoints = 0,
    kLines = 1,
    kLineStrip = 2,
    kReservedPrimitive = 3, // draws nothing
    kTriangles = 4,
    kTriangleStrip = 5,
    kTriangleFan = 6
};

// Returned by GetFixedRecord; it carries no meaning.
struct FixedRecord
{
    bool first = false;
    int32_t value = 1;
    bool second = false;
};

// The engine's one drawing interface. There is one renderer per process,
// made by Create and found through GetInstance; the stored pointer holds no
// reference and is cleared when the renderer dies.
class IRenderer : public Core::Object
{
public:
    static Core::Pointer<IRenderer> Create(const DisplaySettings& settings);
    static Core::Pointer<IRenderer> GetInstance();

    ~IRenderer() override;

    // Render-state setters copy the state into the renderer's current state
    // of that kind and send it on every call; getters fill the given state.
    virtual void SetAlphaBlending(const AlphaBlendingState& state) = 0;
    virtual void SetScissor(const ScissorState& state) = 0;
    virtual void GetAlphaBlending(AlphaBlendingState& state) const = 0;
    virtual void GetScissor(ScissorState& state) const = 0;

    // The other render-state kinds, same rules.
    virtual void SetMaterial(const Material& state) = 0;
    virtual void SetNormalizeNormals(const NormalizeNormalsState& state) = 0;
    virtual void SetLighting(const LightingState& state) = 0;
    virtual void SetTextureUnit7(const TextureUnit7State& state) = 0;
    virtual void SetTextureUnit6(const TextureUnit6State& state) = 0;
    virtual void SetTextureUnit5(const TextureUnit5State& state) = 0;
    virtual void SetTextureUnit4(const TextureUnit4State& state) = 0;
    virtual void SetTextureUnit3(const TextureUnit3State& state) = 0;
    virtual void SetTextureUnit2(const TextureUnit2State& state) = 0;
    virtual void SetTextureUnit1(const TextureUnit1State& state) = 0;
    virtual void SetTextureUnit0(const TextureUnit0State& state) = 0;
    virtual void SetLine(const LineState& state) = 0;
    virtual void SetPoint(const PointState& state) = 0;
    virtual void SetDithering(const DitheringState& state) = 0;
    virtual void SetTriangleOffset(const TriangleOffsetState& state) = 0;
    virtual void SetStencilBuffer(const StencilBufferState& state) = 0;
    virtual void SetDepthBuffer(const DepthBufferState& state) = 0;
    virtual void SetShading(const ShadingState& state) = 0;
    virtual void SetFilling(const FillingState& state) = 0;
    virtual void SetFog(const FogState& state) = 0;
    virtual void SetCulling(const CullingState& state) = 0;
    virtual void SetAlphaTesting(const AlphaTestingState& state) = 0;
    virtual void SetColorMask(const ColorMaskState& state) = 0;
    virtual void GetMaterial(Material& state) const = 0;
    virtual void GetNormalizeNormals(NormalizeNormalsState& state) const = 0;
    virtual void GetLighting(LightingState& state) const = 0;
    virtual void GetTextureUnit7(TextureUnit7State& state) const = 0;
    virtual void GetTextureUnit6(TextureUnit6State& state) const = 0;
    virtual void GetTextureUnit5(TextureUnit5State& state) const = 0;
    virtual void GetTextureUnit4(TextureUnit4State& state) const = 0;
    virtual void GetTextureUnit3(TextureUnit3State& state) const = 0;
    virtual void GetTextureUnit2(TextureUnit2State& state) const = 0;
    virtual void GetTextureUnit1(TextureUnit1State& state) const = 0;
    virtual void GetTextureUnit0(TextureUnit0State& state) const = 0;
    virtual void GetLine(LineState& state) const = 0;
    virtual void GetPoint(PointState& state) const = 0;
    virtual void GetDithering(DitheringState& state) const = 0;
    virtual void GetTriangleOffset(TriangleOffsetState& state) const = 0;
    virtual void GetStencilBuffer(StencilBufferState& state) const = 0;
    virtual void GetDepthBuffer(DepthBufferState& state) const = 0;
    virtual void GetShading(ShadingState& state) const = 0;
    virtual void GetFilling(FillingState& state) const = 0;
    virtual void GetFog(FogState& state) const = 0;
    virtual void GetCulling(CullingState& state) const = 0;
    virtual void GetAlphaTesting(AlphaTestingState& state) const = 0;
    virtual void GetColorMask(ColorMaskState& state) const = 0;

    // Textures, lights and the current colour.
    virtual void SetTexture(int32_t unit, const Core::Pointer<ITexture>& texture) = 0;
    virtual Core::Pointer<ITexture> GetTexture(int32_t unit) const = 0;
    virtual void SetLight(int32_t index, const Core::Pointer<Light>& light) = 0;
    virtual Core::Pointer<Light> GetLight(int32_t index) const = 0;
    virtual void SetTextureGenerationPlane(const Math::Vector4D& plane) = 0;
    virtual void SetCurrentColor(const Math::Vector4D& color) = 0;
    virtual Math::Vector4D GetCurrentColor() const = 0;

    // Client-side arrays; the data are read when a draw runs. Null disables.
    virtual void SetVertexArray(const float* xyz) = 0;
    virtual void SetNormalArray(const float* xyz) = 0;
    virtual void SetColorArray(const float* rgba) = 0;
    virtual void SetSecondaryColorArray(const float* rgba) = 0;
    virtual void SetTextureCoordinateArray(int32_t unit, const float* st) = 0;
    virtual void SetIndexArray32(const uint32_t* indices) = 0;
    virtual void SetIndexArray16(const uint16_t* indices) = 0;
    virtual void SetPrimitiveType(int32_t type) = 0;
    virtual int32_t GetPrimitiveType() const = 0;

    // Draws.
    virtual void DrawRange(int32_t first, int32_t last) = 0;
    virtual void Draw(int32_t count) = 0;
    virtual void DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) = 0;
    virtual void DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) = 0;
    virtual void SetVertexBuffer(int32_t stream, const Core::Pointer<IVertexBuffer>& buffer) = 0;
    virtual void SetIndexBuffer(const Core::Pointer<IIndexBuffer>& buffer) = 0;

    // 2D: queued for the 2D pass of Present.
    virtual void DrawSurface(const Core::Pointer<Surface>& surface, int32_t destinationX,
                             int32_t destinationY, int32_t sourceX, int32_t sourceY, int32_t width,
                             int32_t height, bool flipHorizontally, bool flipVertically) = 0;
    virtual void DrawRectangle(float x1, float y1, float x2, float y2) = 0;

    // Line stipple.
    virtual void SetLineStipple(bool on) = 0;
    virtual bool IsLineStipple() const = 0;
    virtual void SetLineStipplePattern(uint16_t pattern) = 0;
    virtual uint16_t GetLineStipplePattern() const = 0;
    virtual void SetLineStippleFactor(int32_t factor) = 0;
    virtual int32_t GetLineStippleFactor() const = 0;

    // Runs the 2D pass and shows the back buffer.
    virtual void Present() = 0;

    // Viewport and matrices.
    virtual void SetViewport(const Viewport& viewport) = 0;
    virtual Viewport GetViewport() const = 0;
    virtual void SetWorldMatrix(const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetWorldMatrix() const = 0;
    virtual void SetViewMatrix(const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetViewMatrix() const = 0;
    virtual void SetProjectionMatrix(const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetProjectionMatrix() const = 0;
    virtual void SetTextureMatrix(int32_t unit, const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetTextureMatrix(int32_t unit) const = 0;
    virtual bool ObjectToWindow(const Math::Vector3D& objectPoint, Math::Vector3D& windowPoint) const = 0;
    virtual bool WindowToObject(const Math::Vector3D& windowPoint, Math::Vector3D& objectPoint) const = 0;

    // Clears and reads.
    virtual void ClearColor(const Math::Vector4D& color) = 0;
    virtual void ClearDepth(float depth) = 0;
    virtual void ClearStencil(int32_t value) = 0;
    virtual void Clear(const Math::Vector4D& color, float depth, int32_t stencil) = 0;
    // The back buffer's width x height pixels as RGB bytes, bottom row
    // first, each row padded to a multiple of 4 bytes. The buffer is sized
    // here, so no caller can get it too small.
    virtual std::vector<uint8_t> ReadPixels() = 0;

    // Display control.
    virtual void SetDisplaySettings(const DisplaySettings& settings) = 0;
    virtual DisplaySettings GetDisplaySettings() const = 0;
    virtual FixedRecord GetFixedRecord() const = 0;
    virtual void ToggleFullscreen() = 0;
    virtual void SetVSync(bool on) = 0;
    virtual bool GetVSync() const = 0;

protected:
    IRenderer() = default;
    // A renderer registers itself while it is built, so that what it makes
    // meanwhile finds it, and leaves before its members go.
    static void SetInstance(IRenderer* renderer);
    static void ClearInstance(const IRenderer* renderer);
};

// Bytes ReadPixels gives for a width x height back buffer.
size_t GetReadPixelsSize(int32_t width, int32_t height);
} // namespace Renderer
