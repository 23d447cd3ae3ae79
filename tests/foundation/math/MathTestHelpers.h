/*
 * Support for tests that compare points and vectors with rounding. Near compares each coordinate
 * and, when one is too far off, builds its failure text with the stream operators. Those sit in
 * namespace Math so that argument-dependent lookup finds them from other namespaces.
 */
#pragma once

#include <gtest/gtest.h>

#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "foundation/math/Math_Vector3D.h"

#include <ostream>

namespace Math
{
inline std::ostream& operator<<(std::ostream& out, const Point2D& p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}
// Angle brackets keep a 2D vector apart from a point in failure messages.
inline std::ostream& operator<<(std::ostream& out, const Vector2D& v)
{
    return out << "<" << v.x << ", " << v.y << ">";
}
inline std::ostream& operator<<(std::ostream& out, const Vector3D& v)
{
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace Math

namespace MathTest
{
inline constexpr float kTolerance = 1e-4f;

// The tolerance applies to each coordinate, not to the distance, and is inclusive. A NaN
// coordinate fails, since a comparison with NaN is false.
inline ::testing::AssertionResult Near(const Math::Point2D& actual, const Math::Point2D& expected,
                                       float tolerance = kTolerance)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not near " << expected;
}

inline ::testing::AssertionResult Near(const Math::Vector3D& actual, const Math::Vector3D& expected,
                                       float tolerance = kTolerance)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not near " << expected;
}

// A value no test writes, to see which outputs a test leaves alone.
inline const Math::Point2D kUntouched(-777.0f, 777.0f);
} // namespace MathTest
