#include "framework/loop/Zemira_Random.h"

#include <algorithm>

#include "foundation/core/Core_Random.h"

namespace Zemira
{
namespace
{
// One draw as a fraction of the generator's range, rounded to a float.
float DrawFraction()
{
    return static_cast<float>(static_cast<double>(Core::RandomNext()) /
                              static_cast<double>(Core::kRandomMax));
}
// 0 to n inclusive with the rounding of RandomInt: x = t * |n| as a float,
// rounded half down, the sign of n put back.
int64_t RandomWithin(int64_t n)
{
    const float t = DrawFraction();
    const int64_t magnitude = n < 0 ? -n : n;
    const float x = t * static_cast<float>(magnitude);
    const int64_t whole = static_cast<int64_t>(x);
    int64_t rounded = x - static_cast<float>(whole) > 0.5f ? whole + 1 : whole;
    // Float rounding of a large n can land one past it.
    rounded = std::min(rounded, magnitude);
    return n < 0 ? -rounded : rounded;
}
} // namespace

void RandomSeed(uint32_t seed)
{
    Core::RandomSeed(seed);
}

int32_t RandomInt(int32_t n)
{
    return static_cast<int32_t>(RandomWithin(n));
}

int32_t RandomIntRange(int32_t a, int32_t b)
{
    // The span in 64 bits, so a range wider than the 32-bit integers does not overflow.
    return static_cast<int32_t>(static_cast<int64_t>(a) + RandomWithin(static_cast<int64_t>(b) - a));
}

float RandomFloat(float a, float b)
{
    const float t = DrawFraction();
    const float d = b - a;
    const float e = t * d;
    return a + e;
}

Math::Point2D RandomPointBetween(const Math::Point2D& p, const Math::Point2D& q)
{
    const float t = DrawFraction();
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    const float ex = dx * t;
    const float ey = dy * t;
    return Math::Point2D(p.x + ex, p.y + ey);
}

Math::Vector4D RandomColorBetween(const Math::Vector4D& c1, const Math::Vector4D& c2)
{
    const float t = DrawFraction();
    auto channel = [t](float from, float to)
    {
        const float d = to - from;
        const float e = d * t;
        return from + e;
    };
    return Math::Vector4D(channel(c1.x, c2.x), channel(c1.y, c2.y), channel(c1.z, c2.z), channel(c1.w, c2.w));
}
} // namespace Zemira
