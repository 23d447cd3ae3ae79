// The saved record of a dynamic object, written field by field, little-endian.
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Handle.h"
#include "collision/Collision_RecordIO.h"
#include "collision/Collision_RecordLimits.h"
#include "collision/Collision_WrittenReserves.h"
#include "foundation/core/Core_File.h"

namespace Collision2D
{
namespace
{
// Entries 0 to 254 are saved; no z reads entry 255.
constexpr uint32_t kSavedCanCollideEntries = 255;

// Negative lengths are refused as well, since they would turn into huge sizes when the lists are
// allocated.
bool ListLengthFits(int32_t length)
{
    return length >= 0 && length <= kMaxFrameShapes;
}

// An engine maximum outside the range is pulled to the nearest limit and does not make the record
// fail, unlike an object's own sub-step count, which Read refuses when out of range.
int32_t ClampInterpolationValue(int32_t value)
{
    if (value < kMinLoadedInterpolationValue)
        return kMinLoadedInterpolationValue;
    if (value > kMaxLoadedInterpolationValue)
        return kMaxLoadedInterpolationValue;
    return value;
}
} // namespace

// The order and width of the fields are the format: Read takes them back in exactly this sequence,
// so a change here needs the same change there.
void DynamicObject::Write(Core::File& file) const
{
    file.WriteInt32(kind);
    file.WriteInt32(currentAnimationIndex);
    file.WriteInt32(currentFrameIndex);
    // This value belongs to the whole engine and is stored with each object; reading the object
    // back sets it again.
    file.WriteInt32(EngineState::GetMaximumInterpolationValue());
    file.WriteInt32(listIndex);
    file.WriteByte(zCollision);
    WritePoint(file, oldPosition);
    WritePoint(file, position);
    WritePoint(file, stepPosition);
    file.WriteFloat(oldOrientation);
    file.WriteFloat(orientation);
    WritePoint(file, reservedPoint);
    file.WriteFloat(reservedValue);
    WriteVector(file, motionDelta);
    file.WriteFloat(orientationDelta);
    WriteVector(file, stepDelta);
    file.WriteFloat(stepOrientationDelta);
    file.WriteBool(updateOnIdle);
    // Only the lengths are stored. The entries are pointers into the current frame, and
    // PointFrameShapes sets them anew.
    file.WriteInt32(static_cast<int32_t>(frameLineSegments.size()));
    file.WriteInt32(static_cast<int32_t>(frameCircles.size()));
    file.WriteInt32(static_cast<int32_t>(frameHotSpots.size()));
    // The old, current and swept world rectangles are not stored; UpdateGeometry derives them from
    // the frame's rectangle and the two poses.
    boundingRectangle.Write(file);
    file.WriteBool(flipHorizontal);
    file.WriteBool(flipVertical);
    file.WriteBool(moved);
    file.WriteInt32(interpolationSteps);
    file.Write(canCollid, kSavedCanCollideEntries);
    file.WriteInt32(gridMinX);
    file.WriteInt32(gridMaxX);
    file.WriteInt32(gridMinY);
    file.WriteInt32(gridMaxY);
    file.WriteInt32(WrittenReserves::Of(candidateCapacity, candidateCount));
    file.WriteInt32(candidateCount);
    // Only the candidates in use are written, while the capacity above is a number alone. Read
    // fills the rest of the array with zeros.
    for (int32_t i = 0; i < candidateCount; ++i)
        file.WriteInt32(candidates[static_cast<size_t>(i)]);
    file.WriteByte(collisionType);
    file.WriteFloat(collisionThickness);
    collisionResults.Write(file);
    file.WriteBool(boundingRectangleCheckingTileMap);
}

// Everything is read into a staged object first and taken over only once the
// whole record proved sound.
bool DynamicObject::Read(Core::File& file)
{
    // The allowance for a record read alone: the result entries, the three frame lists at full
    // length and the largest candidate array.
    ReadBudget budget(kMaxResultEntriesPerRead + 3 * static_cast<int64_t>(kMaxFrameShapes) +
                      kMaxCandidateCapacity);
    return Read(file, budget);
}

bool DynamicObject::Read(Core::File& file, ReadBudget& budget)
{
    // Refuses a file too short for even the smallest record before any field is read.
    if (!file.CanRead(kMinRecordSize))
    {
        file.SetFailed();
        return false;
    }
    DynamicObject staged(0);
    const int32_t storedKind = file.ReadInt32();
    staged.currentAnimationIndex = file.ReadInt32();
    staged.currentFrameIndex = file.ReadInt32();
    // Held back until the end, because setting the engine's maximum at once would change it even
    // if the record proved unsound later.
    const int32_t storedMaximum = file.ReadInt32();
    staged.listIndex = file.ReadInt32();
    staged.zCollision = file.ReadByte();
    staged.oldPosition = ReadPoint(file);
    staged.position = ReadPoint(file);
    staged.stepPosition = ReadPoint(file);
    staged.oldOrientation = file.ReadFloat();
    staged.orientation = file.ReadFloat();
    staged.reservedPoint = ReadPoint(file);
    staged.reservedValue = file.ReadFloat();
    staged.motionDelta = ReadVector(file);
    staged.orientationDelta = file.ReadFloat();
    staged.stepDelta = ReadVector(file);
    staged.stepOrientationDelta = file.ReadFloat();
    staged.updateOnIdle = file.ReadBool();
    const int32_t segmentCount = file.ReadInt32();
    const int32_t circleCount = file.ReadInt32();
    const int32_t hotSpotCount = file.ReadInt32();
    staged.boundingRectangle.Read(file);
    staged.flipHorizontal = file.ReadBool();
    staged.flipVertical = file.ReadBool();
    staged.moved = file.ReadBool();
    staged.interpolationSteps = file.ReadInt32();
    file.Read(staged.canCollid, kSavedCanCollideEntries);
    staged.gridMinX = file.ReadInt32();
    staged.gridMaxX = file.ReadInt32();
    staged.gridMinY = file.ReadInt32();
    staged.gridMaxY = file.ReadInt32();
    const int32_t capacity = file.ReadInt32();
    const int32_t count = file.ReadInt32();
    // The candidate array must hold the stored candidates and the next one
    // (AddCandidate writes before it grows).
    if (file.HasFailed() || storedKind != KIND_DYNAMIC_OBJECT || staged.listIndex < 0 ||
        staged.listIndex > kMaxDynamicObjectSlot || !ListLengthFits(segmentCount) ||
        !ListLengthFits(circleCount) || !ListLengthFits(hotSpotCount) || staged.interpolationSteps < 1 ||
        staged.interpolationSteps > kMaxLoadedInterpolationValue ||
        !ReserveFits(capacity, count, kMaxCandidateCapacity) ||
        !file.CanRead(static_cast<uint64_t>(count), 4) ||
        !budget.Take(static_cast<int64_t>(segmentCount) + circleCount + hotSpotCount + capacity))
    {
        // Values can be out of range although every byte was readable, so the file is marked as
        // failed here for the caller to see.
        file.SetFailed();
        return false;
    }
    // Allocated only after the capacity has passed its limit and the budget. With capacity 8 and
    // count 3, entries 3 to 7 stay zero.
    staged.candidates.assign(static_cast<size_t>(capacity), 0);
    for (int32_t i = 0; i < count; ++i)
        staged.candidates[static_cast<size_t>(i)] = file.ReadInt32();
    staged.candidateCapacity = capacity;
    staged.candidateCount = count;
    staged.collisionType = file.ReadByte();
    staged.collisionThickness = file.ReadFloat();
    // The results draw on what the lists and candidates left of the same budget, so the limit
    // holds for the sum and not for each part.
    if (!staged.collisionResults.Read(file, budget))
    {
        file.SetFailed();
        return false;
    }
    staged.boundingRectangleCheckingTileMap = file.ReadBool();
    // The last way to fail. From here on the object itself is changed, so nothing below may stop
    // halfway because of the file.
    if (file.HasFailed())
        return false;

    // The frame lists get placeholder entries, pointed at the current
    // frame's shapes by the next refresh.
    frameLineSegments.assign(static_cast<size_t>(segmentCount), nullptr);
    // Null until UpdateGeometry has run with a valid frame, so the entries must not be followed
    // before that.
    frameCircles.assign(static_cast<size_t>(circleCount), nullptr);
    frameHotSpots.assign(static_cast<size_t>(hotSpotCount), nullptr);
    kind = KIND_DYNAMIC_OBJECT;
    currentAnimationIndex = staged.currentAnimationIndex;
    currentFrameIndex = staged.currentFrameIndex;
    listIndex = staged.listIndex;
    zCollision = staged.zCollision;
    oldPosition = staged.oldPosition;
    position = staged.position;
    stepPosition = staged.stepPosition;
    oldOrientation = staged.oldOrientation;
    orientation = staged.orientation;
    reservedPoint = staged.reservedPoint;
    reservedValue = staged.reservedValue;
    motionDelta = staged.motionDelta;
    orientationDelta = staged.orientationDelta;
    stepDelta = staged.stepDelta;
    stepOrientationDelta = staged.stepOrientationDelta;
    updateOnIdle = staged.updateOnIdle;
    boundingRectangle = staged.boundingRectangle;
    flipHorizontal = staged.flipHorizontal;
    flipVertical = staged.flipVertical;
    moved = staged.moved;
    interpolationSteps = staged.interpolationSteps;
    for (uint32_t z = 0; z < kSavedCanCollideEntries; ++z)
        canCollid[z] = staged.canCollid[z];
    // The record has no entry 255, so it is set to zero and does not keep the value from before
    // the read.
    canCollid[255] = 0;
    gridMinX = staged.gridMinX;
    gridMaxX = staged.gridMaxX;
    gridMinY = staged.gridMinY;
    gridMaxY = staged.gridMaxY;
    // Hands over the new array without copying; the previous one is freed together with the staged
    // object.
    candidates.swap(staged.candidates);
    candidateCapacity = staged.candidateCapacity;
    candidateCount = staged.candidateCount;
    collisionType = staged.collisionType;
    collisionThickness = staged.collisionThickness;
    collisionResults = std::move(staged.collisionResults);
    // Marks the loaded results as already taken: they stay readable until the next UpdateGeometry
    // that finds a frame, which resets them before new contacts are gathered.
    resultsTaken = true;
    boundingRectangleCheckingTileMap = staged.boundingRectangleCheckingTileMap;
    // Reaches beyond this object: the maximum limits the sub-steps of all dynamic objects from
    // their next refresh on. When several records are read, the last one decides.
    EngineState::SetMaximumInterpolationValue(ClampInterpolationValue(storedMaximum));
    return true;
}
} // namespace Collision2D
