#include <gtest/gtest.h>

#include <vector>

#include "CollisionScenario.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
// A 10 x 10 box about the collision origin.
FrameSpec Box()
{
    FrameSpec frame;
    frame.segments = {SegmentSpec{Point2D(-5, -5), Point2D(5, -5), 1}};
    frame.rectangle = ZemRect(5, -5, 5, -5);
    return frame;
}
} // namespace

// Two boxes closing in on each other, driven step by step: the first step
// leaves a gap of 4, the second moves each by 10 (10 sub-steps), and the
// rectangles first overlap by at least one unit at sub-step 3.
TEST(RectangleSweepTest, BothObjectsRecordTheContactAtTheFirstIntersectingSubStep)
{
    Scenario scene;
    CollisionActor* box = scene.MakeActor(Box());
    DynamicObject& a = scene.Add("A", box, Point2D(-10, 0));
    DynamicObject& b = scene.Add("B", box, Point2D(24, 0), ObjectOptions{.z = 2});

    scene.Move(a, Point2D(0, 0));
    scene.Move(b, Point2D(14, 0));
    scene.Step();
    EXPECT_EQ(scene.Dump(a), "");
    EXPECT_EQ(scene.Dump(b), "");

    scene.Move(a, Point2D(10, 0));
    scene.Move(b, Point2D(4, 0));
    scene.Step();
    EXPECT_EQ(a.GetInterpolationSteps(), 10);
    EXPECT_EQ(b.GetInterpolationSteps(), 10);
    EXPECT_EQ(scene.Dump(a), "BRECT id=dyn2/L0/z2 other=B rect=[t 5 l 6 r 8 b -5] at=(3, 0) ori=0\n");
    EXPECT_EQ(scene.Dump(b), "BRECT id=dyn1/L0/z0 other=A rect=[t 5 l 6 r 8 b -5] at=(11, 0) ori=0\n");
    EXPECT_EQ(a.GetCollisionResults()->boundingRectangles[0].rectangleIntersection,
              b.GetCollisionResults()->boundingRectangles[0].rectangleIntersection);

    // At rest the boxes still overlap, but neither moved: no test, and the
    // previous step's results are gone.
    scene.Step();
    EXPECT_EQ(scene.Dump(a), "");
    EXPECT_EQ(scene.Dump(b), "");
}

TEST(RectangleSweepTest, OverlapsThinnerThanOneUnitAreNoContact)
{
    struct Case
    {
        const char* what;
        Point2D bFrom;
        Point2D bTo;
        bool contact;
    } cases[] = {
        // A sweeps from x 0 to 10 (its right edge from 5 to 15).
        {"edges meet at the end", Point2D(20, 0), Point2D(20, 0), false},
        {"overlap of 0.5 in x", Point2D(19.5f, 0), Point2D(19.5f, 0), false},
        {"overlap of 1 in x", Point2D(19, 0), Point2D(19, 0), true},
        {"overlap of 0.5 in y", Point2D(10, 9.5f), Point2D(10, 9.5f), false},
        {"overlap of 1 in y", Point2D(10, 9), Point2D(10, 9), true},
    };
    for (const Case& c : cases)
    {
        Scenario scene;
        CollisionActor* box = scene.MakeActor(Box());
        DynamicObject& a = scene.Add("A", box, Point2D(0, 0));
        DynamicObject& b = scene.Add("B", box, c.bFrom);
        scene.Move(a, Point2D(10, 0));
        scene.Move(b, c.bTo);
        scene.Step();
        EXPECT_EQ(a.GetCollisionResults()->currentBoundingRectanglesNumber, c.contact ? 1 : 0) << c.what;
        EXPECT_EQ(b.GetCollisionResults()->currentBoundingRectanglesNumber, c.contact ? 1 : 0) << c.what;
    }
}

// The larger sub-step count serves both: with A's 10 sub-steps the contact
// is at t = 0.3; B's 4 alone would have found it at t = 0.25.
TEST(RectangleSweepTest, TheLargerSubStepCountServesBothObjects)
{
    Scenario scene;
    CollisionActor* box = scene.MakeActor(Box());
    DynamicObject& a = scene.Add("A", box, Point2D(0, 0));
    DynamicObject& b = scene.Add("B", box, Point2D(12.5f, 0));
    scene.Move(a, Point2D(10, 0));
    scene.Move(b, Point2D(8.5f, 0));
    scene.Refresh();
    ASSERT_EQ(a.GetInterpolationSteps(), 10);
    ASSERT_EQ(b.GetInterpolationSteps(), 4);

    b.TestDynamicRectangle(a, scene.LayerIndex());
    EXPECT_EQ(scene.Dump(a), "BRECT id=dyn2/L0/z0 other=B rect=[t 5 l 6.3 r 8 b -5] at=(3, 0) ori=0\n");
    EXPECT_EQ(scene.Dump(b), "BRECT id=dyn1/L0/z0 other=A rect=[t 5 l 6.3 r 8 b -5] at=(11.3, 0) ori=0\n");
    // The work fields hold the sub-step of the contact.
    EXPECT_NEAR(b.GetStepPosition().x, 11.3f, 1e-5f);
    EXPECT_NEAR(a.GetStepBoundingRectangle().right, 8, 1e-5f);
}

