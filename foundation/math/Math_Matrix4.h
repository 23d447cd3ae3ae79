#pragma once

#include "foundation/math/Math_Vector3D.h"
#include "foundation/math/Math_Vector4D.h"

namespace Core
{
class File;
}

namespace Math
{
// A 4x4 transform in OpenGL's element order (column-major): m[4*c + r] is row
// r, column c; an affine transform keeps its translation in m[12..14]. Points
// are column vectors (x, y, z, 1).
class Matrix4
{
public:
    float m[16];

    Matrix4() { SetIdentity(); }
    Matrix4(const Matrix4& other) = default;
    Matrix4& operator=(const Matrix4& other) = default;

    float& operator[](int index) { return m[index]; }
    float operator[](int index) const { return m[index]; }

    void SetIdentity();
    static Matrix4 Identity() { return Matrix4(); }

    static Matrix4 Translation(float x, float y, float z);
    static Matrix4 Scaling(float x, float y, float z);
    // Rotation about z by degrees (counter-clockwise seen from +z).
    static Matrix4 RotationZ(float degrees);
    static void MakeRotationZ(Matrix4& out, float degrees);
    // Perspective projection looking down -z.
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    // Orthographic projection with a depth range of -1 to 1.
    static Matrix4 Orthographic(float left, float right, float bottom, float top);

    // this x other.
    Matrix4 operator*(const Matrix4& other) const;

    void Transpose();
    float GetDeterminant() const;
    // In place; a matrix whose determinant is exactly 0 is left unchanged.
    void Invert();
    // The inverse of m, or a copy of m when |determinant| < 0.0005.
    static Matrix4 Inverse(const Matrix4& m);

private:
    // The adjugate (transposed cofactors) of m and m's determinant.
    static float Adjugate(const float* m, float* out);
};

// The point p with w = 1 and no division by the resulting w.
Vector3D operator*(const Matrix4& m, const Vector3D& p);
// The full product with a four-component column vector.
Vector4D operator*(const Matrix4& m, const Vector4D& v);
// Every element times s.
Matrix4 operator*(const Matrix4& m, float s);

// File form: the 16 elements in storage order as one 64-byte block of
// little-endian floats. Both return the stream.
Core::File& WriteMatrix4(Core::File& file, const Matrix4& m);
Core::File& ReadMatrix4(Core::File& file, Matrix4& m);
} // namespace Math
