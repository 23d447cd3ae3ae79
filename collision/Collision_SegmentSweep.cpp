/*
 * Tests a moving segment against a standing one over a sub-step by casting end points as rays. The
 * mover's own ends are probed first; a target end is probed, in its motion relative to the mover,
 * only when the own end paired with it (a with d, b with c) found no crossing. Crossings are kept
 * as marks until Combine picks among them, while sliding and resting contacts are recorded by the
 * probes at once. The findings go into the caller's Side, whose restingBound is only ever lowered
 * here.
 */
#include "collision/Collision_SegmentSweep.h"

#include <cmath>

#include "collision/Collision_DynamicObject.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Ray2D.h"

namespace Collision2D::Sweep
{
namespace
{
// A crossing found by one probe: how far the end point travels to it, how
// far it could travel in the sub-step, and where it meets.
struct Crossing
{
    bool found = false;
    float distance = 0.0f;
    float length = 0.0f;
    Math::Point2D point;

    // The share of the end point's travel before it meets the other segment: distance 3 of length
    // 12 gives 0.25.
    float Fraction() const { return distance / length; }
};

Math::ClassificationResult CastRay(const Math::Point2D& c, const Math::Point2D& d,
                                   const Math::Point2D& origin, const Math::Vector2D& direction,
                                   Math::Point2D& point)
{
    Math::LineSegment2D overlap;
    return Math::LineSegment2D(c, d).ClassifyToRay(Math::Ray2D(origin, direction), point, overlap);
}

bool Close(float first, float second)
{
    return std::fabs(first - second) <= kCloseDistance;
}

class SegmentSweep
{
public:
    SegmentSweep(const MovingSegment& mover, const TargetSegment& target, Side& side)
        : m(mover), t(target), side(side)
    {
    }

    void Run()
    {
        ProbeOwnEnd(m.a0, m.a1, m.localA, a);
        ProbeOwnEnd(m.b0, m.b1, m.localB, b);
        if (!a.found)
            ProbeTargetEnd(t.d, true, d);
        if (!b.found)
            ProbeTargetEnd(t.c, false, c);
        Combine();
    }

private:
    // The moving end point at the end of the whole step.
    Math::Point2D End(const Math::Point2D& local) const { return m.object->PositionAt(local, 1.0f); }
    // A point of the moving segment carried forward by its motion over s.
    Math::Point2D Carry(const Math::Point2D& p, float s) const
    {
        // p is where the point stands at the start of the sub-step; s is stepLength for the
        // sub-step's end or rest for the end of the whole step.
        return m.object->MotionAt(AsPoint(p - m.start), s) + m.start;
    }
    // A target end point's motion relative to the moving segment.
    Math::Vector2D Relative(const Math::Point2D& y) const
    {
        // The target stands still, so its motion seen from the segment is the offset taken back
        // over the sub-step minus the offset itself; if the mover only shifts by (2, 0), that is
        // (-2, 0).
        Math::Point2D offset = AsPoint(y - m.stepPosition);
        return m.object->InverseMotionAt(offset, m.stepLength) - offset;
    }

