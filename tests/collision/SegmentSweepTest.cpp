// Segment sweeps between two moving objects and against an object at rest,
// on geometry exact in binary floating point.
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
FrameSpec SegmentFrame(std::vector<SegmentSpec> segments)
{
    return FrameSpec{.segments = std::move(segments)};
}

// A floor segment facing up (+y) and a long ceiling facing down.
const SegmentSpec kFloor{Point2D(-2, 0), Point2D(2, 0), 1};
const SegmentSpec kCeiling{Point2D(4, 0), Point2D(-4, 0), 2};

struct SegmentPair
{
    Scenario scene;
    DynamicObject* a = nullptr;
    DynamicObject* b = nullptr;

    SegmentPair(std::vector<SegmentSpec> aShapes, Point2D aFrom, Point2D aTo,
                std::vector<SegmentSpec> bShapes, Point2D bFrom, Point2D bTo, float aThickness = 0.0f)
    {
        a = &scene.Add("A", scene.MakeActor(SegmentFrame(std::move(aShapes))), aFrom, Geometric(aThickness));
        b = &scene.Add("B", scene.MakeActor(SegmentFrame(std::move(bShapes))), bFrom, Geometric());
        scene.Move(*a, aTo);
        scene.Move(*b, bTo);
        scene.Refresh();
    }

    // The segment test of sub-step k of n; the fractions carry over from
    // earlier tests of the same sub-step.
    void Run(int32_t n, int32_t k, SubStep& s)
    {
        s.thisHit = s.otherHit = false;
        a->TestSegmentsSegmentsBothMoving(*b, 0, 1.0f / static_cast<float>(n), static_cast<float>(k),
                                          s.thisEarliest, s.otherEarliest, n, s.thisHit, s.otherHit);
    }
};

// Fills every reserved segment contact of the entry under construction
// with values no test writes.
void Poison(DynamicObject& object)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (LNS_C& contact : Current(object).lineSegments)
    {
        contact.numberOfIntersectedPoints = 3;
        contact.contactPoint[0] = Point2D(nan, nan);
        contact.userId = 999;
    }
}
} // namespace

TEST(SegmentSweepTest, FaceToFaceArrivalRecordsBothEndPointsAndMirrorsIntoThePartner)
{
    SegmentPair p({kFloor}, Point2D(0, 0), Point2D(0, 4), {kCeiling}, Point2D(0, 3), Point2D(1, 3));
    SubStep s;
    p.Run(1, 1, s);
    EXPECT_TRUE(s.thisHit);
    EXPECT_FLOAT_EQ(s.thisEarliest, 0.75f);
    EXPECT_EQ(Contacts(*p.a), "LNS (-2, 3)/(0, -1) (2, 3)/(0, -1) pen=1 user=2 lns=1 cir=-\n");
    // The partner never ran its pass: it takes the contact at the end of the
    // sub-step.
    EXPECT_TRUE(s.otherHit);
    EXPECT_EQ(s.otherEarliest, 1.0f);
    EXPECT_EQ(Contacts(*p.b), "LNS (-2, 3)/(0, 1) (2, 3)/(0, 1) pen=1 user=1 lns=2 cir=-\n");
    EXPECT_EQ(p.b->GetStepPosition(), Point2D(1, 3));
    EXPECT_EQ(p.a->GetStepLineSegments()[0].a, Point2D(-2, 4));
}

TEST(SegmentSweepTest, RestingContactReplacesAnEarlierCrossingAndTiesAreKept)
{
    // The second segment starts a quarter behind the ceiling, within the
    // thickness: both its end points rest at the same depth.
    SegmentSpec behind{Point2D(-2, 3.25f), Point2D(2, 3.25f), 3};
    SegmentPair p({kFloor, behind}, Point2D(0, 0), Point2D(0, 4), {kCeiling}, Point2D(0, 3), Point2D(1, 3),
                  0.5f);
    SubStep s;
    p.Run(1, 1, s);
    EXPECT_EQ(s.thisEarliest, 0.0f);
    EXPECT_EQ(Contacts(*p.a), "LNS (-2, 3)/(0, -1) pen=4.25 user=2 lns=3 cir=-\n"
                              "LNS (2, 3)/(0, -1) pen=4.25 user=2 lns=3 cir=-\n");
    // Only the current (last) contact is mirrored.
    EXPECT_EQ(Contacts(*p.b), "LNS (2, 3)/(0, 1) pen=4.25 user=3 lns=2 cir=-\n");
}

