#pragma once

#include "foundation/math/Math_Point2D.h"

namespace Core
{
class File;
}

namespace Math
{
// A 3x3 transform of 2D points, row-major: m[3*r + c] is row r, column c. A 2D
// affine transform keeps its translation in m[2] and m[5]; the bottom row is
// normally (0, 0, 1).
class Matrix3
{
public:
    float m[9];

    Matrix3() { SetIdentity(); }
    Matrix3(const Matrix3& other) = default;
    Matrix3& operator=(const Matrix3& other) = default;

    float& operator[](int index) { return m[index]; }
    float operator[](int index) const { return m[index]; }

    void SetIdentity();

    // this x other.
    Matrix3 operator*(const Matrix3& other) const;

    static Matrix3 Translation(float x, float y);
    static Matrix3 Translation(const Point2D& offset);
    // Counter-clockwise rotation by degrees.
    static Matrix3 Rotation(float degrees);

    // (m0*x + m1*y + m2, m3*x + m4*y + m5).
    static Point2D TransformPoint(const Matrix3& matrix, const Point2D& p);
    // (m0*x + m1*y + m6, m3*x + m4*y + m7): the offset comes from the bottom
    // row, so on a pure rotation this turns a direction.
    static Point2D TransformPointBottomRow(const Matrix3& matrix, const Point2D& p);

    // out = the inverse of matrix; out is left untouched when |determinant| < 0.0005.
    static void GetInverse(const Matrix3& matrix, Matrix3& out);

    // File form: the nine elements in storage order, 4-byte little-endian floats.
    void Write(Core::File& file) const;
    void Read(Core::File& file);
};

// Every element times s.
Matrix3 operator*(const Matrix3& matrix, float s);
Matrix3 operator*(float s, const Matrix3& matrix);
} // namespace Math
