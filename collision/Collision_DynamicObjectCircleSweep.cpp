// Circles of two moving objects swept toward each other over one sub-step.
#include <cmath>

#include "collision/Collision_CircleApproach.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_SweepProtocol.h"
#include "foundation/math/Math_Line2D.h"

namespace Collision2D
{
namespace CircleSweep
{
using Sweep::ContactList;
using Sweep::Normalized;
using Sweep::OwnShape;

// Files one contact in the side's circle list at fraction f of the sub-step. It is kept only if
// its numbers are finite and RecordSlot hands out a slot; otherwise it is dropped and the caller
// is not told.
void Record(Sweep::Side& side, const CircleApproach& c, float f, const Math::Point2D& point,
            const Math::Vector2D& normal, float penetration)
{
    // The check stands before the slot request, so a contact with an infinite or NaN value cannot
    // claim a slot.
    if (!Sweep::IsFiniteContact(1, &point, &normal, penetration))
        return;
    if (ShapeContact_C* slot = Sweep::RecordSlot(side, ContactList::Circles, f))
        Sweep::FillContact(*slot, 1, &point, &normal, penetration, c.targetUserId, OwnShape::Circle,
                           c.userId);
}

// A resting contact of circles that overlap by depth, with the normal j
// pointing from the target's centre toward the moving circle.
void Rest(Sweep::Side& side, const CircleApproach& c, float depth, const Math::Vector2D& j)
{
    // An overlap as deep as the bound, or NaN, is dropped. Each accepted overlap lowers the bound,
    // so the next must be shallower: from a bound of 0.5, depths 0.3, 0.4 and 0.1 let only 0.3 and
    // 0.1 through.
    if (!(depth < side.restingBound))
        return;
    side.restingBound = depth;
    side.hit = true;
    const Math::Point2D point = c.target + j * c.targetRadius;
    // The penetration is how far the circle's foremost point, taken at restingReference, lies
    // beyond the contact point along -j; it is negative while that point has not reached it.
    Record(side, c, 0.0f, point, j, (-j).Dot((c.restingReference - j * c.radius) - point));
}

// Moves one circle from start to end against a target held still and solves for the travel at
// which the centres are sum apart. A travel within the motion is a crossing, a negative one means
// the circles already overlap and goes to Rest, and a longer one leaves only the approached flag.
void Approach(const CircleApproach& c, Sweep::Side& side)
{
    const Math::Vector2D o = c.target - c.start;
    const float distance = o.GetLength();
    const Math::Vector2D oDirection = Normalized(o);
    const Math::Vector2D motion = c.end - c.start;
    const float length = motion.GetLength();
    const Math::Vector2D u = Normalized(motion);
    // A circle moving away gets no contact, even while it overlaps the target; the negated form
    // sends NaN out here too.
    if (!(oDirection.Dot(u) >= 0.0f))
        return;
    side.approached = true;
    const float sum = c.targetRadius + c.radius;

    // This case must leave before the line below is built, since that needs a direction of motion.
    if (motion.x == 0.0f && motion.y == 0.0f)
    {
        // Standing still, the circle crosses nothing; it only rests against
        // a circle it already overlaps.
        if (distance < sum)
            Rest(side, c, sum - distance, Normalized(c.start - c.target));
        return;
    }

    Math::Point2D foot;
    // The foot is the point of the path nearest the target's centre. With start (0, 0), end (10,
    // 0), target (8, 3), moving radius 2 and target radius 3, along is 8, lateral 3, half 4 and
    // travel 4: the circles touch with the moving centre at (4, 0), at fraction 0.4.
    const float along = c.start.DistanceToLine(Math::Line2D(c.target, Math::Vector2D(-u.y, u.x)), foot);
    const float lateral = (c.target - foot).GetLength();
    // A path that passes too wide never touches; leaving here also keeps the square root's
    // argument from going negative.
    if (!(sum >= lateral))
        return;
    const float half = std::sqrt(sum * sum - lateral * lateral);
    const float travel = along - half;
    const Math::Point2D touching = foot - u * half;
    const Math::Vector2D j = Normalized(touching - c.target);
    const Math::Point2D point = c.target + j * c.targetRadius;
    if (travel >= 0.0f)
    {
        if (travel <= length)
        {
            side.hit = true;
            Record(side, c, travel / length, point, j,
                   (-j).Dot((c.crossingReference - j * c.radius) - point));
        }
        return;
    }
    // The first touch lies behind the start. The normal is taken from that earlier touch, not from
    // the present centres, while the depth comes from the present distance.
    if (travel < 0.0f)
        Rest(side, c, sum - distance, j);
}
} // namespace CircleSweep

using CircleSweep::Approach;
using CircleSweep::CircleApproach;
using Sweep::ContactList;
using Sweep::OwnShape;

void DynamicObject::TestCirclesCirclesBothMoving(DynamicObject& other, uint8_t, float stepLength, float k,
                                                 float& thisEarliest, float& otherEarliest, bool& thisHit,
                                                 bool& otherHit)
{
    const float t0 = (k - 1.0f) * stepLength;
    const float t1 = k * stepLength;

    Sweep::Side self(*this, thisEarliest, thisHit, collisionThickness);
    Sweep::Side partner(other, otherEarliest, otherHit, other.collisionThickness);

    // Both counts are 0 without a current frame, so the loops never dereference a null one. The
    // shape lists may be longer than the frame needs, so their sizes cannot serve as bounds.
    const size_t ownCount = static_cast<size_t>(GetFrameCircleCount());
    const size_t otherCount = static_cast<size_t>(other.GetFrameCircleCount());
    for (size_t i = 0; i < ownCount; ++i)
    {
        const Math::Circle2D& localM = *frameCircles[i];
        const Math::Point2D m0 = Sweep::CenterAtStart(*this, i, k, t0);
        const Math::Point2D m1 = PositionAt(localM.center, t1);
        stepCircles[i] = Math::Circle2D(m1, localM.radius);
        const uint32_t mUserId = currentFrame->circles[i]->userId;

        for (size_t j = 0; j < otherCount; ++j)
        {
            const Math::Circle2D& localR = *other.frameCircles[j];
            const Math::Point2D r0 = Sweep::CenterAtStart(other, j, k, t0);
            const Math::Point2D r1 = other.PositionAt(localR.center, t1);
            other.stepCircles[j] = Math::Circle2D(r1, localR.radius);
            const uint32_t rUserId = other.currentFrame->circles[j]->userId;

            CircleApproach first;
            first.start = m0;
            first.end = m1;
            first.radius = localM.radius;
            first.target = r0;
            first.targetRadius = localR.radius;
            first.crossingReference = PositionAt(localM.center, t0);
            first.restingReference = oldCircles[i].center;
            first.userId = mUserId;
            first.targetUserId = rUserId;
            Approach(first, self);
            // The flag may come from this pair, an earlier pair or an earlier test of the same
            // sub-step. From then on the second leg is skipped, and the partner gets its contact
            // by mirroring.
            if (thisHit)
                continue;

            // The other circle against this one where it ends the sub-step.
            CircleApproach second;
            // The two motions are taken in turn. With radii 1, this circle going from x = 0 to 5
            // and the other from 10 to 6, the first leg needs a travel of 8 and misses; the second
            // starts 5 away, touches after 3 of its 4 units and records fraction 0.75 for the
            // partner.
            second.start = r0;
            second.end = r1;
            second.radius = localR.radius;
            second.target = m1;
            second.targetRadius = stepCircles[i].radius;
            second.crossingReference = r1;
            second.restingReference = other.oldCircles[j].center;
            second.userId = rUserId;
            second.targetUserId = mUserId;
            Approach(second, partner);
        }
    }

    Sweep::Close(self, ContactList::Circles, OwnShape::Circle, partner, ContactList::Circles,
                 OwnShape::Circle);
}
} // namespace Collision2D
