/*
 * Builds an axis-aligned box from its six extents; the arguments are not sorted, so each minimum
 * must be passed in its own place.
 */
#include "render/scene/Engine_BoxCorners.h"

namespace Engine
{
Math::BoundingBox BoxFromExtents(float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
{
    Math::BoundingBox box;
    // Corners 0 to 3 lie at maxY, and corner k + 4 is directly below corner k.
    box.corners[0] = Math::Vector3D(maxX, maxY, maxZ);
    box.corners[1] = Math::Vector3D(minX, maxY, maxZ);
    box.corners[2] = Math::Vector3D(minX, maxY, minZ);
    box.corners[3] = Math::Vector3D(maxX, maxY, minZ);
    box.corners[4] = Math::Vector3D(maxX, minY, maxZ);
    box.corners[5] = Math::Vector3D(minX, minY, maxZ);
    box.corners[6] = Math::Vector3D(minX, minY, minZ);
    box.corners[7] = Math::Vector3D(maxX, minY, minZ);
    box.center = Math::Vector3D((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, (minZ + maxZ) * 0.5f);
    return box;
}
} // namespace Engine
