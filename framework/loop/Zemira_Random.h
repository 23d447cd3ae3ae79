#pragma once

#include <cstdint>

#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector4D.h"

namespace Zemira
{
// The framework's random numbers. Every function draws exactly one number r
// (0 to 32767) from the engine's one generator (Core::RandomNext) and works
// with t = r / 32767 kept as a 32-bit float, so t runs from 0 to 1 inclusive.

void RandomSeed(uint32_t seed);
// 0 to n inclusive (0 to n below 0 for a negative n); the two end values are
// about half as likely as each value between them.
int32_t RandomInt(int32_t n);
// a to b inclusive, in either order.
int32_t RandomIntRange(int32_t a, int32_t b);
float RandomFloat(float a, float b);
// A point on the segment from p to q.
Math::Point2D RandomPointBetween(const Math::Point2D& p, const Math::Point2D& q);
// One fraction for all four channels, so the result lies on the straight line
// between the two colours.
Math::Vector4D RandomColorBetween(const Math::Vector4D& c1, const Math::Vector4D& c2);
} // namespace Zemira
