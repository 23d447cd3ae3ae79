// Segment/circle and circle/circle sweeps between two moving objects.
#include <gtest/gtest.h>

#include <limits>

#include "CollisionScenario.h"
#include "SweepTestSupport.h"

using namespace Collision2D;
using namespace CollisionTest;
using namespace SweepTest;
using Math::Point2D;

namespace
{
// Where an object stands before the step and where it is moved to; equal points mean it stands
// still.
struct Motion
{
    Point2D from;
    Point2D to;
};

// A pair of objects with one shape each, moved over one step of one
// sub-step.
struct Pair
{
    // Declared first because a and b point at objects in this scene's layer and are valid only
    // while it lives.
    Scenario scene;
    DynamicObject* a = nullptr;
    DynamicObject* b = nullptr;
    SubStep s;

    // Add places each object at its start without motion, Move sets the end position, and Refresh
    // then computes the geometry of the step; refreshing before the moves would leave the end
    // positions out. Only the first object gets a thickness, the second has 0.
    Pair(const FrameSpec& aFrame, Motion aMotion, const FrameSpec& bFrame, Motion bMotion, float aThickness)
    {
        a = &scene.Add("A", scene.MakeActor(aFrame), aMotion.from, Geometric(aThickness));
        b = &scene.Add("B", scene.MakeActor(bFrame), bMotion.from, Geometric(0.0f));
        scene.Move(*a, aMotion.to);
        scene.Move(*b, bMotion.to);
        scene.Refresh();
    }
};

// A floor segment facing up and a unit circle.
FrameSpec Floor()
{
    // Running left to right makes the segment face up; the ceiling in the last test runs from
    // right to left.
    return FrameSpec{.segments = {SegmentSpec{Point2D(-2, 0), Point2D(2, 0), 1}}};
}
} // namespace

