#include <gtest/gtest.h>

#include "CollisionScenario.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
// A bar whose outward (left) side faces +x, or -x when turned back.
FrameSpec VerticalBar(bool facingBack = false)
{
    const Point2D top(0, 2);
    const Point2D bottom(0, -2);
    return FrameSpec{.segments = {facingBack ? SegmentSpec{bottom, top, 8} : SegmentSpec{top, bottom, 7}}};
}

FrameSpec BallFrame(float radius = 1.0f, int32_t userId = 3)
{
    return FrameSpec{.circles = {CircleSpec{Point2D(0, 0), radius, userId}}};
}

int32_t GeometryCount(const DynamicObject& object)
{
    return object.GetCollisionResults()->currentDynamicGeometriesNumber;
}
} // namespace

// A bar moving flat into a wall stops at the wall: one segment contact with
// both of its end points, the wall's outward normal, and the pose at which
// it touched.
TEST(LayerUpdateTest, ObjectMovingIntoStaticWallGetsOneSegmentContactAtTheTouchingPose)
{
    Scenario scene;
    DynamicObject& bar = scene.Add("bar", scene.MakeActor(VerticalBar()), Point2D(0, 0), kGeometric);
    scene.AddStaticSegment("wall", Point2D(10, -5), Point2D(10, 5), 42);
    scene.Move(bar, Point2D(20, 0));
    scene.Step();

    EXPECT_EQ(scene.Dump(bar),
              "LNS id=seg1/L0/z0 at=(10, 0) ori=0 pen=10 other=wall user=42 points=2"
              " {p=(10, 2) n=(-1, 0) myCir=- myLns=7} {p=(10, -2) n=(-1, 0) myCir=- myLns=-}\n");
    // The step ended: the next update starts where this one ended, and a
    // bar that stands still meets nothing.
    EXPECT_EQ(bar.GetOldPosition(), Point2D(20, 0));
    scene.Step();
    EXPECT_EQ(scene.Dump(bar), "");
}

TEST(LayerUpdateTest, BallMovingIntoStaticWallTouchesItWithItsLeadingPoint)
{
    Scenario scene;
    DynamicObject& ball = scene.Add("ball", scene.MakeActor(BallFrame()), Point2D(0, 0), kGeometric);
    scene.AddStaticSegment("wall", Point2D(10, -5), Point2D(10, 5), 42);
    scene.Move(ball, Point2D(20, 0));
    scene.Step();
    EXPECT_EQ(scene.Dump(ball), "LNS id=seg1/L0/z0 at=(9, 0) ori=0 pen=11 other=wall user=42 points=1"
                                " {p=(10, 0) n=(-1, 0) myCir=3 myLns=-}\n");
}

TEST(LayerUpdateTest, TwoObjectsMovingIntoEachOtherBothGetTheirContactOnce)
{
    Scenario scene;
    CollisionActor* ball = scene.MakeActor(BallFrame());
    DynamicObject& a = scene.Add("A", ball, Point2D(0, 0), kGeometric);
    DynamicObject& b = scene.Add("B", ball, Point2D(10, 0), kGeometric);
    scene.Move(a, Point2D(6, 0));
    scene.Move(b, Point2D(4, 0));
    scene.Step();

    // They touch at t = 2/3, A at 4 and B at 6.
    EXPECT_EQ(scene.Dump(a), "DGEO id=dyn2/L0/z0 at=(4, 0) ori=0 pen=0 other=B\n"
                             "  CIR id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=- user=3 points=1"
                             " {p=(5, 0) n=(-1, 0) myCir=3 myLns=-}\n");
    EXPECT_EQ(scene.Dump(b), "DGEO id=dyn1/L0/z0 at=(6, 0) ori=0 pen=0 other=A\n"
                             "  CIR id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=- user=3 points=1"
                             " {p=(5, 0) n=(1, 0) myCir=3 myLns=-}\n");
}

TEST(LayerUpdateTest, TwoBarsMovingIntoEachOtherAcrossSeveralCellsAreTestedOnce)
{
    // Cells of 8 units: each bar's swept rectangle spans several cells that
    // the other's shares.
    Scenario scene(Point2D(-64, -64), 128, 8);
    DynamicObject& a = scene.Add("A", scene.MakeActor(VerticalBar()), Point2D(0, 0), kGeometric);
    DynamicObject& b = scene.Add("B", scene.MakeActor(VerticalBar(true)), Point2D(20, 0), kGeometric);
    scene.Move(a, Point2D(14, 0));
    scene.Move(b, Point2D(6, 0));
    scene.Step();
    EXPECT_EQ(GeometryCount(a), 1);
    EXPECT_EQ(GeometryCount(b), 1);
    EXPECT_EQ(a.GetCandidateCount() + b.GetCandidateCount(), 1);
    // They meet at x = 10, at t = 5/7.
    EXPECT_NEAR(a.GetCollisionResults()->dynamicGeometries[0].contactPosition.x, 10.0f, 1e-5f);
    EXPECT_NEAR(b.GetCollisionResults()->dynamicGeometries[0].contactPosition.x, 10.0f, 1e-5f);
    EXPECT_EQ(a.GetCollisionResults()->dynamicGeometries[0].currentLineSegmentsNumber, 1);
    EXPECT_EQ(b.GetCollisionResults()->dynamicGeometries[0].currentLineSegmentsNumber, 1);
}

