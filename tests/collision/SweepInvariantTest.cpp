// Properties every swept shape-pair test keeps, checked over many random
// scenes (fixed seeds): committed contacts are this step's, finite, never
// negative in depth, name shapes of the two objects, and a mirrored contact
// is its source with exactly negated normals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "CollisionScenario.h"
#include "SweepTestSupport.h"

using namespace Collision2D;
using namespace CollisionTest;
using namespace SweepTest;
using Math::Point2D;

namespace
{
// Lies outside the ids SceneMaker hands out (100 to 102 and 150 to 151 for A, 200 to 202 and 250
// to 251 for B), so a slot left poisoned fails the id lookups in CheckContact.
constexpr uint32_t kPoisonId = 999999;

// Draws a random scene from one generator whose state advances with each draw. The order of calls
// is therefore part of the scene: an extra draw, or one moved, changes everything drawn after it
// for the same seed.
class SceneMaker
{
public:
    explicit SceneMaker(uint32_t seed) : random(seed) {}

    // A quarter-unit grid value in [-limit, limit], so that coincidences,
    // tangents and collinear cases come up often.
    float Grid(float limit)
    {
        // A limit of 3 gives steps -12 to 12, that is -3 to 3 in quarters. Quarters are exact in a
        // float, so equal draws are exactly equal coordinates.
        int32_t steps = static_cast<int32_t>(limit * 4.0f);
        return static_cast<float>(std::uniform_int_distribution<int32_t>(-steps, steps)(random)) * 0.25f;
    }
    int32_t Int(int32_t low, int32_t high)
    {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    }
    // Int(0, 99) has 100 equally likely values, so Chance(30) is true for 30 of them, 0 to 29.
    bool Chance(int32_t percent) { return Int(0, 99) < percent; }

    // Shapes with user ids base + i (segments) and base + 50 + i (circles).
    FrameSpec Frame(int32_t base)
    {
        FrameSpec frame;
        int32_t segments = Int(0, 3);
        // A frame without segments gets at least one circle, so no object is ever without shapes.
        int32_t circles = Int(segments == 0 ? 1 : 0, 2);
        for (int32_t i = 0; i < segments; ++i)
        {
            Point2D a(Grid(3), Grid(3));
            // In about one segment of twenty both ends are the same point, which brings
            // zero-length segments into the sweeps.
            Point2D b = Chance(5) ? a : Point2D(Grid(3), Grid(3));
            frame.segments.push_back(SegmentSpec{a, b, base + i});
        }
        for (int32_t i = 0; i < circles; ++i)
            frame.circles.push_back(
                CircleSpec{Point2D(Grid(2), Grid(2)), static_cast<float>(Int(1, 8)) * 0.25f, base + 50 + i});
        return frame;
    }

    ObjectOptions Options()
    {
        ObjectOptions options;
        options.collisionType = 1;
        // Thickness runs from 0 to 1 in quarters, with 0 included as the case without any margin.
        options.thickness = static_cast<float>(Int(0, 4)) * 0.25f;
        if (Chance(30))
            options.center = Point2D(Grid(2), Grid(2));
        // Half of the objects start unrotated, which keeps their shapes axis-true to the quarter
        // grid and its coincidences frequent. The others get a whole number of degrees.
        options.orientation = Chance(50) ? 0.0f : static_cast<float>(Int(-180, 180));
        return options;
    }

    // Gives the object a random target up to 6 units away on each axis and, in 40% of cases, a
    // turn of up to 30 degrees either way. `from` must be the position the object was added at,
    // since the target is measured from it. An object that stays still consumes no draws.
    void Move(Scenario& scene, DynamicObject& object, const Point2D& from, bool moves)
    {
        if (!moves)
            return;
        Point2D to(from.x + Grid(6), from.y + Grid(6));
        float turn = Chance(40) ? static_cast<float>(Int(-30, 30)) : 0.0f;
        // Both offsets and the turn can come out as zero. The half unit then keeps a mover moving:
        // from (1, 2) it goes to (1.5, 2).
        if (to == from && turn == 0.0f)
            to.x += 0.5f;
        scene.Move(object, to, object.GetOrientation() + turn);
    }

private:
    std::mt19937 random;
};

// Fills every contact slot of every entry with values that CheckContact rejects. A sweep that
// commits a contact without writing a field the check reads is then caught, instead of passing on
// leftover data.
void PoisonAll(DynamicObject& object)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto poison = [nan](ShapeContact_C& contact)
    {
        // Above both limits in CheckContact, which are 2 points against a segment and 1 against a
        // circle.
        contact.numberOfIntersectedPoints = 3;
        for (int i = 0; i < 4; ++i)
        {
            contact.contactPoint[i] = Point2D(nan, nan);
            contact.normal[i] = Math::Vector2D(nan, nan);
            contact.myCircleUserId[i] = static_cast<int32_t>(kPoisonId);
            contact.myLineSegmentUserId[i] = static_cast<int32_t>(kPoisonId);
        }
        contact.penetrationDistance = -1.0f;
        contact.userId = kPoisonId;
    };
    for (DGEO_C& entry : object.GetCollisionResults()->dynamicGeometries)
    {
        for (LNS_C& contact : entry.lineSegments)
            poison(contact);
        for (CIR_C& contact : entry.circles)
            poison(contact);
    }
}

