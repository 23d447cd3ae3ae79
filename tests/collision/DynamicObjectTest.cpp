/*
 * Exercises a single moving collision object: its defaults, byte-wrapped settings, candidate list,
 * binding to an actor's frames, cloning and interpolated motion. The tests build an actor from
 * frame specs, place an object through a scenario, change its pose, and call UpdateGeometry before
 * reading motion deltas or world shapes. Positions, frame choices and centre changes are therefore
 * inputs to the next update, while the old pose is the start of the motion being measured.
 */
#include <gtest/gtest.h>

#include "CollisionScenario.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
SegmentSpec Segment(float x1, float y1, float x2, float y2, int32_t userId = 0)
{
    return SegmentSpec{Point2D(x1, y1), Point2D(x2, y2), userId};
}

// Makes vertical unit segments one apart, with their index as user id. The rectangle is given as
// top, left, right, bottom, and its right edge lies one past the last segment: Segments(2, 0) has
// segments at x = 0 and 1 and the rectangle (1, 0, 2, 0).
FrameSpec Segments(int count, float offset)
{
    FrameSpec frame;
    for (int i = 0; i < count; ++i)
        frame.segments.push_back(Segment(offset + float(i), 0, offset + float(i), 1, i));
    frame.rectangle = ZemRect(1, offset, offset + float(count), 0);
    return frame;
}

// Compares with a tolerance because rotated points go through sine and cosine and rarely come out
// exact.
void ExpectPoint(const Point2D& p, float x, float y)
{
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(p.y, y, 1e-5f);
}
} // namespace

TEST(DynamicObjectTest, NewObjectDefaults)
{
    DynamicObject object;
    EXPECT_EQ(object.GetKind(), KIND_DYNAMIC_OBJECT);
    EXPECT_EQ(object.GetInterpolationSteps(), 10);
    EXPECT_EQ(object.GetCandidateCapacity(), 5);
    EXPECT_EQ(object.GetCandidateCount(), 0);
    EXPECT_TRUE(object.GetBoundingRectangleCheckingTileMap());
    const ZemRect unit(0, 0, 1, 1);
    EXPECT_EQ(object.GetOldBoundingRectangle(), unit);
    EXPECT_EQ(object.GetCurrentBoundingRectangle(), unit);
    EXPECT_EQ(object.GetSweptBoundingRectangle(), unit);
    EXPECT_EQ(object.GetStepBoundingRectangle(), unit);
    EXPECT_EQ(object.GetBoundingRectangle(), ZemRect());
    EXPECT_EQ(object.GetCurrentFrame(), nullptr);
}

TEST(DynamicObjectTest, ZValuesAndTheCanCollideTableWrapToAByte)
{
    DynamicObject object;
    // Minus one would wrap to 255, yet 254 is read back. The cast of 255 two lines down yields -1
    // again, so it is the same case.
    object.SetZCollision(-1);
    EXPECT_EQ(object.GetZCollision(), 254);
    object.SetZCollision(static_cast<int8_t>(255));
    EXPECT_EQ(object.GetZCollision(), 254);
    object.SetZCollision(7);
    EXPECT_EQ(object.GetZCollision(), 7);

    // The index is reduced modulo 256 and the reduced value is returned: 300 - 256 = 44. Entries
    // 44 and 300 are thus one flag, which is why clearing 44 below also clears 300.
    EXPECT_EQ(object.SetCanCollid(300, true), 44);
    EXPECT_TRUE(object.GetCanCollid(44));
    EXPECT_TRUE(object.GetCanCollid(300));
    EXPECT_FALSE(object.GetCanCollid(45));
    EXPECT_EQ(object.SetCanCollid(-1, true), 255);
    EXPECT_TRUE(object.GetCanCollid(255));
    object.SetCanCollid(44, false);
    EXPECT_FALSE(object.GetCanCollid(300));
}

