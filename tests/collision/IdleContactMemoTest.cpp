// Objects that stand still replay the segment touches they found with the
// same partner in an earlier step. The replay must give exactly what a fresh
// test gives: each step of a pair that stands, moves by a hair, switches
// frame or comes back is compared bit for bit with the same pair made anew.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "CollisionScenario.h"
#include "collision/Collision_IdleContactMemo.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::LineSegment2D;
using Math::Point2D;

namespace
{
ObjectOptions StandingOptions()
{
    return ObjectOptions{.collisionType = 1, .updateOnIdle = true};
}

std::string FloatBits(float value)
{
    std::ostringstream out;
    out << std::hex << std::bit_cast<uint32_t>(value);
    return out.str();
}

void WriteContactBits(std::ostringstream& out, const char* kind, const ShapeContact_C& c)
{
    out << "  " << kind << " n=" << c.numberOfIntersectedPoints << " user=" << c.userId
        << " pen=" << FloatBits(c.penetrationDistance);
    for (int32_t k = 0; k < c.GetPointCount(); ++k)
        out << " {" << FloatBits(c.contactPoint[k].x) << ' ' << FloatBits(c.contactPoint[k].y) << ' '
            << FloatBits(c.normal[k].x) << ' ' << FloatBits(c.normal[k].y)
            << " lns=" << c.myLineSegmentUserId[k] << " cir=" << c.myCircleUserId[k] << '}';
    out << '\n';
}

// Every dynamic-geometry entry within the counts, floats as bit patterns.
std::string GeometryBits(const Scenario& scene, const DynamicObject& object)
{
    const CollisionResults& results = *object.GetCollisionResults();
    std::ostringstream out;
    for (int32_t g = 0; g < results.currentDynamicGeometriesNumber; ++g)
    {
        const DGEO_C& entry = results.dynamicGeometries[static_cast<size_t>(g)];
        out << "DGEO " << FormatHandle(entry.id) << ' ' << scene.NameOf(entry.otherOwner) << " at "
            << FloatBits(entry.contactPosition.x) << ' ' << FloatBits(entry.contactPosition.y) << ' '
            << FloatBits(entry.contactOrientation) << '\n';
        for (int32_t i = 0; i < entry.currentLineSegmentsNumber; ++i)
            WriteContactBits(out, "LNS", entry.lineSegments[static_cast<size_t>(i)]);
        for (int32_t i = 0; i < entry.currentCirclesNumber; ++i)
            WriteContactBits(out, "CIR", entry.circles[static_cast<size_t>(i)]);
    }
    return out.str();
}

struct PartnerPose
{
    Point2D at;
    float orientation = 0.0f;
    int32_t frame = 0;
};

struct MemoCase
{
    const char* name;
    std::vector<FrameSpec> aFrames;
    std::vector<FrameSpec> bFrames;
    // B's pose at each step; A stands at the origin throughout.
    std::vector<PartnerPose> steps;
};

// A frame of segments whose rectangle is wide enough that the pair always
// reaches the segment test.
FrameSpec WallFrame(std::vector<SegmentSpec> segments)
{
    return FrameSpec{.segments = std::move(segments), .rectangle = ZemRect(20, -20, 20, -20), .flip = false};
}

// A square of four walls, corner at the origin, user ids from first on.
FrameSpec SquareRoom(float side, int32_t first)
{
    return WallFrame({{Point2D(0, 0), Point2D(side, 0), first},
                      {Point2D(side, 0), Point2D(side, side), first + 1},
                      {Point2D(side, side), Point2D(0, side), first + 2},
                      {Point2D(0, side), Point2D(0, 0), first + 3}});
}

const float kJustPastTen = std::nextafter(10.0f, 11.0f);

std::vector<MemoCase> MemoCases()
{
    const FrameSpec bar = WallFrame({{Point2D(0, 0), Point2D(10, 0), 1}});
    return {
        // The partner's end meets the own end, then passes by a hair, then
        // meets it again.
        {"touching ends",
         {bar},
         {WallFrame({{Point2D(0, 0), Point2D(0, 10), 2}})},
         {{Point2D(10, 0)},
          {Point2D(10, 0)},
          {Point2D(kJustPastTen, 0)},
          {Point2D(kJustPastTen, 0)},
          {Point2D(10, 0)}}},
        // Parallel lines within the collinear tolerance overlap; one
        // further apart does not.
        {"collinear within the tolerance",
         {bar},
         {WallFrame({{Point2D(0, 0), Point2D(10, 0), 2}})},
         {{Point2D(5, 0.05f)},
          {Point2D(5, 0.05f)},
          {Point2D(5, 0.2f)},
          {Point2D(5, 0.2f)},
          {Point2D(5, 0.05f)}}},
        // Almost vertical segments are placed along y.
        {"near vertical",
         {WallFrame({{Point2D(0, 0), Point2D(0.0001f, 10), 1}})},
         {WallFrame({{Point2D(0, 0), Point2D(0.0001f, 10), 2}})},
         {{Point2D(0.0001f, 5)}, {Point2D(0.0001f, 5)}, {Point2D(0.0001f, 12)}, {Point2D(0.0001f, 5)}}},
        // A zero-length segment against one through it and one beside it.
        {"zero length",
         {WallFrame({{Point2D(3, 3), Point2D(3, 3), 1}, {Point2D(0, 0), Point2D(6, 6), 3}})},
         {WallFrame({{Point2D(0, 0), Point2D(6, 0), 2}})},
         {{Point2D(0, 3)}, {Point2D(0, 3)}, {Point2D(0, 3.5f)}, {Point2D(0, 3)}}},
        // Rooms side by side share a wall and two corners; turned by a
        // little, every touch moves.
        {"squares sharing a wall",
         {SquareRoom(8, 10)},
         {SquareRoom(8, 20)},
         {{Point2D(8, 0)}, {Point2D(8, 0)}, {Point2D(8, 0), 0.01f}, {Point2D(8, 0), 0.01f}, {Point2D(8, 2)}}},
        // The same pose with another frame of the same size: new segments.
        {"frame switch",
         {bar},
         {WallFrame({{Point2D(0, -5), Point2D(0, 5), 2}}), WallFrame({{Point2D(-5, -5), Point2D(5, 5), 4}})},
         {{Point2D(4, 0)}, {Point2D(4, 0), 0.0f, 1}, {Point2D(4, 0), 0.0f, 1}, {Point2D(4, 0)}}},
    };
}

CollisionActor* ActorOf(Scenario& scene, const std::vector<FrameSpec>& frames)
{
    return scene.MakeActor(std::vector<std::vector<FrameSpec>>{frames});
}

void ShowFrame(DynamicObject& object, int32_t frame)
{
    object.SetCurrentCollisionFrame(0, frame, false, false);
}
} // namespace

