#pragma once

#include "foundation/math/Math_ClassificationResult.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

struct lua_State;

namespace Math
{
class Circle2D;
class Line2D;
class LineSegment2D;

// The half line origin + t * direction, t >= 0. The direction is used as it
// is, never normalised.
class Ray2D final
{
public:
    Point2D origin;
    Vector2D direction;

    Ray2D() = default;
    Ray2D(const Point2D& originPoint, const Vector2D& directionVector)
        : origin(originPoint), direction(directionVector)
    {
    }
    Ray2D(const Ray2D& other) = default;
    Ray2D& operator=(const Ray2D& other) = default;

    // Script hooks: no script engine of its own; a push hands the script this
    // shape under the table "Ray2D".
    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state);

    const Point2D& GetOrigin() const { return origin; }
    void SetOrigin(const Point2D& value) { origin = value; }
    const Vector2D& GetDirection() const { return direction; }
    void SetDirection(const Vector2D& value) { direction = value; }

    // ONE_POINT (first) or TWO_POINTS (nearest first) at or ahead of the
    // origin, NO_INTERSECTION. A ray touching the circle reports ONE_POINT.
    ClassificationResult ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const;

    // True, with the touching point, when the ray touches the circle within the
    // tolerance at or ahead of its origin.
    bool Tangent(const Circle2D& circle, Point2D& point) const;

    // INTERSECT with the point; NO_INTERSECTION; PARALLEL; OVERLAP_SEGMENT with
    // the segment between the origins; OVERLAP_RAY with the overlapping ray;
    // COLLINEAR_APART when they point away from each other.
    ClassificationResult ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment,
                                       Ray2D& ray) const;

    // The segment's own test against this ray.
    ClassificationResult ClassifyToLineSegment(const LineSegment2D& segment, Point2D& point,
                                               LineSegment2D& overlap) const;
    // The line's own test against this ray.
    ClassificationResult ClassifyToLine(const Line2D& line, Point2D& point) const;

    bool Perpendicular(const Ray2D& other) const;
    bool Perpendicular(const Line2D& other) const;
    bool Parallel(const Ray2D& other) const;
    bool Parallel(const Line2D& other) const;
    // Angle between the directions in degrees.
    float AngleBetween(const Ray2D& other) const;
    float AngleBetween(const Line2D& other) const;
};
} // namespace Math
