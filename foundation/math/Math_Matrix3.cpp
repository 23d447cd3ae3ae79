/*
 * Builds, combines, inverts and stores 3x3 matrices that act on 2D points as column vectors.
 * Elements are kept row by row, unlike Matrix4, so indices can't be carried over between the two.
 * In a product the right-hand matrix acts first. The builders start from the identity that the
 * constructor sets.
 */
#include "foundation/math/Math_Matrix3.h"

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Constants.h"

#include <cmath>

namespace Math
{
void Matrix3::SetIdentity()
{
    for (int i = 0; i < 9; ++i)
    {
        m[i] = 0.0f;
    }
    m[0] = m[4] = m[8] = 1.0f;
}

Matrix3 Matrix3::operator*(const Matrix3& other) const
{
    Matrix3 result;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
            {
                // Row r of this matrix meets column c of the other. Translation(2, 3) *
                // Rotation(90) therefore turns (1, 0) to (0, 1) before moving it to (2, 4).
                sum += m[3 * r + k] * other.m[3 * k + c];
            }
            result.m[3 * r + c] = sum;
        }
    }
    return result;
}

Matrix3 Matrix3::Translation(float x, float y)
{
    Matrix3 result;
    result.m[2] = x;
    result.m[5] = y;
    return result;
}

Matrix3 Matrix3::Translation(const Point2D& offset)
{
    return Translation(offset.x, offset.y);
}

Matrix3 Matrix3::Rotation(float degrees)
{
    float angle = degrees * kDegreesToRadians;
    float c = std::cos(angle);
    float s = std::sin(angle);
    Matrix3 result;
    result.m[0] = c;
    result.m[1] = -s;
    result.m[2] = 0.0f;
    result.m[3] = s;
    result.m[4] = c;
    result.m[5] = 0.0f;
    result.m[6] = 0.0f;
    result.m[7] = 0.0f;
    result.m[8] = 1.0f;
    return result;
}

Point2D Matrix3::TransformPoint(const Matrix3& matrix, const Point2D& p)
{
    const float* e = matrix.m;
    // The point's third coordinate is taken as 1, and the bottom row is neither read nor divided
    // by, so the matrix must be affine.
    return Point2D(e[0] * p.x + e[1] * p.y + e[2], e[3] * p.x + e[4] * p.y + e[5]);
}

Point2D Matrix3::TransformPointBottomRow(const Matrix3& matrix, const Point2D& p)
{
    const float* e = matrix.m;
    return Point2D(e[0] * p.x + e[1] * p.y + e[6], e[3] * p.x + e[4] * p.y + e[7]);
}

void Matrix3::GetInverse(const Matrix3& matrix, Matrix3& out)
{
    const float* e = matrix.m;
    float determinant = e[0] * (e[4] * e[8] - e[5] * e[7]) - e[1] * (e[3] * e[8] - e[5] * e[6]) +
                        e[2] * (e[3] * e[7] - e[4] * e[6]);
    // No status is returned, so a caller who must notice this case has to preset out. A uniform 2D
    // scale of 0.02 already falls here, its determinant being 0.0004.
    if (determinant > -kEpsilon && determinant < kEpsilon)
    {
        return;
    }
    // Built in a local first, so inverting a matrix into itself works too.
    float adjugate[9] = {
        e[4] * e[8] - e[5] * e[7], e[2] * e[7] - e[1] * e[8], e[1] * e[5] - e[2] * e[4],
        e[5] * e[6] - e[3] * e[8], e[0] * e[8] - e[2] * e[6], e[2] * e[3] - e[0] * e[5],
        e[3] * e[7] - e[4] * e[6], e[1] * e[6] - e[0] * e[7], e[0] * e[4] - e[1] * e[3],
    };
    for (int i = 0; i < 9; ++i)
    {
        out.m[i] = adjugate[i] / determinant;
    }
}

void Matrix3::Write(Core::File& file) const
{
    for (float element : m)
    {
        file.WriteFloat(element);
    }
}

void Matrix3::Read(Core::File& file)
{
    // Must keep the element order that Write uses.
    for (float& element : m)
    {
        element = file.ReadFloat();
    }
}

Matrix3 operator*(const Matrix3& matrix, float s)
{
    Matrix3 result;
    for (int i = 0; i < 9; ++i)
    {
        // The bottom row is scaled too, but TransformPoint ignores it, so doubling a matrix
        // doubles the points it yields.
        result.m[i] = matrix.m[i] * s;
    }
    return result;
}

Matrix3 operator*(float s, const Matrix3& matrix)
{
    return matrix * s;
}
} // namespace Math
