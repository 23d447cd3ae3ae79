/*
 * Constructs, copies, saves and restores the fixed circles and line segments of a collision layer.
 * Construction and copying both draw an id from the EngineState counter of that kind, so they
 * change engine-wide state. Write stores the counter beside the object's own id, and Read puts
 * both back, replacing the id the constructor drew. Read gathers a record into locals and assigns
 * members only after the last check, so a refused record leaves the object unchanged.
 */
#include "collision/Collision_StaticShapes.h"

#include "collision/Collision_EngineState.h"
#include "collision/Collision_RecordIO.h"

namespace Collision2D
{
namespace
{
// The tail both static records share: counter, id, user id, z, tested.
struct StaticTail
{
    int32_t counter;
    int32_t id;
    uint32_t userId;
    uint8_t z;
    uint8_t tested;
};

StaticTail ReadTail(Core::File& file)
{
    // Fields are read in the order both Write methods store them; changing one side alone shifts
    // the fields that follow. The tail takes 4 + 4 + 4 + 1 + 1 = 14 bytes.
    StaticTail tail;
    tail.counter = file.ReadInt32();
    tail.id = file.ReadInt32();
    tail.userId = file.ReadUInt32();
    tail.z = file.ReadByte();
    tail.tested = file.ReadByte();
    return tail;
}

bool IdInRange(int32_t id, int32_t maxId)
{
    return id >= 1 && id <= maxId;
}
} // namespace

StaticCollisionCircle::StaticCollisionCircle()
    : MainCollisionObject(KIND_STATIC_CIRCLE), id(EngineState::TakeStaticCircleId())
{
}

StaticCollisionCircle::StaticCollisionCircle(const StaticCollisionCircle& other)
    : MainCollisionObject(other), circle(other.circle), id(EngineState::TakeStaticCircleId()),
      userId(other.userId), z(other.z), tested(other.tested)
{
}

StaticCollisionCircle* StaticCollisionCircle::Clone() const
{
    return new (__FILE__, __LINE__) StaticCollisionCircle(*this);
}

void StaticCollisionCircle::Write(Core::File& file) const
{
    file.WriteInt32(kind);
    WritePoint(file, circle.center);
    file.WriteFloat(circle.radius);
    file.WriteInt32(EngineState::GetStaticCircleIdCounter());
    file.WriteInt32(id);
    file.WriteUInt32(userId);
    file.WriteByte(z);
    file.WriteByte(tested);
}

bool StaticCollisionCircle::Read(Core::File& file)
{
    // Kind 4, centre 8, radius 4 and tail 14 make up the 30 bytes required before anything is
    // read.
    if (!file.CanRead(kRecordSize))
        return false;
    int32_t storedKind = file.ReadInt32();
    Math::Point2D center = ReadPoint(file);
    float radius = file.ReadFloat();
    StaticTail tail = ReadTail(file);
    // The counter is set last because it changes engine state: short-circuiting keeps a failed
    // read, a wrong kind or a bad id from reaching it.
    if (file.HasFailed() || storedKind != KIND_STATIC_CIRCLE || !IdInRange(tail.id, kMaxStaticCircleSlot) ||
        !EngineState::SetStaticCircleIdCounter(tail.counter))
    {
        file.SetFailed();
        return false;
    }
    // The record holds no owner, so a link from before the read is dropped.
    owner = nullptr;
    circle = Math::Circle2D(center, radius);
    id = tail.id;
    userId = tail.userId;
    z = tail.z;
    tested = tail.tested;
    return true;
}

StaticCollisionLineSegment::StaticCollisionLineSegment()
    : MainCollisionObject(KIND_STATIC_LINE_SEGMENT), id(EngineState::TakeStaticLineSegmentId())
{
}

StaticCollisionLineSegment::StaticCollisionLineSegment(const StaticCollisionLineSegment& other)
    : MainCollisionObject(other), lineSegment(other.lineSegment), id(EngineState::TakeStaticLineSegmentId()),
      userId(other.userId), z(other.z), tested(other.tested)
{
}

StaticCollisionLineSegment* StaticCollisionLineSegment::Clone() const
{
    return new (__FILE__, __LINE__) StaticCollisionLineSegment(*this);
}

void StaticCollisionLineSegment::Write(Core::File& file) const
{
    file.WriteInt32(kind);
    WritePoint(file, lineSegment.a);
    WritePoint(file, lineSegment.b);
    file.WriteInt32(EngineState::GetStaticLineSegmentIdCounter());
    file.WriteInt32(id);
    file.WriteUInt32(userId);
    file.WriteByte(z);
    file.WriteByte(tested);
}

bool StaticCollisionLineSegment::Read(Core::File& file)
{
    // Two points replace centre and radius: 4 + 16 + 14 = 34 bytes.
    if (!file.CanRead(kRecordSize))
        return false;
    int32_t storedKind = file.ReadInt32();
    Math::Point2D a = ReadPoint(file);
    Math::Point2D b = ReadPoint(file);
    StaticTail tail = ReadTail(file);
    // Segments have their own counter and id limit; here too the setter must stay the last test.
    if (file.HasFailed() || storedKind != KIND_STATIC_LINE_SEGMENT ||
        !IdInRange(tail.id, kMaxStaticLineSegmentSlot) ||
        !EngineState::SetStaticLineSegmentIdCounter(tail.counter))
    {
        file.SetFailed();
        return false;
    }
    owner = nullptr;
    lineSegment = Math::LineSegment2D(a, b);
    id = tail.id;
    userId = tail.userId;
    z = tail.z;
    tested = tail.tested;
    return true;
}
} // namespace Collision2D
