/*
 * Checks what one geometry refresh of a dynamic object computes: the sub-step count and per-step
 * deltas from the motion, the frame's shapes in the chosen flip variant, and the world shapes and
 * rectangles for the old and current pose. The tests place or move an object through the scenario,
 * call UpdateGeometry on it directly, and read the getters. No layer step runs, so a test that
 * needs the step to end calls EndStep itself. The later tests cover what a refresh leaves alone:
 * entries beyond a smaller frame's count, an object without a frame, and the storage of the world
 * lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CollisionScenario.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Frame.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
// The tolerance absorbs the rounding error of turned coordinates, and each message prints both
// coordinates so that one failure shows the whole point.
void ExpectGeometryPoint(const Point2D& p, float x, float y)
{
    EXPECT_NEAR(p.x, x, 1e-4f) << "x of (" << p.x << ", " << p.y << ")";
    EXPECT_NEAR(p.y, y, 1e-4f) << "y of (" << p.x << ", " << p.y << ")";
}

// For tests that look at motion rather than shapes: some frame is still needed, because a refresh
// without one leaves the object untouched.
FrameSpec OneSegment()
{
    return FrameSpec{.segments = {SegmentSpec{Point2D(0, 0), Point2D(0, 1), 1}}};
}
} // namespace

TEST(DynamicGeometryTest, MotionSetsTheSubStepCountAndTheStepDeltas)
{
    Scenario scene;
    DynamicObject& object = scene.Add("A", scene.MakeActor(OneSegment()), Point2D(10, 10));
    // The path (3, 4) is 5 long and the turn is 2, so the larger value gives 5 sub-steps. Each
    // then covers (3/5, 4/5) = (0.6, 0.8) and turns 2/5 = 0.4.
    scene.Move(object, Point2D(13, 14), 2);
    object.UpdateGeometry();
    EXPECT_TRUE(object.HasMoved());
    EXPECT_FLOAT_EQ(object.GetMotionDelta().GetLength(), 5);
    EXPECT_FLOAT_EQ(object.GetOrientationDelta(), 2);
    EXPECT_EQ(object.GetInterpolationSteps(), 5);
    EXPECT_FLOAT_EQ(object.GetStepDelta().x, 0.6f);
    EXPECT_FLOAT_EQ(object.GetStepDelta().y, 0.8f);
    EXPECT_FLOAT_EQ(object.GetStepOrientationDelta(), 0.4f);

    // The step ends: the next refresh without a move shows no motion.
    object.EndStep();
    // Without motion the count is still 1, not 0, and the step delta is zero.
    object.UpdateGeometry();
    EXPECT_FALSE(object.HasMoved());
    EXPECT_EQ(object.GetInterpolationSteps(), 1);
    EXPECT_EQ(object.GetStepDelta(), Math::Vector2D(0, 0));
}

TEST(DynamicGeometryTest, SubStepCountStaysWithinOneAndTheEngineMaximum)
{
    // The cap is shared by the whole engine, so a value set in the loop would otherwise carry over
    // into later tests.
    InterpolationCap restore;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The count is the larger of path length and absolute turn, rounded to nearest and kept within
    // 1 and the maximum: 19.4 gives 19, 19.5 gives 20, a turn of -7.6 gives 8, and (3, 4) with a
    // turn of 12 gives 12. Infinite values end at the maximum, as does 1e30, whose square exceeds
    // the float range. A NaN counts as no motion, so the other value decides: a NaN path with a
    // turn of 6 gives 6.
    struct Case
    {
        float dx;
        float dy;
        float turn;
        int32_t maximum;
        int32_t steps;
    } cases[] = {
        {0.2f, 0, 0, 20, 1},       {0, 0, 0, 20, 1},     {100, 0, 0, 20, 20}, {19.4f, 0, 0, 20, 19},
        {19.5f, 0, 0, 20, 20},     {0, 0, -7.6f, 20, 8}, {3, 4, 12, 20, 12},  {100, 0, 0, 50, 50},
        {1e30f, 1e30f, 0, 20, 20}, {inf, 0, 0, 20, 20},  {nan, 0, 0, 20, 1},  {nan, 0, 6, 20, 6},
        {0, 0, nan, 20, 1},        {0, 0, -inf, 20, 20},
    };
    for (const Case& c : cases)
    {
        // The cap must be in place before the refresh that computes the count. A new scenario per
        // case keeps a NaN or infinite pose from becoming the start of the next move.
        EngineState::SetMaximumInterpolationValue(c.maximum);
        Scenario scene;
        DynamicObject& object = scene.Add("A", scene.MakeActor(OneSegment()), Point2D(0, 0));
        scene.Move(object, Point2D(c.dx, c.dy), c.turn);
        object.UpdateGeometry();
        EXPECT_EQ(object.GetInterpolationSteps(), c.steps) << c.dx << ", " << c.dy << " turning " << c.turn;
    }
}

TEST(DynamicGeometryTest, FlipFlagsChooseTheShapesAndTheRectangle)
{
    Scenario scene;
    FrameSpec frame;
    frame.segments = {SegmentSpec{Point2D(1, 2), Point2D(3, 4), 7}};
    frame.circles = {CircleSpec{Point2D(2, 1), 0.5f, 8}};
    frame.hotSpots = {Point2D(5, 6)};
    // The arguments run top, left, right, bottom. No side mirrors onto itself except left at 0, so
    // a missed negation or swap shows up.
    frame.rectangle = ZemRect(10, 0, 4, 2);
    DynamicObject& object = scene.Add("A", scene.MakeActor(frame), Point2D(0, 0));
    const CollisionFrame& source = *object.GetCurrentFrame();

    // A horizontal flip negates x and swaps left with right, so 0..4 becomes -4..0; a vertical
    // flip does the same to y, so 2..10 becomes -10..-2.
    struct Case
    {
        bool h;
        bool v;
        FlipVariant variant;
        ZemRect rectangle;
        Point2D hotSpot;
    } cases[] = {
        {false, false, NoFlip, ZemRect(10, 0, 4, 2), Point2D(5, 6)},
        {true, true, HVFlip, ZemRect(-2, -4, 0, -10), Point2D(-5, -6)},
        {true, false, HFlip, ZemRect(10, -4, 0, 2), Point2D(-5, 6)},
        {false, true, VFlip, ZemRect(-2, 0, 4, -10), Point2D(5, -6)},
    };
    for (const Case& c : cases)
    {
        object.SetCurrentCollisionFrame(0, 0, c.h, c.v);
        object.UpdateGeometry();
        // Stops the test here if the list is empty, since the next lines index entry 0.
        ASSERT_EQ(object.GetFrameLineSegments().size(), 1u);
        // Addresses are compared, not values: the object must point at the frame's own variant.
        EXPECT_EQ(object.GetFrameLineSegments()[0], &source.lineSegments[0]->GetVariant(c.variant));
        EXPECT_EQ(object.GetFrameCircles()[0], &source.circles[0]->GetVariant(c.variant));
        EXPECT_EQ(object.GetFrameHotSpots()[0], &source.hotSpots[0]->GetVariant(c.variant));
        EXPECT_EQ(object.GetBoundingRectangle(), c.rectangle);
        // The object stands at the origin without a turn or centre, so world values equal the
        // frame's own.
        EXPECT_EQ(object.GetCurrentBoundingRectangle(), c.rectangle);
        EXPECT_EQ(object.GetCurrentHotSpot(0), c.hotSpot);
        EXPECT_EQ(object.GetCurrentLineSegments()[0].a, source.lineSegments[0]->GetVariant(c.variant).a);
    }
}

// World shapes turn about the centre; rectangles turn about the collision
// origin.
TEST(DynamicGeometryTest, WorldShapesTurnAboutTheCentreAndRectanglesAboutTheOrigin)
{
    Scenario scene;
    FrameSpec frame;
    frame.segments = {SegmentSpec{Point2D(20, 0), Point2D(20, 4), 1}};
    frame.circles = {CircleSpec{Point2D(20, 0), 3, 2}};
    frame.hotSpots = {Point2D(20, 0)};
    frame.rectangle = ZemRect(1, 0, 2, -1);
    DynamicObject& object =
        scene.Add("A", scene.MakeActor(frame), Point2D(0, 0), ObjectOptions{.center = Point2D(10, 0)});
    ExpectGeometryPoint(object.GetPosition(), -10, 0); // the framework's position minus the centre
    // The position stays the same, so every difference between old and current pose comes from the
    // 90 degree turn.
    scene.Move(object, Point2D(0, 0), 90);
    object.UpdateGeometry();

    // Old pose: no turn, the shapes where the frame has them, shifted by -10.
    ExpectGeometryPoint(object.GetOldLineSegments()[0].a, 10, 0);
    ExpectGeometryPoint(object.GetOldLineSegments()[0].b, 10, 4);
    // Current pose: (-10, 0) + (10, 0) + R(90) (p - (10, 0)).
    ExpectGeometryPoint(object.GetCurrentLineSegments()[0].a, 0, 10);
    // Relative to the centre the point is (10, 4), which turns to (-4, 10); the centre itself lies
    // at the world origin, so nothing is added.
    ExpectGeometryPoint(object.GetCurrentLineSegments()[0].b, -4, 10);
    ExpectGeometryPoint(object.GetCurrentCircles()[0].center, 0, 10);
    EXPECT_EQ(object.GetCurrentCircles()[0].radius, 3.0f);
    ExpectGeometryPoint(object.GetOldCircles()[0].center, 10, 0);
    ExpectGeometryPoint(object.GetOldHotSpots()[0], 10, 0);
    ExpectGeometryPoint(object.GetCurrentHotSpot(0), 0, 10);

    // The rectangle turns about the collision origin (-10, 0), not the centre.
    ZemRect current = object.GetCurrentBoundingRectangle();
    // The frame's rectangle spans x 0..2 and y -1..1. Turned by 90 degrees it spans x -1..1 and y
    // 0..2, and adding (-10, 0) gives -11..-9 and 0..2.
    EXPECT_NEAR(current.left, -11, 1e-5f);
    EXPECT_NEAR(current.right, -9, 1e-5f);
    EXPECT_NEAR(current.bottom, 0, 1e-5f);
    EXPECT_NEAR(current.top, 2, 1e-5f);
    EXPECT_EQ(object.GetOldBoundingRectangle(), ZemRect(1, -10, -8, -1));
    // The swept rectangle encloses both poses: left and bottom are the smaller values, right and
    // top the larger, so right -8 and bottom -1 come from the old pose.
    ZemRect swept = object.GetSweptBoundingRectangle();
    EXPECT_NEAR(swept.left, -11, 1e-5f);
    EXPECT_NEAR(swept.right, -8, 1e-5f);
    EXPECT_NEAR(swept.bottom, -1, 1e-5f);
    EXPECT_NEAR(swept.top, 2, 1e-5f);
    // The work lists are the narrowphase's: the refresh leaves them.
    ExpectGeometryPoint(object.GetStepLineSegments()[0].a, 20, 0);
}

TEST(DynamicGeometryTest, SmallerFramesUseTheFirstEntriesOfTheWorldLists)
{
    Scenario scene;
    FrameSpec three;
    FrameSpec two;
    for (int i = 0; i < 3; ++i)
        three.segments.push_back(SegmentSpec{Point2D(float(i), 0), Point2D(float(i), 1), i});
    // The second frame lies at y = 5 and the first at y = 0, so a world entry shows which frame
    // wrote it.
    for (int i = 0; i < 2; ++i)
        two.segments.push_back(SegmentSpec{Point2D(float(i), 5), Point2D(float(i), 6), 10 + i});
    DynamicObject& object = scene.Add("A", scene.MakeActor({{three, two}}), Point2D(100, 0));
    object.UpdateGeometry();
    ASSERT_EQ(object.GetCurrentLineSegments().size(), 3u);
    EXPECT_EQ(object.GetFrameLineSegmentCount(), 3);

    object.SetCurrentCollisionFrame(0, 1, false, false);
    object.UpdateGeometry();
    // The count, not the size of the list, tells how many entries belong to the current frame; a
    // loop over size() would also read stale ones.
    EXPECT_EQ(object.GetFrameLineSegmentCount(), 2);
    EXPECT_EQ(object.GetCurrentLineSegments().size(), 3u);
    EXPECT_EQ(object.GetFrameLineSegments().size(), 3u); // never shrinks
    ExpectGeometryPoint(object.GetCurrentLineSegments()[0].a, 100, 5);
    ExpectGeometryPoint(object.GetCurrentLineSegments()[1].a, 101, 5);
    ExpectGeometryPoint(object.GetCurrentLineSegments()[2].a, 102, 0); // left from the larger frame
}

TEST(DynamicGeometryTest, RefreshResetsResultsAndCandidatesOnlyWithAFrame)
{
    Scenario scene;
    CollisionActor* actor = scene.MakeActor(OneSegment());
    DynamicObject& object = scene.Add("A", actor, Point2D(0, 0));
    // A candidate, a result and a pending move are planted here, so that both a skipped and a
    // completed refresh leave visible traces.
    object.AddCandidate(4);
    object.GetCollisionResults()->NextBoundingRectangle();
    scene.Move(object, Point2D(3, 0));

    // No frame at the indices: the object sits the step out untouched.
    object.SetCurrentCollisionFrame(0, 1, false, false);
    object.UpdateGeometry();
    EXPECT_EQ(object.GetCurrentFrame(), nullptr);
    EXPECT_FALSE(object.HasMoved());
    EXPECT_EQ(object.GetCandidateCount(), 1);
    EXPECT_TRUE(object.GetCollisionResults()->HasResults());

    object.SetCurrentCollisionFrame(0, 0, false, false);
    object.UpdateGeometry();
    EXPECT_NE(object.GetCurrentFrame(), nullptr);
    // The move requested before the skipped refresh was kept and takes effect once a frame is
    // available.
    EXPECT_TRUE(object.HasMoved());
    EXPECT_EQ(object.GetCandidateCount(), 0);
    EXPECT_FALSE(object.GetCollisionResults()->HasResults());

    DynamicObject unbound;
    unbound.UpdateGeometry();
    EXPECT_EQ(unbound.GetCurrentFrame(), nullptr);
    // A motionless refresh with a frame would give 1, so the count was not computed for this
    // object, which has no actor.
    EXPECT_EQ(unbound.GetInterpolationSteps(), 10);
}

// Once bound, refreshes only overwrite: the world lists keep their storage.
TEST(DynamicGeometryTest, FrameChangesWithinAnActorKeepTheWorldStorage)
{
    Scenario scene;
    FrameSpec big;
    FrameSpec small;
    for (int i = 0; i < 4; ++i)
    {
        big.segments.push_back(SegmentSpec{Point2D(float(i), 0), Point2D(float(i), 1), i});
        big.circles.push_back(CircleSpec{Point2D(float(i), 0), 1, i});
    }
    // The small frame has no segments and a single circle, so switching to the big one would force
    // the lists to grow if they were sized per frame.
    small.circles.push_back(CircleSpec{Point2D(0, 0), 2, 9});
    DynamicObject& object = scene.Add("A", scene.MakeActor({{small, big}}), Point2D(0, 0));
    object.UpdateGeometry();
    // The addresses are taken while only the small frame has been refreshed, so room for the big
    // frame must already exist at this point.
    const Math::LineSegment2D* segments = object.GetOldLineSegments().data();
    const Math::Circle2D* circles = object.GetCurrentCircles().data();
    for (int step = 0; step < 6; ++step)
    {
        // The parity of step alternates the two frames, and the flip at steps 0 and 3 mirrors each
        // of them once.
        object.SetCurrentCollisionFrame(0, step % 2, step % 3 == 0, false);
        scene.Move(object, Point2D(float(step), 1));
        object.UpdateGeometry();
        object.EndStep();
    }
    EXPECT_EQ(object.GetOldLineSegments().data(), segments);
    EXPECT_EQ(object.GetCurrentCircles().data(), circles);
}
