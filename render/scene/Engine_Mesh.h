#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Vector3D.h"
#include "foundation/math/Math_Vector4D.h"
#include "render/renderer/Renderer_Effect.h"
#include "render/renderer/Renderer_IVertexBuffer.h"

namespace Renderer
{
class IRenderer;
}

namespace Engine
{
// A run of indices a render item can name; reserved is -1 in every range.
struct MeshRange
{
    int32_t firstIndex = 0;
    int32_t lastIndex = 0;
    int32_t reserved = -1;
    bool transparent = false;
};

// The scene graph's geometry: parallel vertex attribute lists, 32-bit
// indices and the ranges drawn by render items. The render queue binds the
// lists as client arrays and draws one range per item.
class Mesh : public Core::Object
{
public:
    struct TextureCoordinate
    {
        float u = 0.0f;
        float v = 0.0f;
    };

    Mesh() = default;
    // Every list copied; effects and buffers shared.
    Mesh(const Mesh& other);

    Core::Object* Clone() const override;

    void AddRange(const MeshRange& range) { ranges.push_back(range); }
    void AddVertex(const Math::Vector3D& position) { vertices.push_back(position); }
    void AddColor(const Math::Vector4D& color) { colors.push_back(color); }
    void AddTextureCoordinate(float u, float v) { textureCoordinates.push_back({u, v}); }
    void AddIndex(uint32_t index) { indices.push_back(index); }
    void AddEffect(const Core::Pointer<Renderer::Effect>& effect) { effects.push_back(effect); }
    void ReserveVertices(size_t n) { vertices.reserve(n); }
    void ReserveColors(size_t n) { colors.reserve(n); }
    void ReserveTextureCoordinates(size_t n) { textureCoordinates.reserve(n); }
    // i must be below the list's length.
    void SetVertex(size_t i, const Math::Vector3D& position);
    void SetColor(size_t i, const Math::Vector4D& color);
    // Empties every list; the storage, buffers and primitive type stay.
    void Clear();

    // No range check: callers name ranges that exist.
    const MeshRange& GetRange(int32_t index) const { return ranges[static_cast<size_t>(index)]; }
    size_t GetRangeCount() const { return ranges.size(); }

    void BindArrays(Renderer::IRenderer& renderer) const;
    void UnbindArrays(Renderer::IRenderer& renderer) const;
    void DrawRange(Renderer::IRenderer& renderer, int32_t rangeIndex) const;

    const Core::Pointer<Renderer::IVertexBuffer>& GetVertexBuffer() const { return vertexBuffer; }
    const Core::Pointer<Renderer::IIndexBuffer>& GetIndexBuffer() const { return indexBuffer; }
    void BindBuffers(Renderer::IRenderer& renderer) const;
    // Draws the range as triangles from the bound index buffer.
    void DrawIndexedRange(Renderer::IRenderer& renderer, int32_t rangeIndex) const;
    void UnbindBuffers(Renderer::IRenderer& renderer) const;

    std::vector<MeshRange> ranges;
    std::vector<Math::Vector3D> vertices;
    std::vector<Math::Vector3D> secondVertices;
    std::vector<Math::Vector3D> normals;
    std::vector<Math::Vector3D> secondNormals;
    std::vector<Math::Vector4D> colors;
    std::vector<Math::Vector4D> secondaryColors;
    std::vector<TextureCoordinate> textureCoordinates;
    std::vector<uint32_t> indices;
    std::vector<Core::Pointer<Renderer::Effect>> effects;
    Core::Pointer<Renderer::IVertexBuffer> vertexBuffer;
    Core::Pointer<Renderer::IIndexBuffer> indexBuffer;
    int32_t primitiveType = 4;

    // A number fixed at creation: the render queue orders distinct meshes by
    // it, so two runs draw in the same order whatever the addresses.
    uint64_t GetSerial() const { return serial; }

private:
    uint64_t serial = NextSerial();
    static uint64_t NextSerial();
};

static_assert(sizeof(Math::Vector3D) == 3 * sizeof(float), "positions are bound as packed floats");
static_assert(sizeof(Math::Vector4D) == 4 * sizeof(float), "colours are bound as packed floats");
static_assert(sizeof(Mesh::TextureCoordinate) == 2 * sizeof(float), "coordinates are bound as packed floats");
} // namespace Engine
