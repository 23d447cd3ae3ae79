#pragma once

#include "foundation/math/Math_ClassificationResult.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

struct lua_State;

namespace Math
{
class Circle2D;
class LineSegment2D;
class Ray2D;

// The infinite line through point along direction (never normalised).
class Line2D final
{
public:
    Point2D point;
    Vector2D direction;

    Line2D() = default;
    Line2D(const Point2D& linePoint, const Vector2D& directionVector)
        : point(linePoint), direction(directionVector)
    {
    }
    Line2D(const Line2D& other) = default;
    Line2D& operator=(const Line2D& other) = default;

    // Script hooks: no script engine of its own; a push hands the script this
    // shape under the table "Line2D".
    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state);

    const Point2D& GetPoint() const { return point; }
    void SetPoint(const Point2D& value) { point = value; }
    const Vector2D& GetDirection() const { return direction; }
    void SetDirection(const Vector2D& value) { direction = value; }

    // INTERSECT with the point, COINCIDENT (the same line) or PARALLEL.
    ClassificationResult ClassifyToLine(const Line2D& other, Point2D& intersection) const;

    // INTERSECT with both crossing points (this test reports two points as
    // INTERSECT), TANGENT with first, NO_INTERSECTION.
    ClassificationResult ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const;

    // True, with the touching point, when the line touches the circle within the tolerance.
    bool Tangent(const Circle2D& circle, Point2D& touching) const;

    // INTERSECT with the point, NO_INTERSECTION (behind the ray's origin),
    // COINCIDENT (the ray lies on the line), PARALLEL.
    ClassificationResult ClassifyToRay(const Ray2D& ray, Point2D& intersection) const;

    // The segment's own test against this line.
    ClassificationResult ClassifyToLineSegment(const LineSegment2D& segment, Point2D& intersection) const;

    bool Perpendicular(const Ray2D& other) const;
    bool Perpendicular(const Line2D& other) const;
    bool Parallel(const Ray2D& other) const;
    bool Parallel(const Line2D& other) const;
    // Angle between the directions in degrees.
    float AngleBetween(const Ray2D& other) const;
    float AngleBetween(const Line2D& other) const;
};
} // namespace Math