TEST(SegmentSweepTest, AHitSkipsTheSecondPassOfEveryLaterPair)
{
    // The side segment stands, at the end of the sub-step, in the way of
    // the ceiling's right end moving right; only the partner's pass finds
    // that.
    SegmentSpec side{Point2D(4.5f, -2), Point2D(4.5f, 0), 3};

    SegmentPair alone({side}, Point2D(0, 0), Point2D(0, 4), {kCeiling}, Point2D(0, 3), Point2D(1, 3));
    SubStep s;
    alone.Run(1, 1, s);
    EXPECT_TRUE(s.otherHit);
    EXPECT_EQ(s.otherEarliest, 0.5f);
    EXPECT_EQ(Contacts(*alone.b), "LNS (4.5, 3)/(-1, 0) pen=0.5 user=3 lns=2 cir=-\n");
    // This object approached, so it takes the contact without a hit or a
    // fraction of its own.
    EXPECT_FALSE(s.thisHit);
    EXPECT_EQ(s.thisEarliest, 2.0f);
    EXPECT_EQ(Contacts(*alone.a), "LNS (4.5, 3)/(1, 0) pen=0.5 user=2 lns=3 cir=-\n");

    SegmentPair both({kFloor, side}, Point2D(0, 0), Point2D(0, 4), {kCeiling}, Point2D(0, 3), Point2D(1, 3));
    SubStep t;
    both.Run(1, 1, t);
    EXPECT_EQ(t.thisEarliest, 0.75f);
    EXPECT_EQ(t.otherEarliest, 1.0f);
    EXPECT_EQ(Contacts(*both.b), "LNS (-2, 3)/(0, 1) (2, 3)/(0, 1) pen=1 user=1 lns=2 cir=-\n");
}

TEST(SegmentSweepTest, ContactFoundOnlyByThePartnerIsMirroredIntoAnObjectThatNeverApproached)
{
    // This object backs away; a short ceiling comes down through it.
    SegmentPair p({kFloor}, Point2D(0, 0), Point2D(0, -1), {{Point2D(1, 0), Point2D(-1, 0), 2}},
                  Point2D(0, 3), Point2D(0, -2));
    SubStep s;
    p.Run(1, 1, s);
    EXPECT_TRUE(s.otherHit);
    EXPECT_FLOAT_EQ(s.otherEarliest, 0.8f);
    EXPECT_EQ(Contacts(*p.b), "LNS (1, -1)/(0, 1) (-1, -1)/(0, 1) pen=1 user=1 lns=2 cir=-\n");
    EXPECT_TRUE(s.thisHit);
    EXPECT_EQ(s.thisEarliest, 1.0f);
    EXPECT_EQ(Contacts(*p.a), "LNS (1, -1)/(0, -1) (-1, -1)/(0, -1) pen=1 user=2 lns=1 cir=-\n");
}

TEST(SegmentSweepTest, EndPointSlidingAlongThePartnersSegmentMakesAnEndContact)
{
    // A vertical segment facing right whose top end slides along the
    // ceiling's line, strictly between its ends.
    SegmentPair p({{Point2D(0, 0), Point2D(0, -2), 1}}, Point2D(-2, 3), Point2D(0, 3), {kCeiling},
                  Point2D(0, 3), Point2D(1, 3));
    SubStep s;
    p.Run(1, 1, s);
    EXPECT_TRUE(s.thisHit);
    EXPECT_EQ(s.thisEarliest, 1.0f);
    EXPECT_EQ(Contacts(*p.a), "LNS (0, 3)/(0, -1) pen=0 user=2 lns=1 cir=-\n");
    EXPECT_EQ(Contacts(*p.b), "LNS (0, 3)/(0, 1) pen=0 user=1 lns=2 cir=-\n");
}

TEST(SegmentSweepTest, TargetEndRestsBehindASegmentThatBacksAway)
{
    // The segment faces right and moves left, away from its normal: the
    // partner's end point just behind it is not cast along the relative
    // motion, but its resting check still runs.
    SegmentPair p({{Point2D(0, 2), Point2D(0, -2), 1}}, Point2D(0, 0), Point2D(-1, 0),
                  {{Point2D(3, 0), Point2D(-0.25f, 0), 2}}, Point2D(0, 0), Point2D(0, 0), 0.5f);
    SubStep s;
    p.Run(1, 1, s);
    EXPECT_TRUE(s.thisHit);
    EXPECT_EQ(s.thisEarliest, 0.0f);
    EXPECT_EQ(Contacts(*p.a), "LNS (-0.25, 0)/(-1, 0) pen=0 user=2 lns=1 cir=-\n");
}

