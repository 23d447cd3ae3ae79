// Swept shape-pair tests on scenes read from the input: two objects with
// segments and circles, poses, motions and thicknesses, then a static
// segment and circle. Whatever the geometry (degenerate segments, coincident
// centres, huge or tiny values), every committed contact must be one written
// in this step, finite, with a depth of at least 0, and the copy a resting
// object receives must carry exactly negated normals. Every committed pose
// lies within the object's motion, and every entry for a static shape holds
// a contact.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "tests/collision/CollisionScenario.h"
#include "tests/collision/SweepTestSupport.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
constexpr uint32_t kPoisonId = 999999;

class Input
{
public:
    Input(const uint8_t* data, size_t size) : data(data), size(size) {}

    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Mostly small grid values; now and then any float at all.
    float Value()
    {
        uint8_t kind = Byte();
        if (kind == 255)
        {
            float value;
            uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
            std::memcpy(&value, bytes, 4);
            return value;
        }
        return static_cast<float>(static_cast<int8_t>(Byte())) * 0.25f;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

FrameSpec Frame(Input& in, int32_t base)
{
    FrameSpec frame;
    int32_t segments = in.Byte() % 4;
    int32_t circles = in.Byte() % 3;
    if (segments + circles == 0)
        segments = 1;
    for (int32_t i = 0; i < segments; ++i)
    {
        Point2D a(in.Value(), in.Value());
        Point2D b(in.Value(), in.Value());
        frame.segments.push_back(SegmentSpec{a, b, base + i});
    }
    for (int32_t i = 0; i < circles; ++i)
    {
        Point2D c(in.Value(), in.Value());
        frame.circles.push_back(CircleSpec{c, std::fabs(in.Value()), base + 50 + i});
    }
    return frame;
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void Poison(DynamicObject& object)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (DGEO_C& entry : object.GetCollisionResults()->dynamicGeometries)
    {
        for (LNS_C& c : entry.lineSegments)
        {
            c.numberOfIntersectedPoints = 3;
            c.contactPoint[0] = Point2D(nan, nan);
            c.penetrationDistance = -1;
            c.userId = kPoisonId;
        }
        for (CIR_C& c : entry.circles)
        {
            c.numberOfIntersectedPoints = 3;
            c.contactPoint[0] = Point2D(nan, nan);
            c.penetrationDistance = -1;
            c.userId = kPoisonId;
        }
    }
}

void CheckContact(const ShapeContact_C& c, int32_t maxPoints)
{
    Check(c.numberOfIntersectedPoints >= 1 && c.numberOfIntersectedPoints <= maxPoints);
    Check(c.userId != kPoisonId);
    for (int32_t i = 0; i < c.numberOfIntersectedPoints; ++i)
        Check(std::isfinite(c.contactPoint[i].x) && std::isfinite(c.contactPoint[i].y) &&
              std::isfinite(c.normal[i].x) && std::isfinite(c.normal[i].y));
    Check(c.penetrationDistance >= 0.0f && std::isfinite(c.penetrationDistance));
}

// Whether value lies between the start of a motion and where the motion
// ends, allowing for the rounding of the sub-step times (t may exceed 1 by a
// few ulps); a hit posed a sub-step or more past the end lies outside.
bool WithinMotion(float start, float delta, float value)
{
    // Over a motion that is not finite every pose is its start (a pose that
    // overflows is taken from there), or says nothing.
    if (!std::isfinite(start) || !std::isfinite(delta))
        return true;
    const float end = start + delta * 1.00001f;
    return value == start || (value >= std::min(start, end) && value <= std::max(start, end));
}

template <class Entry> void CheckPose(const DynamicObject& object, const Entry& entry)
{
    const Point2D& old = object.GetOldPosition();
    Check(WithinMotion(old.x, object.GetMotionDelta().x, entry.contactPosition.x));
    Check(WithinMotion(old.y, object.GetMotionDelta().y, entry.contactPosition.y));
    Check(WithinMotion(object.GetOldOrientation(), object.GetOrientationDelta(), entry.contactOrientation));
}

// The poses of the pair entries, and the entries for static shapes with
// their contacts and poses.
void CheckPosesAndStaticEntries(DynamicObject& object)
{
    const CollisionResults& results = *object.GetCollisionResults();
    for (int32_t g = 0; g < results.currentDynamicGeometriesNumber; ++g)
        CheckPose(object, results.dynamicGeometries[static_cast<size_t>(g)]);
    for (int32_t i = 0; i < results.currentLineSegmentsNumber; ++i)
    {
        CheckContact(results.lineSegments[static_cast<size_t>(i)], 4);
        CheckPose(object, results.lineSegments[static_cast<size_t>(i)]);
    }
    for (int32_t i = 0; i < results.currentCirclesNumber; ++i)
    {
        CheckContact(results.circles[static_cast<size_t>(i)], 4);
        CheckPose(object, results.circles[static_cast<size_t>(i)]);
    }
}

void CheckCommitted(DynamicObject& object)
{
    const CollisionResults& results = *object.GetCollisionResults();
    for (int32_t g = 0; g < results.currentDynamicGeometriesNumber; ++g)
    {
        const DGEO_C& e = results.dynamicGeometries[static_cast<size_t>(g)];
        Check(e.currentLineSegmentsNumber < e.buffer_LineSegments &&
              e.currentCirclesNumber < e.buffer_Circles);
        for (int32_t i = 0; i < e.currentLineSegmentsNumber; ++i)
            CheckContact(e.lineSegments[static_cast<size_t>(i)], 2);
        for (int32_t i = 0; i < e.currentCirclesNumber; ++i)
            CheckContact(e.circles[static_cast<size_t>(i)], 1);
    }
}
} // namespace

namespace
{
void RunScene(Input& in)
{
    const bool bothMove = in.Byte() & 1;
    Scenario scene;
    ObjectOptions options;
    options.collisionType = 1;
    const Point2D aAt(in.Value(), in.Value());
    const Point2D bAt(in.Value(), in.Value());
    options.thickness = in.Value();
    options.orientation = in.Value();
    DynamicObject& a = scene.Add("A", scene.MakeActor(Frame(in, 100)), aAt, options);
    options.thickness = in.Value();
    options.orientation = in.Value();
    DynamicObject& b = scene.Add("B", scene.MakeActor(Frame(in, 200)), bAt, options);
    uint8_t flips = in.Byte();
    a.SetCurrentCollisionFrame(0, 0, flips & 1, flips & 2);
    scene.Move(a, Point2D(aAt.x + in.Value(), aAt.y + in.Value()), a.GetOrientation() + in.Value());
    if (bothMove)
        scene.Move(b, Point2D(bAt.x + in.Value(), bAt.y + in.Value()), b.GetOrientation() + in.Value());
    scene.Refresh();
    Poison(a);
    Poison(b);

    if (bothMove)
    {
        const int32_t n = std::max(a.GetInterpolationSteps(), b.GetInterpolationSteps());
        for (int32_t k = 1; k <= n; ++k)
        {
            SweepTest::SubStep s = SweepTest::RunBothMoving(a, b, n, k);
            if (s.thisHit || s.otherHit)
                break;
        }
    }
    else
    {
        const int32_t n = a.GetInterpolationSteps();
        for (int32_t k = 1; k <= n; ++k)
        {
            float fraction = 2.0f;
            if (!a.TestSegmentsSegmentsSwept(b, 0, 1.0f / static_cast<float>(n), static_cast<float>(k),
                                             fraction))
                continue;
            const DGEO_C& ea = SweepTest::Current(a);
            const DGEO_C& eb = SweepTest::Current(b);
            if (ea.currentLineSegmentsNumber > 0)
            {
                Check(eb.currentLineSegmentsNumber == 1);
                const LNS_C& x = ea.lineSegments[static_cast<size_t>(ea.currentLineSegmentsNumber - 1)];
                const LNS_C& y = eb.lineSegments[0];
                for (int32_t i = 0; i < x.numberOfIntersectedPoints; ++i)
                    Check(std::memcmp(&x.contactPoint[i], &y.contactPoint[i], sizeof(Point2D)) == 0 &&
                          x.normal[i].x == -y.normal[i].x && x.normal[i].y == -y.normal[i].y);
            }
            break;
        }
    }
    a.GetCollisionResults()->NextDynamicGeometry();
    b.GetCollisionResults()->NextDynamicGeometry();
    CheckCommitted(a);
    CheckCommitted(b);

    // The same motions committed as the layer commits them: the pair through
    // its dispatch, then each moving object against the static shapes.
    for (DynamicObject* object : {&a, &b})
    {
        object->GetCollisionResults()->Reset();
        Poison(*object);
    }
    a.TestDynamicGeometry(b, 0);
    const Point2D wallA(in.Value(), in.Value());
    const Point2D wallB(in.Value(), in.Value());
    const Point2D postAt(in.Value(), in.Value());
    StaticCollisionLineSegment& wall = scene.AddStaticSegment("S", wallA, wallB, 300);
    StaticCollisionCircle& post = scene.AddStaticCircle("C", postAt, std::fabs(in.Value()), 350);
    for (DynamicObject* object : {&a, &b})
    {
        if (object->HasMoved())
        {
            object->TestStaticLineSegmentSwept(wall, 0);
            object->TestStaticCircleSwept(post, 0);
        }
        CheckCommitted(*object);
        CheckPosesAndStaticEntries(*object);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    try
    {
        RunScene(in);
    }
    catch (const std::runtime_error&)
    {
        // The layer refused an object: no scene to test.
    }
    return 0;
}
