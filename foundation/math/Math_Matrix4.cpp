/*
 * Builds, multiplies, inverts and stores 4x4 matrices that act on column vectors. Storage is
 * column by column: row r, column c is m[4 * c + r], which puts a translation in m[12] to m[14].
 * Products apply the right-hand matrix first. Both inverse functions and the determinant rest on
 * Adjugate, but they treat nearly singular input differently. The projection builders follow a
 * camera looking down -z, with depth mapped to -1 to 1 in the perspective case.
 */
#include "foundation/math/Math_Matrix4.h"

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Constants.h"

#include <cmath>
#include <utility>

namespace Math
{
void Matrix4::SetIdentity()
{
    for (int i = 0; i < 16; ++i)
    {
        m[i] = 0.0f;
    }
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

Matrix4 Matrix4::Translation(float x, float y, float z)
{
    Matrix4 result;
    result.m[12] = x;
    result.m[13] = y;
    result.m[14] = z;
    return result;
}

Matrix4 Matrix4::Scaling(float x, float y, float z)
{
    Matrix4 result;
    result.m[0] = x;
    result.m[5] = y;
    result.m[10] = z;
    return result;
}

Matrix4 Matrix4::RotationZ(float degrees)
{
    Matrix4 result;
    MakeRotationZ(result, degrees);
    return result;
}

void Matrix4::MakeRotationZ(Matrix4& out, float degrees)
{
    float angle = degrees * kDegreesToRadians;
    float c = std::cos(angle);
    float s = std::sin(angle);
    for (int i = 0; i < 16; ++i)
    {
        out.m[i] = 0.0f;
    }
    // The first column is (c, s), so (1, 0) turned by 90 degrees lands on (0, 1). With column
    // storage, the minus sign belongs at m[4]; swapping it with m[1] would reverse the turn.
    out.m[0] = c;
    out.m[1] = s;
    out.m[4] = -s;
    out.m[5] = c;
    out.m[10] = 1.0f;
    out.m[15] = 1.0f;
}

Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ)
{
    // Half the field of view in radians, since the tangent spans from the axis to the top edge. At
    // 90 degrees t is 1, so m[5] is 1, and an aspect of 2 makes m[0] 0.5.
    double t = std::tan(static_cast<double>(fovYDegrees) * 0.5 * 0.017453292519943295);
    Matrix4 result;
    for (int i = 0; i < 16; ++i)
    {
        result.m[i] = 0.0f;
    }
    result.m[0] = static_cast<float>((1.0 / t) / aspect);
    result.m[5] = static_cast<float>(1.0 / t);
    // Near and far must differ. With near 1 and far 3 this is -2 and m[14] is -3: a point at z =
    // -1 gets depth -1 / 1 = -1, and one at z = -3 gets 3 / 3 = 1.
    result.m[10] = (nearZ + farZ) / (nearZ - farZ);
    result.m[14] = 2.0f * nearZ * farZ / (nearZ - farZ);
    // Copies -z into w, which makes the later division by w shrink distant things. m[15] has to
    // stay zero for this, so the loop above clears the whole matrix first.
    result.m[11] = -1.0f;
    return result;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top)
{
    Matrix4 result;
    for (int i = 0; i < 16; ++i)
    {
        result.m[i] = 0.0f;
    }
    // Maps left to -1 and right to 1: for 0 to 800 the scale is 0.0025 and m[12] is -1, so x = 800
    // gives 2 - 1 = 1. Opposite edges must differ, or the division is by zero.
    result.m[0] = 2.0f / (right - left);
    result.m[12] = (right + left) / (left - right);
    result.m[5] = 2.0f / (top - bottom);
    result.m[13] = (top + bottom) / (bottom - top);
    // There are no depth limits here: z only changes sign, and w stays 1.
    result.m[10] = -1.0f;
    result.m[15] = 1.0f;
    return result;
}

Matrix4 Matrix4::operator*(const Matrix4& other) const
{
    // Entry (r, c) is 0 + a(r,0) b(0,c) + a(r,1) b(1,c) + a(r,2) b(2,c) +
    // a(r,3) b(3,c), added left to right, as a loop over k would. Both
    // matrices are read once into locals: the scene graph multiplies many,
    // and the sanitised builds check every array read.
    const float a0 = m[0], a1 = m[1], a2 = m[2], a3 = m[3];
    const float a4 = m[4], a5 = m[5], a6 = m[6], a7 = m[7];
    const float a8 = m[8], a9 = m[9], a10 = m[10], a11 = m[11];
    const float a12 = m[12], a13 = m[13], a14 = m[14], a15 = m[15];
    Matrix4 result;
    for (int c = 0; c < 4; ++c)
    {
        const float b0 = other.m[4 * c], b1 = other.m[4 * c + 1], b2 = other.m[4 * c + 2],
                    b3 = other.m[4 * c + 3];
        float* out = result.m + 4 * c;
        // Each pass fills one column of the result. The leading 0.0f matters for signed zeros: a
        // sum of negative zeros alone would stay -0, while starting from +0 gives +0.
        out[0] = 0.0f + a0 * b0 + a4 * b1 + a8 * b2 + a12 * b3;
        out[1] = 0.0f + a1 * b0 + a5 * b1 + a9 * b2 + a13 * b3;
        out[2] = 0.0f + a2 * b0 + a6 * b1 + a10 * b2 + a14 * b3;
        out[3] = 0.0f + a3 * b0 + a7 * b1 + a11 * b2 + a15 * b3;
    }
    return result;
}

void Matrix4::Transpose()
{
    for (int r = 0; r < 4; ++r)
    {
        // Starts above the diagonal so that each pair is swapped once; covering the full square
        // would swap every pair back.
        for (int c = r + 1; c < 4; ++c)
        {
            std::swap(m[4 * c + r], m[4 * r + c]);
        }
    }
}

// Fills inv with the transposed cofactors and returns the determinant; inv becomes the inverse
// only after division by it. The two arrays must not overlap, because a is still read after inv
// has been partly written. The formulas suit row or column storage alike, since transposing a
// matrix transposes its inverse.
float Matrix4::Adjugate(const float* a, float* inv)
{
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along a[0] to a[3], reusing the four cofactors already computed for them.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

float Matrix4::GetDeterminant() const
{
    float adjugate[16];
    return Adjugate(m, adjugate);
}

void Matrix4::Invert()
{
    float adjugate[16];
    float determinant = Adjugate(m, adjugate);
    // Only an exactly zero determinant is refused, and the matrix then stays as it was. Inverse
    // has a wider limit: a uniform scale of 0.05 has determinant 0.000125, which Invert turns into
    // a scale of 20 but Inverse hands back unchanged.
    if (determinant == 0.0f)
    {
        return;
    }
    for (int i = 0; i < 16; ++i)
    {
        m[i] = adjugate[i] / determinant;
    }
}

Matrix4 Matrix4::Inverse(const Matrix4& source)
{
    Matrix4 result;
    // The result doubles as the adjugate buffer, which works because it is separate from source.
    float determinant = Adjugate(source.m, result.m);
    if (determinant > -kEpsilon && determinant < kEpsilon)
    {
        return source;
    }
    for (int i = 0; i < 16; ++i)
    {
        result.m[i] /= determinant;
    }
    return result;
}

Vector3D operator*(const Matrix4& m, const Vector3D& p)
{
    const float* e = m.m;
    // Takes w as 1, so the translation applies, and drops the resulting w without dividing. That
    // suits affine matrices; a projection needs the Vector4D form, which keeps w.
    return Vector3D(e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12],
                    e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                    e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]);
}

Vector4D operator*(const Matrix4& m, const Vector4D& v)
{
    const float* e = m.m;
    return Vector4D(e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12] * v.w,
                    e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13] * v.w,
                    e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14] * v.w,
                    e[3] * v.x + e[7] * v.y + e[11] * v.z + e[15] * v.w);
}

Matrix4 operator*(const Matrix4& m, float s)
{
    Matrix4 result;
    for (int i = 0; i < 16; ++i)
    {
        // The bottom row is scaled as well, so w grows by s in the Vector4D product.
        result.m[i] = m.m[i] * s;
    }
    return result;
}

Core::File& WriteMatrix4(Core::File& file, const Matrix4& m)
{
    // The elements go out as one raw block in memory order, column by column, so this size is part
    // of the file form. ReadMatrix4 must ask for the same 64 bytes.
    static_assert(sizeof(m.m) == 64);
    file.Write(m.m, sizeof(m.m));
    return file;
}

Core::File& ReadMatrix4(Core::File& file, Matrix4& m)
{
    file.Read(m.m, sizeof(m.m));
    return file;
}
} // namespace Math
