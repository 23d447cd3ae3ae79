/*
 * Checks the 4x4 and 3x3 matrices through their element arrays and through transformed points. The
 * two use different layouts: the 4x4 keeps its translation in elements 12 to 14 and the 3x3 in
 * elements 2 and 5, so the indices here pin the storage order. In both, the right operand of a
 * product acts first. Inversion is checked by multiplying back to the identity and at small
 * determinants.
 */
#include <gtest/gtest.h>

#include "foundation/math/Math_Matrix3.h"
#include "foundation/math/Math_Matrix4.h"
#include "tests/foundation/math/MathTestHelpers.h"

using namespace Math;
using MathTest::Near;

namespace
{
// Scaling supplies the first three diagonal elements and d replaces element 15. The determinant is
// then simply a * b * c * d.
Matrix4 Diagonal(float a, float b, float c, float d)
{
    Matrix4 m = Matrix4::Scaling(a, b, c);
    m.m[15] = d;
    return m;
}

// A general affine transform: rotation, scale and translation.
Matrix4 SomeTransform()
{
    return Matrix4::Translation(3, -2, 5) * Matrix4::RotationZ(30) * Matrix4::Scaling(2, 0.5f, 4);
}

// Compares all 16 elements with an absolute tolerance; a tolerance of 0 asks for equal values.
void ExpectNearMatrix(const Matrix4& actual, const Matrix4& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
    }
}

TEST(Matrix4, ConstructionAndElementOrder)
{
    Matrix4 identity;
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(identity.m[i], (i % 5 == 0) ? 1.0f : 0.0f);
    }
    Matrix4 t = Matrix4::Translation(1, 2, 3);
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_TRUE(Near(t * Vector3D(0, 0, 0), Vector3D(1, 2, 3)));
    EXPECT_TRUE(Near(Matrix4::RotationZ(90) * Vector3D(1, 0, 0), Vector3D(0, 1, 0), 1e-6f));
    EXPECT_TRUE(Near(Matrix4::Scaling(2, 3, 4) * Vector3D(1, 1, 1), Vector3D(2, 3, 4)));

    // The 42 stands where a rotation has 0, so the test fails if MakeRotationZ writes only the
    // elements that hold sine and cosine. Elements 1 and 4 then show the signs: +sin 90 and -sin
    // 90.
    Matrix4 filled;
    filled.m[7] = 42;
    Matrix4::MakeRotationZ(filled, 90);
    EXPECT_EQ(filled.m[7], 0.0f);
    EXPECT_NEAR(filled.m[1], 1.0f, 1e-6f);
    EXPECT_NEAR(filled.m[4], -1.0f, 1e-6f);

    Matrix4 reset = Matrix4::Translation(4, 4, 4);
    reset.SetIdentity();
    ExpectNearMatrix(reset, Matrix4::Identity(), 0.0f);
}

TEST(Matrix4, ProductAppliesTheRightOperandFirst)
{
    // Scale, then translate.
    Matrix4 m = Matrix4::Translation(10, 0, 0) * Matrix4::Scaling(2, 2, 2);
    EXPECT_TRUE(Near(m * Vector3D(1, 1, 1), Vector3D(12, 2, 2)));
    // The point is moved first and then scaled: (1 + 10) * 2 = 22, against 1 * 2 + 10 = 12 above.
    Matrix4 other = Matrix4::Scaling(2, 2, 2) * Matrix4::Translation(10, 0, 0);
    EXPECT_TRUE(Near(other * Vector3D(1, 1, 1), Vector3D(22, 2, 2)));

    // The four-component product uses w; the point product takes w = 1 and does not divide.
    Vector4D direction = Matrix4::Translation(5, 5, 5) * Vector4D(1, 0, 0, 0);
    EXPECT_EQ(direction.x, 1.0f);
    EXPECT_EQ(direction.y, 0.0f);
    EXPECT_EQ(direction.w, 0.0f);
    Matrix4 projective;
    // With element 15 at 2 the w of the result would be 2; a division by it would give (0.5, 1,
    // 1.5).
    projective.m[15] = 2;
    Vector3D p = projective * Vector3D(1, 2, 3);
    EXPECT_TRUE(Near(p, Vector3D(1, 2, 3)));

    Matrix4 doubled = Matrix4::Translation(1, 2, 3) * 2.0f;
    EXPECT_EQ(doubled.m[0], 2.0f);
    EXPECT_EQ(doubled.m[14], 6.0f);
}

TEST(Matrix4, TransposeDeterminantAndInverse)
{
    Matrix4 t = Matrix4::Translation(1, 2, 3);
    t.Transpose();
    EXPECT_EQ(t.m[3], 1.0f);
    EXPECT_EQ(t.m[7], 2.0f);
    EXPECT_EQ(t.m[11], 3.0f);
    EXPECT_EQ(t.m[12], 0.0f);

    EXPECT_FLOAT_EQ(Diagonal(2, 3, 4, 5).GetDeterminant(), 120.0f);
    // Rotation and translation leave the determinant alone, so only the scale counts: 2 * 0.5 * 4
    // = 4.
    EXPECT_NEAR(SomeTransform().GetDeterminant(), 4.0f, 1e-5f);

    Matrix4 inverse = SomeTransform();
    inverse.Invert();
    // Invert works in place and Inverse returns its result; the two products put the inverse on
    // opposite sides, since it must cancel from either.
    ExpectNearMatrix(inverse * SomeTransform(), Matrix4::Identity());
    ExpectNearMatrix(SomeTransform() * Matrix4::Inverse(SomeTransform()), Matrix4::Identity());
}

