/*
 * Plays a looping frame animation and saves or restores it. Init and Read set up three parallel
 * lists and the frame count that bounds them; Update moves the current frame forward, and the
 * getters look up that frame's id and image. One frame number indexes all three lists, so none may
 * be shorter than frameCount. The fields are public, so code that changes one list has to keep the
 * others in step.
 */
#include "collision/Collision_Tile.h"

#include <algorithm>
#include <utility>

#include "collision/Collision_RecordLimits.h"
#include "foundation/core/Core_File.h"

namespace Collision2D
{
void Tile::Init(std::vector<int32_t> images, std::vector<float> frameDurations, std::vector<uint8_t> ids)
{
    imageIds = std::move(images);
    durations = std::move(frameDurations);
    frameIds = std::move(ids);
    // Lists of unequal length keep the frames all three describe.
    const size_t frames = std::min({imageIds.size(), durations.size(), frameIds.size()});
    // Lists of 3, 2 and 3 entries are cut to 2 frames.
    imageIds.resize(frames);
    durations.resize(frames);
    frameIds.resize(frames);
    frameCount = static_cast<int32_t>(frames);
    currentFrame = 0;
    elapsed = 0.0f;
    animated = true;
}

void Tile::Update(float dt)
{
    // This return also keeps the index and the modulo below from running on a tile without frames.
    if (!animated || frameCount <= 1)
        return;
    elapsed += dt;
    // With a duration of 0.1 and a dt of 0.35 from a fresh frame, the tile advances one frame and
    // drops the remaining 0.25.
    if (durations[static_cast<size_t>(currentFrame)] <= elapsed)
    {
        elapsed = 0.0f;
        currentFrame = (currentFrame + 1) % frameCount;
    }
}

uint8_t Tile::GetCurrentId() const
{
    if (currentFrame < 0 || currentFrame >= frameCount)
        return 255;
    return frameIds[static_cast<size_t>(currentFrame)];
}

int32_t Tile::GetCurrentImage() const
{
    if (currentFrame < 0 || currentFrame >= frameCount)
        return 0;
    return imageIds[static_cast<size_t>(currentFrame)];
}

void Tile::Write(Core::File& file) const
{
    file.WriteInt32(frameCount);
    for (int32_t i = 0; i < frameCount; ++i)
    {
        file.WriteInt32(imageIds[static_cast<size_t>(i)]);
        file.WriteFloat(durations[static_cast<size_t>(i)]);
        file.WriteByte(frameIds[static_cast<size_t>(i)]);
    }
    file.WriteInt32(currentFrame);
    file.WriteFloat(elapsed);
    file.WriteBool(animated);
}

bool Tile::Read(Core::File& file)
{
    const int32_t count = file.ReadInt32();
    // The size is checked before allocating for count: each frame takes 9 bytes and the fields
    // after the frames another 9, so 2 frames need 27. The 64-bit product cannot overflow.
    if (file.HasFailed() || count < 0 || count > kMaxTileFrames ||
        !file.CanRead(static_cast<uint64_t>(count) * kFrameRecordSize + (kMinRecordSize - 4)))
    {
        file.SetFailed();
        return false;
    }
    Tile staged;
    staged.frameCount = count;
    staged.imageIds.resize(static_cast<size_t>(count));
    staged.durations.resize(static_cast<size_t>(count));
    staged.frameIds.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
    {
        staged.imageIds[i] = file.ReadInt32();
        staged.durations[i] = file.ReadFloat();
        staged.frameIds[i] = file.ReadByte();
    }
    staged.currentFrame = file.ReadInt32();
    staged.elapsed = file.ReadFloat();
    staged.animated = file.ReadBool();
    const bool frameInside =
        count == 0 ? staged.currentFrame == 0 : staged.currentFrame >= 0 && staged.currentFrame < count;
    if (file.HasFailed() || !frameInside)
    {
        file.SetFailed();
        return false;
    }
    *this = std::move(staged);
    return true;
}
} // namespace Collision2D
