#pragma once

#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_BoundingBox.h"
#include "foundation/math/Math_Matrix4.h"
#include "render/scene/Engine_Mesh.h"

namespace Engine
{
// A node's box in world space, the local box it is recomputed from, and a
// translucent box mesh in a colour of its own for showing the box.
class BoundingVolume
{
public:
    // Triangle indices of the box mesh over the corner order of
    // Math::BoundingBox: faces z front, y max, z back, y min, x max, x min.
    static constexpr uint32_t kBoxIndices[36] = {0, 1, 5, 0, 5, 4, 3, 2, 1, 3, 1, 0, 3, 6, 2, 3, 7, 6,
                                                 5, 6, 4, 4, 6, 7, 0, 7, 3, 0, 4, 7, 2, 6, 1, 6, 5, 1};

    // The +-5 cube; the mesh colour takes three draws of the engine's generator.
    BoundingVolume();
    // Both boxes copied, the mesh cloned.
    BoundingVolume(const BoundingVolume& other);
    BoundingVolume& operator=(const BoundingVolume& other);

    const Math::BoundingBox& GetBox() const { return current; }
    const Math::BoundingBox& GetLocalBox() const { return local; }
    // Current corner k := matrix x local corner k; centre and planes stay.
    void Transform(const Math::Matrix4& matrix);
    // Current box := the box around it and the other's current box.
    void Merge(const BoundingVolume& other);
    void SetBox(const Math::BoundingBox& box);
    // Mesh vertices := current corners.
    void RefreshMesh();
    const Core::Pointer<Mesh>& GetMesh() const { return mesh; }

private:
    Math::BoundingBox current;
    Math::BoundingBox local;
    Core::Pointer<Mesh> mesh;
};
} // namespace Engine
