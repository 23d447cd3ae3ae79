// Contacts at the stored pose: objects that did not move, against each
// other and against static shapes.
#include <gtest/gtest.h>

#include "CollisionScenario.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
// Asks for contacts to be gathered without movement, which these tests depend on because nothing
// in them moves.
ObjectOptions Idle()
{
    return ObjectOptions{.collisionType = 1, .updateOnIdle = true};
}

// The two objects' results after one update in which neither moved.
struct IdlePair
{
    // Runs one step and keeps both dumps as text. A is added first and so appears as dyn1, B as
    // dyn2. Only A sets updateOnIdle, yet B gets its side of the contact as well.
    Scenario scene;
    std::string a;
    std::string b;

    IdlePair(const FrameSpec& first, const Point2D& at, const FrameSpec& second, const Point2D& otherAt)
    {
        scene.Add("A", scene.MakeActor(first), at, Idle());
        scene.Add("B", scene.MakeActor(second), otherAt, ObjectOptions{.collisionType = 1});
        scene.Step();
        a = scene.Dump(scene.Object("A"));
        b = scene.Dump(scene.Object("B"));
    }
};

// The points are relative to the object, so the position given to IdlePair shifts them: a segment
// from -2 to 2 placed at x = 3 covers 1 to 5.
FrameSpec Segment(Point2D from, Point2D to, int32_t userId)
{
    return FrameSpec{.segments = {SegmentSpec{from, to, userId}}};
}

FrameSpec Circle(float radius, int32_t userId)
{
    return FrameSpec{.circles = {CircleSpec{Point2D(0, 0), radius, userId}}};
}
} // namespace

// In each dump, user is the partner's segment and myLns the object's own. A's normal (-1, 0) is
// perpendicular to B's upright segment, and B receives the same vector reversed, not one
// perpendicular to A's segment.
TEST(IdleContactTest, CrossingSegmentsGiveEachObjectTheCrossingWithOppositeNormals)
{
    IdlePair p(Segment(Point2D(-2, 0), Point2D(2, 0), 1), Point2D(0, 0),
               Segment(Point2D(0, -2), Point2D(0, 2), 2), Point2D(0.5f, 0));
    EXPECT_EQ(p.a, "DGEO id=dyn2/L0/z0 at=(0, 0) ori=0 pen=0 other=B\n"
                   "  LNS id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=- user=2 points=1"
                   " {p=(0.5, 0) n=(-1, 0) myCir=- myLns=1}\n");
    EXPECT_EQ(p.b, "DGEO id=dyn1/L0/z0 at=(0.5, 0) ori=0 pen=0 other=A\n"
                   "  LNS id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=- user=1 points=1"
                   " {p=(0.5, 0) n=(1, 0) myCir=- myLns=2}\n");
}

// A covers x from -2 to 2 and B from 1 to 5, so the shared stretch runs from 1 to 2 and its ends
// become the two points. Only the first point carries the object's own segment id.
TEST(IdleContactTest, OverlappingCollinearSegmentsGiveTheEndsOfTheOverlap)
{
    IdlePair p(Segment(Point2D(-2, 0), Point2D(2, 0), 1), Point2D(0, 0),
               Segment(Point2D(-2, 0), Point2D(2, 0), 2), Point2D(3, 0));
    EXPECT_EQ(p.a, "DGEO id=dyn2/L0/z0 at=(0, 0) ori=0 pen=0 other=B\n"
                   "  LNS id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=- user=2 points=2"
                   " {p=(2, 0) n=(0, 1) myCir=- myLns=1} {p=(1, 0) n=(0, 1) myCir=- myLns=-}\n");
}

// The segment runs along +x, so its right normal is (0, -1); the circle's side gets the reverse.
// The points come in the segment's direction, (-2, 0) before (2, 0), and again just the first
// names the object's own shape.
TEST(IdleContactTest, SegmentThroughCircleGivesBothPointsWithTheSegmentsRightNormal)
{
    IdlePair p(Segment(Point2D(-4, 0), Point2D(4, 0), 1), Point2D(0, 0), Circle(2, 5), Point2D(0, 0));
    EXPECT_EQ(p.a, "DGEO id=dyn2/L0/z0 at=(0, 0) ori=0 pen=0 other=B\n"
                   "  CIR id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=- user=5 points=2"
                   " {p=(-2, 0) n=(0, -1) myCir=- myLns=1} {p=(2, 0) n=(0, -1) myCir=- myLns=-}\n");
    EXPECT_EQ(p.b, "DGEO id=dyn1/L0/z0 at=(0, 0) ori=0 pen=0 other=A\n"
                   "  LNS id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=- user=1 points=2"
                   " {p=(-2, 0) n=(0, 1) myCir=5 myLns=-} {p=(2, 0) n=(0, 1) myCir=- myLns=-}\n");
}

