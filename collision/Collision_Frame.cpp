/*
 * Works out a frame's mirrored rectangles and shapes once, when they are set or added, so that a
 * lookup such as GetRectangle merely picks a stored variant. The shape lists hold owning raw
 * pointers, which DeleteShapes frees for both the destructor and Read. Write and Read share one
 * order, rectangles first, then segments, circles and hot spots, so a change to one must be made
 * in the other.
 */
#include "collision/Collision_Frame.h"

#include "collision/Collision_RecordLimits.h"
#include "foundation/core/Core_File.h"

namespace Collision2D
{
namespace
{
Math::Point2D MirrorX(const Math::Point2D& p)
{
    return Math::Point2D(-p.x, p.y);
}

Math::Point2D MirrorY(const Math::Point2D& p)
{
    return Math::Point2D(p.x, -p.y);
}

Math::Point2D MirrorXY(const Math::Point2D& p)
{
    return Math::Point2D(-p.x, -p.y);
}

template <class Shape> void DeleteAll(std::vector<Shape*>& shapes)
{
    for (Shape* shape : shapes)
        delete shape;
    // Drops the dangling pointers, so a second call, such as the destructor's after a failed Read,
    // deletes nothing twice.
    shapes.clear();
}

// Reads a count of shapes and that many shape records into list.
template <class Shape> bool ReadShapes(Core::File& file, std::vector<Shape*>& list)
{
    int32_t count = file.ReadInt32();
    // The sign is tested before the cast, since -1 would become a huge unsigned number. Checking
    // the bytes left before reserving keeps a damaged count from causing a large allocation.
    if (file.HasFailed() || count < 0 || count > kMaxAssetCount ||
        !file.CanRead(static_cast<uint64_t>(count), Shape::kRecordSize))
    {
        file.SetFailed();
        return false;
    }
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        Shape* shape = new (__FILE__, __LINE__) Shape();
        // The list takes the shape before it is read, so that when Read fails the caller's
        // DeleteShapes frees this one too.
        list.push_back(shape);
        if (!shape->Read(file))
        {
            file.SetFailed();
            return false;
        }
    }
    return true;
}
} // namespace

CollisionFrame::~CollisionFrame()
{
    DeleteShapes();
}

void CollisionFrame::DeleteShapes()
{
    DeleteAll(lineSegments);
    DeleteAll(circles);
    DeleteAll(hotSpots);
}

void CollisionFrame::SetBoundingRectangle(const ZemRect& rect, bool flip)
{
    rectangleNoFlip = rect;
    if (!flip)
    {
        rectangleHVFlip = rect;
        rectangleHFlip = rect;
        rectangleVFlip = rect;
        return;
    }
    // Negating swaps the roles of opposite sides. With top 10, left -2, right 5 and bottom 3, the
    // double flip gives top -3, left -5, right 2 and bottom -10.
    rectangleHVFlip = ZemRect(-rect.bottom, -rect.right, -rect.left, -rect.top);
    rectangleHFlip = ZemRect(rect.top, -rect.right, -rect.left, rect.bottom);
    rectangleVFlip = ZemRect(-rect.bottom, rect.left, rect.right, -rect.top);
}

void CollisionFrame::AddLineSegment(const Math::Point2D& p1, const Math::Point2D& p2, int32_t userId,
                                    bool flip)
{
    auto* shape = new (__FILE__, __LINE__) DynamicCollisionLineSegment();
    shape->lineSegmentNoFlip = Math::LineSegment2D(p1, p2);
    if (flip)
    {
        shape->lineSegmentHVFlip = Math::LineSegment2D(MirrorXY(p2), MirrorXY(p1));
        // Mirroring in one axis turns a segment's left side into its right, so the ends are
        // swapped to turn it back: (0, 0) to (4, 1) becomes (-4, 1) to (0, 0).
        shape->lineSegmentHFlip = Math::LineSegment2D(MirrorX(p2), MirrorX(p1));
        shape->lineSegmentVFlip = Math::LineSegment2D(MirrorY(p2), MirrorY(p1));
    }
    else
    {
        shape->lineSegmentHVFlip = shape->lineSegmentNoFlip;
        shape->lineSegmentHFlip = shape->lineSegmentNoFlip;
        shape->lineSegmentVFlip = shape->lineSegmentNoFlip;
    }
    // A negative id wraps to a large unsigned value: -1 is kept as 4294967295.
    shape->userId = static_cast<uint32_t>(userId);
    lineSegments.push_back(shape);
}

void CollisionFrame::AddCircle(const Math::Point2D& center, float radius, int32_t userId, bool flip)
{
    auto* shape = new (__FILE__, __LINE__) DynamicCollisionCircle();
    shape->circleNoFlip = Math::Circle2D(center, radius);
    if (flip)
    {
        shape->circleHVFlip = Math::Circle2D(MirrorXY(center), radius);
        shape->circleHFlip = Math::Circle2D(MirrorX(center), radius);
        shape->circleVFlip = Math::Circle2D(MirrorY(center), radius);
    }
    else
    {
        shape->circleHVFlip = shape->circleNoFlip;
        shape->circleHFlip = shape->circleNoFlip;
        shape->circleVFlip = shape->circleNoFlip;
    }
    shape->userId = static_cast<uint32_t>(userId);
    circles.push_back(shape);
}

void CollisionFrame::AddHotSpot(const Math::Point2D& point, bool flip)
{
    auto* shape = new (__FILE__, __LINE__) DynamicCollisionHotSpot();
    shape->hotSpotNoFlip = point;
    shape->hotSpotHVFlip = flip ? MirrorXY(point) : point;
    shape->hotSpotHFlip = flip ? MirrorX(point) : point;
    shape->hotSpotVFlip = flip ? MirrorY(point) : point;
    hotSpots.push_back(shape);
}

const ZemRect& CollisionFrame::GetRectangle(FlipVariant variant) const
{
    switch (variant)
    {
    case HVFlip:
        return rectangleHVFlip;
    case HFlip:
        return rectangleHFlip;
    case VFlip:
        return rectangleVFlip;
    default:
        return rectangleNoFlip;
    }
}

void CollisionFrame::Write(Core::File& file) const
{
    rectangleNoFlip.Write(file);
    rectangleHVFlip.Write(file);
    rectangleHFlip.Write(file);
    rectangleVFlip.Write(file);
    file.WriteInt32(static_cast<int32_t>(lineSegments.size()));
    for (const DynamicCollisionLineSegment* shape : lineSegments)
        shape->Write(file);
    file.WriteInt32(static_cast<int32_t>(circles.size()));
    for (const DynamicCollisionCircle* shape : circles)
        shape->Write(file);
    file.WriteInt32(static_cast<int32_t>(hotSpots.size()));
    for (const DynamicCollisionHotSpot* shape : hotSpots)
        shape->Write(file);
}

bool CollisionFrame::Read(Core::File& file)
{
    DeleteShapes();
    // The minimum is 4 rectangles of 16 bytes and 3 counts of 4, 76 in all; the shapes' own bytes
    // are checked in ReadShapes.
    if (!file.CanRead(kMinRecordSize))
        return false;
    rectangleNoFlip.Read(file);
    rectangleHVFlip.Read(file);
    rectangleHFlip.Read(file);
    rectangleVFlip.Read(file);
    // Stops at the first list that fails; the shapes of the lists before it are then freed
    // together with the partial one.
    if (!ReadShapes(file, lineSegments) || !ReadShapes(file, circles) || !ReadShapes(file, hotSpots))
    {
        DeleteShapes();
        return false;
    }
    return true;
}
} // namespace Collision2D
