#pragma once

// What the swept shape-pair tests share: one object's side of a test call,
// the rule by which a contact found at a fraction of the sub-step reaches
// the object's geometry result under construction, the mirror of a contact
// into the partner, and the closing steps of the tests between two moving
// objects.
//
// A side remembers which of its lists it wrote during the call: only a
// contact written in this call is mirrored, and only a list written in this
// call is advanced. A hit may be reported without anything written (a later
// contact than one already recorded); the flag still drives the contact
// time, but no entry of an earlier step is ever passed off as this one's.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "collision/Collision_ContactRecords.h"
#include "collision/Collision_GeometryRecord.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

namespace Collision2D
{
class DynamicObject;

namespace Sweep
{
// Two crossing distances this close count as one contact.
constexpr float kCloseDistance = 0.0005f;
// The distance of an end point that meets nothing.
constexpr float kNoHitDistance = 2000000.0f;

// The two lists of a geometry result.
enum class ContactList
{
    LineSegments,
    Circles
};

// Which of a record's own-shape id arrays names the recording object's shape.
enum class OwnShape
{
    LineSegment,
    Circle
};

struct Side
{
    Side(DynamicObject& owner, float& earliestFraction, bool& hitFlag, float thickness);

    DynamicObject& object;
    DGEO_C& entry;
    float& earliest;
    bool& hit;
    // Depth of the shallowest resting contact so far; starts at the
    // object's collision thickness.
    float restingBound;
    bool approached = false;
    bool wroteLineSegments = false;
    bool wroteCircles = false;

    bool Wrote(ContactList list) const
    {
        return list == ContactList::LineSegments ? wroteLineSegments : wroteCircles;
    }
};

// The slot a contact at fraction f goes to, or null when an earlier contact
// of the sub-step is already recorded. An earlier fraction than the side's
// restarts both lists; an equal one appends (filling the current slot while
// it is still free).
ShapeContact_C* RecordSlot(Side& side, ContactList list, float f);
// The slot of a contact at the end of the sub-step that is kept beside
// earlier ones: it restarts the lists only when nothing at or before the
// end is recorded, and appends otherwise.
ShapeContact_C* EndContactSlot(Side& side, ContactList list);

// Whether a side recorded a contact in its sub-step. A hit whose every
// contact was dropped (not finite, or found at no fraction at all) leaves the
// earliest fraction at its start value 2.
inline bool RecordedAny(float earliest)
{
    return earliest <= 1.0f;
}

// The time of a hit found in the sub-step that starts at t0, at the earliest
// fraction. A hit that recorded nothing keeps its fraction 2, a sub-step
// later, but is never timed past the end of the motion.
inline float HitTime(float t0, float stepLength, float earliest)
{
    const float t = t0 + stepLength * earliest;
    return RecordedAny(earliest) ? t : std::min(t, 1.0f);
}

// The depth a record stores for a penetration: a negative or undefined one
// is stored as 0.
inline float StoredDepth(float penetration)
{
    return penetration > 0.0f ? penetration : 0.0f;
}

// Whether a contact can be recorded: its points, its normals and the depth
// it stores are all finite. Shapes, poses or motions near the float maximum
// overflow the tests' arithmetic (a squared radius, a distance between far
// points) into infinities and NaNs; such a contact says nothing about where
// the shapes meet and is not recorded. The test still counts as a hit, as
// for a later contact than one already recorded.
bool IsFiniteContact(int32_t count, const Math::Point2D* points, const Math::Vector2D* normals,
                     float penetration);

// Fills a record with one or two points (normals per point), the stored
// depth of the penetration, the other shape's id and the recording shape's
// own id; the unused own-id of element 0 reads unset.
void FillContact(ShapeContact_C& slot, int32_t count, const Math::Point2D* points,
                 const Math::Vector2D* normals, float penetration, uint32_t otherUserId, OwnShape own,
                 uint32_t ownUserId);

// Copies the source side's current contact into the target side's current
// slot of the given list: the same points, the normals negated, the same
// penetration, the user ids exchanged. Nothing happens unless the source
// wrote its current contact in this call.
void Mirror(const Side& source, ContactList sourceList, OwnShape sourceOwn, Side& target,
            ContactList targetList, OwnShape targetOwn);
// Moves past the current slot of a list written in this call.
void Advance(Side& side, ContactList list);

// The closing steps of a test between two moving objects: a side that
// never approached takes the other's contact (with fraction 1), a side
// with a hit gives its contact to a side without one, and every list
// written in the call is advanced.
void Close(Side& self, ContactList selfList, OwnShape selfOwn, Side& other, ContactList otherList,
           OwnShape otherOwn);

// A segment or circle centre of the object's current frame at the start of
// sub-step k (time t0): the world shape at the old pose for the first
// sub-step, the local shape carried to t0 otherwise.
Math::LineSegment2D SegmentAtStart(const DynamicObject& object, size_t index, float k, float t0);
Math::Point2D CenterAtStart(const DynamicObject& object, size_t index, float k, float t0);

// (-u.y, u.x) with u = q - p normalised (a vector shorter than 0.0005 is
// used as it is).
Math::Vector2D LeftNormal(const Math::Point2D& p, const Math::Point2D& q);
inline Math::Vector2D Normalized(Math::Vector2D v)
{
    v.Normalize();
    return v;
}
inline float Distance(const Math::Point2D& p, const Math::Point2D& q)
{
    return (p - q).GetLength();
}
inline Math::Vector2D AsVector(const Math::Point2D& p)
{
    return Math::Vector2D(p.x, p.y);
}
inline Math::Point2D AsPoint(const Math::Vector2D& v)
{
    return Math::Point2D(v.x, v.y);
}
} // namespace Sweep
} // namespace Collision2D
