#pragma once

#include "foundation/math/Math_Vector3D.h"

namespace Math
{
// The plane a*x + b*y + c*z + d = 0 with a stored point on it and its normal
// (a, b, c), not necessarily of unit length.
class Plane
{
public:
    Vector3D point;
    Vector3D normal;
    float a;
    float b;
    float c;
    float d;

    Plane() : point(), normal(), a(0.0f), b(0.0f), c(0.0f), d(0.0f) {}
    Plane(const Plane& other) = default;
    Plane& operator=(const Plane& other) = default;

    // Stores the coefficients, takes the point on the plane from the first of
    // c, b, a whose magnitude reaches 0.0005 (keeping the old point when none
    // does) and sets the normal to (a, b, c).
    void Set(float aValue, float bValue, float cValue, float dValue);

    // normal and (a, b, c) from normal, d = -(point . normal).
    void SetFromPointAndNormal(const Vector3D& pointOnPlane, const Vector3D& planeNormal);
};
} // namespace Math
