/*
 * Checks PoseTransform and RotationOf against the plain Matrix3 functions, down to the last bit.
 * The first test draws poses from lists of awkward values and compares all nine elements with a
 * product of three matrices. The second feeds RotationOf a fixed run of angles whose order
 * matters, since an answer may depend on the angles asked for before it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "collision/Collision_PoseTransform.h"

using Collision2D::PoseTransform;
using Collision2D::RotationOf;
using Math::Matrix3;
using Math::Point2D;

namespace
{
// The pose as three general products, the way it is defined.
Matrix3 ProductPose(const Point2D& position, const Point2D& center, float degrees)
{
    // Float products do not regroup exactly, so the left-to-right order is part of the expected
    // value.
    return Matrix3::Translation(position + center) * Matrix3::Rotation(degrees) *
           Matrix3::Translation(-center);
}

// Comparing bits tells -0 from +0, which == calls equal, and lets a NaN match itself, which ==
// never does.
uint32_t Bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Values where a shortcut could differ from the products in a last bit, a
// zero's sign or a NaN.
const std::vector<float> kCoordinates = {0.0f,    -0.0f, 1.0f,    -1.0f,    0.5f, 3.0e-39f, -1.0e-30f,
                                         123.25f, -7.1f, 1.0e20f, -3.0e38f, kInf, -kInf,    kNaN};
const std::vector<float> kAngles = {0.0f,    -0.0f,   90.0f,  -90.0f, 180.0f,   270.0f,
                                    360.0f,  -360.0f, 720.0f, 33.3f,  1.0e-30f, 1.0e6f,
                                    -1.0e7f, 3.0e38f, kInf,   -kInf,  kNaN};

TEST(PoseTransform, EveryElementMatchesTheProductsBitForBit)
{
    uint32_t state = 3;
    auto pick = [&state](const std::vector<float>& values)
    {
        // The fixed seed gives the same draws in each run: from 3 the state becomes 3310558080,
        // its upper half is 50515, and 50515 % 14 picks coordinate 3, which is -1.0.
        state = state * 1103515245u + 12345u;
        return values[(state >> 16) % values.size()];
    };
    for (int i = 0; i < 20000; ++i)
    {
        const Point2D position(pick(kCoordinates), pick(kCoordinates));
        const Point2D center(pick(kCoordinates), pick(kCoordinates));
        const float degrees = pick(kAngles);
        const Matrix3 fast = PoseTransform(position, center, degrees);
        const Matrix3 expected = ProductPose(position, center, degrees);
        for (int e = 0; e < 9; ++e)
            ASSERT_EQ(Bits(fast.m[e]), Bits(expected.m[e]))
                << "element " << e << " of position (" << position.x << ", " << position.y << "), center ("
                << center.x << ", " << center.y << "), " << degrees << " degrees";
    }
}

TEST(PoseTransform, RememberedRotationIsTheMatrixOneForEveryAngle)
{
    // Repeats and alternations, so that remembered and fresh values both
    // answer; -0 and +0, and NaNs of two payloads, are different angles.
    const float otherNaN = std::bit_cast<float>(0x7FC00123u);
    const std::vector<float> angles = {10.0f,    10.0f, -0.0f, 0.0f,  -0.0f, kNaN,
                                       otherNaN, kNaN,  45.0f, 10.0f, 10.0f};
    for (float degrees : angles)
    {
        float c;
        float s;
        RotationOf(degrees, c, s);
        const Matrix3 rotation = Matrix3::Rotation(degrees);
        // Element 0 of the rotation holds the cosine and element 3 the sine.
        EXPECT_EQ(Bits(c), Bits(rotation.m[0])) << degrees;
        EXPECT_EQ(Bits(s), Bits(rotation.m[3])) << degrees;
    }
}
} // namespace