TEST(SegmentSweepTest, LaterContactInTheSameSubStepWritesMirrorsAndAdvancesNothing)
{
    SegmentPair p({kFloor}, Point2D(0, 0), Point2D(0, 4), {kCeiling}, Point2D(0, 3), Point2D(1, 3));
    Poison(*p.a);
    Poison(*p.b);
    SubStep s;
    s.thisEarliest = 0.5f; // an earlier test of this sub-step found a contact at 0.5
    p.Run(1, 1, s);
    // The flags keep their meaning ...
    EXPECT_TRUE(s.thisHit);
    EXPECT_EQ(s.thisEarliest, 0.5f);
    EXPECT_TRUE(s.otherHit);
    EXPECT_EQ(s.otherEarliest, 1.0f);
    // ... but no slot holding data of another step is counted or copied.
    EXPECT_EQ(Current(*p.a).currentLineSegmentsNumber, 0);
    EXPECT_EQ(Current(*p.b).currentLineSegmentsNumber, 0);
}

TEST(SegmentSweepTest, EqualFractionAfterAnAdvanceFillsTheNextSlotWithoutAGap)
{
    SegmentPair p({kFloor}, Point2D(0, 0), Point2D(0, 4), {kCeiling}, Point2D(0, 3), Point2D(1, 3));
    Poison(*p.a);
    Poison(*p.b);
    SubStep s;
    p.Run(1, 1, s);
    p.Run(1, 1, s); // the same contact again, at the same fraction
    const std::string contact = "LNS (-2, 3)/(0, -1) (2, 3)/(0, -1) pen=1 user=2 lns=1 cir=-\n";
    EXPECT_EQ(Contacts(*p.a), contact + contact);
    const std::string mirrored = "LNS (-2, 3)/(0, 1) (2, 3)/(0, 1) pen=1 user=1 lns=2 cir=-\n";
    EXPECT_EQ(Contacts(*p.b), mirrored + mirrored);
}

TEST(SegmentSweepTest, ReusedSlotsShowNoIdOfAnotherShapeKind)
{
    SegmentPair p({kFloor}, Point2D(0, 0), Point2D(0, 4), {kCeiling}, Point2D(0, 3), Point2D(1, 3));
    Current(*p.a).lineSegments[0].myCircleUserId[0] = 77;
    Current(*p.b).lineSegments[0].myCircleUserId[0] = 77;
    SubStep s;
    p.Run(1, 1, s);
    EXPECT_EQ(Current(*p.a).lineSegments[0].myCircleUserId[0], kUnsetUserId);
    EXPECT_EQ(Current(*p.b).lineSegments[0].myCircleUserId[0], kUnsetUserId);
}

namespace
{
// The one-moving dispatch for the segment test alone: sub-steps of the
// mover's count until the first hit. Returns the sub-step (0 for none).
int32_t RunSwept(DynamicObject& mover, DynamicObject& wall, float& fraction)
{
    const int32_t n = mover.GetInterpolationSteps();
    for (int32_t k = 1; k <= n; ++k)
    {
        fraction = 2.0f;
        if (mover.TestSegmentsSegmentsSwept(wall, 0, 1.0f / static_cast<float>(n), static_cast<float>(k),
                                            fraction))
            return k;
    }
    return 0;
}
} // namespace