TEST(CircleSweepTest, SegmentAgainstCircleOfAnotherMovingObject)
{
    // Fractions say how far along its motion an object gets. In the first case the floor has 3 of
    // its 4 units to go before it meets the circle's bottom at y = 3, so 0.75, and the remaining 1
    // is the penetration. The circle there stands still and gets 1. A fraction of 2 stands for no
    // contact.
    struct Case
    {
        const char* name;
        Motion segment;
        Motion circle;
        // The overlap case measures 0.75 at the end of the step, from the floor at 0.25 to the
        // circle's bottom at -0.5. A thickness of 1 accepts it as a contact at fraction 0, while
        // 0.5 refuses it.
        float thickness;
        float segmentFraction;
        // In the case from the side, the circle travels 5 units towards the segment's end at (2,
        // 0) and touches it with 1 left, so 4 / 5 = 0.8. Its centre is then at (2.6, 0.8), which
        // gives the normal (0.6, 0.8).
        float circleFraction;
        const char* segmentContacts; // circle contacts of the segment's object
        const char* circleContacts;  // segment contacts of the circle's object
    } cases[] = {
        {"segment sweeps into the circle",
         {Point2D(0, 0), Point2D(0, 4)},
         {Point2D(0, 4), Point2D(0, 4)},
         0,
         0.75f,
         1,
         "CIR (0, 3)/(0, -1) pen=1 user=5 lns=1 cir=-\n",
         "LNS (0, 3)/(0, 1) pen=1 user=1 lns=- cir=5\n"},
        {"circle comes down onto the segment",
         {Point2D(0, 0), Point2D(0, 0)},
         {Point2D(0, 4), Point2D(0, 0)},
         0,
         1,
         0.75f,
         "CIR (0, 0)/(0, -1) pen=1 user=5 lns=1 cir=-\n",
         "LNS (0, 0)/(0, 1) pen=1 user=1 lns=- cir=5\n"},
        {"circle meets the segment's end from the side",
         {Point2D(0, 0), Point2D(0, 0)},
         {Point2D(5, 4), Point2D(2, 0)},
         0,
         1,
         0.8f,
         "CIR (2, 0)/(-0.6, -0.8) pen=1 user=5 lns=1 cir=-\n",
         "LNS (2, 0)/(0.6, 0.8) pen=1 user=1 lns=- cir=5\n"},
        {"segment ends tangent to the circle",
         {Point2D(0, 0), Point2D(0, 3)},
         {Point2D(0, 4), Point2D(0, 4)},
         0,
         1,
         1,
         "CIR (0, 3)/(0, -1) pen=0 user=5 lns=1 cir=-\n",
         "LNS (0, 3)/(0, 1) pen=0 user=1 lns=- cir=5\n"},
        {"segment end arrives on the circle",
         {Point2D(0, 0), Point2D(1, 0)},
         {Point2D(4, 0), Point2D(4, 0)},
         0,
         1,
         1,
         "CIR (3, 0)/(-1, 0) pen=0 user=5 lns=1 cir=-\n",
         "LNS (3, 0)/(1, 0) pen=0 user=1 lns=- cir=5\n"},
        {"overlap deeper than the motion rests",
         {Point2D(0, 0), Point2D(0, 0.25f)},
         {Point2D(0, 0.5f), Point2D(0, 0.5f)},
         1,
         0,
         1,
         "CIR (0, -0.5)/(0, -1) pen=0.75 user=5 lns=1 cir=-\n",
         "LNS (0, -0.5)/(0, 1) pen=0.75 user=1 lns=- cir=5\n"},
        {"resting overlap deeper than the thickness",
         {Point2D(0, 0), Point2D(0, 0.25f)},
         {Point2D(0, 0.5f), Point2D(0, 0.5f)},
         0.5f,
         2,
         2,
         "",
         ""},
        {"circle far to the side",
         {Point2D(0, 0), Point2D(0, 4)},
         {Point2D(9, 2), Point2D(9, 2)},
         0,
         2,
         2,
         "",
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Pair p(Floor(), c.segment, Ball(1, 5), c.circle, c.thickness);
        bool thisHit = false;
        bool otherHit = false;
        p.a->TestSegmentsCirclesBothMoving(*p.b, 0, 1.0f, 1.0f, p.s.thisEarliest, p.s.otherEarliest, 1,
                                           thisHit, otherHit);
        // 0.8 has no exact binary form, so the fractions are compared with a tolerance.
        EXPECT_NEAR(p.s.thisEarliest, c.segmentFraction, 1e-6f);
        EXPECT_NEAR(p.s.otherEarliest, c.circleFraction, 1e-6f);
        EXPECT_EQ(thisHit, c.segmentFraction <= 1.0f);
        EXPECT_EQ(otherHit, c.circleFraction <= 1.0f);
        EXPECT_EQ(Contacts(*p.a), c.segmentContacts);
        EXPECT_EQ(Contacts(*p.b), c.circleContacts);
    }
}

TEST(CircleSweepTest, CircleAgainstCircleOfAnotherMovingObject)
{
    // Both circles have radius 1, so they touch when their centres are 2 apart. Head-on, the first
    // reaches x = 4 after half of its 8 units, and the contact lies between the centres at (5, 0).
    // In the overlapping cases the centres start 1.5 apart, an overlap of 0.5, which a thickness
    // of 1 accepts and 0.25 refuses.
    struct Case
    {
        const char* name;
        Motion first;
        Motion second;
        float thickness;
        float firstFraction;
        float secondFraction;
        const char* firstContacts;
        const char* secondContacts;
    } cases[] = {
        {"head-on",
         {Point2D(0, 0), Point2D(8, 0)},
         {Point2D(6, 0), Point2D(6, 0)},
         0,
         0.5f,
         1,
         "CIR (5, 0)/(-1, 0) pen=0 user=8 lns=- cir=7\n",
         "CIR (5, 0)/(1, 0) pen=0 user=7 lns=- cir=8\n"},
        {"overlapping at the start",
         {Point2D(0, 0), Point2D(1, 0)},
         {Point2D(1.5f, 0), Point2D(1.5f, 0)},
         1,
         0,
         1,
         "CIR (0.5, 0)/(-1, 0) pen=0.5 user=8 lns=- cir=7\n",
         "CIR (0.5, 0)/(1, 0) pen=0.5 user=7 lns=- cir=8\n"},
        {"overlapping deeper than the thickness",
         {Point2D(0, 0), Point2D(1, 0)},
         {Point2D(1.5f, 0), Point2D(1.5f, 0)},
         0.25f,
         2,
         2,
         "",
         ""},
        {"standing still and overlapping",
         {Point2D(0, 0), Point2D(0, 0)},
         {Point2D(1.5f, 0), Point2D(1.5f, 0)},
         1,
         0,
         1,
         "CIR (0.5, 0)/(-1, 0) pen=0.5 user=8 lns=- cir=7\n",
         "CIR (0.5, 0)/(1, 0) pen=0.5 user=7 lns=- cir=8\n"},
        {"paths pass apart", {Point2D(0, 0), Point2D(8, 0)}, {Point2D(4, 3), Point2D(4, 3)}, 0, 2, 2, "", ""},
        // The path passes at exactly the sum of the radii: a touch is a contact.
        {"paths just touch",
         {Point2D(0, 0), Point2D(8, 0)},
         {Point2D(4, 2), Point2D(4, 2)},
         0,
         0.5f,
         1,
         "CIR (4, 1)/(0, -1) pen=0 user=8 lns=- cir=7\n",
         "CIR (4, 1)/(0, 1) pen=0 user=7 lns=- cir=8\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Pair p(Ball(1, 7), c.first, Ball(1, 8), c.second, c.thickness);
        bool thisHit = false;
        bool otherHit = false;
        p.a->TestCirclesCirclesBothMoving(*p.b, 0, 1.0f, 1.0f, p.s.thisEarliest, p.s.otherEarliest, thisHit,
                                          otherHit);
        // Exact comparison works here because the expected fractions, 0, 0.5, 1 and 2, are exact
        // in binary.
        EXPECT_EQ(p.s.thisEarliest, c.firstFraction);
        EXPECT_EQ(p.s.otherEarliest, c.secondFraction);
        EXPECT_EQ(Contacts(*p.a), c.firstContacts);
        EXPECT_EQ(Contacts(*p.b), c.secondContacts);
    }
}

TEST(CircleSweepTest, CircleMovingAwayTakesTheOthersContactWithTheEndFraction)
{
    // This (smaller) circle backs away, the other overtakes it. The other's
    // pass measures against this circle at the end of the sub-step, with
    // this circle's own radius.
    Pair p(Ball(0.5f, 7), {Point2D(0, 0), Point2D(-2, 0)}, Ball(1, 8), {Point2D(6, 0), Point2D(-2, 0)}, 0);
    bool thisHit = false;
    bool otherHit = false;
    p.a->TestCirclesCirclesBothMoving(*p.b, 0, 1.0f, 1.0f, p.s.thisEarliest, p.s.otherEarliest, thisHit,
                                      otherHit);
    EXPECT_TRUE(otherHit);
    // This circle ends at x = -2 and the radii add up to 1.5, so the other touches it at x = -0.5,
    // after 6.5 of its 8 units: 6.5 / 8 = 0.8125. The 1.5 units left are the penetration.
    EXPECT_EQ(p.s.otherEarliest, 0.8125f);
    EXPECT_EQ(Contacts(*p.b), "CIR (-1.5, 0)/(1, 0) pen=1.5 user=7 lns=- cir=8\n");
    EXPECT_TRUE(thisHit);
    EXPECT_EQ(p.s.thisEarliest, 1.0f);
    EXPECT_EQ(Contacts(*p.a), "CIR (-1.5, 0)/(-1, 0) pen=1.5 user=8 lns=- cir=7\n");
    EXPECT_EQ(p.a->GetStepCircles()[0].radius, 0.5f);
}

TEST(CircleSweepTest, EqualFractionsOfTwoTestsShareTheSubStepWithoutGaps)
{
    // A floor with a ball on it moves up; the partner is a ceiling with a
    // ball below it. The segment test and the circle test both find the
    // contact at 0.75.
    FrameSpec mover{.segments = {SegmentSpec{Point2D(-2, 0), Point2D(2, 0), 1}},
                    .circles = {CircleSpec{Point2D(6, -2), 1, 7}}};
    FrameSpec partner{.segments = {SegmentSpec{Point2D(4, 0), Point2D(-4, 0), 2}},
                      .circles = {CircleSpec{Point2D(6, 0), 1, 8}}};
    // The floor has 3 units to go to the ceiling at y = 3. The balls' centres start 5 apart and
    // touch at 2, again 3 units, so both tests give 3 / 4 = 0.75.
    Pair p(mover, {Point2D(0, 0), Point2D(0, 4)}, partner, {Point2D(0, 3), Point2D(0, 3)}, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN marks the circle entries already in the lists, so an entry that is counted without being
    // filled shows up instead of passing with an old value.
    for (DynamicObject* object : {p.a, p.b})
        for (CIR_C& contact : Current(*object).circles)
            contact.contactPoint[0] = Point2D(nan, nan);
    SubStep s = RunBothMoving(*p.a, *p.b, 1, 1);
    EXPECT_EQ(s.thisEarliest, 0.75f);
    EXPECT_EQ(Contacts(*p.a), "LNS (-2, 3)/(0, -1) (2, 3)/(0, -1) pen=1 user=2 lns=1 cir=-\n"
                              "CIR (6, 2)/(0, -1) pen=0 user=8 lns=- cir=7\n");
}
