/*
 * Implements the point operations that need a circle, a line or a file. Distances to a line go
 * through the foot of the perpendicular, which the caller also receives.
 */
#include "foundation/math/Math_Point2D.h"

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_Constants.h"
#include "foundation/math/Math_Line2D.h"

namespace Math
{
void Point2D::Normalize()
{
    float length = GetLength();
    if (length > -kEpsilon && length < kEpsilon)
    {
        return;
    }
    x /= length;
    y /= length;
}

float Point2D::GetAngle() const
{
    return Vector2D(x, y).GetAngle();
}

ClassificationResult Point2D::ClassifyToCircle(const Circle2D& circle) const
{
    float distance = (*this - circle.center).GetLength();
    if (distance < circle.radius)
    {
        return INSIDE;
    }
    if (distance == circle.radius)
    {
        return INTERSECT;
    }
    return OUTSIDE;
}

float Point2D::DistanceToLineThrough(const Point2D& linePoint, const Vector2D& direction, Point2D& foot) const
{
    // Dividing by the squared length of direction spares normalising it. For point (3, 4),
    // linePoint (0, 0) and direction (2, 0), t is 6, 6 / 4 gives 1.5, the foot is (3, 0) and the
    // distance 4.
    float t = direction.Dot(*this - linePoint);
    foot = linePoint + direction * (t / direction.Dot(direction));
    return (*this - foot).GetLength();
}

float Point2D::DistanceToLine(const Line2D& line, Point2D& foot) const
{
    // Without this test the projection would divide 0 by 0.
    if (line.direction.Dot(line.direction) == 0.0f)
    {
        return (*this - foot).GetLength();
    }
    return DistanceToLineThrough(line.point, line.direction, foot);
}

void Point2D::Write(Core::File& file) const
{
    file.WriteFloat(x);
    file.WriteFloat(y);
}

void Point2D::Read(Core::File& file)
{
    x = file.ReadFloat();
    y = file.ReadFloat();
}
} // namespace Math
