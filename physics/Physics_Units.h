#pragma once

namespace Physics2D
{
// Angles are radians inside the physics and degrees at every interface. The
// factors are held as doubles and the results stored as floats, so a value
// converted there and back may differ from the original in the last bit.
inline constexpr double kRadiansToDegrees = 57.29578;
inline constexpr double kDegreesToRadians = 0.017453292;

inline float ToDegrees(float radians)
{
    return static_cast<float>(radians * kRadiansToDegrees);
}

inline float ToRadians(float degrees)
{
    return static_cast<float>(degrees * kDegreesToRadians);
}

// 2D cross product a.x b.y - a.y b.x of two vector-like values.
template <class A, class B> inline float Cross(const A& a, const B& b)
{
    return a.x * b.y - a.y * b.x;
}

// Turns a vector by the upper-left 2x2 part of a transform (into or out of a
// body's frame, without its translation).
template <class V, class M> inline V Rotate(const M& matrix, const V& v)
{
    return V(matrix.m[0] * v.x + matrix.m[1] * v.y, matrix.m[3] * v.x + matrix.m[4] * v.y);
}
} // namespace Physics2D