TEST(SegmentSweepTest, SweepAgainstAnObjectAtRest)
{
    struct Case
    {
        const char* name;
        SegmentSpec wall;
        Point2D wallAt;
        float thickness;
        int32_t subStep;
        float fraction;
        const char* mover;
        const char* wallContacts;
    } cases[] = {
        {"both ends arrive together", kCeiling, Point2D(0, 2.5f), 0.0f, 3, 0.5f,
         "LNS (-2, 2.5)/(0, -1) (2, 2.5)/(0, -1) pen=1.5 user=2 lns=1 cir=-\n",
         "LNS (-2, 2.5)/(0, 1) (2, 2.5)/(0, 1) pen=1.5 user=1 lns=2 cir=-\n"},
        {"ends already behind the wall", kCeiling, Point2D(0, -0.25f), 0.5f, 1, 0.0f,
         "LNS (-2, -0.25)/(0, -1) pen=4.25 user=2 lns=1 cir=-\n"
         "LNS (2, -0.25)/(0, -1) pen=4.25 user=2 lns=1 cir=-\n",
         "LNS (2, -0.25)/(0, 1) pen=4.25 user=1 lns=2 cir=-\n"},
        {"behind the wall but deeper than the thickness", kCeiling, Point2D(0, -0.25f), 0.125f, 0, 2.0f, "",
         ""},
        {"wall end point pokes through",
         {Point2D(0, 0), Point2D(0, 2), 2},
         Point2D(0, 3),
         0.0f,
         3,
         1.0f,
         "LNS (0, 3)/(0, -1) pen=1 user=2 lns=1 cir=-\n",
         "LNS (0, 3)/(0, 1) pen=1 user=1 lns=2 cir=-\n"},
        {"nothing in the way", kCeiling, Point2D(20, 2), 0.0f, 0, 2.0f, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scenario scene;
        DynamicObject& mover =
            scene.Add("A", scene.MakeActor(SegmentFrame({kFloor})), Point2D(0, 0), Geometric(c.thickness));
        DynamicObject& wall = scene.Add("B", scene.MakeActor(SegmentFrame({c.wall})), c.wallAt, Geometric());
        scene.Move(mover, Point2D(0, 4));
        scene.Refresh();
        ASSERT_EQ(mover.GetInterpolationSteps(), 4);
        float fraction = 2.0f;
        EXPECT_EQ(RunSwept(mover, wall, fraction), c.subStep);
        EXPECT_EQ(fraction, c.fraction);
        EXPECT_EQ(Contacts(mover), c.mover);
        EXPECT_EQ(Contacts(wall), c.wallContacts);
    }
}

// A tilted segment whose two end points both cross the wall in one sub-step
// meets it with the end that gets there first, whichever end that is.
TEST(SegmentSweepTest, TiltedSegmentMeetsTheWallWithTheEndThatArrivesFirst)
{
    struct Case
    {
        const char* name;
        SegmentSpec mover;
        const char* moverContacts;
        const char* wallContacts;
    } cases[] = {
        // The leading end reaches the wall (y 2.5) a quarter into the third
        // sub-step, the trailing end three quarters into it.
        {"right end leads",
         {Point2D(-2, -0.25f), Point2D(2, 0.25f), 1},
         "LNS (2, 2.5)/(0, -1) pen=1.75 user=2 lns=1 cir=-\n",
         "LNS (2, 2.5)/(0, 1) pen=1.75 user=1 lns=2 cir=-\n"},
        {"left end leads",
         {Point2D(-2, 0.25f), Point2D(2, -0.25f), 1},
         "LNS (-2, 2.5)/(0, -1) pen=1.75 user=2 lns=1 cir=-\n",
         "LNS (-2, 2.5)/(0, 1) pen=1.75 user=1 lns=2 cir=-\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scenario scene;
        DynamicObject& mover =
            scene.Add("A", scene.MakeActor(SegmentFrame({c.mover})), Point2D(0, 0), Geometric());
        DynamicObject& wall =
            scene.Add("B", scene.MakeActor(SegmentFrame({kCeiling})), Point2D(0, 2.5f), Geometric());
        scene.Move(mover, Point2D(0, 4));
        scene.Refresh();
        ASSERT_EQ(mover.GetInterpolationSteps(), 4);
        float fraction = 2.0f;
        EXPECT_EQ(RunSwept(mover, wall, fraction), 3);
        EXPECT_EQ(fraction, 0.25f);
        EXPECT_EQ(Contacts(mover), c.moverContacts);
        EXPECT_EQ(Contacts(wall), c.wallContacts);
    }
}

TEST(SegmentSweepTest, SweepAgainstAnObjectAtRestLeavesEarlierContactsOfTheSubStepAlone)
{
    Scenario scene;
    DynamicObject& mover =
        scene.Add("A", scene.MakeActor(SegmentFrame({kFloor})), Point2D(0, 0), Geometric());
    DynamicObject& wall =
        scene.Add("B", scene.MakeActor(SegmentFrame({kCeiling})), Point2D(0, 0.5f), Geometric());
    scene.Move(mover, Point2D(0, 1));
    scene.Refresh();
    Poison(mover);
    Poison(wall);
    float fraction = 0.25f; // a contact at 0.25 is already recorded elsewhere
    EXPECT_TRUE(mover.TestSegmentsSegmentsSwept(wall, 0, 1.0f, 1.0f, fraction));
    EXPECT_EQ(fraction, 0.25f);
    EXPECT_EQ(Current(mover).currentLineSegmentsNumber, 0);
    EXPECT_EQ(Current(wall).currentLineSegmentsNumber, 0);
}
