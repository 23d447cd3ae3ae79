// Contacts at the stored pose: between two objects of which neither moved,
// and of an object that did not move against one static shape.
#include <algorithm>
#include <span>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_SweepProtocol.h"

namespace Collision2D
{
namespace
{
using Sweep::ContactList;
using Sweep::OwnShape;

// The points two shapes share and the normal of the contact, pointing from
// the partner's shape toward the own shape.
struct Touch
{
    // Zero means no touch. Only the first count points hold a result, and the normal is meaningful
    // only when count is above zero.
    int32_t count = 0;
    Math::Point2D points[2];
    Math::Vector2D normal;
};

// A touch whose points or normal are not finite is no touch: near the float
// maximum the intersection arithmetic overflows (see Sweep::IsFiniteContact).
Touch Finite(Touch touch)
{
    // The check takes one normal per point, while a touch has a single normal for both, so it is
    // given twice.
    const Math::Vector2D normals[2] = {touch.normal, touch.normal};
    if (!Sweep::IsFiniteContact(touch.count, touch.points, normals, 0.0f))
        touch.count = 0;
    return touch;
}

Math::Vector2D Direction(const Math::LineSegment2D& s)
{
    Math::Vector2D u = s.b - s.a;
    u.Normalize();
    return u;
}

// Turns the direction from a to b by a quarter: (0,0) to (10,0) has direction (1,0) and gives
// (0,1). Exchanging the end points of the segment reverses the result.
Math::Vector2D LeftNormalOf(const Math::LineSegment2D& s)
{
    const Math::Vector2D u = Direction(s);
    return Math::Vector2D(-u.y, u.x);
}

// The opposite of LeftNormalOf: the segment from (0,0) to (10,0) gives (0,-1).
Math::Vector2D RightNormalOf(const Math::LineSegment2D& s)
{
    const Math::Vector2D u = Direction(s);
    return Math::Vector2D(u.y, -u.x);
}

// The normal depends only on the partner's direction from a to b, not on where the own segment
// lies.
Touch SegmentAgainstSegment(const Math::LineSegment2D& own, const Math::LineSegment2D& partner)
{
    Touch touch;
    Math::Point2D point;
    Math::LineSegment2D overlap;
    switch (own.ClassifyToLineSegment(partner, point, overlap))
    {
    case Math::INTERSECT:
        touch.count = 1;
        touch.points[0] = point;
        break;
    // Segments lying on each other touch along a stretch, which is kept as its two end points.
    case Math::COINCIDENT:
        touch.count = 2;
        touch.points[0] = overlap.a;
        touch.points[1] = overlap.b;
        break;
    default:
        // Leaves with count zero and skips the normal, which nobody reads for such a touch.
        return touch;
    }
    touch.normal = LeftNormalOf(partner);
    return Finite(touch);
}

// Segment against circle and circle against segment share the points; the
// normal depends on which shape is the own one.
Touch SegmentCircleTouch(Math::ClassificationResult result, const Math::Point2D& first,
                         const Math::Point2D& second)
{
    // A result other than the three handled here leaves count at zero, which the callers take as
    // no touch.
    Touch touch;
    if (result == Math::TANGENT || result == Math::ONE_POINT)
    {
        touch.count = 1;
        touch.points[0] = first;
    }
    else if (result == Math::TWO_POINTS)
    {
        touch.count = 2;
        touch.points[0] = first;
        touch.points[1] = second;
    }
    return touch;
}

// The circle has no direction of its own, so the normal comes from the own segment. For (0,0) to
// (10,0) it is (0,-1), the exact negative of what CircleAgainstSegment gives for the same two
// shapes, so the contact reads the same whichever object runs the test.
Touch SegmentAgainstCircle(const Math::LineSegment2D& own, const Math::Circle2D& partner)
{
    Math::Point2D first;
    Math::Point2D second;
    // Both points are passed on by reference and are read inside SegmentCircleTouch, after the
    // classification has filled them. Taking them by value would make the result depend on the
    // order in which the arguments are evaluated.
    Touch touch = SegmentCircleTouch(own.ClassifyToCircle(partner, first, second), first, second);
    touch.normal = RightNormalOf(own);
    return Finite(touch);
}

Touch CircleAgainstSegment(const Math::Circle2D& own, const Math::LineSegment2D& partner)
{
    Math::Point2D first;
    Math::Point2D second;
    Touch touch = SegmentCircleTouch(own.ClassifyToLineSegment(partner, first, second), first, second);
    touch.normal = LeftNormalOf(partner);
    return Finite(touch);
}

// Only tangent circles and circles crossing in two points touch; apart from these, for instance
// when one lies wholly inside the other, count stays zero.
Touch CircleAgainstCircle(const Math::Circle2D& own, const Math::Circle2D& partner)
{
    Touch touch;
    Math::Point2D first;
    Math::Point2D second;
    switch (own.ClassifyToCircle(partner, first, second))
    {
    case Math::INNER_TANGENT:
    case Math::OUTER_TANGENT:
        touch.count = 1;
        touch.points[0] = first;
        break;
    case Math::TWO_POINTS:
        touch.count = 2;
        touch.points[0] = first;
        touch.points[1] = second;
        break;
    default:
        return touch;
    }
    // Points along the line of centres toward the own circle: own centre (6,8) and partner centre
    // (0,0) give (0.6, 0.8).
    touch.normal = own.center - partner.center;
    touch.normal.Normalize();
    return Finite(touch);
}

// The list is chosen by the partner's shape, not the own one: a contact of an own segment with a
// partner's circle goes into the circle list. The slot returned is the open one, and it counts
// only after Advance.
ShapeContact_C& CurrentSlot(DGEO_C& entry, ContactList list)
{
    if (list == ContactList::LineSegments)
        return entry.CurrentLineSegment();
    return entry.CurrentCircle();
}

// Must be called with the list that was given to CurrentSlot, otherwise the filled slot stays open
// and is written over by the next contact.
void Advance(DGEO_C& entry, ContactList list)
{
    if (list == ContactList::LineSegments)
        entry.NextLineSegment();
    else
        entry.NextCircle();
}

// One contact of a pair test, written into both objects' geometry results
// (the partner's with the normals negated and the user ids exchanged), then
// both lists advance.
void RecordPair(DynamicObject& self, DynamicObject& other, const Touch& touch, ContactList selfList,
                OwnShape selfOwn, uint32_t selfUserId, ContactList otherList, OwnShape otherOwn,
                uint32_t otherUserId)
{
    const Math::Vector2D normals[2] = {touch.normal, touch.normal};
    const Math::Vector2D negated[2] = {-touch.normal, -touch.normal};
    // Both geometry entries stay open here and gather the contacts of all four shape tests;
    // TestDynamicGeometry commits them through Finish once the pair is done.
    DGEO_C& selfEntry = self.GetCollisionResults()->CurrentDynamicGeometry();
    DGEO_C& otherEntry = other.GetCollisionResults()->CurrentDynamicGeometry();
    Sweep::FillContact(CurrentSlot(selfEntry, selfList), touch.count, touch.points, normals, 0.0f,
                       otherUserId, selfOwn, selfUserId);
    // The same points as seen by the partner: the normal is turned round, and the partner's own
    // shape and user id take the place of this object's.
    Sweep::FillContact(CurrentSlot(otherEntry, otherList), touch.count, touch.points, negated, 0.0f,
                       selfUserId, otherOwn, otherUserId);
    Advance(selfEntry, selfList);
    Advance(otherEntry, otherList);
}

// Gathers one contact of an object with a static shape into the single
// entry for that shape: the count grows by the contact's points up to four,
// later points overwriting the last slots.
void Gather(ShapeContact_C& entry, const Touch& touch, OwnShape own, uint32_t ownUserId)
{
    const int32_t m = touch.count;
    // Three points already held and two new ones give min(5, 4) = 4, so the new ones go to slots 2
    // and 3 and slot 2 loses its earlier point. A touch has at most two points, so the first slot
    // index cannot become negative.
    const int32_t count = std::min(entry.numberOfIntersectedPoints + m, 4);
    entry.numberOfIntersectedPoints = count;
    for (int32_t i = 0; i < m; ++i)
    {
        // A slot taken over from an earlier point names only its new shape.
        const int32_t slot = count - m + i;
        entry.contactPoint[slot] = touch.points[i];
        entry.normal[slot] = touch.normal;
        // Both ids are cleared before one is set, because the slot may have held a contact of the
        // other kind of own shape.
        entry.myLineSegmentUserId[slot] = kUnsetUserId;
        entry.myCircleUserId[slot] = kUnsetUserId;
        if (own == OwnShape::LineSegment)
            entry.myLineSegmentUserId[slot] = static_cast<int32_t>(ownUserId);
        else
            entry.myCircleUserId[slot] = static_cast<int32_t>(ownUserId);
    }
    entry.penetrationDistance = 0.0f;
}
} // namespace

bool DynamicObject::TestSegmentsSegmentsIdle(DynamicObject& other, uint8_t)
{
    const size_t ownCount = static_cast<size_t>(GetFrameLineSegmentCount());
    const size_t otherCount = static_cast<size_t>(other.GetFrameLineSegmentCount());
    // With nothing to compare on one side, the remembered contacts are neither searched nor
    // replaced.
    if (ownCount == 0 || otherCount == 0)
        return false;
    // The world lists can be longer than the current frame needs, since they do not shrink. The
    // spans stop at the frame's count and so keep leftovers of a larger frame out of the test and
    // out of the memo's comparison.
    const std::span<const Math::LineSegment2D> own(oldLineSegments.data(), ownCount);
    const std::span<const Math::LineSegment2D> partner(other.oldLineSegments.data(), otherCount);
    // The test reads nothing but the two lists, and recording writes only
    // the results: finding every touch first and recording them after keeps
    // the order and the content of the results.
    const std::vector<IdleContactMemo::Touch>* touches = idleContacts.Find(&other, own, partner);
    if (!touches)
    {
        // The list is filled in place inside the memo, so the next call with the same partner and
        // the same segments can skip the double loop.
        std::vector<IdleContactMemo::Touch>& found = idleContacts.Store(&other, own, partner);
        for (size_t i = 0; i < ownCount; ++i)
        {
            for (size_t j = 0; j < otherCount; ++j)
            {
                const Touch touch = SegmentAgainstSegment(own[i], partner[j]);
                if (touch.count == 0)
                    continue;
                IdleContactMemo::Touch& kept = found.emplace_back();
                // Indices are kept instead of user ids. The ids are looked up in the current
                // frames when the contact is recorded, so remembered geometry does not bring old
                // ids with it.
                kept.own = static_cast<int32_t>(i);
                kept.partner = static_cast<int32_t>(j);
                kept.count = touch.count;
                kept.points[0] = touch.points[0];
                kept.points[1] = touch.points[1];
                kept.normal = touch.normal;
            }
        }
        touches = &found;
    }
    // Remembered and newly found touches take the same way into the results, in the order of own
    // segment first and partner segment second.
    for (const IdleContactMemo::Touch& kept : *touches)
    {
        Touch touch;
        touch.count = kept.count;
        touch.points[0] = kept.points[0];
        touch.points[1] = kept.points[1];
        touch.normal = kept.normal;
        RecordPair(*this, other, touch, ContactList::LineSegments, OwnShape::LineSegment,
                   currentFrame->lineSegments[static_cast<size_t>(kept.own)]->userId,
                   ContactList::LineSegments, OwnShape::LineSegment,
                   other.currentFrame->lineSegments[static_cast<size_t>(kept.partner)]->userId);
    }
    return !touches->empty();
}

// Own segments against the partner's circles. The contact goes into this object's circle list and
// the partner's segment list, since each side files it under the shape it met.
bool DynamicObject::TestSegmentsCirclesIdle(DynamicObject& other, uint8_t)
{
    bool found = false;
    const size_t ownCount = static_cast<size_t>(GetFrameLineSegmentCount());
    const size_t otherCount = static_cast<size_t>(other.GetFrameCircleCount());
    for (size_t i = 0; i < ownCount; ++i)
    {
        for (size_t j = 0; j < otherCount; ++j)
        {
            const Touch touch = SegmentAgainstCircle(oldLineSegments[i], other.oldCircles[j]);
            if (touch.count == 0)
                continue;
            RecordPair(*this, other, touch, ContactList::Circles, OwnShape::LineSegment,
                       currentFrame->lineSegments[i]->userId, ContactList::LineSegments, OwnShape::Circle,
                       other.currentFrame->circles[j]->userId);
            found = true;
        }
    }
    return found;
}

// The mirror of TestSegmentsCirclesIdle. Together the two cover both mixed combinations, and no
// pair of shapes is tested twice.
bool DynamicObject::TestCirclesSegmentsIdle(DynamicObject& other, uint8_t)
{
    bool found = false;
    const size_t ownCount = static_cast<size_t>(GetFrameCircleCount());
    const size_t otherCount = static_cast<size_t>(other.GetFrameLineSegmentCount());
    for (size_t i = 0; i < ownCount; ++i)
    {
        for (size_t j = 0; j < otherCount; ++j)
        {
            const Touch touch = CircleAgainstSegment(oldCircles[i], other.oldLineSegments[j]);
            if (touch.count == 0)
                continue;
            RecordPair(*this, other, touch, ContactList::LineSegments, OwnShape::Circle,
                       currentFrame->circles[i]->userId, ContactList::Circles, OwnShape::LineSegment,
                       other.currentFrame->lineSegments[j]->userId);
            found = true;
        }
    }
    return found;
}

// Compares the circles at the old pose, which is where an object that did not move still is.
bool DynamicObject::TestCirclesCirclesIdle(DynamicObject& other, uint8_t)
{
    bool found = false;
    const size_t ownCount = static_cast<size_t>(GetFrameCircleCount());
    const size_t otherCount = static_cast<size_t>(other.GetFrameCircleCount());
    for (size_t i = 0; i < ownCount; ++i)
    {
        for (size_t j = 0; j < otherCount; ++j)
        {
            const Touch touch = CircleAgainstCircle(oldCircles[i], other.oldCircles[j]);
            if (touch.count == 0)
                continue;
            RecordPair(*this, other, touch, ContactList::Circles, OwnShape::Circle,
                       currentFrame->circles[i]->userId, ContactList::Circles, OwnShape::Circle,
                       other.currentFrame->circles[j]->userId);
            found = true;
        }
    }
    return found;
}

// Every own shape touching the wall adds to one entry, so the wall yields at most one result per
// call. Segments come before circles, so with more than four points the circles' points win: two
// own segments lying along the wall fill all four slots, and a tangent circle then replaces the
// last one.
void DynamicObject::TestStaticLineSegment(const StaticCollisionLineSegment& shape, uint8_t layerIndex)
{
    // This is the open slot of the results. Gather adds to the count it finds there, so the slot
    // has to start with zero points.
    LNS_C& entry = GetCollisionResults()->CurrentLineSegment();
    const Math::LineSegment2D& wall = shape.GetLineSegment();
    bool found = false;
    for (size_t i = 0; i < static_cast<size_t>(GetFrameLineSegmentCount()); ++i)
    {
        const Touch touch = SegmentAgainstSegment(oldLineSegments[i], wall);
        if (touch.count == 0)
            continue;
        Gather(entry, touch, OwnShape::LineSegment, currentFrame->lineSegments[i]->userId);
        found = true;
    }
    for (size_t i = 0; i < static_cast<size_t>(GetFrameCircleCount()); ++i)
    {
        const Touch touch = CircleAgainstSegment(oldCircles[i], wall);
        if (touch.count == 0)
            continue;
        Gather(entry, touch, OwnShape::Circle, currentFrame->circles[i]->userId);
        found = true;
    }
    // Without a touch the slot has not been written and is not advanced, so the next shape tested
    // can use it.
    if (!found)
        return;
    // The base added to the shape's id tells static segments from static circles and dynamic
    // objects, whose ids may have the same numbers.
    entry.id = EncodeCollisionHandle(static_cast<uint32_t>(shape.GetId()) + kStaticLineSegmentBase,
                                     layerIndex, shape.GetZ_Collision());
    entry.contactPosition = oldPosition;
    entry.contactOrientation = oldOrientation;
    entry.userId = shape.GetUserId();
    entry.otherOwner = shape.GetOwner();
    // Commits the entry, so the fields above have to be complete by now.
    GetCollisionResults()->NextLineSegment();
}

// Works like TestStaticLineSegment, but into the circle results. An own segment brings its right
// normal and an own circle the line of centres, so one entry can hold different normals in its
// slots.
void DynamicObject::TestStaticCircle(const StaticCollisionCircle& shape, uint8_t layerIndex)
{
    CIR_C& entry = GetCollisionResults()->CurrentCircle();
    const Math::Circle2D& circle = shape.GetCircle();
    bool found = false;
    for (size_t i = 0; i < static_cast<size_t>(GetFrameLineSegmentCount()); ++i)
    {
        const Touch touch = SegmentAgainstCircle(oldLineSegments[i], circle);
        if (touch.count == 0)
            continue;
        Gather(entry, touch, OwnShape::LineSegment, currentFrame->lineSegments[i]->userId);
        found = true;
    }
    for (size_t i = 0; i < static_cast<size_t>(GetFrameCircleCount()); ++i)
    {
        const Touch touch = CircleAgainstCircle(oldCircles[i], circle);
        if (touch.count == 0)
            continue;
        Gather(entry, touch, OwnShape::Circle, currentFrame->circles[i]->userId);
        found = true;
    }
    if (!found)
        return;
    entry.id = EncodeCollisionHandle(static_cast<uint32_t>(shape.GetId()) + kStaticCircleBase, layerIndex,
                                     shape.GetZ_Collision());
    // The object did not move, so its old pose is the contact pose for all points gathered.
    entry.contactPosition = oldPosition;
    entry.contactOrientation = oldOrientation;
    entry.userId = shape.GetUserId();
    entry.otherOwner = shape.GetOwner();
    GetCollisionResults()->NextCircle();
}
} // namespace Collision2D
