#pragma once

#include "foundation/math/Math_ClassificationResult.h"
#include "foundation/math/Math_Point2D.h"

struct lua_State;

namespace Math
{
class Circle2D;
class Line2D;
class Ray2D;

// The segment from a to b. Directions are used as they are (b - a), never
// normalised; a zero-length segment is allowed and gives plain IEEE results.
class LineSegment2D final
{
public:
    Point2D a;
    Point2D b;

    LineSegment2D() = default;
    LineSegment2D(const Point2D& pointA, const Point2D& pointB) : a(pointA), b(pointB) {}
    LineSegment2D(const LineSegment2D& other) = default;
    LineSegment2D& operator=(const LineSegment2D& other) = default;

    // Script hooks: no script engine of its own; a push hands the script this
    // shape under the table "LineSegment2D".
    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state);

    const Point2D& GetPointA() const { return a; }
    const Point2D& GetPointB() const { return b; }
    void SetPointA(const Point2D& value) { a = value; }
    void SetPointB(const Point2D& value) { b = value; }

    // INTERSECT with the meeting point; NO_INTERSECTION; PARALLEL; COINCIDENT
    // with the overlap; COLLINEAR_APART. Lines whose unnormalised cross product
    // (C - A) x (B - A) lies within [-1, 1] count as collinear.
    ClassificationResult ClassifyToLineSegment(const LineSegment2D& other, Point2D& point,
                                               LineSegment2D& overlap) const;

    // The same codes with exact collinearity, writing nothing.
    static ClassificationResult ClassifySegments(const LineSegment2D& s, const LineSegment2D& t);

    // TANGENT or ONE_POINT with first written, TWO_POINTS with both (in order
    // along a -> b), NO_INTERSECTION (also for a segment wholly inside).
    ClassificationResult ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const;

    // True, with the touching point, when the segment's line touches the circle
    // within the tolerance at a point of the segment.
    bool Tangent(const Circle2D& circle, Point2D& point) const;

    // INTERSECT with the point, NO_INTERSECTION, PARALLEL, COINCIDENT with the
    // overlap, COLLINEAR_APART.
    ClassificationResult ClassifyToRay(const Ray2D& ray, Point2D& point, LineSegment2D& overlap) const;

    // INTERSECT with the point, NO_INTERSECTION, PARALLEL, COINCIDENT (the
    // segment lies on the line; nothing written).
    ClassificationResult ClassifyToLine(const Line2D& line, Point2D& point) const;

    bool Perpendicular(const LineSegment2D& other) const;
    bool Parallel(const LineSegment2D& other) const;
    // Parallel, and the other's first end point on this segment's line.
    bool Alligned(const LineSegment2D& other) const;
    // Angle between the two directions in radians.
    float AngleBetween(const LineSegment2D& other) const;

    // File form: a then b, each as a Math::Point2D (16 bytes).
    void Write(Core::File& file) const;
    void Read(Core::File& file);
};
} // namespace Math
