#pragma once

#include "foundation/math/Math_BoundingBox.h"

namespace Engine
{
// The box from (minX, minY, minZ) to (maxX, maxY, maxZ) with its corners in
// the scene graph's order (front is the larger z) and its centre set.
Math::BoundingBox BoxFromExtents(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
} // namespace Engine
