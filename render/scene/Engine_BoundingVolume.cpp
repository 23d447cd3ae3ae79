/*
 * Keeps a local box and the current box derived from it, plus a mesh for showing the latter.
 * Transform rebuilds the current corners from the local ones, and Merge then widens the current
 * box. Neither touches the mesh, so RefreshMesh has to run before the mesh shows their result.
 */
#include "render/scene/Engine_BoundingVolume.h"

#include "foundation/core/Core_Random.h"

namespace Engine
{
namespace
{
float DrawChannel()
{
    return static_cast<float>(Core::RandomNext() / 32767.0);
}
} // namespace

BoundingVolume::BoundingVolume()
{
    // Separate statements fix the order of the three draws; as constructor arguments their order
    // would be unspecified.
    const float r = DrawChannel();
    const float g = DrawChannel();
    const float b = DrawChannel();
    const Math::Vector4D color(r, g, b, 0.5f);
    mesh = new (__FILE__, __LINE__) Mesh();
    mesh->AddRange({0, 35, -1, true});
    for (int k = 0; k < 8; ++k)
    {
        // Placeholder vertices: the mesh stays collapsed at the origin until RefreshMesh or SetBox
        // fills it.
        mesh->AddVertex(Math::Vector3D(0, 0, 0));
        mesh->AddColor(color);
    }
    for (uint32_t index : kBoxIndices)
        mesh->AddIndex(index);

    for (int k = 0; k < 8; ++k)
    {
        const bool maxX = k == 0 || k == 3 || k == 4 || k == 7;
        const bool maxY = k < 4;
        const bool front = k == 0 || k == 1 || k == 4 || k == 5;
        local.corners[k] = Math::Vector3D(maxX ? 5.0f : -5.0f, maxY ? 5.0f : -5.0f, front ? 5.0f : -5.0f);
    }
    current = local;
}

BoundingVolume::BoundingVolume(const BoundingVolume& other)
    : current(other.current), local(other.local), mesh(static_cast<Mesh*>(other.mesh->Clone()))
{
}

BoundingVolume& BoundingVolume::operator=(const BoundingVolume& other)
{
    if (this != &other)
    {
        current = other.current;
        local = other.local;
        // Cloning gives each volume its own vertices, so refreshing one does not move the other's
        // box.
        mesh = static_cast<Mesh*>(other.mesh->Clone());
    }
    return *this;
}

void BoundingVolume::Transform(const Math::Matrix4& matrix)
{
    // Starting from the local corners means repeated calls do not accumulate, and an earlier Merge
    // is overwritten.
    for (int k = 0; k < 8; ++k)
        current.corners[k] = matrix * local.corners[k];
}

void BoundingVolume::Merge(const BoundingVolume& other)
{
    current = Math::BoundingBox::Combine(current, other.current, 0.0f);
}

void BoundingVolume::SetBox(const Math::BoundingBox& box)
{
    local = box;
    current = box;
    RefreshMesh();
}

void BoundingVolume::RefreshMesh()
{
    for (int k = 0; k < 8; ++k)
        mesh->SetVertex(static_cast<size_t>(k), current.corners[k]);
}
} // namespace Engine
