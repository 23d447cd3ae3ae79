/*
 * Intersects a ray with circles and other rays, and hands segment and line tests to those shapes.
 * The tests solve for the parameter t along the direction and reject negative values, which lie
 * behind the origin. Output arguments are written only for the results that use them, so callers
 * must look at the returned classification first.
 */
#include "foundation/math/Math_Ray2D.h"

#include "foundation/core/Core_ScriptObject.h"
#include "foundation/math/Math_Line2D.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_ShapeHelpers.h"

namespace Math
{
void Ray2D::PushToLua(lua_State* state)
{
    Core::PushRecordToScript(state, this, "Ray2D");
}

ClassificationResult Ray2D::ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const
{
    Internal::CircleQuadratic q(origin, direction, circle);
    if (q.disc < 0.0f || q.NoExtent())
    {
        return NO_INTERSECTION;
    }
    if (q.disc == 0.0f)
    {
        float t0 = q.Touch();
        if (t0 < 0.0f)
        {
            return NO_INTERSECTION;
        }
        first = origin + direction * t0;
        return ONE_POINT;
    }
    float t1 = q.Near();
    float t2 = q.Far();
    // t1 is the smaller root, so both points lie ahead. From (0, 0) along (1, 0), a circle at (5,
    // 0) with radius 2 gives disc 16 and roots 3 and 7. An origin inside the circle has t1 < 0 <
    // t2 and reports only the exit point.
    if (t1 >= 0.0f)
    {
        first = origin + direction * t1;
        second = origin + direction * t2;
        return TWO_POINTS;
    }
    if (t2 < 0.0f)
    {
        return NO_INTERSECTION;
    }
    first = origin + direction * t2;
    return ONE_POINT;
}

bool Ray2D::Tangent(const Circle2D& circle, Point2D& point) const
{
    Internal::CircleQuadratic q(origin, direction, circle);
    // The tolerance applies to the discriminant, not to a distance, so a near touch can pass here
    // while ClassifyToCircle, which wants exactly 0, finds two points or none.
    if (q.disc < -kEpsilon || q.disc > kEpsilon || q.NoExtent())
    {
        return false;
    }
    float t0 = q.Touch();
    if (t0 < 0.0f)
    {
        return false;
    }
    point = origin + direction * t0;
    return true;
}

ClassificationResult Ray2D::ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment,
                                          Ray2D& ray) const
{
    const Vector2D& v = direction;
    const Vector2D& w = other.direction;
    Vector2D between = other.origin - origin;

    float den = CrossProduct(v, w);
    if (den > kEpsilon || den < -kEpsilon)
    {
        // Crossing origin + v * t1 = other.origin + w * t2 with w removes t2, and with v removes
        // t1. For v (1, 0), w (0, 1) and between (2, -3), den is 1, t1 is 2 and t2 is 3.
        float t1 = CrossProduct(between, w) / den;
        float t2 = CrossProduct(between, v) / den;
        if (t1 >= 0.0f && t2 >= 0.0f)
        {
            point = origin + v * t1;
            return INTERSECT;
        }
        return NO_INTERSECTION;
    }

    if (CrossProduct(between, v) != 0.0f)
    {
        return PARALLEL;
    }

    // l: this origin along the other ray; o: the other origin along this ray.
    float l = Internal::PositionAlong(origin - other.origin, w);
    float o = Internal::PositionAlong(other.origin - origin, v);
    bool sameDirection = v.Dot(w) > 0.0f;
    if (l > 0.0f)
    {
        // This origin lies on the other ray. Facing the same way, this whole ray is the overlap;
        // facing each other, they share the stretch between the origins.
        if (sameDirection)
        {
            ray = *this;
            return OVERLAP_RAY;
        }
        segment = LineSegment2D(origin, other.origin);
        return OVERLAP_SEGMENT;
    }
    if (o > 0.0f)
    {
        if (sameDirection)
        {
            ray = other;
            return OVERLAP_RAY;
        }
        segment = LineSegment2D(origin, other.origin);
        return OVERLAP_SEGMENT;
    }
    if (l == 0.0f)
    {
        point = origin;
        return INTERSECT;
    }
    if (o == 0.0f)
    {
        point = other.origin;
        return INTERSECT;
    }
    return COLLINEAR_APART;
}

ClassificationResult Ray2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& point,
                                                  LineSegment2D& overlap) const
{
    return segment.ClassifyToRay(*this, point, overlap);
}

ClassificationResult Ray2D::ClassifyToLine(const Line2D& line, Point2D& point) const
{
    return line.ClassifyToRay(*this, point);
}

bool Ray2D::Perpendicular(const Ray2D& other) const
{
    // The raw dot product is compared, so the lengths of the directions count as well as their
    // angle.
    return Internal::DirectionsPerpendicular(direction, other.direction);
}

bool Ray2D::Perpendicular(const Line2D& other) const
{
    return Internal::DirectionsPerpendicular(direction, other.direction);
}

bool Ray2D::Parallel(const Ray2D& other) const
{
    return Internal::DirectionsParallel(direction, other.direction);
}

bool Ray2D::Parallel(const Line2D& other) const
{
    return Internal::DirectionsParallel(direction, other.direction);
}

float Ray2D::AngleBetween(const Ray2D& other) const
{
    return Internal::AngleBetweenDirections(direction, other.direction);
}

float Ray2D::AngleBetween(const Line2D& other) const
{
    return Internal::AngleBetweenDirections(direction, other.direction);
}
} // namespace Math
