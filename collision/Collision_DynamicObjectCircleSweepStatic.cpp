// Circles of a moving object, and its segments against circles, swept over
// one sub-step against an object that stands where it stood at the start of
// the step.
#include "collision/Collision_CircleApproach.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_SegmentCircleSweep.h"

namespace Collision2D
{
namespace
{
using Sweep::ContactList;
using Sweep::OwnShape;

// A contact found for the moving object goes to the partner too, then both
// lists written in the call advance.
void CloseOneSided(Sweep::Side& self, ContactList selfList, OwnShape selfOwn, DynamicObject& other,
                   ContactList otherList, OwnShape otherOwn)
{
    // The partner starts as a side with nothing found: 2.0 lies beyond the largest fraction, 1.
    // Both values are local, so the caller learns nothing of the partner's hit from them.
    float otherEarliest = 2.0f;
    bool otherHit = false;
    Sweep::Side partner(other, otherEarliest, otherHit, other.GetCollisionThickness());
    // The mirroring comes before either list advances, because it works from the contacts this
    // call has just written for the moving object.
    Sweep::Mirror(self, selfList, selfOwn, partner, otherList, otherOwn);
    Sweep::Advance(partner, otherList);
    Sweep::Advance(self, selfList);
}
} // namespace

// Sweeps each segment of this object to its place at the end of sub-step k against the partner's
// circles. stepLength must be 1 / interpolationSteps of this object, because the time left in the
// step is worked out from both.
bool DynamicObject::TestSegmentsCirclesSwept(DynamicObject& other, uint8_t, float stepLength, float k,
                                             float& earliest)
{
    const float t1 = k * stepLength;
    // TestCirclesSegmentsSwept reads this position instead of computing it, so a test that sets it
    // for the same k has to run first.
    stepPosition = PositionAt(Math::Point2D(), t1);

    // The flag is fresh in each call, so the return value speaks for this test alone, while
    // earliest belongs to the caller and carries over between tests.
    bool hit = false;
    Sweep::Side self(*this, earliest, hit, collisionThickness);
    SegmentCircle::SegmentCirclePair pair;
    pair.segmentObject = this;
    pair.circleObject = &other;
    pair.p1 = stepPosition;
    pair.stepLength = stepLength;
    // The part of the step left after this sub-step: with 10 sub-steps of 0.1 and k = 3 it is 0.7.
    pair.carryTime = (static_cast<float>(interpolationSteps) - k) * stepLength;

    const size_t ownCount = static_cast<size_t>(GetFrameLineSegmentCount());
    const size_t otherCount = static_cast<size_t>(other.GetFrameCircleCount());
    for (size_t i = 0; i < ownCount; ++i)
    {
        const Math::LineSegment2D& local = *frameLineSegments[i];
        pair.a1 = PositionAt(local.a, t1);
        pair.b1 = PositionAt(local.b, t1);
        stepLineSegments[i] = Math::LineSegment2D(pair.a1, pair.b1);
        pair.e = Sweep::Normalized(pair.b1 - pair.a1);
        // The normal is the direction from a to b turned by a quarter, (1, 0) giving (0, 1), so
        // the order of the end points decides which side it faces.
        pair.normal = Math::Vector2D(-pair.e.y, pair.e.x);
        pair.segmentUserId = currentFrame->lineSegments[i]->userId;
        for (size_t j = 0; j < otherCount; ++j)
        {
            // The partner did not move, so its world circles at the old pose hold for every
            // sub-step and need no transform.
            pair.w = other.oldCircles[j].center;
            pair.r = other.oldCircles[j].radius;
            pair.circleUserId = other.currentFrame->circles[j]->userId;
            SegmentCircle::SegmentSide(pair, self);
        }
    }
    // The list is named after the shape that was struck and OwnShape after the object's own: this
    // object files a circle contact made by a segment, the partner a segment contact made by a
    // circle. Without a hit the partner's results are not touched.
    if (hit)
        CloseOneSided(self, ContactList::Circles, OwnShape::LineSegment, other, ContactList::LineSegments,
                      OwnShape::Circle);
    return hit;
}

// The roles in the pair are swapped against TestSegmentsCirclesSwept: the partner supplies the
// segments and this object the moving circles, so CircleSide does the work.
bool DynamicObject::TestCirclesSegmentsSwept(DynamicObject& other, uint8_t, float stepLength, float k,
                                             float& earliest)
{
    // The step position was set by the earlier tests of this sub-step.
    const float t0 = (k - 1.0f) * stepLength;
    const float t1 = k * stepLength;

    bool hit = false;
    Sweep::Side self(*this, earliest, hit, collisionThickness);
    SegmentCircle::SegmentCirclePair pair;
    pair.segmentObject = &other;
    pair.circleObject = this;
    pair.q1 = stepPosition;
    pair.stepLength = stepLength;

    const size_t ownCount = static_cast<size_t>(GetFrameCircleCount());
    const size_t otherCount = static_cast<size_t>(other.GetFrameLineSegmentCount());
    for (size_t i = 0; i < ownCount; ++i)
    {
        const Math::Circle2D& local = *frameCircles[i];
        pair.w = Sweep::CenterAtStart(*this, i, k, t0);
        pair.r = local.radius;
        pair.w1 = PositionAt(local.center, t1);
        stepCircles[i] = Math::Circle2D(pair.w1, pair.r);
        // Unlike w1, which ends with the sub-step, this is the centre at the end of the whole step
        // and is the same for every k.
        pair.wEnd = PositionAt(local.center, 1.0f);
        pair.circleUserId = currentFrame->circles[i]->userId;
        for (size_t j = 0; j < otherCount; ++j)
        {
            // The world segments at the old pose stand in for the partner throughout; only their
            // first otherCount entries belong to its current frame.
            const Math::LineSegment2D& wall = other.oldLineSegments[j];
            pair.a1 = wall.a;
            pair.b1 = wall.b;
            pair.e = Sweep::Normalized(wall.b - wall.a);
            pair.normal = Math::Vector2D(-pair.e.y, pair.e.x);
            pair.segmentUserId = other.currentFrame->lineSegments[j]->userId;
            SegmentCircle::CircleSide(pair, self);
        }
    }
    if (hit)
        CloseOneSided(self, ContactList::LineSegments, OwnShape::Circle, other, ContactList::Circles,
                      OwnShape::LineSegment);
    return hit;
}

// Needs only one leg per pair, since the partner stands still: each circle of this object
// approaches the partner's circles at their old pose. All pairs are tried even after a hit, so a
// later pair can still offer an earlier contact.
bool DynamicObject::TestCirclesCirclesSwept(DynamicObject& other, uint8_t, float stepLength, float k,
                                            float& earliest)
{
    const float t0 = (k - 1.0f) * stepLength;
    const float t1 = k * stepLength;

    bool hit = false;
    Sweep::Side self(*this, earliest, hit, collisionThickness);
    const size_t ownCount = static_cast<size_t>(GetFrameCircleCount());
    const size_t otherCount = static_cast<size_t>(other.GetFrameCircleCount());
    for (size_t i = 0; i < ownCount; ++i)
    {
        const Math::Circle2D& local = *frameCircles[i];
        CircleSweep::CircleApproach c;
        c.start = Sweep::CenterAtStart(*this, i, k, t0);
        c.radius = local.radius;
        c.end = PositionAt(local.center, t1);
        stepCircles[i] = Math::Circle2D(c.end, c.radius);
        // A crossing's penetration is measured at the end of the whole step, not of the sub-step.
        // For a centre bound for (10, 0) with radius 2, contact point (5.6, 1.2) and normal (-0.8,
        // -0.6), the foremost point is (11.6, 1.2) and the penetration 4.8.
        c.crossingReference = PositionAt(local.center, 1.0f);
        // A resting contact is measured where the circle stood when the step began, whichever
        // sub-step finds it.
        c.restingReference = oldCircles[i].center;
        c.userId = currentFrame->circles[i]->userId;
        for (size_t j = 0; j < otherCount; ++j)
        {
            // The target fields are replaced for each partner circle, while the motion fields set
            // above stay valid for the whole inner loop.
            c.target = other.oldCircles[j].center;
            c.targetRadius = other.oldCircles[j].radius;
            c.targetUserId = other.currentFrame->circles[j]->userId;
            CircleSweep::Approach(c, self);
        }
    }
    if (hit)
        CloseOneSided(self, ContactList::Circles, OwnShape::Circle, other, ContactList::Circles,
                      OwnShape::Circle);
    return hit;
}
} // namespace Collision2D
