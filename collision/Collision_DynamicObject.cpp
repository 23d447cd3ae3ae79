/*
 * Holds the pose, motion and world-space shape lists of a moving collision object. Binding an
 * actor picks the current frame and sizes the old, current and step lists. A sweep can then ask
 * for the pose at a fraction t of the motion, built from the old pose plus t times the deltas, and
 * collects the slots of possible partners as candidates. EndStep makes the reached pose the old
 * one, while ResetMotion also clears the motion. Positions are stored with the center subtracted,
 * so the setters convert from the caller's point.
 */
#include "collision/Collision_DynamicObject.h"

#include <cmath>

#include "collision/Collision_Actor.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_PoseTransform.h"

namespace Collision2D
{
namespace
{
// SetZCollision stores 254 in place of 255, so this is the largest value it can set.
constexpr uint8_t kHighestZ = 254;
constexpr int32_t kCandidateGrowth = 5;

// (translation x rotation) applied to p, element by element as the matrix
// product and Matrix3::TransformPoint would do it.
Math::Point2D TurnAndMove(const Math::Point2D& p, float degrees, float tx, float ty)
{
    // Rotation comes first, then translation. With c = 0 and s = 1, a quarter turn, the point (1,
    // 0) becomes (tx, 1 + ty).
    float c;
    float s;
    RotationOf(degrees, c, s);
    return Math::Point2D(c * p.x + -s * p.y + tx, s * p.x + c * p.y + ty);
}

// The actor's frame with the most shapes of one kind, the first in animation
// order on a tie; null when no frame has any.
template <class Count> const CollisionFrame* LargestFrame(const CollisionActor& actor, Count count)
{
    const CollisionFrame* best = nullptr;
    size_t bestCount = 0;
    for (const CollisionAnimation* animation : actor.animations)
    {
        if (!animation)
            continue;
        for (const CollisionFrame* frame : animation->frames)
        {
            // The strict comparison keeps the first of equal frames, and the starting count of 0
            // means a frame without such shapes is never chosen.
            if (frame && count(*frame) > bestCount)
            {
                best = frame;
                bestCount = count(*frame);
            }
        }
    }
    return best;
}
} // namespace

DynamicObject::DynamicObject() : MainCollisionObject(KIND_DYNAMIC_OBJECT) {}

DynamicObject::DynamicObject(int) : MainCollisionObject(KIND_DYNAMIC_OBJECT) {}

// The shape lists are filled by binding the actor again instead of being listed here. Candidates,
// their count and their capacity are copied together, because AddCandidate relies on the three
// agreeing.
DynamicObject::DynamicObject(const DynamicObject& other)
    : MainCollisionObject(other), listIndex(0), zCollision(other.zCollision),
      collisionType(other.collisionType), updateOnIdle(other.updateOnIdle), moved(other.moved),
      boundingRectangleCheckingTileMap(other.boundingRectangleCheckingTileMap),
      interpolationSteps(other.interpolationSteps), gridMinX(other.gridMinX), gridMaxX(other.gridMaxX),
      gridMinY(other.gridMinY), gridMaxY(other.gridMaxY), candidateCapacity(other.candidateCapacity),
      candidateCount(other.candidateCount), collisionThickness(other.collisionThickness),
      oldPosition(other.oldPosition), position(other.position), stepPosition(other.stepPosition),
      center(other.center), oldOrientation(other.oldOrientation), orientation(other.orientation),
      motionDelta(other.motionDelta), orientationDelta(other.orientationDelta), stepDelta(other.stepDelta),
      stepOrientationDelta(other.stepOrientationDelta), candidates(other.candidates),
      reservedPoint(other.reservedPoint), reservedValue(other.reservedValue)
{
    kind = KIND_DYNAMIC_OBJECT;
    for (int z = 0; z < 256; ++z)
        canCollid[z] = other.canCollid[z];
    // A copy of an object without an actor stays unbound.
    if (other.collisionActor)
        AddCollisionData(other.collisionActor, 0, 0);
    // Binding with 0, 0 has set currentFrame to the first frame of the first animation. These
    // lines copy only the indices and flips and leave that pointer alone.
    currentAnimationIndex = other.currentAnimationIndex;
    currentFrameIndex = other.currentFrameIndex;
    flipHorizontal = other.flipHorizontal;
    flipVertical = other.flipVertical;
}

DynamicObject* DynamicObject::Clone() const
{
    return new (__FILE__, __LINE__) DynamicObject(*this);
}

void DynamicObject::SetZCollision(int8_t z)
{
    // The signed argument is reread as 0 to 255: -1 becomes 255 and is stored as 254, while -128
    // becomes 128.
    uint8_t value = static_cast<uint8_t>(z);
    zCollision = value == 255 ? kHighestZ : value;
}

int32_t DynamicObject::SetCanCollid(int32_t z, bool flag)
{
    // Only the low eight bits count, so the index always fits the 256 entries: 256 means entry 0
    // and -1 means entry 255. The entry really used is returned.
    uint8_t entry = static_cast<uint8_t>(z);
    canCollid[entry] = flag ? 1 : 0;
    return entry;
}

bool DynamicObject::GetCanCollid(int32_t z) const
{
    return canCollid[static_cast<uint8_t>(z)] != 0;
}

// Only records the choice; currentFrame and the world shapes keep their values until something
// else refreshes them.
void DynamicObject::SetCurrentCollisionFrame(int32_t animationIndex, int32_t frameIndex, bool flipH,
                                             bool flipV)
{
    currentAnimationIndex = animationIndex;
    currentFrameIndex = frameIndex;
    flipHorizontal = flipH;
    flipVertical = flipV;
}

// Appends to the shape lists without clearing them, so it suits an object that is not yet bound.
// SetCollisionActor is the call for changing actors.
void DynamicObject::AddCollisionData(CollisionActor* actor, int32_t animationIndex, int32_t frameIndex)
{
    BindActor(actor, animationIndex, frameIndex);
}

void DynamicObject::SetCollisionActor(CollisionActor* actor, int32_t animationIndex, int32_t frameIndex)
{
    oldLineSegments.clear();
    currentLineSegments.clear();
    stepLineSegments.clear();
    oldCircles.clear();
    currentCircles.clear();
    stepCircles.clear();
    oldHotSpots.clear();
    currentHotSpots.clear();
    stepHotSpots.clear();
    BindActor(actor, animationIndex, frameIndex);
}

// The world-shape lists are sized here, once per binding, for the actor's
// largest frame of each kind, so that the per-step refresh only overwrites.
void DynamicObject::BindActor(CollisionActor* actor, int32_t animationIndex, int32_t frameIndex)
{
    collisionActor = actor;
    // An index outside the actor gives a null frame. The rectangles then keep their old values,
    // but the lists below are still sized.
    currentFrame = actor ? actor->GetFrame(animationIndex, frameIndex) : nullptr;
    if (currentFrame)
    {
        const ZemRect& rectangle = currentFrame->rectangleNoFlip;
        oldBoundingRectangle = rectangle;
        currentBoundingRectangle = rectangle;
        sweptBoundingRectangle = rectangle;
        stepBoundingRectangle = rectangle;
    }
    if (!actor)
        return;

    // The three largest frames may differ. If one frame has 4 segments and 1 circle and another
    // has 1 segment and 3 circles, the lists get 4 segments and 3 circles. The values pushed are
    // only placeholders in untransformed frame coordinates.
    const CollisionFrame* segments =
        LargestFrame(*actor, [](const CollisionFrame& f) { return f.lineSegments.size(); });
    const CollisionFrame* circles =
        LargestFrame(*actor, [](const CollisionFrame& f) { return f.circles.size(); });
    const CollisionFrame* hotSpots =
        LargestFrame(*actor, [](const CollisionFrame& f) { return f.hotSpots.size(); });
    if (segments)
    {
        for (const DynamicCollisionLineSegment* shape : segments->lineSegments)
        {
            oldLineSegments.push_back(shape->lineSegmentNoFlip);
            currentLineSegments.push_back(shape->lineSegmentNoFlip);
            stepLineSegments.push_back(shape->lineSegmentNoFlip);
        }
    }
    if (circles)
    {
        for (const DynamicCollisionCircle* shape : circles->circles)
        {
            oldCircles.push_back(shape->circleNoFlip);
            currentCircles.push_back(shape->circleNoFlip);
            stepCircles.push_back(shape->circleNoFlip);
        }
    }
    if (hotSpots)
    {
        for (const DynamicCollisionHotSpot* shape : hotSpots->hotSpots)
        {
            oldHotSpots.push_back(shape->hotSpotNoFlip);
            currentHotSpots.push_back(shape->hotSpotNoFlip);
            stepHotSpots.push_back(shape->hotSpotNoFlip);
        }
    }
}

void DynamicObject::SetPosition(const Math::Point2D& p)
{
    // With a center of (3, 2), the point (10, 10) is stored as (7, 8).
    position = Math::Point2D(p.x - center.x, p.y - center.y);
}

void DynamicObject::SetOldPosition(const Math::Point2D& p)
{
    oldPosition = Math::Point2D(p.x - center.x, p.y - center.y);
}

void DynamicObject::SetCenter(const Math::Point2D& c)
{
    // Keeps position plus center the same, so the object does not jump: position (7, 8) with
    // center (3, 2) becomes (5, 5) when the center changes to (5, 5). The old center is needed
    // here, so it is replaced afterwards.
    position = Math::Point2D(position.x + center.x - c.x, position.y + center.y - c.y);
    center = c;
}

// Makes the old pose equal to the current one, so the next sweep sees no movement. The bounding
// rectangle is rebuilt from the frame's unflipped one, or left alone without a frame.
void DynamicObject::ResetMotion()
{
    oldPosition = position;
    oldOrientation = orientation;
    if (currentFrame)
        TransformRectangle(currentFrame->rectangleNoFlip, currentBoundingRectangle, position.x, position.y,
                           orientation);
    motionDelta = position - oldPosition;
    orientationDelta = 0.0f;
}

// Unlike ResetMotion, this keeps the deltas and the bounding rectangle.
void DynamicObject::EndStep()
{
    oldPosition = position;
    oldOrientation = orientation;
}

void DynamicObject::PrefetchObject() const
{
    const char* bytes = reinterpret_cast<const char*>(this);
    // Ten prefetches, 64 bytes apart, cover the first 640 bytes. A prefetch is only a hint and
    // does not fault on a bad address.
    for (size_t offset = 0; offset < 640; offset += 64)
        __builtin_prefetch(bytes + offset);
}

void DynamicObject::PrefetchSweepLists() const
{
    if (!moved)
        return;
    __builtin_prefetch(oldCircles.data());
    __builtin_prefetch(stepCircles.data());
    __builtin_prefetch(oldLineSegments.data());
    __builtin_prefetch(stepLineSegments.data());
    __builtin_prefetch(collisionResults.dynamicGeometries.data());
}

// The world lists are sized for the actor's largest frame and can be longer than the current one.
// This count tells how many entries belong to the current frame.
int32_t DynamicObject::GetFrameLineSegmentCount() const
{
    return currentFrame ? static_cast<int32_t>(currentFrame->lineSegments.size()) : 0;
}

int32_t DynamicObject::GetFrameCircleCount() const
{
    return currentFrame ? static_cast<int32_t>(currentFrame->circles.size()) : 0;
}

int32_t DynamicObject::GetFrameHotSpotCount() const
{
    return currentFrame ? static_cast<int32_t>(currentFrame->hotSpots.size()) : 0;
}

Math::Point2D DynamicObject::GetCurrentHotSpot(int32_t n) const
{
    // The index wraps to 0 to 255 before the size test, so -1 is looked up as 255. An index past
    // the list yields the origin.
    size_t index = static_cast<uint8_t>(n);
    return index < currentHotSpots.size() ? currentHotSpots[index] : Math::Point2D(0.0f, 0.0f);
}

Math::Point2D DynamicObject::PositionAt(const Math::Point2D& p, float t) const
{
    // At t = 0 this is the old pose and at t = 1 the old pose plus the full deltas. From x = 10
    // with a delta of 4, t = 0.5 gives tx = 12.
    float tx = oldPosition.x + motionDelta.x * t;
    float ty = oldPosition.y + motionDelta.y * t;
    return TurnAndMove(p, oldOrientation + orientationDelta * t, tx, ty);
}

// Applies only the movement since the start of the motion, without the old pose, so t = 0 gives
// back p.
Math::Point2D DynamicObject::MotionAt(const Math::Point2D& p, float t) const
{
    return TurnAndMove(p, orientationDelta * t, motionDelta.x * t, motionDelta.y * t);
}

Math::Point2D DynamicObject::InverseMotionAt(const Math::Point2D& p, float t) const
{
    return TurnAndMove(p, -(orientationDelta * t), -(motionDelta.x * t), -(motionDelta.y * t));
}

Math::Point2D DynamicObject::ContactPositionAt(float t) const
{
    const Math::Point2D p = PositionAt(Math::Point2D(), t);
    // Falls back to the old position when the interpolation overflows or is not a number.
    return std::isfinite(p.x) && std::isfinite(p.y) ? p : oldPosition;
}

float DynamicObject::ContactOrientationAt(float t) const
{
    const float angle = OrientationAt(t);
    return std::isfinite(angle) ? angle : oldOrientation;
}

void DynamicObject::SetGridRange(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY)
{
    gridMinX = minX;
    gridMaxX = maxX;
    gridMinY = minY;
    gridMaxY = maxY;
}

void DynamicObject::AddCandidate(int32_t slot)
{
    // An object can be offered more than once, so a slot already in the list is ignored.
    for (int32_t i = 0; i < candidateCount; ++i)
        if (candidates[static_cast<size_t>(i)] == slot)
            return;
    // Writing before growing is valid because the list always has a free place on entry. The
    // growth below restores that: with a capacity of 10, the tenth slot raises it to 15 at once.
    candidates[static_cast<size_t>(candidateCount)] = slot;
    ++candidateCount;
    if (candidateCount >= candidateCapacity)
    {
        candidateCapacity += kCandidateGrowth;
        candidates.resize(static_cast<size_t>(candidateCapacity), 0);
    }
}
} // namespace Collision2D
