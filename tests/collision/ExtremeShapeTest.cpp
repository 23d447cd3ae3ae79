// Shapes, poses and motions near the float maximum, where the tests'
// arithmetic (a squared radius, the distance between far points, the pose
// after a huge motion) overflows: whatever the finite input, every committed
// contact and contact pose is finite, since each reaches the physics contacts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CollisionScenario.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
constexpr float kHuge = 2.3e38f;
constexpr float kHugeThickness = 3.0e38f;

bool IsFinitePoint(const Point2D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool HasFiniteContact(const ShapeContact_C& contact)
{
    for (int32_t i = 0; i < contact.numberOfIntersectedPoints && i < 4; ++i)
        if (!IsFinitePoint(contact.contactPoint[i]) || !std::isfinite(contact.normal[i].x) ||
            !std::isfinite(contact.normal[i].y))
            return false;
    return std::isfinite(contact.penetrationDistance);
}

template <class Entry> bool IsFinitePose(const Entry& entry)
{
    return IsFinitePoint(entry.contactPosition) && std::isfinite(entry.contactOrientation);
}

// Every committed entry of the object's results against other objects and
// static shapes, with its contacts.
void ExpectFiniteResults(const Scenario& scene, const DynamicObject& object)
{
    const CollisionResults& results = *object.GetCollisionResults();
    bool finite = true;
    for (int32_t g = 0; g < results.currentDynamicGeometriesNumber; ++g)
    {
        const DGEO_C& entry = results.dynamicGeometries[static_cast<size_t>(g)];
        finite = finite && IsFinitePose(entry);
        for (int32_t i = 0; i < entry.currentLineSegmentsNumber; ++i)
            finite = finite && HasFiniteContact(entry.lineSegments[static_cast<size_t>(i)]);
        for (int32_t i = 0; i < entry.currentCirclesNumber; ++i)
            finite = finite && HasFiniteContact(entry.circles[static_cast<size_t>(i)]);
    }
    for (int32_t i = 0; i < results.currentLineSegmentsNumber; ++i)
        finite = finite && IsFinitePose(results.lineSegments[static_cast<size_t>(i)]) &&
                 HasFiniteContact(results.lineSegments[static_cast<size_t>(i)]);
    for (int32_t i = 0; i < results.currentCirclesNumber; ++i)
        finite = finite && IsFinitePose(results.circles[static_cast<size_t>(i)]) &&
                 HasFiniteContact(results.circles[static_cast<size_t>(i)]);
    EXPECT_TRUE(finite) << scene.Dump(object);
}

FrameSpec LoneCircleFrame(const Point2D& center, float radius, int32_t userId)
{
    return FrameSpec{.circles = {CircleSpec{center, radius, userId}}};
}

FrameSpec LoneSegmentFrame(const Point2D& a, const Point2D& b, int32_t userId)
{
    return FrameSpec{.segments = {SegmentSpec{a, b, userId}}};
}

ObjectOptions GeometricIdle()
{
    ObjectOptions options = Geometric();
    options.updateOnIdle = true;
    return options;
}
} // namespace

// The scene a fuzz run found: two moving objects, one with a circle of
// radius 2.3e38, the other 2.45e38 thick and turned by 4.1e21 degrees. The
// circle sweep squared the sum of the radii to infinity and recorded a
// resting contact with a NaN point and normal for both objects. The pair
// still meets (both record the other), without a contact to give.
TEST(ExtremeShapeTest, CirclesNearTheFloatMaximumGiveNoContactThatIsNotFinite)
{
    Scenario scene;
    ObjectOptions options = Geometric(23.75f);
    options.orientation = 27.0f;
    FrameSpec aFrame{.segments = {SegmentSpec{Point2D(23.75f, 30.25f), Point2D(25.25f, 26.25f), 100}},
                     .circles = {CircleSpec{Point2D(25.5f, 17.25f), 2.3261478e38f, 150}}};
    DynamicObject& a = scene.Add("A", scene.MakeActor(aFrame), Point2D(0, 0), options);
    options.thickness = 2.4457860e38f;
    options.orientation = 4.1136239e21f;
    DynamicObject& b = scene.Add("B", scene.MakeActor(LoneCircleFrame(Point2D(23.75f, 30.25f), 25.25f, 250)),
                                 Point2D(10.5f, 13.75f), options);
    a.SetCurrentCollisionFrame(0, 0, true, true);
    scene.Move(a, Point2D(27.5f, 27.75f), a.GetOrientation() - 0.25f);
    scene.Move(b, Point2D(10.25f, 13.5f), b.GetOrientation());
    scene.Step();

    ExpectFiniteResults(scene, a);
    ExpectFiniteResults(scene, b);
    EXPECT_EQ(scene.Dump(a), "DGEO id=dyn2/L0/z0 at=(2.75, 2.775) ori=26.975 pen=0 other=B\n");
    EXPECT_EQ(scene.Dump(b),
              "DGEO id=dyn1/L0/z0 at=(10.475, 13.725) ori=4113623928437230010368 pen=0 other=A\n");
}