// The ids come from the object's current frame, so they must be read while the frame used for the
// sweep is still selected.
std::set<int32_t> SegmentIds(const DynamicObject& object)
{
    std::set<int32_t> ids;
    for (int32_t i = 0; i < object.GetFrameLineSegmentCount(); ++i)
        ids.insert(
            static_cast<int32_t>(object.GetCurrentFrame()->lineSegments[static_cast<size_t>(i)]->userId));
    return ids;
}

std::set<int32_t> CircleIds(const DynamicObject& object)
{
    std::set<int32_t> ids;
    for (int32_t i = 0; i < object.GetFrameCircleCount(); ++i)
        ids.insert(static_cast<int32_t>(object.GetCurrentFrame()->circles[static_cast<size_t>(i)]->userId));
    return ids;
}

// One contact of the owner against the partner: a contact with a segment
// lies in the segment list and names one of the partner's segments, and
// the owner's shape is a segment or a circle of its own.
void CheckContact(const ShapeContact_C& contact, bool withSegment, const DynamicObject& owner,
                  const DynamicObject& partner, const std::string& where)
{
    // The ASSERT lines below leave only this function; the caller goes on with its next contact,
    // and the seed loop in the test stops afterwards.
    SCOPED_TRACE(where);
    ASSERT_GE(contact.numberOfIntersectedPoints, 1);
    ASSERT_LE(contact.numberOfIntersectedPoints, withSegment ? 2 : 1);
    for (int32_t i = 0; i < contact.numberOfIntersectedPoints; ++i)
    {
        EXPECT_TRUE(std::isfinite(contact.contactPoint[i].x) && std::isfinite(contact.contactPoint[i].y));
        EXPECT_TRUE(std::isfinite(contact.normal[i].x) && std::isfinite(contact.normal[i].y));
    }
    EXPECT_TRUE(std::isfinite(contact.penetrationDistance));
    EXPECT_GE(contact.penetrationDistance, 0.0f);
    const std::set<int32_t> partnerIds = withSegment ? SegmentIds(partner) : CircleIds(partner);
    EXPECT_TRUE(partnerIds.count(static_cast<int32_t>(contact.userId))) << contact.userId;
    // Exactly one of the two own ids may be set, and slot 0 stands for the whole contact. The
    // other must have been written as unset: a poisoned value there fails the comparison below.
    const bool ownSegment = contact.myLineSegmentUserId[0] != kUnsetUserId;
    const int32_t own = ownSegment ? contact.myLineSegmentUserId[0] : contact.myCircleUserId[0];
    const int32_t unused = ownSegment ? contact.myCircleUserId[0] : contact.myLineSegmentUserId[0];
    EXPECT_EQ(unused, kUnsetUserId);
    EXPECT_TRUE((ownSegment ? SegmentIds(owner) : CircleIds(owner)).count(own)) << own;
}

// Reads only the entries below the current number, so both lists must have been advanced with
// NextDynamicGeometry first; the entry under construction is not looked at.
void CheckCommitted(const DynamicObject& owner, const DynamicObject& partner)
{
    const CollisionResults& results = *owner.GetCollisionResults();
    for (int32_t g = 0; g < results.currentDynamicGeometriesNumber; ++g)
    {
        const DGEO_C& entry = results.dynamicGeometries[static_cast<size_t>(g)];
        // Strictly less, so at least one free slot remains after the recorded contacts. Together
        // with the size checks below, this keeps the indexing in the loops within the vectors.
        ASSERT_LT(entry.currentLineSegmentsNumber, entry.buffer_LineSegments);
        ASSERT_LT(entry.currentCirclesNumber, entry.buffer_Circles);
        ASSERT_GE(entry.lineSegments.size(), static_cast<size_t>(entry.buffer_LineSegments));
        ASSERT_GE(entry.circles.size(), static_cast<size_t>(entry.buffer_Circles));
        for (int32_t i = 0; i < entry.currentLineSegmentsNumber; ++i)
            CheckContact(entry.lineSegments[static_cast<size_t>(i)], true, owner, partner,
                         "segment contact " + std::to_string(i));
        for (int32_t i = 0; i < entry.currentCirclesNumber; ++i)
            CheckContact(entry.circles[static_cast<size_t>(i)], false, owner, partner,
                         "circle contact " + std::to_string(i));
    }
}

