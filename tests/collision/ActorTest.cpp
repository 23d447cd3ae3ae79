/*
 * Tests the collision actor tree: the four mirrored variants computed for each shape, and the byte
 * stream that Write produces and Read takes back. BuildActor makes one small tree that the stream
 * tests share as their source. The expected sizes and offsets are worked out from its layout, so a
 * change to it means changing those numbers too. Trees are raw pointers, so a test that builds one
 * with BuildActor hands it to DeleteActor.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "collision/Collision_Actor.h"
#include "foundation/core/Core_MemoryFile.h"
#include "tests/collision/RecordBytes.h"

using namespace Collision2D;
using Math::Point2D;

namespace
{
using CollisionTest::Bytes;

// Frees from the leaves up, because the lists hold plain pointers: an animation's frames can no
// longer be reached once the animation is gone. Shapes are not freed here; a frame owns them.
void DeleteActor(CollisionActor* actor)
{
    for (CollisionAnimation* animation : actor->animations)
    {
        for (CollisionFrame* frame : animation->frames)
            delete frame;
        delete animation;
    }
    delete actor;
}

// Two animations: one of two frames with every kind of shape, one of an
// empty frame.
CollisionActor* BuildActor()
{
    auto* actor = new CollisionActor();
    auto* walk = new CollisionAnimation();
    auto* first = new CollisionFrame();
    first->SetBoundingRectangle(ZemRect(10, 0, 4, 2), true);
    first->AddLineSegment(Point2D(1, 2), Point2D(3, 4), 7, true);
    first->AddLineSegment(Point2D(-1, 0), Point2D(0, 5), 8, false);
    first->AddCircle(Point2D(2, -3), 1.5f, -9, true);
    first->AddHotSpot(Point2D(0.5f, 0.25f), true);
    auto* second = new CollisionFrame();
    second->SetBoundingRectangle(ZemRect(1, -1, 1, -1), false);
    second->AddCircle(Point2D(0, 0), 4, 3, false);
    walk->AddCollisionFrame(first);
    walk->AddCollisionFrame(second);
    auto* idle = new CollisionAnimation();
    idle->AddCollisionFrame(new CollisionFrame());
    actor->AddCollisionAnimation(walk);
    actor->AddCollisionAnimation(idle);
    return actor;
}
} // namespace

TEST(ActorTest, FlipVariantsMirrorShapesAndKeepRectanglesWellFormed)
{
    CollisionFrame frame;
    frame.SetBoundingRectangle(ZemRect(10, 0, 4, 2), true);
    EXPECT_EQ(frame.rectangleNoFlip, ZemRect(10, 0, 4, 2));
    // ZemRect takes top, left, right, bottom. Mirroring negates an axis and swaps its two sides,
    // so left 0 and right 4 become left -4 and right 0, and top 10 and bottom 2 become top -2 and
    // bottom -10; without the swap left would exceed right.
    EXPECT_EQ(frame.rectangleHVFlip, ZemRect(-2, -4, 0, -10));
    EXPECT_EQ(frame.rectangleHFlip, ZemRect(10, -4, 0, 2));
    EXPECT_EQ(frame.rectangleVFlip, ZemRect(-2, 0, 4, -10));
    frame.SetBoundingRectangle(ZemRect(384, -512, 512, -384), true);
    for (FlipVariant v : {NoFlip, HVFlip, HFlip, VFlip})
        EXPECT_EQ(frame.GetRectangle(v), ZemRect(384, -512, 512, -384));

    frame.AddLineSegment(Point2D(1, 2), Point2D(3, 4), 7, true);
    const DynamicCollisionLineSegment& segment = *frame.lineSegments[0];
    EXPECT_EQ(segment.lineSegmentNoFlip.a, Point2D(1, 2));
    // A flipped segment starts at the mirrored b and ends at the mirrored a: b (3, 4) gives the
    // new a (-3, 4).
    EXPECT_EQ(segment.lineSegmentHFlip.a, Point2D(-3, 4));
    EXPECT_EQ(segment.lineSegmentHFlip.b, Point2D(-1, 2));
    EXPECT_EQ(segment.lineSegmentVFlip.a, Point2D(3, -4));
    EXPECT_EQ(segment.lineSegmentVFlip.b, Point2D(1, -2));
    EXPECT_EQ(segment.lineSegmentHVFlip.a, Point2D(-3, -4));
    EXPECT_EQ(segment.lineSegmentHVFlip.b, Point2D(-1, -2));
    EXPECT_EQ(segment.userId, 7u);

    frame.AddCircle(Point2D(2, -3), 1.5f, 5, true);
    const DynamicCollisionCircle& circle = *frame.circles[0];
    EXPECT_EQ(circle.GetVariant(HVFlip).center, Point2D(-2, 3));
    EXPECT_EQ(circle.GetVariant(HFlip).center, Point2D(-2, -3));
    EXPECT_EQ(circle.GetVariant(VFlip).center, Point2D(2, 3));
    EXPECT_EQ(circle.GetVariant(VFlip).radius, 1.5f);

    frame.AddHotSpot(Point2D(6, 7), false);
    for (FlipVariant v : {NoFlip, HVFlip, HFlip, VFlip})
        EXPECT_EQ(frame.hotSpots[0]->GetVariant(v), Point2D(6, 7));
    EXPECT_EQ(SelectFlipVariant(true, true), HVFlip);
    EXPECT_EQ(SelectFlipVariant(true, false), HFlip);
    EXPECT_EQ(SelectFlipVariant(false, true), VFlip);
    EXPECT_EQ(SelectFlipVariant(false, false), NoFlip);
}

TEST(ActorTest, WrittenActorReadsBackIntoAnEmptyOneByteForByte)
{
    CollisionActor* actor = BuildActor();
    Core::MemoryFile file;
    actor->Write(file);
    // 4 + (4 + 2 frames) + (4 + 1 frame); frame = 64 + 12 + shapes.
    EXPECT_EQ(file.GetSize(), 4u + 4u + (76u + 2u * 68u + 52u + 32u) + (76u + 52u) + 4u + 76u);

    auto* back = new CollisionActor();
    ASSERT_TRUE(back->Read(file));
    EXPECT_EQ(file.GetRemaining(), 0u);
    ASSERT_EQ(back->animations.size(), 2u);
    ASSERT_EQ(back->animations[0]->frames.size(), 2u);
    const CollisionFrame* frame = back->GetFrame(0, 0);
    EXPECT_EQ(frame->rectangleHVFlip, ZemRect(-2, -4, 0, -10));
    ASSERT_EQ(frame->lineSegments.size(), 2u);
    EXPECT_EQ(frame->lineSegments[0]->lineSegmentVFlip.b, Point2D(1, -2));
    EXPECT_EQ(frame->lineSegments[1]->userId, 8u);
    // -9 is stored unsigned, as 4294967287, and must come back with the same bits.
    EXPECT_EQ(frame->circles[0]->userId, static_cast<uint32_t>(-9));
    EXPECT_EQ(frame->hotSpots[0]->hotSpotHFlip, Point2D(-0.5f, 0.25f));
    EXPECT_EQ(back->GetFrame(1, 0)->circles.size(), 0u);
    EXPECT_EQ(back->GetFrame(1, 1), nullptr);
    EXPECT_EQ(back->GetFrame(-1, 0), nullptr);

    Core::MemoryFile again;
    back->Write(again);
    EXPECT_EQ(Bytes(again), Bytes(file));
    DeleteActor(back);
    DeleteActor(actor);
}

TEST(ActorTest, HostileActorStreamsFailAndLeaveNothingBehind)
{
    CollisionActor* actor = BuildActor();
    Core::MemoryFile file;
    actor->Write(file);
    const std::vector<uint8_t> valid = Bytes(file);
    DeleteActor(actor);

    auto patched = [&](size_t offset, int32_t value)
    {
        std::vector<uint8_t> bytes = valid;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // Offsets into the stream: the animation count is at 0, the first animation's frame count at
    // 4, and its first frame at 8. The frame's four rectangles take 64 bytes, which puts its
    // segment count at 72.
    const size_t frameCount = 4;
    const size_t segmentCount = 8 + 64;
    std::vector<std::vector<uint8_t>> cases = {
        patched(0, -1),            // negative animation count
        patched(0, 1 << 28),       // animations beyond the bytes
        patched(frameCount, -3),   // negative frame count
        patched(frameCount, 1000), // frames beyond the bytes
        patched(segmentCount, 2000000000),
        patched(segmentCount, -1),
    };
    // The valid stream is 512 bytes, so this cuts it at 0, 3, 6 and so on up to 510: 171 streams,
    // none of them complete.
    for (uint32_t length = 0; length < valid.size(); length += 3)
        cases.emplace_back(valid.begin(), valid.begin() + length);
    for (const std::vector<uint8_t>& bytes : cases)
    {
        Core::MemoryFile hostile(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // No DeleteActor follows for this one, so a failed Read has to free whatever it had built
        // and leave the list empty.
        CollisionActor back;
        EXPECT_FALSE(back.Read(hostile)) << bytes.size();
        EXPECT_TRUE(hostile.HasFailed());
        EXPECT_TRUE(back.animations.empty());
    }
}

TEST(ActorTest, ReadersRefuseContainersThatAreNotEmpty)
{
    CollisionActor* source = BuildActor();
    Core::MemoryFile file;
    source->Write(file);

    // The target already holds two animations. Read must refuse and keep them, since overwriting
    // the list would lose the pointers needed to free them.
    CollisionActor* target = BuildActor();
    EXPECT_FALSE(target->Read(file));
    EXPECT_EQ(target->animations.size(), 2u);

    // A frame replaces its own shapes, which it owns.
    Core::MemoryFile frameFile;
    // The source frame has one circle of radius 4 and no segments, while the target frame starts
    // with two segments and a circle of radius 1.5, so leftovers would show in the counts.
    source->GetFrame(0, 1)->Write(frameFile);
    CollisionFrame* frame = target->GetFrame(0, 0);
    ASSERT_TRUE(frame->Read(frameFile));
    EXPECT_EQ(frame->lineSegments.size(), 0u);
    EXPECT_EQ(frame->circles.size(), 1u);
    EXPECT_EQ(frame->circles[0]->circleNoFlip.radius, 4.0f);
    DeleteActor(target);
    DeleteActor(source);
}
