/*
 * Feeds geometry to the renderer by one of two routes: client arrays read straight from the mesh's
 * lists, or vertex and index buffers it shares with its copies. On either route the caller binds
 * first, draws ranges by index, then unbinds. The bind calls copy nothing themselves.
 */
#include "render/scene/Engine_Mesh.h"

#include <cassert>

#include "render/renderer/Renderer_IRenderer.h"

namespace Engine
{
namespace
{
// An empty list must give null explicitly: after Clear the vector keeps its storage, so data()
// could still return an address.
template <class T> const float* FloatsOf(const std::vector<T>& list)
{
    return list.empty() ? nullptr : reinterpret_cast<const float*>(list.data());
}
} // namespace

// Counts up from 1 across the process, so 0 is never a mesh's serial.
uint64_t Mesh::NextSerial()
{
    static uint64_t next = 0;
    return ++next;
}

// The serial is left out of the list on purpose: its default initializer runs, giving the copy a
// number of its own.
Mesh::Mesh(const Mesh& other)
    : Core::Object(other), ranges(other.ranges), vertices(other.vertices),
      secondVertices(other.secondVertices), normals(other.normals), secondNormals(other.secondNormals),
      colors(other.colors), secondaryColors(other.secondaryColors),
      textureCoordinates(other.textureCoordinates), indices(other.indices), effects(other.effects),
      vertexBuffer(other.vertexBuffer), indexBuffer(other.indexBuffer), primitiveType(other.primitiveType)
{
}

Core::Object* Mesh::Clone() const
{
    return new (__FILE__, __LINE__) Mesh(*this);
}

void Mesh::SetVertex(size_t i, const Math::Vector3D& position)
{
    assert(i < vertices.size());
    vertices[i] = position;
}

void Mesh::SetColor(size_t i, const Math::Vector4D& color)
{
    assert(i < colors.size());
    colors[i] = color;
}

void Mesh::Clear()
{
    ranges.clear();
    vertices.clear();
    secondVertices.clear();
    normals.clear();
    secondNormals.clear();
    colors.clear();
    secondaryColors.clear();
    textureCoordinates.clear();
    indices.clear();
    effects.clear();
}

void Mesh::BindArrays(Renderer::IRenderer& renderer) const
{
    // The second positions and normals, when filled, take the place of the first. Positions and
    // indices are bound only when present, while the other attributes are set to null when empty.
    if (!secondVertices.empty())
        renderer.SetVertexArray(FloatsOf(secondVertices));
    else if (!vertices.empty())
        renderer.SetVertexArray(FloatsOf(vertices));
    if (!indices.empty())
        renderer.SetIndexArray32(indices.data());
    renderer.SetNormalArray(!secondNormals.empty() ? FloatsOf(secondNormals) : FloatsOf(normals));
    renderer.SetColorArray(FloatsOf(colors));
    renderer.SetSecondaryColorArray(FloatsOf(secondaryColors));
    renderer.SetTextureCoordinateArray(0, FloatsOf(textureCoordinates));
    renderer.SetPrimitiveType(primitiveType);
}

void Mesh::UnbindArrays(Renderer::IRenderer& renderer) const
{
    renderer.SetVertexArray(nullptr);
    renderer.SetIndexArray32(nullptr);
    renderer.SetNormalArray(nullptr);
    renderer.SetColorArray(nullptr);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetTextureCoordinateArray(0, nullptr);
}

void Mesh::DrawRange(Renderer::IRenderer& renderer, int32_t rangeIndex) const
{
    const MeshRange& range = GetRange(rangeIndex);
    renderer.DrawRange(range.firstIndex, range.lastIndex);
}

void Mesh::BindBuffers(Renderer::IRenderer& renderer) const
{
    renderer.SetVertexBuffer(0, vertexBuffer);
    renderer.SetIndexBuffer(indexBuffer);
}

void Mesh::DrawIndexedRange(Renderer::IRenderer& renderer, int32_t rangeIndex) const
{
    // The draw takes a triangle count, not the range's last index.
    const MeshRange& range = GetRange(rangeIndex);
    // The last index is inclusive: a range from 6 to 11 holds 6 indices, so 2 triangles.
    renderer.DrawIndexedPrimitives(4, range.firstIndex, (range.lastIndex - range.firstIndex + 1) / 3);
}

void Mesh::UnbindBuffers(Renderer::IRenderer& renderer) const
{
    renderer.SetVertexBuffer(0, nullptr);
    renderer.SetIndexBuffer(nullptr);
}
} // namespace Engine
