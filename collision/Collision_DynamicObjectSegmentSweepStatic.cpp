// Segments of a moving object swept over one sub-step against the segments
// of an object that stands where it stood at the start of the step.
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_SegmentSweep.h"

namespace Collision2D
{
// Returns whether a segment of this object hit in sub-step k and leaves the fraction within that
// sub-step in earliest. Only this object is swept; the other's position and sub-step segments are
// left untouched.
bool DynamicObject::TestSegmentsSegmentsSwept(DynamicObject& other, uint8_t, float stepLength, float k,
                                              float& earliest)
{
    const float t0 = (k - 1.0f) * stepLength;
    const float t1 = k * stepLength;
    // The subdivision is this object's own, so stepLength has to be 1 / interpolationSteps for
    // rest to equal 1 - t0. With 4 sub-steps and k = 3 it is 0.5.
    const float rest = (static_cast<float>(interpolationSteps) - k + 1.0f) * stepLength;
    const Math::Point2D origin;
    const Math::Point2D start = PositionAt(origin, t0);
    stepPosition = PositionAt(origin, t1);

    bool hit = false;
    Sweep::Side self(*this, earliest, hit, collisionThickness);

    const size_t ownCount = static_cast<size_t>(GetFrameLineSegmentCount());
    const size_t otherCount = static_cast<size_t>(other.GetFrameLineSegmentCount());
    for (size_t i = 0; i < ownCount; ++i)
    {
        const Math::LineSegment2D& local = *frameLineSegments[i];
        const Math::LineSegment2D s0 = Sweep::SegmentAtStart(*this, i, k, t0);
        const Math::LineSegment2D s1(PositionAt(local.a, t1), PositionAt(local.b, t1));
        stepLineSegments[i] = s1;

        Sweep::MovingSegment mover;
        mover.object = this;
        mover.a0 = s0.a;
        mover.b0 = s0.b;
        mover.a1 = s1.a;
        mover.b1 = s1.b;
        mover.normal = Sweep::LeftNormal(s0.a, s0.b);
        mover.localA = local.a;
        mover.localB = local.b;
        mover.start = start;
        mover.stepPosition = stepPosition;
        mover.stepLength = stepLength;
        mover.rest = rest;
        mover.userId = currentFrame->lineSegments[i]->userId;

        for (size_t j = 0; j < otherCount; ++j)
        {
            // Taken from the old segments, so the target is the same for each k.
            const Math::LineSegment2D& wall = other.oldLineSegments[j];
            Sweep::TargetSegment target{wall.a, wall.b, Sweep::LeftNormal(wall.a, wall.b),
                                        other.currentFrame->lineSegments[j]->userId};
            // No early exit after a hit: a later pair may touch at a smaller fraction.
            Sweep::SweepSegment(mover, target, self);
        }
    }

    if (hit)
    {
        // The partner keeps no fraction or flags of its own here: it only
        // receives the contact.
        float otherEarliest = 2.0f;
        // Local to this block, so the caller learns of the partner's contact only through the
        // returned value.
        bool otherHit = false;
        Sweep::Side partner(other, otherEarliest, otherHit, other.collisionThickness);
        // The partner's contacts are derived from those of self, so this comes before either list
        // is advanced.
        Sweep::Mirror(self, Sweep::ContactList::LineSegments, Sweep::OwnShape::LineSegment, partner,
                      Sweep::ContactList::LineSegments, Sweep::OwnShape::LineSegment);
        Sweep::Advance(partner, Sweep::ContactList::LineSegments);
        Sweep::Advance(self, Sweep::ContactList::LineSegments);
    }
    // When false, neither object's list has been advanced here.
    return hit;
}
} // namespace Collision2D