// Each kind of test the layer runs, with shapes or motions whose arithmetic
// overflows: a contact that is not finite is not recorded, and a contact pose
// that overflows is the pose at the start of the step.
TEST(ExtremeShapeTest, EveryKindOfTestGivesFiniteContactsAndPoses)
{
    constexpr float h = kHuge;
    struct Case
    {
        const char* name;
        std::function<void(Scenario&)> build;
    } cases[] = {
        {"segments of two moving objects, one swept across the float range",
         [](Scenario& scene)
         {
             DynamicObject& a =
                 scene.Add("A", scene.MakeActor(LoneSegmentFrame(Point2D(-2, h), Point2D(-h, -2), 1)),
                           Point2D(4, 2), Geometric());
             DynamicObject& b =
                 scene.Add("B", scene.MakeActor(LoneSegmentFrame(Point2D(-h, 4), Point2D(-h, 0), 2)),
                           Point2D(3, 0), Geometric());
             scene.Move(a, Point2D(-h, 4));
             scene.Move(b, Point2D(0, 4));
         }},
        {"a circle swept across the float range against a segment that stood still",
         [](Scenario& scene)
         {
             DynamicObject& a = scene.Add("A", scene.MakeActor(LoneCircleFrame(Point2D(3, -2), 4, 1)),
                                          Point2D(4, 4), Geometric(kHugeThickness));
             scene.Add("B", scene.MakeActor(LoneSegmentFrame(Point2D(4, 4), Point2D(4, -2), 2)),
                       Point2D(3, 0), Geometric());
             scene.Move(a, Point2D(-h, 3));
         }},
        {"two idle circles",
         [](Scenario& scene)
         {
             scene.Add("A", scene.MakeActor(LoneCircleFrame(Point2D(0, 0), h, 1)), Point2D(0, 0),
                       GeometricIdle());
             scene.Add("B", scene.MakeActor(LoneCircleFrame(Point2D(0, 0), h, 2)), Point2D(1, 1),
                       GeometricIdle());
         }},
        {"two idle segments",
         [](Scenario& scene)
         {
             scene.Add("A", scene.MakeActor(LoneSegmentFrame(Point2D(-3, -h), Point2D(3, -1), 1)),
                       Point2D(1, 3), GeometricIdle());
             scene.Add("B", scene.MakeActor(LoneSegmentFrame(Point2D(0, -h), Point2D(h, -2), 2)),
                       Point2D(-h, -h), GeometricIdle());
         }},
        {"a circle of huge radius against a static circle",
         [](Scenario& scene)
         {
             scene.AddStaticCircle("C", Point2D(3, 0), 4, 7);
             DynamicObject& a = scene.Add("A", scene.MakeActor(LoneCircleFrame(Point2D(1, 0), h, 1)),
                                          Point2D(-1, 2), Geometric(kHugeThickness));
             scene.Move(a, Point2D(h, 2));
         }},
        {"a circle swept across the float range against a static segment",
         [](Scenario& scene)
         {
             scene.AddStaticSegment("S", Point2D(4, 3), Point2D(-4, 1), 8);
             DynamicObject& a = scene.Add("A", scene.MakeActor(LoneCircleFrame(Point2D(-4, 1), 4, 1)),
                                          Point2D(4, -3), Geometric(kHugeThickness));
             scene.Move(a, Point2D(7, h));
         }},
        {"a turn past the float maximum against a moving circle",
         [](Scenario& scene)
         {
             DynamicObject& a = scene.Add("A", scene.MakeActor(LoneCircleFrame(Point2D(0, 0), 1, 1)),
                                          Point2D(0, 0), Geometric());
             ObjectOptions turning = Geometric();
             turning.orientation = -h;
             DynamicObject& b = scene.Add("B", scene.MakeActor(LoneCircleFrame(Point2D(0, 0), 1, 2)),
                                          Point2D(2.125f, 0), turning);
             scene.Move(a, Point2D(4, 0));
             scene.Move(b, Point2D(2.125f, 0), h);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scenario scene;
        c.build(scene);
        scene.Step();
        for (DynamicObject* object : scene.Objects())
            ExpectFiniteResults(scene, *object);
    }
}

// Sweeps whose only contact is dropped. Over a short motion (one sub-step),
// a circle resting against a circle of huge radius gets a contact point that
// overflows; a point-like segment that barely moves onto a static segment of
// zero length finds a crossing at no fraction (0 over a length that
// underflows to 0). A static shape then gets no entry, and a pair, which
// still meets, is posed at the end of the motion: not at fraction 2 of its
// sub-step, which lies past it.
TEST(ExtremeShapeTest, ASweepWhoseOnlyContactIsDroppedCommitsNothingPastTheMotion)
{
    constexpr float h = kHuge;
    struct Case
    {
        const char* name;
        std::function<void(Scenario&)> run;
        const char* dumpOfA;
    } cases[] = {
        {"a circle against a static circle of huge radius",
         [](Scenario& scene)
         {
             StaticCollisionCircle& post = scene.AddStaticCircle("C", Point2D(3, 0), h, 7);
             DynamicObject& a = scene.Add("A", scene.MakeActor(LoneCircleFrame(Point2D(0, 0), 1, 1)),
                                          Point2D(-1, 2), Geometric(kHugeThickness));
             scene.Move(a, Point2D(-0.75f, 2));
             scene.Refresh();
             a.TestStaticCircleSwept(post, scene.LayerIndex());
         },
         ""},
        {"a point-like segment against a static segment of zero length",
         [](Scenario& scene)
         {
             StaticCollisionLineSegment& wall = scene.AddStaticSegment("S", Point2D(0, 0), Point2D(0, 0), 7);
             DynamicObject& a =
                 scene.Add("A", scene.MakeActor(LoneSegmentFrame(Point2D(0, 0), Point2D(0, 0), 1)),
                           Point2D(0, 0), Geometric(0.25f));
             a.SetCurrentCollisionFrame(0, 0, true, true);
             scene.Move(a, Point2D(3.57e-43f, 0), 30.25f);
             scene.Refresh();
             a.TestStaticLineSegmentSwept(wall, scene.LayerIndex());
         },
         ""},
        {"a circle against a circle of huge radius that stood still",
         [](Scenario& scene)
         {
             DynamicObject& a = scene.Add("A", scene.MakeActor(LoneCircleFrame(Point2D(0, 0), 1, 1)),
                                          Point2D(-1, 2), Geometric(kHugeThickness));
             scene.Add("B", scene.MakeActor(LoneCircleFrame(Point2D(0, 0), h, 2)), Point2D(3, 0),
                       Geometric());
             scene.Move(a, Point2D(-0.75f, 2));
             scene.Step();
         },
         "DGEO id=dyn2/L0/z0 at=(-0.75, 2) ori=0 pen=0 other=B\n"},
        {"a circle against a moving circle of huge radius",
         [](Scenario& scene)
         {
             DynamicObject& a = scene.Add("A", scene.MakeActor(LoneCircleFrame(Point2D(0, 0), 1, 1)),
                                          Point2D(-1, 2), Geometric(kHugeThickness));
             DynamicObject& b = scene.Add("B", scene.MakeActor(LoneCircleFrame(Point2D(0, 0), h, 2)),
                                          Point2D(3, 0), Geometric());
             scene.Move(a, Point2D(-0.75f, 2));
             scene.Move(b, Point2D(3.25f, 0));
             scene.Step();
         },
         "DGEO id=dyn2/L0/z0 at=(-0.75, 2) ori=0 pen=0 other=B\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scenario scene;
        c.run(scene);
        EXPECT_EQ(scene.Dump(scene.Object("A")), c.dumpOfA);
    }
}
