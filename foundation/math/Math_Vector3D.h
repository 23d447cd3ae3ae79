#pragma once

#include "foundation/math/Math_ClassificationResult.h"

#include <cmath>

namespace Math
{
class Plane;

// A 3D point or direction: three single-precision floats, no virtual table.
class Vector3D
{
public:
    float x;
    float y;
    float z;

    Vector3D() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3D(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    Vector3D(const Vector3D& other) = default;
    Vector3D& operator=(const Vector3D& other) = default;

    Vector3D operator-(const Vector3D& v) const { return Vector3D(x - v.x, y - v.y, z - v.z); }
    Vector3D& operator+=(const Vector3D& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3D operator*(float s) const { return Vector3D(x * s, y * s, z * s); }

    float Dot(const Vector3D& v) const { return x * v.x + y * v.y + z * v.z; }
    float GetLength() const { return std::sqrt(x * x + y * y + z * z); }

    // Divides by the length in place unless the length is exactly 0.
    void Normalize();

    // The side of the plane the point lies on: INTERSECT within 0.05 of the
    // plane's stored point (or exactly on the plane), IN_FRONT or BEHIND.
    ClassificationResult ClassifyToPlane(const Plane& plane) const;
};

// (ay*bz - az*by, az*bx - ax*bz, ax*by - ay*bx).
inline Vector3D CrossProduct(float ax, float ay, float az, float bx, float by, float bz)
{
    return Vector3D(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
}
} // namespace Math