    void ProbeOwnEnd(const Math::Point2D& x0, const Math::Point2D& x1, const Math::Point2D& local,
                     Crossing& mark)
    {
        Math::Vector2D motion = x1 - x0;
        float length = motion.GetLength();
        Math::Vector2D v = Normalized(motion);
        // The end point has to move against the target's normal and along the segment's own; zero
        // passes both tests. A NaN dot product fails them and returns too.
        if (!(t.normal.Dot(v) <= 0.0f && m.normal.Dot(v) >= 0.0f))
            return;
        side.approached = true;
        Math::Point2D p;
        Math::ClassificationResult result = CastRay(t.c, t.d, x0, v, p);
        if (result == Math::INTERSECT)
        {
            float distance = Distance(p, x0);
            // The ray has no end, so a crossing counts only within the distance travelled; one
            // farther off ends the probe without a resting check.
            if (length >= distance)
            {
                side.hit = true;
                mark = Crossing{true, distance, length, p};
            }
            return;
        }
        // The dot product is negative only for x0 between c and d: c = (0, 0), d = (4, 0) and x0 =
        // (1, 0) give -3, while x0 on either end gives 0 and records nothing.
        if (result == Math::COINCIDENT)
        {
            // Sliding along the target's line, strictly between its ends.
            if ((t.c - x0).Dot(t.d - x0) < 0.0f)
            {
                side.hit = true;
                // Penetration is taken at the end of the whole step, not the sub-step: with normal
                // (0, 1), an end point 0.5 below the target's line gives 0.5.
                RecordEnd(x1, t.normal, (End(local) - t.c).Dot(-t.normal));
            }
            return;
        }
        Math::Point2D foot;
        // A cast along the target's normal meets the target only when x0 lies behind it, and the
        // distance is then its depth.
        if (CastRay(t.c, t.d, x0, t.normal, foot) != Math::INTERSECT)
            return;
        float depth = Distance(x0, foot);
        // Each accepted resting contact lowers the bound, so a later one must be no deeper to
        // count; equal depth still passes.
        if (depth <= side.restingBound)
        {
            side.restingBound = depth;
            side.hit = true;
            Record(0.0f, 1, &foot, &t.normal, (End(local) - foot).Dot(-t.normal));
        }
    }

    // A target end point moving, relative to the segment, against the
    // target's normal is left alone. Otherwise it is cast along its relative
    // motion only while that motion runs against the segment's own normal;
    // the resting check behind the segment runs either way, unless the cast
    // found a crossing.
    void ProbeTargetEnd(const Math::Point2D& y, bool isD, Crossing& mark)
    {
        Math::Vector2D motion = Relative(y);
        float length = motion.GetLength();
        Math::Vector2D v = Normalized(motion);
        if (!(t.normal.Dot(v) >= 0.0f))
            return;
        if (m.normal.Dot(v) <= 0.0f)
        {
            side.approached = true;
            Math::Point2D p;
            if (CastRay(m.a0, m.b0, y, v, p) == Math::INTERSECT)
            {
                float distance = Distance(p, y);
                if (length >= distance)
                {
                    side.hit = true;
                    // Relative motion exactly along the target's normal is recorded at once and
                    // leaves the mark unset, so this crossing does not reach Combine and the
                    // resting check below still runs.
                    float along = v.Dot(t.normal);
                    if (along != 1.0f && along != -1.0f)
                    {
                        mark = Crossing{true, distance, length, p};
                        return;
                    }
                    Math::Vector2D n = -m.normal;
                    RecordEnd(Carry(p, m.stepLength), n, (Carry(p, m.rest) - y).Dot(-m.normal));
                }
            }
        }
        side.approached = true;
        // b0 must lie on c's side of d, or a0 on d's side of c. With c = (0, 0), d = (4, 0),
        // normal (0, 1) and b0 = (3, 1) the product is 1, so b0 qualifies.
        bool behind =
            isD ? CrossProduct(t.normal, m.b0 - t.d) > 0.0f : CrossProduct(t.normal, m.a0 - t.c) < 0.0f;
        if (!behind)
            return;
        Math::Point2D p;
        if (CastRay(m.a0, m.b0, y, m.normal, p) != Math::INTERSECT)
            return;
        float depth = Distance(p, y);
        if (depth <= side.restingBound)
        {
            side.restingBound = depth;
            side.hit = true;
            Math::Vector2D n = -m.normal;
            Record(0.0f, 1, &y, &n, (Carry(p, m.rest) - y).Dot(m.normal));
        }
    }

    static float CrossProduct(const Math::Vector2D& u, const Math::Vector2D& v)
    {
        return u.x * v.y - u.y * v.x;
    }

