#pragma once

// Pieces shared by the 2D shape tests. Internal to foundation/math.

#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_Constants.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

#include <cmath>

namespace Math::Internal
{
// Where start + t*direction meets the circle: qa*t^2 + qb*t + qc = 0.
struct CircleQuadratic
{
    float qa;
    float qb;
    float qc;
    float disc;

    CircleQuadratic(const Point2D& start, const Vector2D& direction, const Circle2D& circle)
    {
        Vector2D fromCenter = start - circle.center;
        qa = direction.Dot(direction);
        qb = 2.0f * direction.Dot(fromCenter);
        qc = fromCenter.Dot(fromCenter) - circle.radius * circle.radius;
        disc = qb * qb - 4.0f * qa * qc;
    }

    // A direction of length zero (or one whose square underflows) has no
    // extent: the shape is a point and crosses no circle. The roots would
    // divide 0 by 0.
    bool NoExtent() const { return qa == 0.0f; }

    // The single root of a zero discriminant.
    float Touch() const { return -qb / (2.0f * qa); }
    // The two roots of a positive discriminant, Near() <= Far().
    float Near() const { return (-qb - std::sqrt(disc)) / (2.0f * qa); }
    float Far() const { return (-qb + std::sqrt(disc)) / (2.0f * qa); }
};

inline bool InUnitInterval(float t)
{
    return t >= 0.0f && t <= 1.0f;
}

// Position of an offset along a direction on the same line: by x unless the
// direction is almost vertical, then by y.
inline float PositionAlong(const Vector2D& offset, const Vector2D& direction)
{
    if (direction.x >= kEpsilon || direction.x <= -kEpsilon)
    {
        return offset.x / direction.x;
    }
    return offset.y / direction.y;
}

// Angle between two directions in degrees; serves rays and lines alike.
inline float AngleBetweenDirections(const Vector2D& v, const Vector2D& w)
{
    Vector2D nv = GetNormalized(v);
    Vector2D nw = GetNormalized(w);
    float cosine = nv.Dot(nw) / (nv.GetLength() * nw.GetLength());
    return std::acos(ClampCosine(cosine)) * kRadiansToDegrees;
}

inline bool DirectionsPerpendicular(const Vector2D& v, const Vector2D& w)
{
    return std::fabs(v.Dot(w)) <= kEpsilon;
}

inline bool DirectionsParallel(const Vector2D& v, const Vector2D& w)
{
    return std::fabs(CrossProduct(v, w)) <= kEpsilon;
}
} // namespace Math::Internal
