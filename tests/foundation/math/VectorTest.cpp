/*
 * Exercises the arithmetic, length, angle and normalising code of the 2D, 3D and 4D vector types
 * and the point type, then quaternions and their conversion to a matrix. Inputs are small whole
 * numbers or simple fractions, so results can be checked by hand; exact comparison is used where
 * the sums are exact, and a tolerance where roots or trigonometry come in. Several tests fix edge
 * behaviour that callers can see: zero length, very short vectors, angles beside the axis, and
 * arguments changed in place. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "foundation/math/Math_Matrix4.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Quaternion.h"
#include "foundation/math/Math_Vector2D.h"
#include "foundation/math/Math_Vector3D.h"
#include "foundation/math/Math_Vector4D.h"
#include "tests/foundation/math/MathTestHelpers.h"

#include <cmath>
#include <numbers>
#include <type_traits>

using namespace Math;
using MathTest::Near;

namespace
{
TEST(Vector2D, ArithmeticKeepsPointsAndVectorsApart)
{
    // Checked while compiling, so a wrong result type stops the build before any test runs: the
    // difference of two points is a vector, and a point moved by a vector stays a point.
    static_assert(std::is_same_v<decltype(Point2D() - Point2D()), Vector2D>);
    static_assert(std::is_same_v<decltype(Point2D() + Vector2D()), Point2D>);
    static_assert(std::is_same_v<decltype(Point2D() - Vector2D()), Point2D>);
    // Eight bytes means two floats and nothing else: no padding and no virtual table pointer.
    static_assert(sizeof(Point2D) == 8 && sizeof(Vector2D) == 8);

    Point2D p(1, 2);
    Point2D q(4, 6);
    EXPECT_EQ(q - p, Vector2D(3, 4));
    EXPECT_EQ(p + Vector2D(3, 4), q);
    EXPECT_EQ(q - Vector2D(3, 4), p);
    EXPECT_EQ(Vector2D(1, 2) * 3.0f, Vector2D(3, 6));
    EXPECT_EQ(3.0f * Vector2D(1, 2), Vector2D(3, 6));
    EXPECT_EQ(Vector2D(3, 6) / 3.0f, Vector2D(1, 2));
    EXPECT_EQ(-Vector2D(1, -2), Vector2D(-1, 2));
    EXPECT_EQ(Vector2D(1, 2) + Vector2D(3, 4), Vector2D(4, 6));
    EXPECT_EQ(Vector2D(1, 2) - Vector2D(3, 4), Vector2D(-2, -2));

    // The chained form works only if += returns v itself: (1+1, 2+1) doubled is (4, 6). If it
    // returned a copy, v would stop at (2, 3).
    Vector2D v(1, 2);
    (v += Vector2D(1, 1)) *= 2.0f;
    EXPECT_EQ(v, Vector2D(4, 6));
    v -= Vector2D(4, 6);
    EXPECT_EQ(v, Vector2D(0, 0));

    // Equality is exact.
    EXPECT_NE(Vector2D(1, 2), Vector2D(1, 2.0000002f));
    // The operator is called directly for a differing and an equal pair, so != is tested on its
    // own and not just through ==.
    EXPECT_TRUE(Point2D(1, 2) != Point2D(1, 3));
    EXPECT_FALSE(Point2D(1, 2) != Point2D(1, 2));

    EXPECT_FLOAT_EQ(DotProduct(Vector2D(1, 2), Vector2D(3, 4)), 11.0f);
    EXPECT_FLOAT_EQ(Vector2D(1, 2).Dot(Vector2D(3, 4)), 11.0f);
    EXPECT_FLOAT_EQ(Vector2D(3, 4).GetLength(), 5.0f);
    // Starts away from zero so that a component SetZero missed would show.
    Vector2D zeroed(5, 5);
    zeroed.SetZero();
    EXPECT_EQ(zeroed, Vector2D());
}

TEST(Point2D, SameArithmeticAsVectors)
{
    Point2D p(1, 2);
    EXPECT_EQ(p * 2.0f, Point2D(2, 4));
    EXPECT_EQ(2.0f * p, Point2D(2, 4));
    EXPECT_EQ(p / 2.0f, Point2D(0.5f, 1));
    EXPECT_EQ(-p, Point2D(-1, -2));
    EXPECT_EQ(p + Point2D(1, 1), Point2D(2, 3));
    EXPECT_FLOAT_EQ(p.Dot(Point2D(3, 4)), 11.0f);
    EXPECT_FLOAT_EQ(Point2D(3, 4).GetLength(), 5.0f);

    // The value is carried through every step: (1,2) to (2,3), (0,1), (1,2), (1,1) and finally
    // (3,3). An early mistake therefore also upsets the later checks.
    p += Vector2D(1, 1);
    EXPECT_EQ(p, Point2D(2, 3));
    p -= Vector2D(2, 2);
    EXPECT_EQ(p, Point2D(0, 1));
    p += Point2D(1, 1);
    p -= Point2D(0, 1);
    p *= 3.0f;
    EXPECT_EQ(p, Point2D(3, 3));
    p.SetZero();
    EXPECT_EQ(p, Point2D());
}

TEST(Vector2D, NormalizeLeavesTinyVectorsAlone)
{
    struct Row
    {
        Vector2D input;
        Vector2D expected;
    };
    // The cut-off for Normalize lies between the lengths 0.00036 and 0.0006 of the first two rows.
    // Shorter input comes back unchanged instead of becoming unit length, which also keeps the
    // zero vector from being divided by zero.
    const Row rows[] = {
        {Vector2D(0.0003f, 0.0002f), Vector2D(0.0003f, 0.0002f)}, // length 0.00036: unchanged
        {Vector2D(0.0006f, 0), Vector2D(1, 0)},
        {Vector2D(3, 4), Vector2D(0.6f, 0.8f)},
        {Vector2D(0, 0), Vector2D(0, 0)},
    };
    for (const Row& row : rows)
    {
        Vector2D v = row.input;
        v.Normalize();
        EXPECT_FLOAT_EQ(v.x, row.expected.x);
        EXPECT_FLOAT_EQ(v.y, row.expected.y);

        // Points must follow the same cut-off as vectors, so each row is run through both types.
        Point2D p(row.input.x, row.input.y);
        p.Normalize();
        EXPECT_FLOAT_EQ(p.x, row.expected.x);
        EXPECT_FLOAT_EQ(p.y, row.expected.y);
    }
}

TEST(Vector2D, GetNormalizedGuardsOnlyExactZero)
{
    EXPECT_EQ(GetNormalized(Vector2D(0, 0)), Vector2D(0, 0));
    // Length 0.0001 is below what the Normalize method leaves alone, yet the free function scales
    // it to 1. The two are not interchangeable for very short input.
    Vector2D tiny = GetNormalized(Vector2D(0.0001f, 0));
    EXPECT_FLOAT_EQ(tiny.x, 1.0f);
    EXPECT_FLOAT_EQ(tiny.y, 0.0f);
    Vector2D v = GetNormalized(Vector2D(-3, 4));
    EXPECT_FLOAT_EQ(v.x, -0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
}

TEST(Vector2D, GetAngle)
{
    struct Row
    {
        Vector2D direction;
        float degrees;
    };
    // About 0.7071, which makes the diagonal rows unit length like the axis rows.
    const float half = std::sqrt(0.5f);
    const Row rows[] = {
        {Vector2D(1, 0), 0},
        {Vector2D(0, 1), 90},
        {Vector2D(-1, 0), 180},
        {Vector2D(0, -1), 270},
        {Vector2D(half, half), 45},
        {Vector2D(half, -half), 315},
        {Vector2D(-half, -half), 225},
        // Rounding past 1 gives 0, not NaN.
        {Vector2D(1.0000001f, 0), 0},
        {Vector2D(-1.0000001f, 0), 180},
        // Just below the axis: 0, never 360.
        {Vector2D(1, -1e-9f), 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.direction);
        float angle = row.direction.GetAngle();
        EXPECT_NEAR(angle, row.degrees, 1e-3f);
        // The range is half open. For the last row, 360 minus about 0.00000006 degrees rounds to
        // 360.0f in a float, so a plain "add 360 when negative" would break the upper bound.
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
        EXPECT_NEAR(Point2D(row.direction.x, row.direction.y).GetAngle(), row.degrees, 1e-3f);
    }
}

TEST(Vector2D, IsAlmostEqualIncludesBothBounds)
{
    // 1.0, 1.5, 2.0 and 0.5 are all exact in binary, so the first two calls land precisely on the
    // bounds with no rounding to blur the result.
    EXPECT_TRUE(IsAlmostEqual(1.0f, 1.5f, 0.5f));
    EXPECT_TRUE(IsAlmostEqual(2.0f, 1.5f, 0.5f));
    EXPECT_FALSE(IsAlmostEqual(0.99f, 1.5f, 0.5f));
    EXPECT_FALSE(IsAlmostEqual(2.01f, 1.5f, 0.5f));
}

TEST(Vector3D, NormalizeCrossAndDefaults)
{
    // Covers two rules at once: the default vector is zero, and normalising it leaves zeros, not
    // NaN.
    Vector3D zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);

    // Unlike the 2D vector, any non-zero length is divided.
    Vector3D tiny(0.0001f, 0, 0);
    tiny.Normalize();
    EXPECT_FLOAT_EQ(tiny.x, 1.0f);

    Vector3D v(0, 3, 4);
    v.Normalize();
    EXPECT_TRUE(Near(v, Vector3D(0, 0.6f, 0.8f)));

    // The six floats are the first vector followed by the second. Swapping the operands flips the
    // sign, as the second line shows. The third works out as (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6,
    // -3).
    EXPECT_TRUE(Near(CrossProduct(1, 0, 0, 0, 1, 0), Vector3D(0, 0, 1)));
    EXPECT_TRUE(Near(CrossProduct(0, 1, 0, 1, 0, 0), Vector3D(0, 0, -1)));
    EXPECT_TRUE(Near(CrossProduct(1, 2, 3, 4, 5, 6), Vector3D(-3, 6, -3)));

    Vector3D sum(1, 2, 3);
    sum += Vector3D(1, 1, 1);
    EXPECT_TRUE(Near(sum, Vector3D(2, 3, 4)));
    EXPECT_TRUE(Near(sum - Vector3D(2, 2, 2), Vector3D(0, 1, 2)));
    EXPECT_TRUE(Near(sum * 2.0f, Vector3D(4, 6, 8)));
}

TEST(Vector4D, DefaultIsOpaqueBlackAndClearIsTransparent)
{
    Vector4D colour;
    EXPECT_EQ(colour.x, 0.0f);
    EXPECT_EQ(colour.y, 0.0f);
    EXPECT_EQ(colour.z, 0.0f);
    EXPECT_EQ(colour.w, 1.0f);

    Vector4D c(0.25f, 0.5f, 0.75f, 1.0f);
    // Clear hands back the object itself, so calls can be chained. It zeroes w too, unlike the
    // default constructor, which sets w to 1.
    Vector4D& same = c.Clear();
    EXPECT_EQ(&same, &c);
    EXPECT_EQ(c.x + c.y + c.z + c.w, 0.0f);
}

TEST(Quaternion, ProductNormalizeAndAxisAngle)
{
    // The constructor takes w first, so (1, 0, 0, 0) is the identity and the product must leave q
    // exactly as it was.
    Quaternion q(0.5f, 0.5f, -0.5f, 0.5f);
    q *= Quaternion(1, 0, 0, 0);
    EXPECT_EQ(q.w, 0.5f);
    EXPECT_EQ(q.x, 0.5f);
    EXPECT_EQ(q.y, -0.5f);
    EXPECT_EQ(q.z, 0.5f);

    // An axis of length 2 shows that its length does not affect the rotation. The quaternion holds
    // the half angle: 90 degrees gives cos 45 in w and sin 45 in z.
    Vector3D axis(0, 0, 2);
    Quaternion z90 = Quaternion::FromAxisAngle(axis, 90);
    EXPECT_NEAR(z90.w, std::cos(std::numbers::pi / 4), 1e-6);
    EXPECT_NEAR(z90.x, 0.0f, 1e-6);
    EXPECT_NEAR(z90.y, 0.0f, 1e-6);
    EXPECT_NEAR(z90.z, std::sin(std::numbers::pi / 4), 1e-6);
    // The caller's axis is normalised in place.
    EXPECT_TRUE(Near(axis, Vector3D(0, 0, 1)));

    // Two quarter turns make a half turn: w = 0.5 - 0.5 = 0 and z = 0.5 + 0.5 = 1.
    Quaternion z180 = z90;
    z180 *= z90;
    EXPECT_NEAR(z180.w, 0.0f, 1e-6);
    EXPECT_NEAR(z180.x, 0.0f, 1e-6);
    EXPECT_NEAR(z180.y, 0.0f, 1e-6);
    EXPECT_NEAR(z180.z, 1.0f, 1e-6);

    // Non-commuting product: i * j = k, j * i = -k (every term uses the old values).
    Quaternion i(0, 1, 0, 0);
    i *= Quaternion(0, 0, 1, 0);
    EXPECT_EQ(i.z, 1.0f);
    Quaternion j(0, 0, 1, 0);
    j *= Quaternion(0, 1, 0, 0);
    EXPECT_EQ(j.z, -1.0f);

    // Zero length must not be divided by, so the zero quaternion stays zero.
    Quaternion zero(0, 0, 0, 0);
    zero.Normalize();
    EXPECT_EQ(zero.w, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    Quaternion scaled(0, 0, 3, 4);
    scaled.Normalize();
    EXPECT_FLOAT_EQ(scaled.y, 0.6f);
    EXPECT_FLOAT_EQ(scaled.z, 0.8f);
}

TEST(Quaternion, ToMatrixFillsTheTable)
{
    Vector3D axis(0, 0, 1);
    Quaternion q = Quaternion::FromAxisAngle(axis, 30);
    Matrix4 m;
    m.m[3] = 99; // every element is written
    Quaternion::ToMatrix(q, m);
    // The table is the transpose of the z rotation's convention.
    Matrix4 expected = Matrix4::RotationZ(-30);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(m.m[i], expected.m[i], 1e-6f) << "element " << i;
    }

    // The quaternion is used as given, not normalised first.
    Quaternion unnormalised(1, 1, 0, 0);
    // With w = x = 1, element 5 is 1 - 2*1*1 = -1 and elements 6 and 9 are -2 and 2. Normalising
    // first would have given 0, -1 and 1.
    Quaternion::ToMatrix(unnormalised, m);
    EXPECT_FLOAT_EQ(m.m[5], -1.0f);
    EXPECT_FLOAT_EQ(m.m[6], -2.0f);
    EXPECT_FLOAT_EQ(m.m[9], 2.0f);
}
} // namespace
