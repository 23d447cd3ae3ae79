/*
 * Chooses between the four stored flip variants of a segment, circle or hot spot, and moves each
 * shape to and from a fixed-size binary record. The two flip flags become a FlipVariant, and a
 * shape's GetVariant hands its four fields to one shared picker, which returns a reference into
 * the shape. Write and Read must name the same fields in the same order, because the record
 * carries no tags, and kRecordSize must follow any change to them.
 */
#include "collision/Collision_DynamicShapes.h"

#include "collision/Collision_RecordIO.h"

namespace Collision2D
{
namespace
{
// The four references share one type, so swapping two arguments still compiles; callers pass them
// as unflipped, both, horizontal, vertical. A value outside the enum gives the unflipped shape.
template <class T> T& PickVariant(T& noFlip, T& hvFlip, T& hFlip, T& vFlip, FlipVariant variant)
{
    switch (variant)
    {
    case HVFlip:
        return hvFlip;
    case HFlip:
        return hFlip;
    case VFlip:
        return vFlip;
    default:
        return noFlip;
    }
}

void WriteCircle(Core::File& file, const Math::Circle2D& circle)
{
    WritePoint(file, circle.center);
    file.WriteFloat(circle.radius);
}

Math::Circle2D ReadCircle(Core::File& file)
{
    // Named locals fix the reading order: C++ leaves the evaluation order of function arguments
    // open, so nesting both reads in the constructor call could take the radius first.
    Math::Point2D center = ReadPoint(file);
    float radius = file.ReadFloat();
    return Math::Circle2D(center, radius);
}
} // namespace

FlipVariant SelectFlipVariant(bool flipHorizontal, bool flipVertical)
{
    // Tested first, or a sprite flipped both ways would match the horizontal case below.
    if (flipHorizontal && flipVertical)
        return HVFlip;
    if (flipHorizontal)
        return HFlip;
    if (flipVertical)
        return VFlip;
    return NoFlip;
}

Math::LineSegment2D& DynamicCollisionLineSegment::GetVariant(FlipVariant variant)
{
    return PickVariant(lineSegmentNoFlip, lineSegmentHVFlip, lineSegmentHFlip, lineSegmentVFlip, variant);
}

const Math::LineSegment2D& DynamicCollisionLineSegment::GetVariant(FlipVariant variant) const
{
    // The cast only reuses the other overload, which modifies nothing.
    return const_cast<DynamicCollisionLineSegment*>(this)->GetVariant(variant);
}

void DynamicCollisionLineSegment::Write(Core::File& file) const
{
    WriteSegment(file, lineSegmentNoFlip);
    WriteSegment(file, lineSegmentHVFlip);
    WriteSegment(file, lineSegmentHFlip);
    WriteSegment(file, lineSegmentVFlip);
    file.WriteUInt32(userId);
}

bool DynamicCollisionLineSegment::Read(Core::File& file)
{
    // A record cut short is refused before any field changes.
    if (!file.CanRead(kRecordSize))
        return false;
    lineSegmentNoFlip = ReadSegment(file);
    lineSegmentHVFlip = ReadSegment(file);
    lineSegmentHFlip = ReadSegment(file);
    lineSegmentVFlip = ReadSegment(file);
    userId = file.ReadUInt32();
    return !file.HasFailed();
}

Math::Circle2D& DynamicCollisionCircle::GetVariant(FlipVariant variant)
{
    return PickVariant(circleNoFlip, circleHVFlip, circleHFlip, circleVFlip, variant);
}

const Math::Circle2D& DynamicCollisionCircle::GetVariant(FlipVariant variant) const
{
    return const_cast<DynamicCollisionCircle*>(this)->GetVariant(variant);
}

void DynamicCollisionCircle::Write(Core::File& file) const
{
    WriteCircle(file, circleNoFlip);
    WriteCircle(file, circleHVFlip);
    WriteCircle(file, circleHFlip);
    WriteCircle(file, circleVFlip);
    file.WriteUInt32(userId);
}

bool DynamicCollisionCircle::Read(Core::File& file)
{
    if (!file.CanRead(kRecordSize))
        return false;
    circleNoFlip = ReadCircle(file);
    circleHVFlip = ReadCircle(file);
    circleHFlip = ReadCircle(file);
    circleVFlip = ReadCircle(file);
    userId = file.ReadUInt32();
    return !file.HasFailed();
}

Math::Point2D& DynamicCollisionHotSpot::GetVariant(FlipVariant variant)
{
    return PickVariant(hotSpotNoFlip, hotSpotHVFlip, hotSpotHFlip, hotSpotVFlip, variant);
}

const Math::Point2D& DynamicCollisionHotSpot::GetVariant(FlipVariant variant) const
{
    return const_cast<DynamicCollisionHotSpot*>(this)->GetVariant(variant);
}

void DynamicCollisionHotSpot::Write(Core::File& file) const
{
    WritePoint(file, hotSpotNoFlip);
    WritePoint(file, hotSpotHVFlip);
    WritePoint(file, hotSpotHFlip);
    WritePoint(file, hotSpotVFlip);
}

bool DynamicCollisionHotSpot::Read(Core::File& file)
{
    // No user id here: four points of 8 bytes make up the 32.
    if (!file.CanRead(kRecordSize))
        return false;
    hotSpotNoFlip = ReadPoint(file);
    hotSpotHVFlip = ReadPoint(file);
    hotSpotHFlip = ReadPoint(file);
    hotSpotVFlip = ReadPoint(file);
    return !file.HasFailed();
}
} // namespace Collision2D
