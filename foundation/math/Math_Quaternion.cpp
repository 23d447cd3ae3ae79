/*
 * Composes rotation quaternions, builds them from an axis and an angle, and expands them into 4x4
 * matrices.
 */
#include "foundation/math/Math_Quaternion.h"

#include "foundation/math/Math_Constants.h"
#include "foundation/math/Math_Matrix4.h"

#include <cmath>

namespace Math
{
Quaternion& Quaternion::operator*=(const Quaternion& q)
{
    // The old components are kept because each line below needs all four, while w, x and y are
    // overwritten on the way.
    const float w1 = w, x1 = x, y1 = y, z1 = z;
    w = w1 * q.w - x1 * q.x - y1 * q.y - z1 * q.z;
    x = w1 * q.x + x1 * q.w + y1 * q.z - z1 * q.y;
    y = w1 * q.y - x1 * q.z + y1 * q.w + z1 * q.x;
    z = w1 * q.z + x1 * q.y - y1 * q.x + z1 * q.w;
    return *this;
}

void Quaternion::Normalize()
{
    float norm = std::sqrt(w * w + x * x + y * y + z * z);
    if (norm == 0.0f)
    {
        return;
    }
    float k = 1.0f / norm;
    w *= k;
    x *= k;
    y *= k;
    z *= k;
}

Quaternion Quaternion::FromAxisAngle(Vector3D& axis, float degrees)
{
    Quaternion result(1.0f, 0.0f, 0.0f, 0.0f);
    float half = degrees * kHalfDegreeToRadians;
    axis.Normalize();
    // A quaternion carries half the angle: 90 degrees about (0, 0, 2) first makes the axis (0, 0,
    // 1), then gives w and z of about 0.707.
    float s = std::sin(half);
    result.x = s * axis.x;
    result.y = s * axis.y;
    result.z = s * axis.z;
    result.w = std::cos(half);
    // Takes out rounding drift. With a zero axis only w is left, and it becomes 1 or -1, which is
    // no rotation.
    result.Normalize();
    return result;
}

void Quaternion::ToMatrix(const Quaternion& q, Matrix4& out)
{
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    float* m = out.m;
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y - w * z);
    m[2] = 2.0f * (x * z + w * y);
    m[3] = 0.0f;
    m[4] = 2.0f * (x * y + w * z);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z - w * x);
    m[7] = 0.0f;
    m[8] = 2.0f * (x * z - w * y);
    m[9] = 2.0f * (y * z + w * x);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}
} // namespace Math
