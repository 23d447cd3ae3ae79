// Segments of one moving object against circles of another over one
// sub-step: the segment moving into the circle (circle contacts for the
// segment's object) and the circle moving onto the segment (segment
// contacts for the circle's object).
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_SegmentCircleSweep.h"
#include "collision/Collision_SweepProtocol.h"
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_Ray2D.h"

namespace Collision2D
{
namespace SegmentCircle
{
using Sweep::AsPoint;
using Sweep::ContactList;
using Sweep::Distance;
using Sweep::Normalized;
using Sweep::OwnShape;

void RecordCircleContact(Sweep::Side& side, const SegmentCirclePair& pair, float f,
                         const Math::Point2D& point, const Math::Vector2D& normal, float penetration)
{
    if (!Sweep::IsFiniteContact(1, &point, &normal, penetration))
        return;
    if (ShapeContact_C* slot = Sweep::RecordSlot(side, ContactList::Circles, f))
        Sweep::FillContact(*slot, 1, &point, &normal, penetration, pair.circleUserId, OwnShape::LineSegment,
                           pair.segmentUserId);
}

// Mirror of RecordCircleContact: here the segment is the opposite shape and the circle is the
// object's own, so the two user ids change places and the contact goes to the LineSegments list.
void RecordSegmentContact(Sweep::Side& side, const SegmentCirclePair& pair, float f,
                          const Math::Point2D& point, const Math::Vector2D& normal, float penetration)
{
    if (!Sweep::IsFiniteContact(1, &point, &normal, penetration))
        return;
    if (ShapeContact_C* slot = Sweep::RecordSlot(side, ContactList::LineSegments, f))
        Sweep::FillContact(*slot, 1, &point, &normal, penetration, pair.segmentUserId, OwnShape::Circle,
                           pair.circleUserId);
}

// The segment moving into the circle; records circle contacts for the
// segment's object.
void SegmentSide(const SegmentCirclePair& pair, Sweep::Side& side)
{
    Math::Point2D h;
    const float dist = pair.w.DistanceToLineThrough(pair.a1, pair.e, h);
    const Math::Circle2D circle = pair.CircleAtStart();
    // Negative only when the foot h lies strictly between the ends. With a1 at 0 and b1 at 10 on a
    // line, a foot at 3 gives (-3)(7) = -21, and a foot at 12 gives (-12)(-2) = 24. A foot exactly
    // on an end gives 0.
    const float footSide = (pair.a1 - h).Dot(pair.b1 - h);

    if (pair.r > dist)
    {
        if (footSide < 0.0f)
        {
            // The foot lies inside the segment: follow it back over the
            // sub-step to where it entered the circle.
            const Math::Point2D offset = AsPoint(h - pair.p1);
            // g leads from the position at the end of the sub-step back to the one at its start,
            // so v points against the motion.
            const Math::Vector2D g = pair.Back(offset) - offset;
            const float length = g.GetLength();
            const Math::Vector2D v = Normalized(g);
            // As v runs backwards, a product of at most zero means the segment moves towards its
            // normal side or along itself. The negated comparison also turns away NaN.
            if (!(pair.normal.Dot(v) <= 0.0f))
                return;
            side.approached = true;
            Math::Point2D p, second;
            // The foot is inside the circle here, so a ray from it leaves through the rim exactly
            // once; another answer is not usable.
            if (Math::Ray2D(h, v).ClassifyToCircle(circle, p, second) != Math::ONE_POINT)
                return;
            const float travel = Distance(h, p);
            const Math::Vector2D m = Normalized(p - pair.w);
            // m points outwards from the circle's centre, so the value is positive when the
            // carried foot lies deeper in the circle than p.
            const float penetration = (p - pair.Carry(h)).Dot(m);
            // The rim lies on the path covered in this sub-step, so the foot entered during it.
            // Travel is measured back from the end, hence the complement: length 4 and travel 1
            // give fraction 0.75.
            if (length >= travel)
            {
                side.hit = true;
                RecordCircleContact(side, pair, (length - travel) / length, p, m, penetration);
                return;
            }
            // The foot was already inside when the sub-step began, which makes this a resting
            // contact at fraction 0. A negative depth is raised to zero so that it cannot push
            // restingBound below zero.
            float depth = (p - h).Dot(m);
            if (depth < 0.0f)
                depth = 0.0f;
            // Each accepted depth becomes the new bound, so a later resting contact must be
            // strictly shallower. From a bound of 0.5, depths 0.3, 0.4 and 0.2 let the first and
            // third through.
            if (depth < side.restingBound)
            {
                side.restingBound = depth;
                side.hit = true;
                RecordCircleContact(side, pair, 0.0f, p, m, penetration);
            }
            return;
        }

        // The foot is on or past an end: the end points inside or on the
        // circle, followed back over the sub-step.
        const Math::Point2D ends[2] = {pair.a1, pair.b1};
        // An end that is outside the circle or moves the wrong way keeps kNoHitDistance, which
        // marks it as unusable in the choice below.
        float travel[2] = {Sweep::kNoHitDistance, Sweep::kNoHitDistance};
        float lengths[2] = {0.0f, 0.0f};
        Math::Point2D points[2];
        for (int i = 0; i < 2; ++i)
        {
            const Math::Point2D& x = ends[i];
            const Math::ClassificationResult where = x.ClassifyToCircle(circle);
            if (where != Math::INSIDE && where != Math::INTERSECT)
                continue;
            const Math::Point2D offset = AsPoint(x - pair.p1);
            const Math::Point2D back = pair.Back(offset);
            const Math::Vector2D g = back - offset;
            lengths[i] = g.GetLength();
            const Math::Vector2D v = Normalized(g);
            if (!(pair.normal.Dot(v) <= 0.0f))
                continue;
            side.approached = true;
            if (where == Math::INTERSECT)
            {
                // An end on the rim when the sub-step closes gets travel equal to its length,
                // which yields fraction 1.
                travel[i] = lengths[i];
                points[i] = x;
                continue;
            }
            Math::Point2D p, second;
            if (Math::Ray2D(x, v).ClassifyToCircle(circle, p, second) == Math::ONE_POINT)
            {
                // Unlike in the foot case, travel is measured from the end's position at the start
                // of the sub-step, so travel / length is used as the fraction directly, without a
                // complement.
                travel[i] = Distance(back + pair.p1, p);
                points[i] = p;
            }
        }
        // The smaller travel wins, and a tie goes to index 1. With no usable end both values are
        // equal and x is 1, which is why the resting branch below checks for kNoHitDistance again.
        const int x = travel[1] > travel[0] ? 0 : 1;
        const Math::Vector2D m = Normalized(points[x] - pair.w);
        const float penetration = (points[x] - pair.Carry(ends[x])).Dot(m);
        if (travel[x] <= lengths[x])
        {
            side.hit = true;
            RecordCircleContact(side, pair, travel[x] / lengths[x], points[x], m, penetration);
        }
        else if (travel[x] != Sweep::kNoHitDistance)
        {
            const float depth = (points[x] - ends[x]).Dot(m);
            if (depth < side.restingBound)
            {
                side.restingBound = depth;
                side.hit = true;
                RecordCircleContact(side, pair, 0.0f, points[x], m, penetration);
            }
        }
        return;
    }

    // Only exact equality counts as touching; a line farther away than the radius records nothing.
    // A foot exactly on an end is accepted here, whereas the overlapping case above hands it to
    // the end point test.
    if (pair.r == dist && footSide <= 0.0f)
    {
        // Touching the circle at the foot at the end of the sub-step.
        const Math::Point2D offset = AsPoint(h - pair.p1);
        const Math::Vector2D v = Normalized(pair.Back(offset) - offset);
        if (!(pair.normal.Dot(v) <= 0.0f))
            return;
        side.hit = true;
        side.approached = true;
        const Math::Vector2D m = Normalized(h - pair.w);
        RecordCircleContact(side, pair, 1.0f, h, m, (h - pair.Carry(h)).Dot(m));
    }
}

// The circle moving onto the segment; records segment contacts for the
// circle's object.
void CircleSide(const SegmentCirclePair& pair, Sweep::Side& side)
{
    // The rim point that faces the segment when the circle is on the normal side: with normal (0,
    // 1), centre (0, 5) and radius 2 it is (0, 3).
    const Math::Point2D s = pair.w - pair.normal * pair.r;
    const Math::Vector2D g = pair.w1 - pair.w;
    const float length = g.GetLength();
    const Math::Vector2D v = Normalized(g);
    const Math::LineSegment2D segment(pair.a1, pair.b1);
    Math::LineSegment2D overlap;

    // Zero or less means the circle moves against the normal or parallel to the segment, and the
    // rim point s is swept first. A positive value goes straight to the end point test, and NaN
    // leaves the method.
    const float gate = pair.normal.Dot(v);
    if (gate <= 0.0f)
    {
        side.approached = true;
        Math::Point2D p;
        const Math::ClassificationResult result = segment.ClassifyToRay(Math::Ray2D(s, v), p, overlap);
        if (result == Math::INTERSECT)
        {
            // Length 4 and travel 1 give fraction 0.25. When the segment is met beyond this
            // sub-step's path, the method still returns without trying the end points.
            const float travel = Distance(p, s);
            if (length >= travel)
            {
                side.hit = true;
                // The same rim point at the end of the whole step. Its distance past p against the
                // normal is the penetration: p (0, 0), normal (0, 1) and sEnd (1, -3) give 3.
                const Math::Point2D sEnd = pair.wEnd - pair.normal * pair.r;
                RecordSegmentContact(side, pair, travel / length, p, pair.normal,
                                     (sEnd - p).Dot(-pair.normal));
            }
            return;
        }
        if (result == Math::COINCIDENT)
        {
            // The rim point slides along the segment's own line, so the distance to the nearer end
            // sets the fraction and there is no penetration to report.
            const float toA = Distance(pair.a1, s);
            const float toB = Distance(pair.b1, s);
            const float travel = toA < toB ? toA : toB;
            if (travel <= length)
            {
                side.hit = true;
                RecordSegmentContact(side, pair, travel / length, s, Normalized(pair.w - s), 0.0f);
            }
            return;
        }
        Math::Point2D foot;
        // The forward ray missed. If a ray along the normal meets the segment instead, s is
        // already behind it, and the distance between them is the resting depth.
        if (segment.ClassifyToRay(Math::Ray2D(s, pair.normal), foot, overlap) == Math::INTERSECT)
        {
            const float depth = Distance(s, foot);
            if (depth < side.restingBound)
            {
                side.restingBound = depth;
                side.hit = true;
                Math::Point2D unused;
                const float penetration =
                    (pair.wEnd - pair.normal * pair.r).DistanceToLineThrough(pair.a1, pair.e, unused);
                RecordSegmentContact(side, pair, 0.0f, s, pair.normal, penetration);
            }
        }
        // After a plain miss the end points are still tested, even when a resting contact was just
        // recorded, because a corner may meet the round part of the circle away from s.
        if (result != Math::NO_INTERSECTION)
            return;
    }
    else if (!(gate > 0.0f))
        return;

    // The segment's end points moving, relative to the circle, into it.
    const Math::Point2D ends[2] = {pair.a1, pair.b1};
    const Math::Circle2D circle = pair.CircleAtStart();
    float travel[2] = {Sweep::kNoHitDistance, Sweep::kNoHitDistance};
    float lengths[2] = {0.0f, 0.0f};
    Math::Vector2D directions[2];
    for (int i = 0; i < 2; ++i)
    {
        const Math::Point2D offset = AsPoint(ends[i] - pair.q1);
        // The end point's displacement is taken relative to the circle's object, about its
        // position q1, so the circle can be held at its starting place while the end point moves.
        const Math::Vector2D gx = pair.circleObject->InverseMotionAt(offset, pair.stepLength) - offset;
        lengths[i] = gx.GetLength();
        directions[i] = Normalized(gx);
        // The sign is the reverse of the gate above: here the end point moves instead of the
        // circle, so it has to go along the normal to approach.
        if (!(pair.normal.Dot(directions[i]) >= 0.0f))
            continue;
        side.approached = true;
        Math::Point2D first, second;
        if (Math::Ray2D(ends[i], directions[i]).ClassifyToCircle(circle, first, second) !=
            Math::NO_INTERSECTION)
            travel[i] = Distance(ends[i], first);
    }
    const int x = travel[1] > travel[0] ? 0 : 1;
    const Math::Point2D& end = ends[x];
    if (travel[x] <= lengths[x])
    {
        side.hit = true;
        const float f = travel[x] / lengths[x];
        // The contact normal runs from the end point to the circle's centre, interpolated linearly
        // to fraction f. Penetration compares the end point with the rim at the end of the whole
        // step: end (0, 0), m (0, 1), radius 2 and wEnd (0, 1) give 1.
        const Math::Vector2D m = Normalized((pair.w + (pair.w1 - pair.w) * f) - end);
        RecordSegmentContact(side, pair, f, end, m, (end - (pair.wEnd - m * pair.r)).Dot(m));
        return;
    }
    // Repeated because x may name an end that the loop rejected: when both travels are unset, the
    // tie picks index 1.
    if (!(pair.normal.Dot(directions[x]) >= 0.0f))
        return;
    Math::Point2D p, second;
    // Looking backwards from an end inside the circle, the ray crosses the rim once. The distance
    // to that crossing is the resting depth.
    if (Math::Ray2D(end, -directions[x]).ClassifyToCircle(circle, p, second) != Math::ONE_POINT)
        return;
    const float depth = Distance(p, end);
    if (depth < side.restingBound)
    {
        side.restingBound = depth;
        side.hit = true;
        const Math::Vector2D m = Normalized(pair.w - end);
        RecordSegmentContact(side, pair, 0.0f, end, m, (end - (pair.wEnd - m * pair.r)).Dot(m));
    }
}
} // namespace SegmentCircle

using SegmentCircle::CircleSide;
using SegmentCircle::SegmentCirclePair;
using SegmentCircle::SegmentSide;
using Sweep::ContactList;
using Sweep::Normalized;
using Sweep::OwnShape;

// Tests each segment of this object against each circle of the other for sub-step k, counted from
// 1. The sides are built over the caller's fractions and hit flags, so what the pair tests set is
// visible in thisHit at once and remains for the caller.
void DynamicObject::TestSegmentsCirclesBothMoving(DynamicObject& other, uint8_t, float stepLength, float k,
                                                  float& thisEarliest, float& otherEarliest, int32_t n,
                                                  bool& thisHit, bool& otherHit)
{
    const float t0 = (k - 1.0f) * stepLength;
    const float t1 = k * stepLength;
    const Math::Point2D origin;
    stepPosition = PositionAt(origin, t1);
    other.stepPosition = other.PositionAt(origin, t1);

    Sweep::Side self(*this, thisEarliest, thisHit, collisionThickness);
    Sweep::Side partner(other, otherEarliest, otherHit, other.collisionThickness);

    SegmentCirclePair pair;
    pair.segmentObject = this;
    pair.circleObject = &other;
    pair.p1 = stepPosition;
    pair.q1 = other.stepPosition;
    pair.stepLength = stepLength;
    // The part of the step left after this sub-step: with n = 4 and k = 2 it is 0.5.
    pair.carryTime = (static_cast<float>(n) - k) * stepLength;

    const size_t segmentCount = static_cast<size_t>(GetFrameLineSegmentCount());
    const size_t circleCount = static_cast<size_t>(other.GetFrameCircleCount());
    for (size_t i = 0; i < segmentCount; ++i)
    {
        const Math::LineSegment2D& local = *frameLineSegments[i];
        pair.a1 = PositionAt(local.a, t1);
        pair.b1 = PositionAt(local.b, t1);
        stepLineSegments[i] = Math::LineSegment2D(pair.a1, pair.b1);
        pair.e = Normalized(pair.b1 - pair.a1);
        pair.normal = Math::Vector2D(-pair.e.y, pair.e.x);
        pair.segmentUserId = currentFrame->lineSegments[i]->userId;

        for (size_t j = 0; j < circleCount; ++j)
        {
            const Math::Circle2D& localCircle = *other.frameCircles[j];
            pair.w = Sweep::CenterAtStart(other, j, k, t0);
            pair.r = localCircle.radius;
            pair.w1 = other.PositionAt(localCircle.center, t1);
            other.stepCircles[j] = Math::Circle2D(pair.w1, pair.r);
            pair.wEnd = other.PositionAt(localCircle.center, 1.0f);
            pair.circleUserId = other.currentFrame->circles[j]->userId;

            SegmentSide(pair, self);
            // Once this object has a hit, the partner's sweep is skipped for this pair and the
            // ones after it. SegmentSide still runs for them, so an earlier contact can be found.
            if (thisHit)
                continue;
            CircleSide(pair, partner);
        }
    }

    // The lists and own shapes named here must agree with those used by RecordCircleContact for
    // self and RecordSegmentContact for partner.
    Sweep::Close(self, ContactList::Circles, OwnShape::LineSegment, partner, ContactList::LineSegments,
                 OwnShape::Circle);
}
} // namespace Collision2D