TEST(IdleContactMemoTest, StandingPairsGiveWhatAFreshPairGivesAtEveryStep)
{
    for (const MemoCase& c : MemoCases())
    {
        Scenario scene;
        DynamicObject& a = scene.Add("A", ActorOf(scene, c.aFrames), Point2D(0, 0), StandingOptions());
        DynamicObject& b = scene.Add("B", ActorOf(scene, c.bFrames), c.steps[0].at, StandingOptions());
        bool touched = false;
        for (size_t step = 0; step < c.steps.size(); ++step)
        {
            const PartnerPose& pose = c.steps[step];
            scene.Place(b, pose.at, pose.orientation);
            ShowFrame(b, pose.frame);
            scene.Step();

            Scenario fresh;
            DynamicObject& freshA =
                fresh.Add("A", ActorOf(fresh, c.aFrames), Point2D(0, 0), StandingOptions());
            ObjectOptions options = StandingOptions();
            options.orientation = pose.orientation;
            DynamicObject& freshB = fresh.Add("B", ActorOf(fresh, c.bFrames), pose.at, options);
            ShowFrame(freshB, pose.frame);
            fresh.Step();

            SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(step));
            EXPECT_EQ(GeometryBits(scene, a), GeometryBits(fresh, freshA));
            EXPECT_EQ(GeometryBits(scene, b), GeometryBits(fresh, freshB));
            EXPECT_EQ(scene.Dump(a), fresh.Dump(freshA));
            touched = touched || !GeometryBits(scene, a).empty();
        }
        EXPECT_TRUE(touched) << c.name << ": the case never touches, so it shows nothing";
    }
}