// Outlines are compared, not areas. Radii 1 and 1 at distance 2 touch from outside, and radii 2
// and 1 at distance 1 = 2 - 1 touch from inside at (2, 0). At distance 0.5, below 3 - 1 = 2, the
// outlines never meet and neither object gets an entry.
TEST(IdleContactTest, CirclesTouchingFromOutsideOrInsideMeetOnceAndContainedOnesNot)
{
    IdlePair outside(Circle(1, 1), Point2D(0, 0), Circle(1, 2), Point2D(2, 0));
    EXPECT_EQ(outside.a, "DGEO id=dyn2/L0/z0 at=(0, 0) ori=0 pen=0 other=B\n"
                         "  CIR id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=- user=2 points=1"
                         " {p=(1, 0) n=(-1, 0) myCir=1 myLns=-}\n");
    IdlePair inside(Circle(2, 1), Point2D(0, 0), Circle(1, 2), Point2D(1, 0));
    EXPECT_EQ(inside.a, "DGEO id=dyn2/L0/z0 at=(0, 0) ori=0 pen=0 other=B\n"
                        "  CIR id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=- user=2 points=1"
                        " {p=(2, 0) n=(-1, 0) myCir=1 myLns=-}\n");
    IdlePair contained(Circle(3, 1), Point2D(0, 0), Circle(1, 2), Point2D(0.5f, 0));
    EXPECT_EQ(contained.a, "");
    EXPECT_EQ(contained.b, "");
}

// Five points of three segments and a circle on one wall: four are kept,
// the circle's two taking the last two slots (and only their own ids).
TEST(IdleContactTest, StaticWallGathersAtMostFourPointsIntoOneEntry)
{
    Scenario scene;
    FrameSpec comb;
    for (int32_t i = 0; i < 3; ++i)
        comb.segments.push_back(SegmentSpec{Point2D(float(i), -1), Point2D(float(i), 1), 10 + i});
    comb.circles.push_back(CircleSpec{Point2D(5, 0), 0.5f, 20});
    DynamicObject& object = scene.Add("comb", scene.MakeActor(comb), Point2D(0, 0), Idle());
    scene.AddStaticSegment("wall", Point2D(8, 0), Point2D(-4, 0), 77, 3);
    scene.Step();
    EXPECT_EQ(scene.Dump(object),
              "LNS id=seg1/L0/z3 at=(0, 0) ori=0 pen=0 other=wall user=77 points=4"
              " {p=(0, 0) n=(0, -1) myCir=- myLns=10} {p=(1, 0) n=(0, -1) myCir=- myLns=11}"
              " {p=(5.5, 0) n=(0, -1) myCir=20 myLns=-} {p=(4.5, 0) n=(0, -1) myCir=20 myLns=-}\n");

    // Without update on idle the object meets no static shape.
    object.SetUpdateOnIdle(false);
    // The second step must also remove the entry left by the first, otherwise the dump would still
    // show the wall.
    scene.Step();
    EXPECT_EQ(scene.Dump(object), "");
}

// Radii 1 and 2 at distance 3 touch in the single point (1, 0), with the normal pointing from the
// post to the ball. Unlike contacts between two dynamic objects, a static shape gives a top-level
// entry whose id is the shape's own handle, here with z 2.
TEST(IdleContactTest, StaticCircleEntryCarriesTheCirclesHandle)
{
    Scenario scene;
    DynamicObject& object = scene.Add("ball", scene.MakeActor(Circle(1, 4)), Point2D(0, 0), Idle());
    scene.AddStaticCircle("post", Point2D(3, 0), 2, 9, 2);
    scene.Step();
    EXPECT_EQ(scene.Dump(object), "CIR id=cir1/L0/z2 at=(0, 0) ori=0 pen=0 other=post user=9 points=1"
                                  " {p=(1, 0) n=(-1, 0) myCir=4 myLns=-}\n");
}
