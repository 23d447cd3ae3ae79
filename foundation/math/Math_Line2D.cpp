/*
 * Classifies an infinite 2D line against lines, circles, rays and segments. The crossing tests
 * write both shapes as a point plus a parameter times a direction, and use cross products to
 * eliminate one parameter. Output points are written only for results that have them, so callers
 * must check the result first. Angle and direction queries go to shared helpers, and the segment
 * test goes to the segment itself.
 */
#include "foundation/math/Math_Line2D.h"

#include "foundation/core/Core_ScriptObject.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Ray2D.h"
#include "foundation/math/Math_ShapeHelpers.h"

namespace Math
{
void Line2D::PushToLua(lua_State* state)
{
    Core::PushRecordToScript(state, this, "Line2D");
}

ClassificationResult Line2D::ClassifyToLine(const Line2D& other, Point2D& intersection) const
{
    Vector2D between = other.point - point;
    float den = CrossProduct(direction, other.direction);
    // The cross product grows with both direction lengths, so this tolerance is not a fixed angle.
    if (den >= -kEpsilon && den <= kEpsilon)
    {
        return CrossProduct(between, direction) == 0.0f ? COINCIDENT : PARALLEL;
    }
    // From (0, 0) along (1, 0) against (2, -1) along (0, 1), den is 1 and t is 2, giving (2, 0).
    float t = CrossProduct(between, other.direction) / den;
    intersection = point + direction * t;
    return INTERSECT;
}

ClassificationResult Line2D::ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const
{
    Internal::CircleQuadratic q(point, direction, circle);
    if (q.disc < 0.0f || q.NoExtent())
    {
        return NO_INTERSECTION;
    }
    // Only an exact zero counts as touching here, and second is then left unwritten; Tangent
    // accepts a band around zero instead.
    if (q.disc == 0.0f)
    {
        first = point + direction * q.Touch();
        return TANGENT;
    }
    first = point + direction * q.Near();
    second = point + direction * q.Far();
    return INTERSECT;
}

bool Line2D::Tangent(const Circle2D& circle, Point2D& touching) const
{
    Internal::CircleQuadratic q(point, direction, circle);
    if (q.disc < -kEpsilon || q.disc > kEpsilon || q.NoExtent())
    {
        return false;
    }
    touching = point + direction * q.Touch();
    return true;
}

ClassificationResult Line2D::ClassifyToRay(const Ray2D& ray, Point2D& intersection) const
{
    const Vector2D& u = direction;
    const Vector2D& v = ray.direction;
    float den = CrossProduct(u, v);
    if (den >= -kEpsilon && den <= kEpsilon)
    {
        return CrossProduct(ray.origin - point, u) == 0.0f ? COINCIDENT : PARALLEL;
    }
    // t runs along the ray, not the line, so its sign tells whether the crossing is behind the
    // origin; t = 0, the origin itself, still counts. The divisor is den with its sign turned, so
    // the test above keeps it from being zero.
    float t = CrossProduct(point - ray.origin, u) / CrossProduct(v, u);
    if (t < 0.0f)
    {
        return NO_INTERSECTION;
    }
    intersection = ray.origin + v * t;
    return INTERSECT;
}

ClassificationResult Line2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& intersection) const
{
    return segment.ClassifyToLine(*this, intersection);
}

bool Line2D::Perpendicular(const Ray2D& other) const
{
    return Internal::DirectionsPerpendicular(direction, other.direction);
}

bool Line2D::Perpendicular(const Line2D& other) const
{
    return Internal::DirectionsPerpendicular(direction, other.direction);
}

bool Line2D::Parallel(const Ray2D& other) const
{
    return Internal::DirectionsParallel(direction, other.direction);
}

bool Line2D::Parallel(const Line2D& other) const
{
    return Internal::DirectionsParallel(direction, other.direction);
}

float Line2D::AngleBetween(const Ray2D& other) const
{
    return Internal::AngleBetweenDirections(direction, other.direction);
}

float Line2D::AngleBetween(const Line2D& other) const
{
    return Internal::AngleBetweenDirections(direction, other.direction);
}
} // namespace Math
