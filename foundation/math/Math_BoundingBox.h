#pragma once

#include "foundation/math/Math_Plane.h"
#include "foundation/math/Math_Vector3D.h"

#include <span>

namespace Math
{
// An axis-aligned box for culling: centre, eight corners and six face planes
// whose normals point outwards (their length is the face's area).
// Corner order: 0 (X, Y, Z), 1 (x, Y, Z), 2 (x, Y, z), 3 (X, Y, z),
// 4 (X, y, Z), 5 (x, y, Z), 6 (x, y, z), 7 (X, y, z) with capitals the maxima.
// Plane order: +y, -y, +z, -z, +x, -x.
class BoundingBox
{
public:
    Vector3D center;
    Vector3D corners[8];
    Plane planes[6];

    BoundingBox() = default;
    BoundingBox(const BoundingBox& other) = default;
    BoundingBox& operator=(const BoundingBox& other) = default;

    // The box around every corner of every box, grown by margin on each side
    // (a negative margin counts as 0; the centre ignores it). An empty list
    // gives a default box.
    static BoundingBox Fit(std::span<const BoundingBox> boxes, float margin);

    // The box around two boxes.
    static BoundingBox Combine(const BoundingBox& first, const BoundingBox& second, float margin);
};
} // namespace Math