TEST(DynamicObjectTest, CandidatesAreUniqueAndAlwaysHaveRoomForOneMore)
{
    DynamicObject object;
    // The second 3 is dropped, so five calls leave four values and the capacity of 5 still has one
    // free place.
    for (int32_t slot : {3, 4, 3, 5, 6})
        object.AddCandidate(slot);
    EXPECT_EQ(object.GetCandidateCount(), 4);
    EXPECT_EQ(object.GetCandidateCapacity(), 5);
    object.AddCandidate(4);
    EXPECT_EQ(object.GetCandidateCount(), 4);
    // A fifth value would fill the capacity of 5, so the list grows to 10; the count stays below
    // the capacity.
    object.AddCandidate(9); // the fifth distinct value
    EXPECT_EQ(object.GetCandidateCount(), 5);
    EXPECT_EQ(object.GetCandidateCapacity(), 10);
    std::vector<int32_t> listed;
    for (int32_t i = 0; i < object.GetCandidateCount(); ++i)
        listed.push_back(object.GetCandidate(i));
    EXPECT_EQ(listed, (std::vector<int32_t>{3, 4, 5, 6, 9}));
}

TEST(DynamicObjectTest, CentreChangesMoveThePositionButNotTheOldOne)
{
    Scenario scene;
    DynamicObject& object = scene.Add("A", scene.MakeActor(Segments(1, 0)), Point2D(10, 20));
    ExpectPoint(object.GetPosition(), 10, 20);
    // The centre is subtracted from the current position only: 10 - 2 = 8 and 20 - 3 = 17.
    object.SetCenter(Point2D(2, 3));
    ExpectPoint(object.GetPosition(), 8, 17);
    ExpectPoint(object.GetOldPosition(), 10, 20);
    ExpectPoint(object.GetCenter(), 2, 3);

    // Framework positions are taken minus the centre.
    object.SetOldPosition(Point2D(10, 20));
    object.SetPosition(Point2D(10, 20));
    ExpectPoint(object.GetOldPosition(), 8, 17);
    ExpectPoint(object.GetPosition(), 8, 17);

    // A centre change between steps shows as motion in the next one.
    object.SetCenter(Point2D(0, 0));
    object.UpdateGeometry();
    EXPECT_TRUE(object.HasMoved());
    // With the centre back at zero the position is (10, 20) again, while the old one is still (8,
    // 17), so the step sees a motion of (2, 3) although nobody moved the object.
    EXPECT_EQ(object.GetMotionDelta(), Math::Vector2D(2, 3));
}

TEST(DynamicObjectTest, BindingSizesTheWorldListsForTheActorsLargestFrames)
{
    Scenario scene;
    FrameSpec withHotSpots = Segments(2, 0);
    withHotSpots.hotSpots = {Point2D(1, 1), Point2D(2, 2)};
    // Animation 0: 2 segments, then 3 (the first frame reaching 3 wins);
    // animation 1: another 3-segment frame. No frame has circles.
    CollisionActor* actor =
        scene.MakeActor({{withHotSpots, Segments(3, 10)}, {Segments(3, 20), Segments(1, 30)}});

    DynamicObject object;
    // Binds to the one-segment frame at offset 30, so the four world rectangles take that frame's
    // bounds, untransformed by a position.
    object.AddCollisionData(actor, 1, 1);
    EXPECT_EQ(object.GetCollisionActor(), actor);
    EXPECT_EQ(object.GetCurrentFrame(), actor->GetFrame(1, 1));
    EXPECT_EQ(object.GetCurrentAnimationIndex(), 0); // the indices are the object's own
    EXPECT_EQ(object.GetCurrentFrameIndex(), 0);
    EXPECT_EQ(object.GetOldBoundingRectangle(), ZemRect(1, 30, 31, 0));
    EXPECT_EQ(object.GetCurrentBoundingRectangle(), ZemRect(1, 30, 31, 0));
    EXPECT_EQ(object.GetSweptBoundingRectangle(), ZemRect(1, 30, 31, 0));
    EXPECT_EQ(object.GetStepBoundingRectangle(), ZemRect(1, 30, 31, 0));

    // The world lists are sized for the largest frame of the whole actor, not for the bound one,
    // so switching frames later needs no larger list. Segments and hot spots are sized separately:
    // three segments here, two hot spots from another frame.
    ASSERT_EQ(object.GetOldLineSegments().size(), 3u);
    EXPECT_EQ(object.GetCurrentLineSegments().size(), 3u);
    EXPECT_EQ(object.GetStepLineSegments().size(), 3u);
    ExpectPoint(object.GetOldLineSegments()[2].a, 12, 0); // copies of the first 3-segment frame
    EXPECT_TRUE(object.GetOldCircles().empty());
    EXPECT_TRUE(object.GetStepCircles().empty());
    EXPECT_EQ(object.GetCurrentHotSpots().size(), 2u);

    // Binding again appends; rebinding with SetCollisionActor starts over.
    object.AddCollisionData(actor, 0, 0);
    EXPECT_EQ(object.GetOldLineSegments().size(), 6u);
    // Unlike the call above, which grew the list from 3 to 6, this drops the earlier entries
    // first.
    object.SetCollisionActor(actor, 0, 0);
    EXPECT_EQ(object.GetOldLineSegments().size(), 3u);
    EXPECT_EQ(object.GetOldHotSpots().size(), 2u);

    // Indices naming no frame: bound and sized, but no frame and the
    // rectangles as they were.
    object.SetCollisionActor(actor, 2, 0);
    EXPECT_EQ(object.GetCollisionActor(), actor);
    EXPECT_EQ(object.GetCurrentFrame(), nullptr);
    EXPECT_EQ(object.GetOldLineSegments().size(), 3u);
    // Still the bounds of frame (0, 0) from the previous binding, since animation 2 does not
    // exist.
    EXPECT_EQ(object.GetCurrentBoundingRectangle(), ZemRect(1, 0, 2, 0));
}

