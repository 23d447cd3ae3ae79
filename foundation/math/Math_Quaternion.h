#pragma once

#include "foundation/math/Math_Vector3D.h"

namespace Math
{
class Matrix4;

// A rotation quaternion, scalar part first. Callers set all four components;
// a default-made one is all zero until they do.
class Quaternion
{
public:
    float w;
    float x;
    float y;
    float z;

    Quaternion() : w(0.0f), x(0.0f), y(0.0f), z(0.0f) {}
    Quaternion(float wValue, float xValue, float yValue, float zValue)
        : w(wValue), x(xValue), y(yValue), z(zValue)
    {
    }
    Quaternion(const Quaternion& other) = default;
    Quaternion& operator=(const Quaternion& other) = default;

    // This becomes the Hamilton product this * q.
    Quaternion& operator*=(const Quaternion& q);

    // Divides all four by the norm unless the norm is exactly 0.
    void Normalize();

    // The rotation by degrees about axis. The axis is normalised in place: the
    // caller's vector changes.
    static Quaternion FromAxisAngle(Vector3D& axis, float degrees);

    // The rotation matrix of q (q is not normalised first).
    static void ToMatrix(const Quaternion& q, Matrix4& out);
};
} // namespace Math
