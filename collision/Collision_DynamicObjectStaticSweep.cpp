// A moving object swept over its sub-steps against one static shape of its
// layer: every contact of the first sub-step with one is gathered into a
// single result entry of at most four points.
#include <algorithm>

#include "collision/Collision_CircleApproach.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_SegmentCircleSweep.h"
#include "collision/Collision_SegmentSweep.h"
#include "collision/Collision_StaticShapes.h"

namespace Collision2D
{
namespace
{
using Sweep::ContactList;

// The contacts of a sub-step are first recorded by the pair protocol into
// the object's geometry entry under construction, which no pair test holds
// at this point of the update; the entries it keeps are those at the
// earliest fraction, in the order found. They are then gathered into the
// static shape's entry: the count grows by each contact's points up to
// four, later points overwriting the last slots; the penetration is the
// last contact's.
void Gather(DGEO_C& scratch, ContactList list, ShapeContact_C& entry)
{
    const bool segments = list == ContactList::LineSegments;
    const int32_t current = segments ? scratch.currentLineSegmentsNumber : scratch.currentCirclesNumber;
    const bool written = segments ? scratch.lineSegmentSlotWritten : scratch.circleSlotWritten;
    // The current number does not include a slot that is written but not yet advanced past:
    // current 2 with a written slot means three contacts.
    const int32_t contacts = current + (written ? 1 : 0);
    int32_t count = 0;
    for (int32_t i = 0; i < contacts; ++i)
    {
        const ShapeContact_C& contact =
            segments ? static_cast<const ShapeContact_C&>(scratch.lineSegments[static_cast<size_t>(i)])
                     : static_cast<const ShapeContact_C&>(scratch.circles[static_cast<size_t>(i)]);
        const int32_t m = contact.numberOfIntersectedPoints;
        if (m < 1)
            continue;
        // The contact's points always take the last m slots of the new count. With count 3 and m
        // 2, the count becomes 4 and slots 2 and 3 are filled, so the earlier point in slot 2 is
        // replaced.
        count = std::min(count + m, 4);
        for (int32_t p = 0; p < m; ++p)
        {
            // A slot taken over from an earlier point keeps none of its ids.
            const int32_t slot = count - m + p;
            entry.contactPoint[slot] = contact.contactPoint[p];
            entry.normal[slot] = contact.normal[p];
            entry.myLineSegmentUserId[slot] = kUnsetUserId;
            entry.myCircleUserId[slot] = kUnsetUserId;
        }
        // Only the contact's first slot receives an id, in the array for the kind of own shape
        // that touched. The second slot of a two-point contact stays unset in both arrays.
        if (contact.myLineSegmentUserId[0] != kUnsetUserId)
            entry.myLineSegmentUserId[count - m] = contact.myLineSegmentUserId[0];
        else
            entry.myCircleUserId[count - m] = contact.myCircleUserId[0];
        // Assigned anew for each contact, so the last one decides; negative values are stored as
        // zero.
        entry.penetrationDistance = std::max(contact.penetrationDistance, 0.0f);
    }
    entry.numberOfIntersectedPoints = count;
}
} // namespace

// Walks the sub-steps in order and sweeps all of the object's segments and circles against the
// wall through one shared side. The first sub-step with a hit ends the walk, so at most one entry
// is written for the shape.
void DynamicObject::TestStaticLineSegmentSwept(const StaticCollisionLineSegment& shape, uint8_t layerIndex)
{
    const int32_t n = interpolationSteps;
    if (n < 1)
        return;
    const float stepLength = 1.0f / static_cast<float>(n);
    const Math::LineSegment2D& wall = shape.GetLineSegment();
    // The wall does not move, so its target and normal are computed once for all sub-steps.
    const Sweep::TargetSegment target{wall.a, wall.b, Sweep::LeftNormal(wall.a, wall.b), shape.GetUserId()};

    DGEO_C& scratch = GetCollisionResults()->CurrentDynamicGeometry();
    // Clears contacts from earlier use; otherwise Gather would count them as this shape's.
    scratch.RestartContacts();
    // Starts above the range 0 to 1 of fractions within a sub-step, so the first recorded contact
    // can lower it.
    float earliest = 2.0f;
    bool hit = false;
    Sweep::Side side(*this, earliest, hit, collisionThickness);
    SegmentCircle::SegmentCirclePair pair;
    // Only the circle's object is set, as the wall has none. CircleSide reads its motion from
    // circleObject and q1, and does not use p1 or carryTime.
    pair.circleObject = this;
    pair.stepLength = stepLength;
    pair.a1 = wall.a;
    pair.b1 = wall.b;
    pair.e = Sweep::Normalized(wall.b - wall.a);
    pair.normal = target.normal;
    pair.segmentUserId = shape.GetUserId();

    const Math::Point2D origin;
    for (int32_t step = 1; step <= n; ++step)
    {
        const float k = static_cast<float>(step);
        const float t0 = (k - 1.0f) * stepLength;
        const float t1 = k * stepLength;
        const Math::Point2D start = PositionAt(origin, t0);
        stepPosition = PositionAt(origin, t1);

        for (size_t i = 0; i < static_cast<size_t>(GetFrameLineSegmentCount()); ++i)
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
            // Measured from the start of the sub-step: for n = 4 and k = 3 it is 0.5.
            mover.rest = (static_cast<float>(n) - k + 1.0f) * stepLength;
            mover.userId = currentFrame->lineSegments[i]->userId;
            Sweep::SweepSegment(mover, target, side);
        }

        // Must follow the update of stepPosition, since CircleSide takes the wall's end points
        // relative to it.
        pair.q1 = stepPosition;
        for (size_t i = 0; i < static_cast<size_t>(GetFrameCircleCount()); ++i)
        {
            const Math::Circle2D& local = *frameCircles[i];
            pair.w = Sweep::CenterAtStart(*this, i, k, t0);
            pair.r = local.radius;
            pair.w1 = PositionAt(local.center, t1);
            stepCircles[i] = Math::Circle2D(pair.w1, pair.r);
            // The centre at the end of the whole step, not of the sub-step; CircleSide measures
            // penetration against it.
            pair.wEnd = PositionAt(local.center, 1.0f);
            pair.circleUserId = currentFrame->circles[i]->userId;
            SegmentCircle::CircleSide(pair, side);
        }

        // Checked only after both loops, so segments and circles compete for the same earliest
        // fraction. If nothing was recorded, the break also gives up the remaining sub-steps.
        if (hit)
        {
            // A hit whose every contact was dropped has nothing to gather:
            // the shape gets no entry.
            if (!Sweep::RecordedAny(earliest))
                break;
            LNS_C& entry = GetCollisionResults()->CurrentLineSegment();
            Gather(scratch, ContactList::LineSegments, entry);
            // The contacts have been copied out, so the shared entry is emptied before a later
            // test builds on it.
            scratch.RestartContacts();
            // Turns the fraction within the sub-step into one of the whole step: with n = 4, step
            // 3 and earliest 0.5, t is 0.5 + 0.25 * 0.5 = 0.625.
            const float t = t0 + stepLength * earliest;
            entry.id = EncodeCollisionHandle(static_cast<uint32_t>(shape.GetId()) + kStaticLineSegmentBase,
                                             layerIndex, shape.GetZ_Collision());
            entry.contactPosition = ContactPositionAt(t);
            entry.contactOrientation = ContactOrientationAt(t);
            entry.userId = shape.GetUserId();
            entry.otherOwner = shape.GetOwner();
            // Comes last, because the entry is filled in place as the current one.
            GetCollisionResults()->NextLineSegment();
            return;
        }
    }
    // Reached with no hit or through the break; either way no partial contacts are left behind.
    scratch.RestartContacts();
}

