/*
 * Saves, loads and looks up the collision frames of a sprite as a tree of actor, animations and
 * frames. Each level writes a count followed by its children, and reading mirrors that order. A
 * failed read marks the file as failed, deletes what it made and leaves the object empty, so a
 * caller never sees half a tree.
 */
#include "collision/Collision_Actor.h"

#include "collision/Collision_RecordLimits.h"
#include "foundation/core/Core_File.h"

namespace Collision2D
{
namespace
{
void DeleteFrames(CollisionAnimation& animation)
{
    for (CollisionFrame* frame : animation.frames)
        delete frame;
    animation.frames.clear();
}
} // namespace

void CollisionAnimation::Write(Core::File& file) const
{
    file.WriteInt32(static_cast<int32_t>(frames.size()));
    for (const CollisionFrame* frame : frames)
        frame->Write(file);
}

bool CollisionAnimation::Read(Core::File& file)
{
    if (!frames.empty())
    {
        file.SetFailed();
        return false;
    }
    int32_t count = file.ReadInt32();
    // The count is checked against the bytes left in the file before anything is reserved, so a
    // damaged count cannot cause a huge allocation.
    if (file.HasFailed() || count < 0 || count > kMaxAssetCount ||
        !file.CanRead(static_cast<uint64_t>(count), CollisionFrame::kMinRecordSize))
    {
        file.SetFailed();
        return false;
    }
    frames.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        CollisionFrame* frame = new (__FILE__, __LINE__) CollisionFrame();
        // The frame joins the list before it is read, so that DeleteFrames also covers the one
        // that fails.
        frames.push_back(frame);
        if (!frame->Read(file))
        {
            file.SetFailed();
            DeleteFrames(*this);
            return false;
        }
    }
    return true;
}

CollisionFrame* CollisionActor::GetFrame(int32_t animationIndex, int32_t frameIndex) const
{
    if (animationIndex < 0 || static_cast<size_t>(animationIndex) >= animations.size())
        return nullptr;
    const CollisionAnimation* animation = animations[static_cast<size_t>(animationIndex)];
    // Negative indices are tested first, because the cast to size_t would turn -1 into a huge
    // number.
    if (!animation || frameIndex < 0 || static_cast<size_t>(frameIndex) >= animation->frames.size())
        return nullptr;
    return animation->frames[static_cast<size_t>(frameIndex)];
}

void CollisionActor::Write(Core::File& file) const
{
    file.WriteInt32(static_cast<int32_t>(animations.size()));
    for (const CollisionAnimation* animation : animations)
        animation->Write(file);
}

bool CollisionActor::Read(Core::File& file)
{
    if (!animations.empty())
    {
        file.SetFailed();
        return false;
    }
    int32_t count = file.ReadInt32();
    // Every animation record holds at least its frame count.
    if (file.HasFailed() || count < 0 || count > kMaxAssetCount ||
        !file.CanRead(static_cast<uint64_t>(count), 4))
    {
        file.SetFailed();
        return false;
    }
    animations.reserve(static_cast<size_t>(count));
    // All animations are made before the first is read. On a failure the list thus holds read,
    // failed and untouched ones alike, and a single loop can delete them.
    for (int32_t i = 0; i < count; ++i)
        animations.push_back(new (__FILE__, __LINE__) CollisionAnimation());
    for (CollisionAnimation* animation : animations)
    {
        if (!animation->Read(file))
        {
            file.SetFailed();
            for (CollisionAnimation* made : animations)
            {
                // The animation that failed has already emptied its own frame list, so nothing is
                // deleted twice.
                DeleteFrames(*made);
                delete made;
            }
            animations.clear();
            return false;
        }
    }
    return true;
}
} // namespace Collision2D