TEST(DynamicObjectTest, CopyStartsWithFreshResultsAndShowsTheSourcesFrame)
{
    Scenario scene;
    CollisionActor* actor = scene.MakeActor({{Segments(1, 0), Segments(2, 5)}});
    DynamicObject& source = scene.Add("A", actor, Point2D(3, 4), ObjectOptions{.collisionType = 1, .z = 9});
    // Selects frame 1 and a horizontal flip, but the bound frame changes only at the next
    // UpdateGeometry.
    source.SetCurrentCollisionFrame(0, 1, true, false);
    source.SetCanCollid(12, false);
    source.SetUpdateOnIdle(true);
    source.AddCandidate(7);
    // Gives the source a result, so that the copy's empty results show they were not carried over.
    source.GetCollisionResults()->NextBoundingRectangle();
    source.SetBoundingRectangleCheckingTileMap(false);

    DynamicObject* copy = source.Clone();
    EXPECT_EQ(copy->GetKind(), KIND_DYNAMIC_OBJECT);
    // Slot 0 marks an object that no layer holds; the copy must be added to get a slot of its own.
    EXPECT_EQ(copy->GetListIndex(), 0);
    EXPECT_NE(source.GetListIndex(), 0);
    EXPECT_EQ(copy->GetOwner(), source.GetOwner());
    EXPECT_FALSE(copy->GetCollisionResults()->HasResults());
    EXPECT_EQ(copy->GetCurrentAnimationIndex(), 0);
    EXPECT_EQ(copy->GetCurrentFrameIndex(), 1);
    EXPECT_TRUE(copy->GetFlipHorizontal());
    EXPECT_FALSE(copy->GetFlipVertical());
    EXPECT_EQ(copy->GetCurrentFrame(), actor->GetFrame(0, 0)); // bound at frame 0 until refreshed
    EXPECT_EQ(copy->GetOldLineSegments().size(), 2u);
    EXPECT_EQ(copy->GetCollisionType(), 1);
    EXPECT_EQ(copy->GetZCollision(), 9);
    EXPECT_FALSE(copy->GetCanCollid(12));
    // A new object's table starts cleared, so a set entry here can only have come from the source.
    EXPECT_TRUE(copy->GetCanCollid(11));
    EXPECT_TRUE(copy->GetUpdateOnIdle());
    EXPECT_FALSE(copy->GetBoundingRectangleCheckingTileMap());
    ASSERT_EQ(copy->GetCandidateCount(), 1);
    EXPECT_EQ(copy->GetCandidate(0), 7);
    EXPECT_EQ(copy->GetPosition(), source.GetPosition());

    copy->UpdateGeometry();
    EXPECT_EQ(copy->GetCurrentFrame(), actor->GetFrame(0, 1));
    EXPECT_EQ(copy->GetFrameLineSegmentCount(), 2);
    // Clone hands ownership to the caller, and this copy was never given to a layer.
    delete copy;

    DynamicObject unbound;
    unbound.SetZCollision(3);
    DynamicObject* unboundCopy = unbound.Clone();
    EXPECT_EQ(unboundCopy->GetCollisionActor(), nullptr);
    EXPECT_EQ(unboundCopy->GetZCollision(), 3);
    delete unboundCopy;
}

