#include "collision/Collision_PoseTransform.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace Collision2D
{
namespace
{
struct RememberedRotation
{
    bool valid = false;
    uint32_t degreesBits = 0;
    float cosine = 1.0f;
    float sine = 0.0f;
};
thread_local RememberedRotation remembered;
} // namespace

void RotationOf(float degrees, float& cosine, float& sine)
{
    // Keyed by the bits, so -0 and every NaN are angles of their own.
    const uint32_t bits = std::bit_cast<uint32_t>(degrees);
    if (!remembered.valid || remembered.degreesBits != bits)
    {
        const Math::Matrix3 rotation = Math::Matrix3::Rotation(degrees);
        remembered = {true, bits, rotation.m[0], rotation.m[3]};
    }
    cosine = remembered.cosine;
    sine = remembered.sine;
}

Math::Matrix3 PoseTransform(const Math::Point2D& position, const Math::Point2D& center, float degrees)
{
    const Math::Point2D u = position + center;
    const Math::Point2D v = -center;
    float c;
    float s;
    RotationOf(degrees, c, s);
    if (!std::isfinite(c) || !std::isfinite(s) || !std::isfinite(u.x) || !std::isfinite(u.y) ||
        !std::isfinite(v.x) || !std::isfinite(v.y))
        return Math::Matrix3::Translation(u) * Math::Matrix3::Rotation(degrees) *
               Math::Matrix3::Translation(v);

    // Row by row as Matrix3's product sums them, from 0; the bottom row is
    // the identity's (0, 0, 1).
    const float zero = 0.0f;
    Math::Matrix3 m;
    m.m[0] = zero + c;
    m.m[1] = zero + -s;
    m.m[3] = zero + s;
    m.m[4] = zero + c;
    m.m[2] = ((zero + m.m[0] * v.x) + m.m[1] * v.y) + (zero + u.x);
    m.m[5] = ((zero + m.m[3] * v.x) + m.m[4] * v.y) + (zero + u.y);
    return m;
}
} // namespace Collision2D