// Points are compared slot by slot, so the same two points in swapped order do not count as a
// copy.
bool SamePoints(const ShapeContact_C& x, const ShapeContact_C& y)
{
    if (x.numberOfIntersectedPoints != y.numberOfIntersectedPoints)
        return false;
    for (int32_t i = 0; i < x.numberOfIntersectedPoints; ++i)
        if (x.contactPoint[i] != y.contactPoint[i])
            return false;
    return x.penetrationDistance == y.penetrationDistance;
}

int32_t OwnId(const ShapeContact_C& contact)
{
    return contact.myLineSegmentUserId[0] != kUnsetUserId ? contact.myLineSegmentUserId[0]
                                                          : contact.myCircleUserId[0];
}

// Every contact of one object that is a copy of a contact of the other
// (same points and depth, the shape ids exchanged) has exactly negated
// normals. Returns how many such pairs were seen.
int32_t CheckMirrors(DynamicObject& a, DynamicObject& b)
{
    // Works on the entries under construction and so has to run before the lists advance. A
    // contact without a copy is skipped, not failed; the minimum tally in the tests guards against
    // finding none at all.
    int32_t mirrors = 0;
    const DGEO_C& ea = Current(a);
    const DGEO_C& eb = Current(b);
    auto all = [](const DGEO_C& e)
    {
        std::vector<const ShapeContact_C*> list;
        for (int32_t i = 0; i < e.currentLineSegmentsNumber; ++i)
            list.push_back(&e.lineSegments[static_cast<size_t>(i)]);
        for (int32_t i = 0; i < e.currentCirclesNumber; ++i)
            list.push_back(&e.circles[static_cast<size_t>(i)]);
        return list;
    };
    for (const ShapeContact_C* x : all(ea))
        for (const ShapeContact_C* y : all(eb))
        {
            // Example: segment 101 of A against circle 250 of B. A's contact has user id 250 and
            // own id 101, its copy on B has 101 and 250. The id ranges of A and B do not overlap,
            // so the exchange is unambiguous.
            if (!SamePoints(*x, *y) || static_cast<int32_t>(x->userId) != OwnId(*y) ||
                static_cast<int32_t>(y->userId) != OwnId(*x))
                continue;
            ++mirrors;
            for (int32_t i = 0; i < x->numberOfIntersectedPoints; ++i)
            {
                // Exact equality with no tolerance: the copy must be negated, not computed again.
                // A zero component passes, since 0 and -0 compare equal.
                EXPECT_EQ(x->normal[i].x, -y->normal[i].x);
                EXPECT_EQ(x->normal[i].y, -y->normal[i].y);
            }
        }
    return mirrors;
}

void CheckFraction(float f)
{
    // 2 is the starting value and means no contact yet; a real contact lies within 0 to 1. NaN
    // fails both conditions.
    EXPECT_TRUE(f == 2.0f || (f >= 0.0f && f <= 1.0f)) << f;
}

struct Tally
{
    // Rises at most once per scene, because RunScene stops at the first sub-step with a hit.
    int32_t hits = 0;
    int32_t mirrors = 0;
};

