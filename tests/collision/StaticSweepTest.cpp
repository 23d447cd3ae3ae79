// Moving objects swept against static shapes, and one moving object swept
// against one that stands still.
#include <gtest/gtest.h>

#include "CollisionScenario.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

// Two balls side by side reach the wall at the same fraction: both points
// gather in the one entry. A third ball further ahead touches first and
// restarts it with its own point only.
TEST(StaticSweepTest, PointsAtTheEarliestFractionGatherAndAnEarlierOneRestarts)
{
    for (bool leading : {false, true})
    {
        Scenario scene;
        FrameSpec pair{.circles = {CircleSpec{Point2D(0, -2), 1, 1}, CircleSpec{Point2D(0, 2), 1, 2}}};
        if (leading)
            pair.circles.push_back(CircleSpec{Point2D(2, 0), 1, 3});
        DynamicObject& object = scene.Add("pair", scene.MakeActor(pair), Point2D(0, 0), kGeometric);
        scene.AddStaticSegment("wall", Point2D(8, -5), Point2D(8, 5), 42);
        scene.Move(object, Point2D(16, 0));
        scene.Step();
        if (!leading)
            EXPECT_EQ(scene.Dump(object),
                      "LNS id=seg1/L0/z0 at=(7, 0) ori=0 pen=9 other=wall user=42 points=2"
                      " {p=(8, -2) n=(-1, 0) myCir=1 myLns=-} {p=(8, 2) n=(-1, 0) myCir=2 myLns=-}\n");
        else
            EXPECT_EQ(scene.Dump(object),
                      "LNS id=seg1/L0/z0 at=(5, 0) ori=0 pen=11 other=wall user=42 points=1"
                      " {p=(8, 0) n=(-1, 0) myCir=3 myLns=-}\n");
    }
}

TEST(StaticSweepTest, ObjectPassingBesideTheWallGetsNothingAndOneRestingAgainstItGetsTheOldPose)
{
    Scenario scene;
    DynamicObject& ball = scene.Add("ball", scene.MakeActor(Ball(1, 5)), Point2D(0, 10),
                                    ObjectOptions{.collisionType = 1, .thickness = 0.5f});
    scene.AddStaticSegment("wall", Point2D(8, -5), Point2D(8, 5), 42);
    scene.Move(ball, Point2D(16, 10));
    scene.Step();
    EXPECT_EQ(scene.Dump(ball), "");

    // Already 0.25 into the wall when the step starts, and moving along it:
    // a resting contact at the circle's leading point.
    scene.Place(ball, Point2D(7.25f, 0));
    scene.Move(ball, Point2D(7.25f, 2));
    scene.Step();
    EXPECT_EQ(scene.Dump(ball), "LNS id=seg1/L0/z0 at=(7.25, 0) ori=0 pen=0.25 other=wall user=42 points=1"
                                " {p=(8.25, 0) n=(-1, 0) myCir=5 myLns=-}\n");
}

TEST(StaticSweepTest, BallIntoStaticCircleTouchesOnTheLineOfCentres)
{
    Scenario scene;
    DynamicObject& ball = scene.Add("ball", scene.MakeActor(Ball(1, 5)), Point2D(0, 0), kGeometric);
    StaticCollisionCircle& post = scene.AddStaticCircle("post", Point2D(10, 0), 2, 6, 4);
    scene.Move(ball, Point2D(16, 0));
    scene.Step();
    EXPECT_EQ(scene.Dump(ball), "CIR id=cir1/L0/z4 at=(7, 0) ori=0 pen=9 other=post user=6 points=1"
                                " {p=(8, 0) n=(-1, 0) myCir=5 myLns=-}\n");
    EXPECT_EQ(ball.GetCollisionResults()->circles[0].id,
              EncodeCollisionHandle(static_cast<uint32_t>(post.GetId()) + 535u, 0, 4));
}

// Only the mover sweeps; the partner's contact pose is where it stood, and
// each object's list advances once.
TEST(StaticSweepTest, OneMovingObjectRecordsItsPoseAtTheContactAndThePartnersOldPose)
{
    Scenario scene;
    DynamicObject& ball = scene.Add("ball", scene.MakeActor(Ball(1, 5)), Point2D(0, 0), kGeometric);
    FrameSpec bar{.segments = {SegmentSpec{Point2D(0, -3), Point2D(0, 3), 7}}};
    DynamicObject& still = scene.Add("bar", scene.MakeActor(bar), Point2D(8, 0), kGeometric);
    scene.Move(ball, Point2D(16, 0));
    scene.Step();
    EXPECT_EQ(scene.Dump(ball), "DGEO id=dyn2/L0/z0 at=(7, 0) ori=0 pen=0 other=bar\n"
                                "  LNS id=none0/L0/z0 at=(0, 0) ori=0 pen=9 other=- user=7 points=1"
                                " {p=(8, 0) n=(-1, 0) myCir=5 myLns=-}\n");
    EXPECT_EQ(scene.Dump(still), "DGEO id=dyn1/L0/z0 at=(8, 0) ori=0 pen=0 other=ball\n"
                                 "  CIR id=none0/L0/z0 at=(0, 0) ori=0 pen=9 other=- user=5 points=1"
                                 " {p=(8, 0) n=(1, 0) myCir=- myLns=7}\n");
}

// A still bar whose far end sits on the pivot of a turning object: that end
// does not move relative to the turning circle, and its sweep has no
// direction. It must cross nothing, so the near end, which the circle's rim
// sweeps over, still gives the contact (at 54.94 degrees, where the rim
// meets it).
TEST(StaticSweepTest, AnEndOnThePivotOfATurningCircleDoesNotHideTheOtherEnd)
{
    Scenario scene;
    FrameSpec bar{.segments = {SegmentSpec{Point2D(-1.5f, -1), Point2D(1.5f, -2.25f), 7}}};
    FrameSpec arm{.circles = {CircleSpec{Point2D(-1.25f, 1.25f), 2, 5}}};
    DynamicObject& still = scene.Add("bar", scene.MakeActor(bar), Point2D(0, 0), kGeometric);
    DynamicObject& turner = scene.Add("arm", scene.MakeActor(arm), Point2D(1.5f, -2.25f),
                                      ObjectOptions{.collisionType = 1, .orientation = 18});
    scene.Move(turner, Point2D(1.5f, -2.25f), 99);
    scene.Step();
    EXPECT_EQ(scene.Dump(still), "DGEO id=dyn2/L0/z0 at=(0, 0) ori=0 pen=0 other=arm\n"
                                 "  CIR id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=- user=5 points=1"
                                 " {p=(-1.5, -1) n=(-0.6293, 0.7772) myCir=- myLns=7}\n");
    EXPECT_EQ(scene.Dump(turner), "DGEO id=dyn1/L0/z0 at=(1.5, -2.25) ori=54.9409 pen=0 other=bar\n"
                                  "  LNS id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=- user=7 points=1"
                                  " {p=(-1.5, -1) n=(0.6293, -0.7772) myCir=5 myLns=-}\n");
}