TEST(DynamicObjectTest, CurrentHotSpotWrapsItsIndexToAByte)
{
    Scenario scene;
    FrameSpec frame;
    frame.hotSpots = {Point2D(1, 0), Point2D(0, 1)};
    DynamicObject& object = scene.Add("A", scene.MakeActor(frame), Point2D(10, 10));
    object.UpdateGeometry();
    // The local hot spot is added to the object's position: (1, 0) + (10, 10) = (11, 10). Index 2
    // is past the two hot spots and gives the origin; 256 wraps to 0 and -255 to 1.
    ExpectPoint(object.GetCurrentHotSpot(0), 11, 10);
    ExpectPoint(object.GetCurrentHotSpot(1), 10, 11);
    ExpectPoint(object.GetCurrentHotSpot(2), 0, 0);
    ExpectPoint(object.GetCurrentHotSpot(256), 11, 10);
    ExpectPoint(object.GetCurrentHotSpot(-255), 10, 11);
}

TEST(DynamicObjectTest, ResetMotionStartsTheObjectAtRest)
{
    Scenario scene;
    FrameSpec frame = Segments(1, 0);
    // Twice as tall as wide, so a quarter turn visibly swaps the extents: around (5, 6) it spans 3
    // to 7 in x and 5 to 7 in y.
    frame.rectangle = ZemRect(2, -1, 1, -2);
    DynamicObject& object = scene.Add("A", scene.MakeActor(frame), Point2D(0, 0));
    scene.Move(object, Point2D(5, 6), 90);
    object.UpdateGeometry();
    EXPECT_TRUE(object.HasMoved());

    // The current pose becomes the old one, which makes both deltas zero, and the current
    // rectangle is recomputed at that pose.
    object.ResetMotion();
    EXPECT_EQ(object.GetOldPosition(), object.GetPosition());
    EXPECT_EQ(object.GetOldOrientation(), 90.0f);
    EXPECT_EQ(object.GetMotionDelta(), Math::Vector2D(0, 0));
    EXPECT_EQ(object.GetOrientationDelta(), 0.0f);
    ZemRect current = object.GetCurrentBoundingRectangle();
    EXPECT_NEAR(current.left, 3, 1e-5f);
    EXPECT_NEAR(current.right, 7, 1e-5f);
    EXPECT_NEAR(current.bottom, 5, 1e-5f);
    EXPECT_NEAR(current.top, 7, 1e-5f);

    // Without a frame the poses still settle; the rectangle stays.
    DynamicObject unbound;
    unbound.SetPosition(Point2D(1, 1));
    unbound.ResetMotion();
    EXPECT_EQ(unbound.GetOldPosition(), Point2D(1, 1));
    EXPECT_EQ(unbound.GetCurrentBoundingRectangle(), ZemRect(0, 0, 1, 1));
}

TEST(DynamicObjectTest, InterpolatedPosesTurnAboutTheCollisionOrigin)
{
    Scenario scene;
    DynamicObject& object = scene.Add("A", scene.MakeActor(Segments(1, 0)), Point2D(1, 2));
    // The whole step is a shift of (4, 0) and a quarter turn; the fractions below scale both, so
    // 0.5 means (2, 0) and 45 degrees.
    scene.Move(object, Point2D(5, 2), 90);
    object.UpdateGeometry();

    ExpectPoint(object.PositionAt(Point2D(0, 0), 0), 1, 2);
    ExpectPoint(object.PositionAt(Point2D(0, 0), 0.5f), 3, 2);
    // The local point is turned by 45 degrees to about (0.707, 0.707) and then added to the
    // halfway position (3, 2).
    ExpectPoint(object.PositionAt(Point2D(1, 0), 0.5f), 3.70710678f, 2.70710678f);
    ExpectPoint(object.PositionAt(Point2D(1, 0), 1), 5, 3);
    EXPECT_FLOAT_EQ(object.OrientationAt(0.5f), 45);

    // Same turn and shift, but without the starting position: (0.707, 0.707) + (2, 0).
    ExpectPoint(object.MotionAt(Point2D(1, 0), 0.5f), 2.70710678f, 0.70710678f);
    ExpectPoint(object.MotionAt(Point2D(0, 1), 1), 3, 0);
    // The inverse turns the point by the negative angle and then subtracts the shift: (1, 0)
    // becomes (0, -1), less (4, 0) gives (-4, -1).
    ExpectPoint(object.InverseMotionAt(Point2D(1, 0), 1), -4, -1);
    ExpectPoint(object.InverseMotionAt(Point2D(0, 0), 0.25f), -1, 0);
}
