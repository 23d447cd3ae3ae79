/*
 * Builds axis-aligned boxes around other boxes. Fit finds the extremes over all input corners,
 * pads them by the margin and derives the face planes from the new corners; Combine is Fit on two
 * boxes. The planes depend on the corner numbering, so the two must change together.
 */
#include "foundation/math/Math_BoundingBox.h"

namespace Math
{
namespace
{
Vector3D Cross(const Vector3D& u, const Vector3D& v)
{
    return CrossProduct(u.x, u.y, u.z, v.x, v.y, v.z);
}

// The face at corners[at] with the normal edge1 x edge2.
void SetFace(Plane& plane, const Vector3D* corners, int at, int to1, int to2)
{
    // Swapping to1 and to2 would turn the normal to point into the box.
    plane.SetFromPointAndNormal(corners[at], Cross(corners[to1] - corners[at], corners[to2] - corners[at]));
}
} // namespace

BoundingBox BoundingBox::Fit(std::span<const BoundingBox> boxes, float margin)
{
    BoundingBox result;
    if (boxes.empty())
    {
        return result;
    }
    if (margin < 0.0f)
    {
        margin = 0.0f;
    }

    // Starting from a real corner keeps minimum at or below maximum, so one value cannot pass both
    // and the else branches are enough.
    Vector3D minimum = boxes[0].corners[0];
    Vector3D maximum = minimum;
    for (const BoundingBox& box : boxes)
    {
        for (const Vector3D& corner : box.corners)
        {
            if (corner.x > maximum.x)
            {
                maximum.x = corner.x;
            }
            else if (corner.x < minimum.x)
            {
                minimum.x = corner.x;
            }
            if (corner.y > maximum.y)
            {
                maximum.y = corner.y;
            }
            else if (corner.y < minimum.y)
            {
                minimum.y = corner.y;
            }
            if (corner.z > maximum.z)
            {
                maximum.z = corner.z;
            }
            else if (corner.z < minimum.z)
            {
                minimum.z = corner.z;
            }
        }
    }

    result.center = Vector3D((minimum.x + maximum.x) / 2.0f, (minimum.y + maximum.y) / 2.0f,
                             (minimum.z + maximum.z) / 2.0f);

    const float X = maximum.x + margin, x = minimum.x - margin;
    const float Y = maximum.y + margin, y = minimum.y - margin;
    const float Z = maximum.z + margin, z = minimum.z - margin;
    Vector3D* c = result.corners;
    c[0] = Vector3D(X, Y, Z);
    c[1] = Vector3D(x, Y, Z);
    c[2] = Vector3D(x, Y, z);
    c[3] = Vector3D(X, Y, z);
    c[4] = Vector3D(X, y, Z);
    c[5] = Vector3D(x, y, Z);
    c[6] = Vector3D(x, y, z);
    c[7] = Vector3D(X, y, z);

    // For a box 2 wide in x and 3 deep in z, the edges (0, 0, -3) and (-2, 0, 0) give (0, 6, 0):
    // outwards, with the area as its length.
    SetFace(result.planes[0], c, 0, 3, 1); // +y
    SetFace(result.planes[1], c, 4, 5, 7); // -y
    SetFace(result.planes[2], c, 4, 0, 5); // +z
    SetFace(result.planes[3], c, 6, 2, 7); // -z
    SetFace(result.planes[4], c, 4, 7, 0); // +x
    SetFace(result.planes[5], c, 5, 1, 6); // -x
    return result;
}

// Fit reads corners that already include earlier margins, so combining step by step adds the
// margin again each time: a maximum of 4 with margin 1 becomes 5, then 6.
BoundingBox BoundingBox::Combine(const BoundingBox& first, const BoundingBox& second, float margin)
{
    // A local pair, not a process-wide scratch list: the result is the same,
    // and the call works at any time and on any thread.
    const BoundingBox pair[2] = {first, second};
    return Fit(pair, margin);
}
} // namespace Math
