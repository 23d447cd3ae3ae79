#pragma once

#include "foundation/math/Math_ClassificationResult.h"
#include "foundation/math/Math_Point2D.h"

struct lua_State;

namespace Math
{
class LineSegment2D;

// A circle for the 2D tests: centre and radius.
class Circle2D final
{
public:
    Point2D center;
    float radius;

    Circle2D() : center(), radius(1.0f) {}
    Circle2D(const Point2D& centerPoint, float radiusValue) : center(centerPoint), radius(radiusValue) {}
    Circle2D(const Circle2D& other) = default;
    Circle2D& operator=(const Circle2D& other) = default;

    // Script hooks: no script engine of its own; a push hands the script this
    // shape under the table "Circle2D".
    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state);

    const Point2D& GetCenter() const { return center; }
    void SetCenter(const Point2D& value) { center = value; }
    float GetRadius() const { return radius; }
    void SetRadius(float value) { radius = value; }

    // CONTAINS, INSIDE (this inside the other), COINCIDENT (the same circle),
    // INNER_TANGENT / OUTER_TANGENT with the touching point in first, OUTSIDE,
    // or TWO_POINTS with both crossing points.
    ClassificationResult ClassifyToCircle(const Circle2D& other, Point2D& first, Point2D& second) const;

    // The segment's own test against this circle.
    ClassificationResult ClassifyToLineSegment(const LineSegment2D& segment, Point2D& first,
                                               Point2D& second) const;

    // File form: centre (8 bytes) then radius (4 bytes).
    void Write(Core::File& file) const;
    void Read(Core::File& file);
};
} // namespace Math