TEST(IdleContactMemoTest, OnlyTheSameBitsOfBothListsFindTheKeptTouches)
{
    IdleContactMemo memo;
    const int partner = 0;
    const std::vector<LineSegment2D> own = {LineSegment2D(Point2D(0, 0), Point2D(1, 0)),
                                            LineSegment2D(Point2D(1, 0), Point2D(1, 1))};
    const std::vector<LineSegment2D> other = {LineSegment2D(Point2D(0.5f, -1), Point2D(0.5f, 1))};
    EXPECT_EQ(memo.Find(&partner, own, other), nullptr);
    memo.Store(&partner, own, other).emplace_back();
    const std::vector<IdleContactMemo::Touch>* kept = memo.Find(&partner, own, other);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->size(), 1u);

    struct Miss
    {
        const char* why;
        std::vector<LineSegment2D> own;
        std::vector<LineSegment2D> other;
    };
    std::vector<LineSegment2D> negativeZero = own;
    negativeZero[0].a.x = -0.0f;
    std::vector<LineSegment2D> nudged = other;
    nudged[0].b.y = std::nextafter(1.0f, 2.0f);
    // The same three segments, split differently between the two lists.
    const std::vector<LineSegment2D> ownFirst = {own[0]};
    const std::vector<LineSegment2D> otherAfter = {own[1], other[0]};
    const std::vector<Miss> misses = {
        {"-0 is not 0", negativeZero, other},
        {"a partner's end moved by one step", own, nudged},
        {"the lists split elsewhere", ownFirst, otherAfter},
        {"a segment fewer", {own[0]}, other},
    };
    for (const Miss& miss : misses)
        EXPECT_EQ(memo.Find(&partner, miss.own, miss.other), nullptr) << miss.why;
    const int stranger = 0;
    EXPECT_EQ(memo.Find(&stranger, own, other), nullptr);

    // A NaN matches its own bit pattern: the test it stands for is the same.
    std::vector<LineSegment2D> withNaN = other;
    withNaN[0].a.x = std::numeric_limits<float>::quiet_NaN();
    memo.Store(&partner, own, withNaN);
    EXPECT_NE(memo.Find(&partner, own, withNaN), nullptr);
    EXPECT_EQ(memo.Find(&partner, own, other), nullptr) << "the partner's entry was replaced";
    EXPECT_EQ(memo.GetEntryCount(), 1u);
}

TEST(IdleContactMemoTest, PartnersBeyondTheLimitReplaceTheEntriesInTurn)
{
    IdleContactMemo memo;
    const std::vector<LineSegment2D> own = {LineSegment2D(Point2D(0, 0), Point2D(1, 0))};
    const std::vector<LineSegment2D> other = {LineSegment2D(Point2D(0, 0), Point2D(0, 1))};
    std::vector<int> partners(IdleContactMemo::kMaxEntries + 2);
    for (int& partner : partners)
        memo.Store(&partner, own, other);
    EXPECT_EQ(memo.GetEntryCount(), IdleContactMemo::kMaxEntries);
    EXPECT_EQ(memo.Find(&partners[0], own, other), nullptr);
    EXPECT_EQ(memo.Find(&partners[1], own, other), nullptr);
    for (size_t i = 2; i < partners.size(); ++i)
        EXPECT_NE(memo.Find(&partners[i], own, other), nullptr) << i;
}
