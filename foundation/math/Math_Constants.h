#pragma once

namespace Math
{
// Near-zero tolerance of the math code ("parallel", "too short to normalise", ...).
inline constexpr float kEpsilon = 0.0005f;
// A point closer than this to a plane's stored point counts as on the plane.
inline constexpr float kOnPlaneDistance = 0.05f;
// Degrees to radians as the engine has always rounded it (single precision).
inline constexpr float kDegreesToRadians = 0.017453292f;
// Radians to degrees for the ray and line angle.
inline constexpr float kRadiansToDegrees = 57.29578f;
// Half a degree in radians, used for quaternion half angles.
inline constexpr float kHalfDegreeToRadians = 0.008726646f;

// Argument of an arc-cosine pushed back into [-1, 1]: a cosine computed from
// normalised vectors can land a rounding step past 1 and acos would give NaN.
// A NaN argument stays NaN.
inline float ClampCosine(float value)
{
    if (value > 1.0f)
    {
        return 1.0f;
    }
    if (value < -1.0f)
    {
        return -1.0f;
    }
    return value;
}
} // namespace Math
