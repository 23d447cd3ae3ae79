// Segments of two moving objects swept against each other over one
// sub-step.
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_SegmentSweep.h"

namespace Collision2D
{
// Each pair is swept in two turns: first this object's segment moves against the other's segment
// where it stood at the start of the sub-step, then the other's segment moves against this one's
// position at the end. The second turn is taken only while this object has no hit.
void DynamicObject::TestSegmentsSegmentsBothMoving(DynamicObject& other, uint8_t, float stepLength, float k,
                                                   float& thisEarliest, float& otherEarliest, int32_t n,
                                                   bool& thisHit, bool& otherHit)
{
    const float t0 = (k - 1.0f) * stepLength;
    const float t1 = k * stepLength;
    // Reaches from the start of this sub-step to the end of the step, hence the added 1: n = 4 and
    // k = 2 give 0.75, which is 1 - t0.
    const float rest = (static_cast<float>(n) - k + 1.0f) * stepLength;
    const Math::Point2D origin;
    const Math::Point2D thisStart = PositionAt(origin, t0);
    const Math::Point2D otherStart = other.PositionAt(origin, t0);
    stepPosition = PositionAt(origin, t1);
    other.stepPosition = other.PositionAt(origin, t1);

    Sweep::Side self(*this, thisEarliest, thisHit, collisionThickness);
    Sweep::Side partner(other, otherEarliest, otherHit, other.collisionThickness);

    const size_t ownCount = static_cast<size_t>(GetFrameLineSegmentCount());
    const size_t otherCount = static_cast<size_t>(other.GetFrameLineSegmentCount());
    for (size_t i = 0; i < ownCount; ++i)
    {
        const Math::LineSegment2D& localS = *frameLineSegments[i];
        const Math::LineSegment2D s0 = Sweep::SegmentAtStart(*this, i, k, t0);
        const Math::LineSegment2D s1(PositionAt(localS.a, t1), PositionAt(localS.b, t1));
        // Stored for each segment whether or not it hits, so the object's sub-step geometry
        // matches stepPosition.
        stepLineSegments[i] = s1;
        const uint32_t sUserId = currentFrame->lineSegments[i]->userId;

        Sweep::MovingSegment moverS;
        moverS.object = this;
        moverS.a0 = s0.a;
        moverS.b0 = s0.b;
        moverS.a1 = s1.a;
        moverS.b1 = s1.b;
        moverS.normal = Sweep::LeftNormal(s0.a, s0.b);
        moverS.localA = localS.a;
        moverS.localB = localS.b;
        moverS.start = thisStart;
        moverS.stepPosition = stepPosition;
        moverS.stepLength = stepLength;
        moverS.rest = rest;
        moverS.userId = sUserId;

        // Depends only on the outer segment, so it is built once and reused for the whole inner
        // loop.
        Sweep::TargetSegment targetS1{s1.a, s1.b, Sweep::LeftNormal(s1.a, s1.b), sUserId};

        for (size_t j = 0; j < otherCount; ++j)
        {
            const Math::LineSegment2D& localQ = *other.frameLineSegments[j];
            const Math::LineSegment2D q0 = Sweep::SegmentAtStart(other, j, k, t0);
            const Math::LineSegment2D q1(other.PositionAt(localQ.a, t1), other.PositionAt(localQ.b, t1));
            // Must stay ahead of the thisHit check, or the other object's sub-step segments would
            // remain stale after a hit.
            other.stepLineSegments[j] = q1;
            const uint32_t qUserId = other.currentFrame->lineSegments[j]->userId;
            // Serves twice: as the normal of the standing target and as that of the moving segment
            // in the second turn.
            const Math::Vector2D nQ0 = Sweep::LeftNormal(q0.a, q0.b);

            Sweep::SweepSegment(moverS, Sweep::TargetSegment{q0.a, q0.b, nQ0, qUserId}, self);
            // Later pairs still get the first turn, so the earliest contact of this object is
            // sought among all of them.
            if (thisHit)
                continue;

            Sweep::MovingSegment moverQ;
            moverQ.object = &other;
            moverQ.a0 = q0.a;
            moverQ.b0 = q0.b;
            moverQ.a1 = q1.a;
            moverQ.b1 = q1.b;
            moverQ.normal = nQ0;
            moverQ.localA = localQ.a;
            moverQ.localB = localQ.b;
            moverQ.start = otherStart;
            moverQ.stepPosition = other.stepPosition;
            moverQ.stepLength = stepLength;
            moverQ.rest = rest;
            moverQ.userId = qUserId;
            Sweep::SweepSegment(moverQ, targetS1, partner);
        }
    }

    // Runs once after all pairs, when both sides have seen their candidates. Both name
    // LineSegments, as each object touches a segment with a segment.
    Sweep::Close(self, Sweep::ContactList::LineSegments, Sweep::OwnShape::LineSegment, partner,
                 Sweep::ContactList::LineSegments, Sweep::OwnShape::LineSegment);
}
} // namespace Collision2D
