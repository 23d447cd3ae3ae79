/*
 * Places contacts found by swept shape tests into the geometry result each object is building.
 * RecordSlot or EndContactSlot picks a slot for a Side, FillContact fills it, and Close mirrors
 * contacts between two moving objects and advances their lists. The current slot stays on the last
 * contact written until Advance moves past it, so mirroring has to come before advancing. A Side
 * refers to the caller's fraction and hit flag, so changes made here reach the caller directly.
 */
#include "collision/Collision_SweepProtocol.h"

#include <cassert>
#include <cmath>

#include "collision/Collision_DynamicObject.h"

namespace Collision2D::Sweep
{
namespace
{
bool& SlotWritten(DGEO_C& entry, ContactList list)
{
    return list == ContactList::LineSegments ? entry.lineSegmentSlotWritten : entry.circleSlotWritten;
}

ShapeContact_C& CurrentSlot(DGEO_C& entry, ContactList list)
{
    if (list == ContactList::LineSegments)
    {
        assert(static_cast<size_t>(entry.currentLineSegmentsNumber) < entry.lineSegments.size());
        return entry.CurrentLineSegment();
    }
    assert(static_cast<size_t>(entry.currentCirclesNumber) < entry.circles.size());
    return entry.CurrentCircle();
}

void NextSlot(DGEO_C& entry, ContactList list)
{
    if (list == ContactList::LineSegments)
        entry.NextLineSegment();
    else
        entry.NextCircle();
}

// The current slot, after moving past it when it already holds a contact
// of this call; marks it written.
ShapeContact_C& AppendSlot(Side& side, ContactList list)
{
    // A slot still free is filled in place; only an occupied one is stepped past. The current slot
    // is therefore the latest contact, the one Mirror reads.
    if (SlotWritten(side.entry, list))
        NextSlot(side.entry, list);
    SlotWritten(side.entry, list) = true;
    (list == ContactList::LineSegments ? side.wroteLineSegments : side.wroteCircles) = true;
    return CurrentSlot(side.entry, list);
}

ShapeContact_C& RestartSlot(Side& side, ContactList list)
{
    // The restart leaves the side's own wrote flags set, so Mirror and Advance also check the
    // entry's slot flag.
    side.entry.RestartContacts();
    return AppendSlot(side, list);
}

int32_t& OwnId(ShapeContact_C& contact, OwnShape own)
{
    return own == OwnShape::LineSegment ? contact.myLineSegmentUserId[0] : contact.myCircleUserId[0];
}

int32_t OwnId(const ShapeContact_C& contact, OwnShape own)
{
    return own == OwnShape::LineSegment ? contact.myLineSegmentUserId[0] : contact.myCircleUserId[0];
}

OwnShape Opposite(OwnShape own)
{
    return own == OwnShape::LineSegment ? OwnShape::Circle : OwnShape::LineSegment;
}
} // namespace

Side::Side(DynamicObject& owner, float& earliestFraction, bool& hitFlag, float thickness)
    : object(owner), entry(owner.GetCollisionResults()->CurrentDynamicGeometry()), earliest(earliestFraction),
      hit(hitFlag), restingBound(thickness)
{
}

ShapeContact_C* RecordSlot(Side& side, ContactList list, float f)
{
    // Starting from 2, a contact at 0.5 restarts the lists, a second at exactly 0.5 is appended,
    // and one at 0.7 gets null. A NaN fraction fails both comparisons and gets null too.
    if (side.earliest > f)
    {
        side.earliest = f;
        return &RestartSlot(side, list);
    }
    if (side.earliest == f)
        return &AppendSlot(side, list);
    return nullptr;
}

ShapeContact_C* EndContactSlot(Side& side, ContactList list)
{
    // With earliest at 2 this restarts and sets 1; with 0.5 it appends and leaves 0.5.
    if (side.earliest > 1.0f)
    {
        side.earliest = 1.0f;
        return &RestartSlot(side, list);
    }
    return &AppendSlot(side, list);
}

bool IsFiniteContact(int32_t count, const Math::Point2D* points, const Math::Vector2D* normals,
                     float penetration)
{
    for (int32_t i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(normals[i].x) ||
            !std::isfinite(normals[i].y))
            return false;
    // The stored depth is tested, not the raw one: NaN or a negative value becomes 0 and passes,
    // while positive infinity is refused.
    return std::isfinite(StoredDepth(penetration));
}

void FillContact(ShapeContact_C& slot, int32_t count, const Math::Point2D* points,
                 const Math::Vector2D* normals, float penetration, uint32_t otherUserId, OwnShape own,
                 uint32_t ownUserId)
{
    assert(count >= 1 && count <= 4);
    slot.numberOfIntersectedPoints = count;
    for (int32_t i = 0; i < count; ++i)
    {
        slot.contactPoint[i] = points[i];
        slot.normal[i] = normals[i];
    }
    slot.penetrationDistance = StoredDepth(penetration);
    slot.userId = otherUserId;
    OwnId(slot, own) = static_cast<int32_t>(ownUserId);
    OwnId(slot, Opposite(own)) = kUnsetUserId;
}

void Mirror(const Side& source, ContactList sourceList, OwnShape sourceOwn, Side& target,
            ContactList targetList, OwnShape targetOwn)
{
    // Both flags are needed: the side's says this call wrote the list, the entry's says the
    // current slot holds a contact.
    if (!source.Wrote(sourceList) || !SlotWritten(source.entry, sourceList))
        return;
    const ShapeContact_C& from = CurrentSlot(source.entry, sourceList);
    ShapeContact_C& to = AppendSlot(target, targetList);
    to.numberOfIntersectedPoints = from.numberOfIntersectedPoints;
    for (int32_t i = 0; i < from.numberOfIntersectedPoints && i < 4; ++i)
    {
        to.contactPoint[i] = from.contactPoint[i];
        to.normal[i] = -from.normal[i];
    }
    to.penetrationDistance = from.penetrationDistance;
    // If the source stores own id 7 and other id 9, the target gets other id 7 and own id 9.
    to.userId = static_cast<uint32_t>(OwnId(from, sourceOwn));
    OwnId(to, targetOwn) = static_cast<int32_t>(from.userId);
    OwnId(to, Opposite(targetOwn)) = kUnsetUserId;
}

void Advance(Side& side, ContactList list)
{
    if (side.Wrote(list) && SlotWritten(side.entry, list))
        NextSlot(side.entry, list);
}

void Close(Side& self, ContactList selfList, OwnShape selfOwn, Side& other, ContactList otherList,
           OwnShape otherOwn)
{
    // At most one of these first two blocks runs: each needs one side hit and the other not, and
    // leaves both hit.
    if (self.hit && !other.approached && !other.hit)
    {
        other.earliest = 1.0f;
        other.hit = true;
        Mirror(self, selfList, selfOwn, other, otherList, otherOwn);
    }
    if (other.hit && !self.approached && !self.hit)
    {
        self.earliest = 1.0f;
        self.hit = true;
        Mirror(other, otherList, otherOwn, self, selfList, selfOwn);
    }
    if (other.hit)
    {
        // Self must have approached without hitting to get here. It receives the contact, but its
        // hit flag and earliest fraction stay as they were, which also keeps the last block from
        // advancing self a second time.
        if (!self.hit)
        {
            Mirror(other, otherList, otherOwn, self, selfList, selfOwn);
            Advance(self, selfList);
        }
        Advance(other, otherList);
    }
    if (self.hit)
    {
        if (!other.hit)
        {
            Mirror(self, selfList, selfOwn, other, otherList, otherOwn);
            Advance(other, otherList);
        }
        Advance(self, selfList);
    }
}

Math::LineSegment2D SegmentAtStart(const DynamicObject& object, size_t index, float k, float t0)
{
    if (k == 1.0f)
        return object.GetOldLineSegments()[index];
    const Math::LineSegment2D& local = *object.GetFrameLineSegments()[index];
    return Math::LineSegment2D(object.PositionAt(local.a, t0), object.PositionAt(local.b, t0));
}

Math::Point2D CenterAtStart(const DynamicObject& object, size_t index, float k, float t0)
{
    if (k == 1.0f)
        return object.GetOldCircles()[index].center;
    return object.PositionAt(object.GetFrameCircles()[index]->center, t0);
}

Math::Vector2D LeftNormal(const Math::Point2D& p, const Math::Point2D& q)
{
    Math::Vector2D u = q - p;
    u.Normalize();
    // For p (0, 0) and q (2, 0), u is (1, 0) and the result is (0, 1), to the left when going from
    // p to q.
    return Math::Vector2D(-u.y, u.x);
}
} // namespace Collision2D::Sweep