TEST(LayerUpdateTest, IdlePairGetsNothingUnlessOneUpdatesOnIdle)
{
    for (bool onIdle : {false, true})
    {
        Scenario scene;
        CollisionActor* ball = scene.MakeActor(BallFrame(2.0f));
        DynamicObject& a = scene.Add("A", ball, Point2D(0, 0), kGeometric);
        ObjectOptions options = kGeometric;
        options.updateOnIdle = onIdle;
        DynamicObject& b = scene.Add("B", ball, Point2D(3, 0), options);
        scene.AddStaticSegment("wall", Point2D(1, -5), Point2D(1, 5), 9);
        scene.Step();
        if (!onIdle)
        {
            EXPECT_EQ(scene.Dump(a), "");
            EXPECT_EQ(scene.Dump(b), "");
            continue;
        }
        // B tests the pair at the stored pose; A, which does not update on
        // idle, meets no static shape.
        EXPECT_EQ(GeometryCount(a), 1);
        EXPECT_EQ(GeometryCount(b), 1);
        EXPECT_EQ(a.GetCollisionResults()->currentLineSegmentsNumber, 0);
        EXPECT_EQ(b.GetCollisionResults()->currentLineSegmentsNumber, 1);
        EXPECT_EQ(b.GetCollisionResults()->dynamicGeometries[0].contactPosition, Point2D(3, 0));
    }
}

// Only the earlier object's can-collide entry filters a pair.
TEST(LayerUpdateTest, OnlyTheLowerSlotsCanCollideEntryFiltersThePair)
{
    for (bool lowerAdmits : {true, false})
    {
        Scenario scene;
        CollisionActor* ball = scene.MakeActor(BallFrame());
        ObjectOptions still = kGeometric;
        still.z = 1;
        still.collideWithAll = false;
        if (lowerAdmits)
            still.collideWith = {2};
        ObjectOptions mover = kGeometric;
        mover.z = 2;
        mover.collideWithAll = false;
        if (!lowerAdmits)
            mover.collideWith = {1};
        DynamicObject& b = scene.Add("B", ball, Point2D(5, 0), still);
        DynamicObject& a = scene.Add("A", ball, Point2D(0, 0), mover);
        scene.Move(a, Point2D(4, 0));
        scene.Step();
        EXPECT_EQ(GeometryCount(a), lowerAdmits ? 1 : 0);
        EXPECT_EQ(GeometryCount(b), lowerAdmits ? 1 : 0);
    }
}

// A long wall listed in every cell the object covers is tested once; a
// wall whose z the object does not collide with, and every wall for an
// object of collision type 0, is not tested at all.
TEST(LayerUpdateTest, StaticShapesAreTestedOncePerObjectAndFilteredByZAndType)
{
    Scenario scene(Point2D(-64, -64), 128, 8);
    ObjectOptions options = kGeometric;
    options.collideWithAll = false;
    options.collideWith = {0};
    DynamicObject& bar = scene.Add("bar", scene.MakeActor(VerticalBar()), Point2D(0, 0), options);
    scene.AddStaticSegment("wall", Point2D(10, -40), Point2D(10, 40), 1, 0);
    scene.AddStaticSegment("hidden", Point2D(11, -40), Point2D(11, 40), 2, 5);
    scene.AddStaticCircle("post", Point2D(30, 30), 2, 3);
    scene.Move(bar, Point2D(20, 0));
    scene.Step();
    ASSERT_EQ(bar.GetCollisionResults()->currentLineSegmentsNumber, 1);
    EXPECT_EQ(bar.GetCollisionResults()->lineSegments[0].userId, 1u);
    EXPECT_EQ(bar.GetCollisionResults()->currentCirclesNumber, 0);

    bar.SetCollisionType(0);
    scene.Move(bar, Point2D(0, 0));
    scene.Step();
    EXPECT_EQ(scene.Dump(bar), "");
}

TEST(LayerUpdateTest, ObjectWithoutCurrentFrameSitsTheUpdateOut)
{
    Scenario scene;
    CollisionActor* ball = scene.MakeActor(BallFrame());
    DynamicObject& a = scene.Add("A", ball, Point2D(0, 0), kGeometric);
    DynamicObject& b = scene.Add("B", ball, Point2D(10, 0), kGeometric);
    scene.Move(a, Point2D(6, 0));
    scene.Move(b, Point2D(4, 0));
    b.SetCurrentCollisionFrame(0, 5, false, false);
    scene.Step();
    EXPECT_EQ(GeometryCount(a), 0);
    EXPECT_EQ(GeometryCount(b), 0);
    // Its step did not end either: it still starts from where it stood.
    EXPECT_EQ(b.GetOldPosition(), Point2D(10, 0));
}

// The mark that keeps an object from meeting a shape twice is the
// object's own: every moving object meets the shared wall, update after
// update.
TEST(LayerUpdateTest, EveryMovingObjectMeetsASharedWallInEveryUpdate)
{
    Scenario scene(Point2D(-64, -64), 128, 8);
    CollisionActor* ball = scene.MakeActor(BallFrame());
    std::vector<DynamicObject*> balls;
    for (int i = 0; i < 3; ++i)
        balls.push_back(
            &scene.Add("ball" + std::to_string(i), ball, Point2D(0, -20 + 20 * float(i)), kGeometric));
    scene.AddStaticSegment("wall", Point2D(10, -40), Point2D(10, 40), 42);
    for (int update = 0; update < 2; ++update)
    {
        for (DynamicObject* b : balls)
        {
            scene.Place(*b, Point2D(0, b->GetOldPosition().y));
            scene.Move(*b, Point2D(20, b->GetOldPosition().y));
        }
        scene.Step();
        for (DynamicObject* b : balls)
            EXPECT_EQ(b->GetCollisionResults()->currentLineSegmentsNumber, 1) << "update " << update;
    }
}
