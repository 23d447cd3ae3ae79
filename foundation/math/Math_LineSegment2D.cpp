/*
 * Classifies a finite 2D segment against segments, circles, rays and lines. Each test works on a +
 * d * s with d = b - a, and a hit counts only if s falls in the unit interval. Parallel shapes
 * take a separate path that first checks for a shared line and, for segments and rays, then works
 * out the overlap. Outputs are written only for the results that carry them. Both
 * segment-to-segment tests share one template, which differs in its collinearity tolerance and in
 * whether outputs are passed.
 */
#include "foundation/math/Math_LineSegment2D.h"

#include "foundation/core/Core_File.h"
#include "foundation/core/Core_ScriptObject.h"
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_Line2D.h"
#include "foundation/math/Math_Ray2D.h"
#include "foundation/math/Math_ShapeHelpers.h"

namespace Math
{
namespace
{
using Internal::InUnitInterval;
using Internal::PositionAlong;

// The overlap end points of two collinear segments, or COLLINEAR_APART when the
// direction decides and the directions are neither the same nor opposite.
inline ClassificationResult Overlap(float directionDot, const Point2D& start, const Point2D& ifOpposite,
                                    const Point2D& ifSame, LineSegment2D* overlap)
{
    // The sign tells which end of the other segment lies ahead of start. With A = 0, B = 4, C = 3,
    // D = 6 on one axis, start is C and the dot product is positive, so the overlap is 3 to 4. A
    // zero dot product leaves overlap unwritten.
    if (directionDot < 0.0f)
    {
        if (overlap)
        {
            *overlap = LineSegment2D(start, ifOpposite);
        }
        return COINCIDENT;
    }
    if (directionDot > 0.0f)
    {
        if (overlap)
        {
            *overlap = LineSegment2D(start, ifSame);
        }
        return COINCIDENT;
    }
    return COLLINEAR_APART;
}

// Segment A->B against C->D. The member test treats lines within 1 of each
// other (unnormalised cross product) as collinear; the static one only exact ones.
template <bool kExactCollinear>
ClassificationResult ClassifyPair(const LineSegment2D& self, const LineSegment2D& other, Point2D* point,
                                  LineSegment2D* overlap)
{
    const Point2D& A = self.a;
    const Point2D& B = self.b;
    const Point2D& C = other.a;
    const Point2D& D = other.b;
    Vector2D d1 = B - A;
    Vector2D d2 = D - C;
    Vector2D fromA = C - A;

    float den = CrossProduct(d1, d2);
    if (den > kEpsilon || den < -kEpsilon)
    {
        // Solves A + d1 * s = C + d2 * t. For (0, 0) to (4, 0) against (1, -1) to (1, 1), den is
        // 8, s is 2 / 8 = 0.25 and t is 4 / 8 = 0.5, so they meet at (1, 0).
        float s = CrossProduct(fromA, d2) / den;
        float t = CrossProduct(fromA, d1) / den;
        if (InUnitInterval(s) && InUnitInterval(t))
        {
            if (point)
            {
                *point = A + d1 * s;
            }
            return INTERSECT;
        }
        return NO_INTERSECTION;
    }

    float e = CrossProduct(fromA, d1);
    if constexpr (kExactCollinear)
    {
        if (e != 0.0f)
        {
            return PARALLEL;
        }
    }
    else
    {
        // e is the distance of C from A's line times the length of d1, so the allowed gap shrinks
        // as the segment grows: a gap of 0.2 passes at length 4 (e = 0.8) but not at length 10 (e
        // = 2).
        if (e < -1.0f || e > 1.0f)
        {
            return PARALLEL;
        }
    }

    float directionDot = d1.Dot(d2);
    // The shorter segment's ends are tested against the longer one. Testing the other way round
    // would miss a short segment lying wholly inside a long one, since neither long end is then
    // inside. Equal lengths take the second path.
    if (d2.GetLength() < d1.GetLength())
    {
        bool cInside = InUnitInterval(PositionAlong(C - A, d1));
        bool dInside = InUnitInterval(PositionAlong(D - A, d1));
        if (cInside && dInside)
        {
            if (overlap)
            {
                *overlap = LineSegment2D(C, D);
            }
            return COINCIDENT;
        }
        if (cInside)
        {
            return Overlap(directionDot, C, A, B, overlap);
        }
        // D is inside and C is not: with equal directions C lies before A, so the overlap runs
        // from D back to A; with opposite ones C lies beyond B.
        if (dInside)
        {
            return Overlap(directionDot, D, B, A, overlap);
        }
        return COLLINEAR_APART;
    }

    bool aInside = InUnitInterval(PositionAlong(A - C, d2));
    bool bInside = InUnitInterval(PositionAlong(B - C, d2));
    if (aInside && bInside)
    {
        if (overlap)
        {
            *overlap = LineSegment2D(A, B);
        }
        return COINCIDENT;
    }
    // The same choice with the roles swapped: from A, equal directions run on to D and opposite
    // ones to C.
    if (aInside)
    {
        return Overlap(directionDot, A, C, D, overlap);
    }
    if (bInside)
    {
        return Overlap(directionDot, B, D, C, overlap);
    }
    return COLLINEAR_APART;
}
} // namespace

void LineSegment2D::PushToLua(lua_State* state)
{
    Core::PushRecordToScript(state, this, "LineSegment2D");
}

ClassificationResult LineSegment2D::ClassifyToLineSegment(const LineSegment2D& other, Point2D& point,
                                                          LineSegment2D& overlap) const
{
    return ClassifyPair<false>(*this, other, &point, &overlap);
}

ClassificationResult LineSegment2D::ClassifySegments(const LineSegment2D& s, const LineSegment2D& t)
{
    // Null outputs are allowed because ClassifyPair checks each pointer before writing.
    return ClassifyPair<true>(s, t, nullptr, nullptr);
}

ClassificationResult LineSegment2D::ClassifyToCircle(const Circle2D& circle, Point2D& first,
                                                     Point2D& second) const
{
    Vector2D d = b - a;
    Internal::CircleQuadratic q(a, d, circle);
    if (q.disc < 0.0f || q.NoExtent())
    {
        return NO_INTERSECTION;
    }
    if (q.disc == 0.0f)
    {
        float t0 = q.Touch();
        if (InUnitInterval(t0))
        {
            first = a + d * t0;
            return TANGENT;
        }
        return NO_INTERSECTION;
    }
    float t1 = q.Near();
    float t2 = q.Far();
    // The nearer root goes first, which gives the order along a -> b. From (0, 0) to (3, 0) with a
    // circle of radius 1 around (3, 0), the roots are 2/3 and 4/3, so only (2, 0) is reported.
    if (InUnitInterval(t1))
    {
        first = a + d * t1;
        if (InUnitInterval(t2))
        {
            second = a + d * t2;
            return TWO_POINTS;
        }
        return ONE_POINT;
    }
    // Reached when the nearer crossing is off the segment, for instance when a is inside the
    // circle; the far one is then stored in first.
    if (InUnitInterval(t2))
    {
        first = a + d * t2;
        return ONE_POINT;
    }
    return NO_INTERSECTION;
}

bool LineSegment2D::Tangent(const Circle2D& circle, Point2D& point) const
{
    Vector2D d = b - a;
    Internal::CircleQuadratic q(a, d, circle);
    if (q.disc < -kEpsilon || q.disc > kEpsilon || q.NoExtent())
    {
        return false;
    }
    float t0 = q.Touch();
    // The line may touch the circle beyond a or b, so the touching parameter is checked against
    // the segment too.
    if (!InUnitInterval(t0))
    {
        return false;
    }
    point = a + d * t0;
    return true;
}

ClassificationResult LineSegment2D::ClassifyToRay(const Ray2D& ray, Point2D& point,
                                                  LineSegment2D& overlap) const
{
    const Point2D& O = ray.origin;
    const Vector2D& v = ray.direction;
    Vector2D d = b - a;

    float den = CrossProduct(d, v);
    if (den > kEpsilon || den < -kEpsilon)
    {
        Vector2D fromOrigin = a - O;
        float vCrossD = CrossProduct(v, d);
        // t runs along the ray and s along the segment. For (0, 0) to (4, 0) and a ray from (1,
        // -2) along (0, 1), t is -8 / -4 = 2 and s is -1 / -4 = 0.25, giving (1, 0).
        float t = CrossProduct(fromOrigin, d) / vCrossD;
        float s = CrossProduct(fromOrigin, v) / vCrossD;
        if (t < 0.0f || !InUnitInterval(s))
        {
            return NO_INTERSECTION;
        }
        point = a + d * s;
        return INTERSECT;
    }

    if (CrossProduct(O - a, d) != 0.0f)
    {
        return PARALLEL;
    }

    // On a shared line, the signs of tA and tB tell whether each end is ahead of the ray's origin
    // or behind it.
    float tA = PositionAlong(a - O, v);
    float tB = PositionAlong(b - O, v);
    if (tA > 0.0f && tB >= 0.0f)
    {
        overlap = LineSegment2D(a, b);
        return COINCIDENT;
    }
    // The segment straddles the origin, so only the part ahead is kept: with the origin at 0, a =
    // 3 and b = -2 give 3 to 0.
    if (tA > 0.0f && tB < 0.0f)
    {
        overlap = LineSegment2D(a, O);
        return COINCIDENT;
    }
    if (tA <= 0.0f && tB > 0.0f)
    {
        overlap = LineSegment2D(b, O);
        return COINCIDENT;
    }
    // Neither end is ahead by now, so an end exactly on the origin is the single shared point.
    // Moving this test up would hide overlaps that start at the origin.
    if (tA == 0.0f)
    {
        point = a;
        return INTERSECT;
    }
    if (tB == 0.0f)
    {
        point = b;
        return INTERSECT;
    }
    return COLLINEAR_APART;
}

ClassificationResult LineSegment2D::ClassifyToLine(const Line2D& line, Point2D& point) const
{
    const Point2D& P = line.point;
    const Vector2D& u = line.direction;
    Vector2D d = b - a;

    float den = CrossProduct(d, u);
    if (den >= -kEpsilon && den <= kEpsilon)
    {
        return CrossProduct(P - a, d) == 0.0f ? COINCIDENT : PARALLEL;
    }
    // Only s is range-checked, as the line has no ends. For (0, 0) to (4, 0) and a line through
    // (3, 5) along (0, 1), s is -3 / -4 = 0.75, giving (3, 0).
    float s = CrossProduct(a - P, u) / CrossProduct(u, d);
    if (!InUnitInterval(s))
    {
        return NO_INTERSECTION;
    }
    point = a + d * s;
    return INTERSECT;
}

bool LineSegment2D::Perpendicular(const LineSegment2D& other) const
{
    return Internal::DirectionsPerpendicular(b - a, other.b - other.a);
}

bool LineSegment2D::Parallel(const LineSegment2D& other) const
{
    return Internal::DirectionsParallel(b - a, other.b - other.a);
}

bool LineSegment2D::Alligned(const LineSegment2D& other) const
{
    // Once the directions are parallel, one end point on the line is enough to place the other
    // there; this part of the test is exact.
    return Parallel(other) && CrossProduct(other.a - a, b - a) == 0.0f;
}

float LineSegment2D::AngleBetween(const LineSegment2D& other) const
{
    Vector2D d1 = b - a;
    Vector2D d2 = other.b - other.a;
    d1.Normalize();
    d2.Normalize();
    float cosine = d1.Dot(d2) / (d1.GetLength() * d2.GetLength());
    // Rounding can push the cosine of two equal directions just past 1, where acos returns NaN,
    // hence the clamp.
    return std::acos(ClampCosine(cosine));
}

void LineSegment2D::Write(Core::File& file) const
{
    a.Write(file);
    b.Write(file);
}

void LineSegment2D::Read(Core::File& file)
{
    a.Read(file);
    b.Read(file);
}
} // namespace Math
