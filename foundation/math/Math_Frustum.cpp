/*
 * Builds a culling volume from a perspective matrix, moves it and tests boxes against it.
 * SetProjection overwrites corners and planes in camera space, so it has to run before Transform,
 * which edits them in place. Classify reads only the planes, so the box must be in the space they
 * were last moved to.
 */
#include "foundation/math/Math_Frustum.h"

#include "foundation/math/Math_BoundingBox.h"

#include <cmath>

namespace Math
{
namespace
{
// Divides d along with the normal, so the plane stays where it is: (0, 0, 2, 4) becomes (0, 0, 1,
// 2). The normal must not be zero.
void SetNormalised(Plane& plane, float a, float b, float c, float d)
{
    float length = std::sqrt(a * a + b * b + c * c);
    plane.Set(a / length, b / length, c / length, d / length);
}
} // namespace

void Frustum::SetProjection(const Matrix4& projectionMatrix)
{
    projection = projectionMatrix;
    const float* m = projection.m;

    // Solves a perspective matrix's depth terms backwards: near 1 and far 3 give m[10] = -2 and
    // m[14] = -3, so -3 / -1 = 3 and -3 / -3 = 1.
    float farZ = m[14] / (m[10] + 1.0f);
    float nearZ = m[14] / (m[10] - 1.0f);
    float halfWidth = nearZ * (m[8] + 1.0f) / m[0];
    float halfHeight = nearZ * (m[9] + 1.0f) / m[5];
    float ratio = farZ / nearZ;
    float farHalfWidth = ratio * halfWidth;
    float farHalfHeight = ratio * halfHeight;

    corners[0] = Vector3D(halfWidth, halfHeight, -nearZ);
    corners[1] = Vector3D(-halfWidth, halfHeight, -nearZ);
    corners[2] = Vector3D(-farHalfWidth, farHalfHeight, -farZ);
    corners[3] = Vector3D(farHalfWidth, farHalfHeight, -farZ);
    corners[4] = Vector3D(halfWidth, -halfHeight, -nearZ);
    corners[5] = Vector3D(-halfWidth, -halfHeight, -nearZ);
    corners[6] = Vector3D(-farHalfWidth, -farHalfHeight, -farZ);
    corners[7] = Vector3D(farHalfWidth, -farHalfHeight, -farZ);

    // Row r of the projection is (m[r], m[4 + r], m[8 + r], m[12 + r]).
    auto row = [m](int r, int k) { return m[4 * k + r]; };
    // Row 3 plus a row is the bound -w <= x, minus it x <= w; both signs leave the normal pointing
    // inwards.
    auto plane = [&](Plane& target, int otherRow, float sign)
    {
        SetNormalised(target, row(3, 0) + sign * row(otherRow, 0), row(3, 1) + sign * row(otherRow, 1),
                      row(3, 2) + sign * row(otherRow, 2), row(3, 3) + sign * row(otherRow, 3));
    };
    plane(planes[kTop], 1, -1.0f);
    plane(planes[kBottom], 1, 1.0f);
    plane(planes[kNear], 2, 1.0f);
    plane(planes[kFar], 2, -1.0f);
    plane(planes[kRight], 0, -1.0f);
    plane(planes[kLeft], 0, 1.0f);
}

void Frustum::Transform(const Matrix4& transform)
{
    // Planes move with the inverse transpose.
    Matrix4 planeTransform = transform;
    planeTransform.Invert();
    planeTransform.Transpose();
    for (Plane& plane : planes)
    {
        // Scaling changes the normal's length, hence the new normalisation.
        Vector4D moved = planeTransform * Vector4D(plane.a, plane.b, plane.c, plane.d);
        SetNormalised(plane, moved.x, moved.y, moved.z, moved.w);
    }
    for (Vector3D& corner : corners)
    {
        corner = transform * corner;
    }
}

ClassificationResult Frustum::Classify(const BoundingBox& box) const
{
    ClassificationResult result = INSIDE;
    for (const Plane& plane : planes)
    {
        int behind = 0;
        for (const Vector3D& corner : box.corners)
        {
            if (corner.ClassifyToPlane(plane) == BEHIND)
            {
                ++behind;
            }
        }
        if (behind == 8)
        {
            return OUTSIDE;
        }
        if (behind > 0)
        {
            // Not final, as a later plane may still have all eight corners behind it.
            result = INTERSECT;
        }
    }
    return result;
}
} // namespace Math
