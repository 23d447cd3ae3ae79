#pragma once

#include "foundation/math/Math_ClassificationResult.h"
#include "foundation/math/Math_Matrix4.h"
#include "foundation/math/Math_Plane.h"
#include "foundation/math/Math_Vector3D.h"

namespace Math
{
class BoundingBox;

// The view volume for culling: the projection it came from, six planes whose
// normals point inwards, and the eight corners.
class Frustum
{
public:
    // Plane order.
    static constexpr int kTop = 0;
    static constexpr int kBottom = 1;
    static constexpr int kNear = 2;
    static constexpr int kFar = 3;
    static constexpr int kRight = 4;
    static constexpr int kLeft = 5;

    Matrix4 projection;
    Plane planes[6];
    // 0 (W, H, -N), 1 (-W, H, -N), 2 (-Wf, Hf, -F), 3 (Wf, Hf, -F), then the
    // same four with -H / -Hf.
    Vector3D corners[8];

    Frustum() = default;
    Frustum(const Frustum& other) = default;
    Frustum& operator=(const Frustum& other) = default;

    // Stores the projection and derives corners and planes from it (in camera
    // space; the frustum is taken as symmetric about its axis).
    void SetProjection(const Matrix4& projectionMatrix);

    // Moves the current planes and corners by the transform; calls compose.
    void Transform(const Matrix4& transform);

    // INSIDE, INTERSECT (partly inside) or OUTSIDE (all corners behind one plane).
    ClassificationResult Classify(const BoundingBox& box) const;
};
} // namespace Math