// Same course as the line segment version, but the object's segments go through SegmentSide and
// its circles through Approach. Both must record into the Circles list, as that is the one
// gathered.
void DynamicObject::TestStaticCircleSwept(const StaticCollisionCircle& shape, uint8_t layerIndex)
{
    const int32_t n = interpolationSteps;
    if (n < 1)
        return;
    const float stepLength = 1.0f / static_cast<float>(n);
    const Math::Circle2D& circle = shape.GetCircle();

    DGEO_C& scratch = GetCollisionResults()->CurrentDynamicGeometry();
    scratch.RestartContacts();
    float earliest = 2.0f;
    bool hit = false;
    Sweep::Side side(*this, earliest, hit, collisionThickness);
    SegmentCircle::SegmentCirclePair pair;
    pair.segmentObject = this;
    pair.stepLength = stepLength;
    // The target circle stands still, so its centre at the start of each sub-step is this same
    // point and is set once.
    pair.w = circle.center;
    pair.r = circle.radius;
    pair.circleUserId = shape.GetUserId();
    CircleSweep::CircleApproach approach;
    approach.target = circle.center;
    approach.targetRadius = circle.radius;
    approach.targetUserId = shape.GetUserId();

    const Math::Point2D origin;
    for (int32_t step = 1; step <= n; ++step)
    {
        const float k = static_cast<float>(step);
        const float t0 = (k - 1.0f) * stepLength;
        const float t1 = k * stepLength;
        stepPosition = PositionAt(origin, t1);
        pair.p1 = stepPosition;
        // Measured from the end of the sub-step, unlike rest in the line segment version: n = 4
        // and k = 3 give 0.25.
        pair.carryTime = (static_cast<float>(n) - k) * stepLength;

        for (size_t i = 0; i < static_cast<size_t>(GetFrameLineSegmentCount()); ++i)
        {
            const Math::LineSegment2D& local = *frameLineSegments[i];
            // Only the positions at the end of the sub-step are needed, because SegmentSide traces
            // the motion back from there.
            pair.a1 = PositionAt(local.a, t1);
            pair.b1 = PositionAt(local.b, t1);
            stepLineSegments[i] = Math::LineSegment2D(pair.a1, pair.b1);
            pair.e = Sweep::Normalized(pair.b1 - pair.a1);
            pair.normal = Math::Vector2D(-pair.e.y, pair.e.x);
            pair.segmentUserId = currentFrame->lineSegments[i]->userId;
            SegmentCircle::SegmentSide(pair, side);
        }

        for (size_t i = 0; i < static_cast<size_t>(GetFrameCircleCount()); ++i)
        {
            const Math::Circle2D& local = *frameCircles[i];
            approach.start = Sweep::CenterAtStart(*this, i, k, t0);
            approach.radius = local.radius;
            approach.end = PositionAt(local.center, t1);
            stepCircles[i] = Math::Circle2D(approach.end, approach.radius);
            // The two references come from different times: this one is the centre at the end of
            // the whole step, while the resting one is the object's old centre and stays the same
            // for each sub-step.
            approach.crossingReference = PositionAt(local.center, 1.0f);
            approach.restingReference = oldCircles[i].center;
            approach.userId = currentFrame->circles[i]->userId;
            CircleSweep::Approach(approach, side);
        }

        if (hit)
        {
            // A hit whose every contact was dropped has nothing to gather:
            // the shape gets no entry.
            if (!Sweep::RecordedAny(earliest))
                break;
            CIR_C& entry = GetCollisionResults()->CurrentCircle();
            Gather(scratch, ContactList::Circles, entry);
            scratch.RestartContacts();
            // Uses t0 of the sub-step that hit, so position and orientation belong to the moment
            // of contact and not to the sub-step's end.
            const float t = t0 + stepLength * earliest;
            entry.id = EncodeCollisionHandle(static_cast<uint32_t>(shape.GetId()) + kStaticCircleBase,
                                             layerIndex, shape.GetZ_Collision());
            entry.contactPosition = ContactPositionAt(t);
            entry.contactOrientation = ContactOrientationAt(t);
            entry.userId = shape.GetUserId();
            entry.otherOwner = shape.GetOwner();
            GetCollisionResults()->NextCircle();
            return;
        }
    }
    scratch.RestartContacts();
}
} // namespace Collision2D
