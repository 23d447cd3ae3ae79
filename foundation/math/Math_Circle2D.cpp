#include "foundation/math/Math_Circle2D.h"

#include "foundation/core/Core_File.h"
#include "foundation/core/Core_ScriptObject.h"
#include "foundation/math/Math_LineSegment2D.h"

#include <cmath>

namespace Math
{
void Circle2D::PushToLua(lua_State* state)
{
    Core::PushRecordToScript(state, this, "Circle2D");
}

ClassificationResult Circle2D::ClassifyToCircle(const Circle2D& other, Point2D& first, Point2D& second) const
{
    const float r1 = radius;
    const float r2 = other.radius;
    Vector2D delta = other.center - center;
    float distanceSquared = delta.Dot(delta);
    float distance = std::sqrt(distanceSquared);

    if (r2 + distance < r1)
    {
        return CONTAINS;
    }
    if (distance + r1 < r2)
    {
        return INSIDE;
    }
    // Centres so close that their distance squared underflows to 0 are the
    // same centre (the radii are equal here, or a test above would have
    // answered).
    if ((center == other.center || distance == 0.0f) && r1 == r2)
    {
        return COINCIDENT;
    }

    // k: distance from this centre along delta to the chord through the meeting points.
    float k = (distanceSquared + r1 * r1 - r2 * r2) / (2.0f * distance);
    // The unit directions come from the distance itself: Normalize leaves a
    // vector shorter than its tolerance as it is, which for centres less than
    // 0.0005 apart put both points near the centres instead of on the
    // circles. For longer vectors this is the same division Normalize makes.
    Vector2D along(delta.x / distance, delta.y / distance);

    float radiusDifference = r1 - r2;
    if (distanceSquared == radiusDifference * radiusDifference)
    {
        first = center + along * k;
        return INNER_TANGENT;
    }
    float radiusSum = r1 + r2;
    if (distanceSquared > radiusSum * radiusSum)
    {
        return OUTSIDE;
    }
    if (distanceSquared == radiusSum * radiusSum)
    {
        first = center + along * k;
        return OUTER_TANGENT;
    }

    // Circles that touch within rounding can give k a hair beyond r1; the half
    // chord is then 0, not the square root of a negative number.
    float halfChordSquared = r1 * r1 - k * k;
    float halfChord = halfChordSquared > 0.0f ? std::sqrt(halfChordSquared) : 0.0f;
    Vector2D across(-delta.y / distance, delta.x / distance);
    Point2D middle = center + along * k;
    first = middle + across * halfChord;
    second = middle - across * halfChord;
    return TWO_POINTS;
}

ClassificationResult Circle2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& first,
                                                     Point2D& second) const
{
    return segment.ClassifyToCircle(*this, first, second);
}

void Circle2D::Write(Core::File& file) const
{
    center.Write(file);
    file.WriteFloat(radius);
}

void Circle2D::Read(Core::File& file)
{
    center.Read(file);
    radius = file.ReadFloat();
}
} // namespace Math