// Builds scene `seed`; both objects move, or only the first.
void RunScene(uint32_t seed, bool bothMove, Tally& tally)
{
    SCOPED_TRACE("seed " + std::to_string(seed));
    SceneMaker maker(seed);
    Scenario scene;
    const Point2D aAt(maker.Grid(4), maker.Grid(4));
    const Point2D bAt(maker.Grid(4), maker.Grid(4));
    DynamicObject& a = scene.Add("A", scene.MakeActor(maker.Frame(100)), aAt, maker.Options());
    DynamicObject& b = scene.Add("B", scene.MakeActor(maker.Frame(200)), bAt, maker.Options());
    a.SetCurrentCollisionFrame(0, 0, maker.Chance(30), maker.Chance(30));
    maker.Move(scene, a, aAt, true);
    maker.Move(scene, b, bAt, bothMove);
    scene.Refresh();
    PoisonAll(a);
    PoisonAll(b);

    if (bothMove)
    {
        // Both objects share the finer division: with 3 and 5 steps, n is 5 and each sub-step
        // covers a fifth of both movements.
        const int32_t n = std::max(a.GetInterpolationSteps(), b.GetInterpolationSteps());
        for (int32_t k = 1; k <= n; ++k)
        {
            SubStep s = RunBothMoving(a, b, n, k);
            CheckFraction(s.thisEarliest);
            CheckFraction(s.otherEarliest);
            if (!s.thisHit && !s.otherHit)
            {
                // Nothing found: nothing recorded either.
                ASSERT_EQ(Current(a).currentLineSegmentsNumber + Current(a).currentCirclesNumber, 0);
                ASSERT_EQ(Current(b).currentLineSegmentsNumber + Current(b).currentCirclesNumber, 0);
                continue;
            }
            ++tally.hits;
            tally.mirrors += CheckMirrors(a, b);
            break;
        }
    }
    else
    {
        const int32_t n = a.GetInterpolationSteps();
        for (int32_t k = 1; k <= n; ++k)
        {
            // Starts afresh in each sub-step, so a fraction is relative to that sub-step and not
            // to the whole movement.
            float fraction = 2.0f;
            const int32_t before = Current(a).currentLineSegmentsNumber;
            // With one object still, only the segment against segment sweep is run, so circles
            // produce no hits in this branch.
            const bool hit = a.TestSegmentsSegmentsSwept(b, 0, 1.0f / static_cast<float>(n),
                                                         static_cast<float>(k), fraction);
            CheckFraction(fraction);
            if (!hit)
            {
                ASSERT_EQ(Current(a).currentLineSegmentsNumber, before);
                ASSERT_EQ(Current(b).currentLineSegmentsNumber, 0);
                continue;
            }
            ++tally.hits;
            // The partner's only contact is the copy of the mover's last.
            const DGEO_C& ea = Current(a);
            const DGEO_C& eb = Current(b);
            // A hit that leaves no segment contact on the mover still counts as a hit, but has
            // nothing to compare.
            if (ea.currentLineSegmentsNumber > 0)
            {
                EXPECT_EQ(eb.currentLineSegmentsNumber, 1);
                const LNS_C& x = ea.lineSegments[static_cast<size_t>(ea.currentLineSegmentsNumber - 1)];
                const LNS_C& y = eb.lineSegments[0];
                EXPECT_TRUE(SamePoints(x, y));
                EXPECT_EQ(static_cast<int32_t>(x.userId), y.myLineSegmentUserId[0]);
                EXPECT_EQ(static_cast<int32_t>(y.userId), x.myLineSegmentUserId[0]);
                for (int32_t i = 0; i < x.numberOfIntersectedPoints; ++i)
                {
                    EXPECT_EQ(x.normal[i].x, -y.normal[i].x);
                    EXPECT_EQ(x.normal[i].y, -y.normal[i].y);
                }
                ++tally.mirrors;
            }
            break;
        }
    }
    // Commit as the pair test does, then check what the framework would read.
    a.GetCollisionResults()->NextDynamicGeometry();
    b.GetCollisionResults()->NextDynamicGeometry();
    CheckCommitted(a, b);
    CheckCommitted(b, a);
}
} // namespace

TEST(SweepInvariantTest, BothMovingKeepsEveryCommittedContactSoundAndMirrorsExactly)
{
    Tally tally;
    // Stops at the first failing seed, whose number is in the trace, so that one scene can be run
    // alone.
    for (uint32_t seed = 1; seed <= 3000 && !HasFatalFailure() && !HasNonfatalFailure(); ++seed)
        RunScene(seed, true, tally);
    // The scenes must exercise what is checked.
    EXPECT_GT(tally.hits, 500);
    // Mirrors are counted per matching contact pair here, so one scene can add several.
    EXPECT_GT(tally.mirrors, 500);
}

TEST(SweepInvariantTest, OneMovingKeepsEveryCommittedContactSoundAndMirrorsExactly)
{
    Tally tally;
    // This seed range does not overlap that of the test above, so the two tests do not share
    // seeds.
    for (uint32_t seed = 5001; seed <= 8000 && !HasFatalFailure() && !HasNonfatalFailure(); ++seed)
        RunScene(seed, false, tally);
    // The minimum is lower than in the test above because a scene can hit only if both frames have
    // segments. Each frame has none in one case of four, which rules out 7 of 16 scenes from the
    // start.
    EXPECT_GT(tally.hits, 100);
    EXPECT_GT(tally.mirrors, 100);
}