    // The records of the combination: an own end point meeting the target,
    // alone or with a second point, and a target end point meeting the
    // moving segment.
    void RecordOwn(const Crossing& first, const Math::Point2D& local)
    {
        Record(first.Fraction(), 1, &first.point, &t.normal, (End(local) - first.point).Dot(-t.normal));
    }
    void RecordOwnPair(const Crossing& first, const Math::Point2D& local, const Math::Point2D& second)
    {
        Math::Point2D points[2] = {first.point, second};
        Math::Vector2D normals[2] = {t.normal, t.normal};
        Record(first.Fraction(), 2, points, normals, (End(local) - first.point).Dot(-t.normal));
    }
    void RecordTarget(const Crossing& mark, const Math::Point2D& y)
    {
        // The target's end point touches the segment's face, so the normal is the segment's own,
        // reversed.
        Math::Vector2D n = -m.normal;
        Record(mark.Fraction(), 1, &y, &n, (Carry(mark.point, m.rest) - y).Dot(m.normal));
    }

    // The probes leave at most two crossings, never a with d or b with c, so these branches cover
    // every pair. Distances within kCloseDistance become one two-point contact; otherwise the
    // shorter wins: a at 3 and b at 5, if not close, records a.
    void Combine()
    {
        if (a.found)
        {
            if (b.found)
            {
                if (Close(a.distance, b.distance))
                    RecordOwnPair(a, m.localA, b.point);
                else if (a.distance < b.distance)
                    RecordOwn(a, m.localA);
                else
                    RecordOwn(b, m.localB);
            }
            else if (c.found)
            {
                if (Close(a.distance, c.distance))
                    RecordOwnPair(a, m.localA, t.c);
                else if (c.distance > a.distance)
                    RecordOwn(a, m.localA);
                else
                    RecordTarget(c, t.c);
            }
            else
                RecordOwn(a, m.localA);
        }
        else if (b.found)
        {
            if (d.found)
            {
                if (Close(b.distance, d.distance))
                    RecordOwnPair(b, m.localB, t.d);
                else if (b.distance < d.distance)
                    RecordOwn(b, m.localB);
                else
                    RecordTarget(d, t.d);
            }
            else
                RecordOwn(b, m.localB);
        }
        else if (c.found)
        {
            if (d.found)
            {
                if (Close(c.distance, d.distance))
                {
                    Math::Point2D points[2] = {t.c, t.d};
                    Math::Vector2D normals[2] = {t.normal, t.normal};
                    Record(c.Fraction(), 2, points, normals, (Carry(c.point, m.rest) - t.c).Dot(-t.normal));
                }
                else if (d.distance > c.distance)
                    RecordTarget(c, t.c);
                else
                    RecordTarget(d, t.d);
            }
            else
                RecordTarget(c, t.c);
        }
        else if (d.found)
            RecordTarget(d, t.d);
    }

    void Record(float f, int32_t count, const Math::Point2D* points, const Math::Vector2D* normals,
                float penetration)
    {
        // A contact that is not finite is dropped before a slot is requested, so it takes no
        // entry.
        if (!IsFiniteContact(count, points, normals, penetration))
            return;
        // A null slot leaves this contact unrecorded, though the probe has already set hit.
        if (ShapeContact_C* slot = RecordSlot(side, ContactList::LineSegments, f))
            FillContact(*slot, count, points, normals, penetration, t.userId, OwnShape::LineSegment,
                        m.userId);
    }

    void RecordEnd(const Math::Point2D& point, const Math::Vector2D& normal, float penetration)
    {
        if (!IsFiniteContact(1, &point, &normal, penetration))
            return;
        ShapeContact_C* slot = EndContactSlot(side, ContactList::LineSegments);
        FillContact(*slot, 1, &point, &normal, penetration, t.userId, OwnShape::LineSegment, m.userId);
    }

    // These refer to the caller's arguments, so a SegmentSweep must not outlive the call that
    // builds it.
    const MovingSegment& m;
    const TargetSegment& t;
    Side& side;
    Crossing a, b, c, d;
};
} // namespace

void SweepSegment(const MovingSegment& mover, const TargetSegment& target, Side& side)
{
    SegmentSweep(mover, target, side).Run();
}
} // namespace Collision2D::Sweep