TEST(Matrix4, SingularAndNearlySingularInverses)
{
    // With determinant 0 there is no inverse; the zeros must survive rather than turn into
    // infinity or NaN.
    Matrix4 zero = Matrix4::Identity() * 0.0f;
    zero.Invert();
    for (float e : zero.m)
    {
        EXPECT_EQ(e, 0.0f);
    }

    // Determinant 0.000001: Inverse refuses it (returns its input), Invert does not.
    Matrix4 small = Diagonal(0.01f, 0.01f, 0.01f, 1);
    ExpectNearMatrix(Matrix4::Inverse(small), small, 0.0f);
    small.Invert();
    EXPECT_NEAR(small.m[0], 100.0f, 1e-3f);
    EXPECT_NEAR(small.m[10], 100.0f, 1e-3f);
    EXPECT_NEAR(small.m[15], 1.0f, 1e-6f);
}

TEST(Matrix4, Projections)
{
    // cot(90 / 2) = 1 goes to element 5 and, divided by the aspect 2, to element 0. With near 1
    // and far 100 the depth terms are -(100 + 1) / 99 and -2 * 100 * 1 / 99.
    Matrix4 p = Matrix4::Perspective(90, 2, 1, 100);
    EXPECT_NEAR(p.m[0], 0.5f, 1e-6f);
    EXPECT_NEAR(p.m[5], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p.m[10], -101.0f / 99.0f);
    EXPECT_FLOAT_EQ(p.m[14], -200.0f / 99.0f);
    EXPECT_EQ(p.m[11], -1.0f);
    EXPECT_EQ(p.m[15], 0.0f);
    // A point on the near plane maps to depth -1 after the division by w.
    Vector4D nearPoint = p * Vector4D(0, 0, -1, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-5f);

    Matrix4 o = Matrix4::Orthographic(0, 800, 0, 600);
    EXPECT_TRUE(Near(o * Vector3D(0, 0, 0), Vector3D(-1, -1, 0)));
    EXPECT_TRUE(Near(o * Vector3D(800, 600, 0), Vector3D(1, 1, 0)));
    EXPECT_TRUE(Near(o * Vector3D(400, 300, 1), Vector3D(0, 0, -1)));
    EXPECT_EQ(o.m[15], 1.0f);
}

TEST(Matrix3, TransformsRowMajor)
{
    Matrix3 identity;
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(identity.m[i], (i % 4 == 0) ? 1.0f : 0.0f);
    }

    EXPECT_TRUE(Near(Matrix3::TransformPoint(Matrix3::Rotation(90), Point2D(1, 0)), Point2D(0, 1), 1e-6f));
    Matrix3 move = Matrix3::Translation(5, 7);
    EXPECT_EQ(move.m[2], 5.0f);
    EXPECT_EQ(move.m[5], 7.0f);
    EXPECT_EQ(Matrix3::TransformPoint(move, Point2D(1, 1)), Point2D(6, 8));
    // The bottom-row form takes its offset from elements 6 and 7, not 2 and 5.
    EXPECT_EQ(Matrix3::TransformPointBottomRow(move, Point2D(1, 1)), Point2D(1, 1));
    Matrix3 bottom;
    bottom.m[6] = 10;
    bottom.m[7] = 20;
    EXPECT_EQ(Matrix3::TransformPointBottomRow(bottom, Point2D(1, 1)), Point2D(11, 21));
    EXPECT_EQ(Matrix3::Translation(Point2D(5, 7)).m[5], 7.0f);

    // Rotate, then translate.
    Matrix3 m = Matrix3::Translation(10, 0) * Matrix3::Rotation(90);
    // (1, 0) turns to (0, 1) and then moves to (10, 1); the other order would give (0, 11).
    EXPECT_TRUE(Near(Matrix3::TransformPoint(m, Point2D(1, 0)), Point2D(10, 1), 1e-5f));

    Matrix3 scaled = 2.0f * Matrix3::Translation(1, 2);
    EXPECT_EQ(scaled.m[0], 2.0f);
    EXPECT_EQ(scaled.m[5], 4.0f);
    EXPECT_EQ((Matrix3::Translation(1, 2) * 3.0f).m[2], 3.0f);
}

TEST(Matrix3, Inverse)
{
    Matrix3 m = Matrix3::Translation(3, -4) * Matrix3::Rotation(30);
    Matrix3 inverse;
    Matrix3::GetInverse(m, inverse);
    Matrix3 product = inverse * m;
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_NEAR(product.m[i], (i % 4 == 0) ? 1.0f : 0.0f, 1e-5f) << "element " << i;
    }

    // Inverting into the same matrix gives the same result.
    Matrix3 inPlace = m;
    // Input and output are one object here, so the result is right only if no element is
    // overwritten while it is still needed.
    Matrix3::GetInverse(inPlace, inPlace);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_FLOAT_EQ(inPlace.m[i], inverse.m[i]) << "element " << i;
    }

    // Determinant 0.0001: out is left untouched.
    Matrix3 small;
    small.m[0] = small.m[4] = 0.01f;
    Matrix3 untouched = Matrix3::Translation(9, 9);
    Matrix3::GetInverse(small, untouched);
    EXPECT_EQ(untouched.m[2], 9.0f);
    EXPECT_EQ(untouched.m[0], 1.0f);
}
} // namespace
