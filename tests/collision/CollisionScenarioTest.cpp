/*
 * Pins the text form of the result dump. No collision update runs: the test writes entries
 * straight into one object's result lists, commits each with the matching Next call, and compares
 * the whole dump with one literal string. The second object and the wall are there to supply
 * owners and handles for those entries. Number formatting is checked through the dump and on its
 * own at the end.
 */
#include <gtest/gtest.h>

#include "CollisionScenario.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

// The dump is what the scenario tests compare: pin its form.
TEST(CollisionScenarioTest, DumpListsEveryResultInTheContainersOrder)
{
    Scenario scene;
    CollisionActor* actor = scene.MakeActor(FrameSpec{.circles = {CircleSpec{Point2D(0, 0), 1, 4}}});
    DynamicObject& a = scene.Add("A", actor, Point2D(0, 0));
    DynamicObject& b = scene.Add("B", actor, Point2D(5, 0), ObjectOptions{.z = 3});
    StaticCollisionLineSegment& wall = scene.AddStaticSegment("wall", Point2D(0, 10), Point2D(10, 10), 77, 1);
    EXPECT_EQ(&scene.Object("B"), &b);

    CollisionResults& r = *a.GetCollisionResults();
    BRECT_C& rectangle = r.boundingRectangles[0];
    // The expected dump shows this handle as dyn2/L0/z3: 9535 plus the index, then the layer, then
    // z.
    rectangle.id = EncodeCollisionHandle(9535 + 2, 0, 3);
    rectangle.otherOwner = b.GetOwner();
    rectangle.rectangleIntersection = ZemRect(1, 2, 3.5f, -0.25f);
    // Both coordinates need rounding to 4 decimals: 0.30000001 prints as 0.3, and -0.00001 as 0
    // without a minus sign.
    rectangle.contactPosition = Point2D(0.30000001f, -0.00001f);
    r.NextBoundingRectangle();

    DGEO_C& geometry = r.dynamicGeometries[0];
    geometry.id = rectangle.id;
    geometry.otherOwner = b.GetOwner();
    geometry.contactOrientation = 12.5f;
    CIR_C& circle = geometry.circles[0];
    circle.numberOfIntersectedPoints = 1;
    circle.contactPoint[0] = Point2D(1, 0);
    circle.normal[0] = Math::Vector2D(-1, 0);
    circle.userId = 4;
    circle.myCircleUserId[0] = 4;
    circle.otherOwner = b.GetOwner();
    // The circle is nested in the geometry entry, so it has its own commit and prints as an
    // indented line below it.
    geometry.NextCircle();
    r.NextDynamicGeometry();

    LNS_C& segment = r.lineSegments[0];
    segment.id = EncodeCollisionHandle(3535 + static_cast<uint32_t>(wall.GetId()), 0, 1);
    segment.otherOwner = wall.GetOwner();
    segment.userId = 77;
    segment.penetrationDistance = 0.5f;
    // Two points are announced but only index 1 is filled, so the dump must print point 0 with
    // zeros and "-" for its ids.
    segment.numberOfIntersectedPoints = 2;
    segment.contactPoint[1] = Point2D(2, 9);
    segment.normal[1] = Math::Vector2D(0, -1);
    segment.myCircleUserId[1] = 4;
    r.NextLineSegment();

    EXPECT_EQ(scene.Dump(a), "BRECT id=dyn2/L0/z3 other=B rect=[t 1 l 2 r 3.5 b -0.25] at=(0.3, 0) ori=0\n"
                             "DGEO id=dyn2/L0/z3 at=(0, 0) ori=12.5 pen=0 other=B\n"
                             "  CIR id=none0/L0/z0 at=(0, 0) ori=0 pen=0 other=B user=4 points=1"
                             " {p=(1, 0) n=(-1, 0) myCir=4 myLns=-}\n"
                             "LNS id=seg1/L0/z1 at=(0, 0) ori=0 pen=0.5 other=wall user=77 points=2"
                             " {p=(0, 0) n=(0, 0) myCir=- myLns=-} {p=(2, 9) n=(0, -1) myCir=4 myLns=-}\n");
    // B is named as the other owner in A's entries, yet its own lists are empty and dump as an
    // empty string.
    EXPECT_EQ(scene.Dump(b), "");
    EXPECT_EQ(FormatNumber(-0.00004f), "0");
    EXPECT_EQ(FormatNumber(-1.25f), "-1.25");
}