// A turning object sweeps its rectangle turned to the sub-step's angle and
// records that angle.
TEST(RectangleSweepTest, TurningObjectsRecordTheOrientationAtTheContact)
{
    Scenario scene;
    CollisionActor* box = scene.MakeActor(Box());
    DynamicObject& a = scene.Add("A", box, Point2D(0, 0), ObjectOptions{.orientation = 30});
    DynamicObject& b = scene.Add("B", box, Point2D(14, 0));
    scene.Move(a, Point2D(10, 0), 40);
    scene.Move(b, Point2D(4, 0));
    scene.Step();

    // At t = 0.1 A's turned hull reaches x = 1 + 5 (cos 31 + sin 31) = 7.86,
    // short of B's left edge at 8; at t = 0.2 it reaches
    // 2 + 5 (cos 32 + sin 32) = 8.89, past B's left edge at 7.
    ASSERT_EQ(a.GetCollisionResults()->currentBoundingRectanglesNumber, 1);
    const BRECT_C& mine = a.GetCollisionResults()->boundingRectangles[0];
    EXPECT_NEAR(mine.contactOrientation, 32, 1e-4f);
    EXPECT_NEAR(mine.contactPosition.x, 2, 1e-5f);
    EXPECT_NEAR(mine.rectangleIntersection.left, 7, 1e-5f);
    EXPECT_NEAR(mine.rectangleIntersection.right, 2 + 5 * (0.8480481f + 0.5299193f), 1e-4f);
    const BRECT_C& theirs = b.GetCollisionResults()->boundingRectangles[0];
    EXPECT_EQ(theirs.contactOrientation, 0);
    EXPECT_NEAR(theirs.contactPosition.x, 12, 1e-5f);
}

TEST(RectangleSweepTest, CollisionTypesChooseThePairTest)
{
    struct Case
    {
        uint8_t tested;
        uint8_t candidate;
        DynamicPairTest test;
    } cases[] = {
        {0, 0, PAIR_TEST_RECTANGLE}, {0, 1, PAIR_TEST_RECTANGLE}, {0, 7, PAIR_TEST_RECTANGLE},
        {1, 0, PAIR_TEST_RECTANGLE}, {1, 1, PAIR_TEST_GEOMETRY},  {1, 2, PAIR_TEST_GEOMETRY},
        {2, 0, PAIR_TEST_NONE},      {2, 1, PAIR_TEST_NONE},      {255, 0, PAIR_TEST_NONE},
    };
    for (const Case& c : cases)
    {
        DynamicObject tested;
        DynamicObject candidate;
        tested.SetCollisionType(c.tested);
        candidate.SetCollisionType(c.candidate);
        EXPECT_EQ(ChooseDynamicPairTest(tested, candidate), c.test)
            << int(c.tested) << " with " << int(c.candidate);
    }

    // Through a step: the moving object is the tested one.
    for (const Case& c : cases)
    {
        Scenario scene;
        CollisionActor* box = scene.MakeActor(Box());
        DynamicObject& moving = scene.Add("M", box, Point2D(0, 0), ObjectOptions{.collisionType = c.tested});
        DynamicObject& still =
            scene.Add("S", box, Point2D(18, 0), ObjectOptions{.collisionType = c.candidate});
        int geometryRuns = 0;
        scene.geometryTest = [&](DynamicObject& tested, DynamicObject& candidate, uint8_t)
        {
            EXPECT_EQ(&tested, &moving);
            EXPECT_EQ(&candidate, &still);
            ++geometryRuns;
        };
        scene.Move(moving, Point2D(10, 0));
        scene.Step();
        EXPECT_EQ(geometryRuns, c.test == PAIR_TEST_GEOMETRY ? 1 : 0);
        EXPECT_EQ(still.GetCollisionResults()->currentBoundingRectanglesNumber,
                  c.test == PAIR_TEST_RECTANGLE ? 1 : 0)
            << int(c.tested) << " with " << int(c.candidate);
    }
}

TEST(RectangleSweepTest, ResultListsGrowWhenManyPartnersMeetInOneStep)
{
    Scenario scene;
    CollisionActor* box = scene.MakeActor(Box());
    DynamicObject& mover = scene.Add("M", box, Point2D(-50, 0));
    std::vector<DynamicObject*> walls;
    for (int i = 0; i < 7; ++i)
        walls.push_back(
            &scene.Add(std::string("W").append(std::to_string(i)), box, Point2D(-30 + 10 * float(i), 8)));
    scene.Move(mover, Point2D(50, 0));
    scene.Step();
    const CollisionResults& results = *mover.GetCollisionResults();
    EXPECT_EQ(results.currentBoundingRectanglesNumber, 7);
    EXPECT_EQ(results.buffer_BoundingRectangles, 10);
    for (DynamicObject* wall : walls)
        EXPECT_EQ(wall->GetCollisionResults()->currentBoundingRectanglesNumber, 1);
}
