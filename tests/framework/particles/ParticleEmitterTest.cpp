/*
 * Checks where the shape emitters start particles and which way they send them, by drawing from
 * the emitters directly with no particle system around them. DrawFrom makes one draw; the table
 * test runs 2000 of them per shape through that shape's check, and a second test makes sure the
 * draws spread over the whole shape. The random generator is shared state, so both seed it before
 * drawing. The remaining tests cover an emitter without a script, then cloning and storing, where
 * EveryEmitter supplies one object per class and the written bytes stand in for a field-by-field
 * comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "framework/loop/Zemira_Random.h"
#include "framework/particles/Zemira_ShapeEmitters.h"
#include "tests/framework/support/ObjectStreams.h"

using FrameworkTest::Bytes;
using FrameworkTest::ReadObjectBytes;
using FrameworkTest::WriteObjectBytes;

namespace
{
constexpr int kDraws = 2000;
constexpr float kTolerance = 1e-4f;

struct Draw
{
    Math::Point2D position;
    Math::Vector2D direction;
};

// The emitter writes into both fields through references. The step of 0.016 is about one frame at
// 60 a second.
Draw DrawFrom(Zemira::ParticleEmitter& emitter)
{
    Draw draw;
    emitter.GetPositionAndDirection(0.016f, draw.position, draw.direction);
    return draw;
}

bool IsUnit(const Math::Vector2D& v)
{
    return std::fabs(v.GetLength() - 1.0f) < kTolerance;
}

// A NaN fails this test, because comparisons with it are false; IsUnit rejects it the same way.
bool Near(float a, float b, float tolerance = kTolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// Each shape checked over many draws: where a particle may start and which
// way it may leave from there.
struct ShapeCase
{
    const char* name;
    // Returns a new object that the caller must own; the test puts it into a Core::Pointer at
    // once.
    std::function<Zemira::ParticleEmitter*()> make;
    // Runs once per draw, so it may only state what holds for a single particle; what must occur
    // somewhere among the draws belongs in directionsSeen.
    std::function<void(const Draw&)> check;
    // The distinct directions that must all occur (empty: not counted).
    std::set<std::pair<float, float>> directionsSeen = {};
};

TEST(ParticleEmitterTest, EachShapeEmitsOnlyWithinItsShapeAndLeavesTheWayItsShapeSays)
{
    const std::vector<ShapeCase> cases = {
        {"point, angles 90 to 90",
         []
         {
             auto* e = new Zemira::PointEmitter({3, 4});
             // Equal bounds pin the random angle. Degrees count from the x axis towards y, so 90
             // gives (0, 1), but only nearly, since cosine and sine round.
             e->SetAngles(90, 90);
             return e;
         },
         [](const Draw& d)
         {
             EXPECT_EQ(d.position, Math::Point2D(3, 4));
             EXPECT_TRUE(Near(d.direction.x, 0.0f) && Near(d.direction.y, 1.0f));
         }},
        {"line along x",
         [] {
             return new Zemira::LineEmitter({0, 0}, {10, 0});
         },
         [](const Draw& d)
         {
             EXPECT_EQ(d.position.y, 0.0f);
             EXPECT_TRUE(d.position.x >= 0.0f && d.position.x <= 10.0f) << d.position.x;
             // The line runs along (1, 0); turning (x, y) left gives (-y, x), here (0, 1). By the
             // same rule the next case, running along (0, 1), leaves along (-1, 0).
             EXPECT_EQ(d.direction, Math::Vector2D(0, 1)) << "the left-hand normal";
         }},
        {"line along y",
         [] {
             return new Zemira::LineEmitter({2, 0}, {2, 5});
         },
         [](const Draw& d)
         {
             EXPECT_EQ(d.position.x, 2.0f);
             EXPECT_TRUE(d.position.y >= 0.0f && d.position.y <= 5.0f);
             EXPECT_EQ(d.direction, Math::Vector2D(-1, 0));
         }},
        {"line of no length",
         [] {
             return new Zemira::LineEmitter({7, 7}, {7, 7});
         },
         [](const Draw& d)
         {
             EXPECT_EQ(d.position, Math::Point2D(7, 7));
             // A line without length has no normal. The direction must come out as zero, not as
             // the NaN that dividing by the length would give.
             EXPECT_EQ(d.direction, Math::Vector2D(0, 0));
         }},
        {"circle",
         [] {
             return new Zemira::CircleEmitter({3, 4}, 5);
         },
         [](const Draw& d)
         {
             const Math::Vector2D offset = d.position - Math::Point2D(3, 4);
             EXPECT_TRUE(Near(offset.GetLength(), 5.0f, 1e-3f)) << offset.GetLength();
             EXPECT_TRUE(IsUnit(d.direction));
             // Ties direction to position: the offset from the centre is the radius times the
             // direction, so particles leave straight outwards.
             EXPECT_TRUE(Near(offset.x, 5 * d.direction.x, 1e-3f) &&
                         Near(offset.y, 5 * d.direction.y, 1e-3f));
         }},
        {"circle of radius 0",
         [] {
             return new Zemira::CircleEmitter({3, 4}, 0);
         },
         [](const Draw& d)
         {
             EXPECT_EQ(d.position, Math::Point2D(3, 4));
             // With radius 0 the offset is zero and tells nothing about the direction, yet a unit
             // vector must still come out.
             EXPECT_TRUE(IsUnit(d.direction));
         }},
        {"disk",
         [] {
             return new Zemira::DiskEmitter({3, 4}, 5);
         },
         [](const Draw& d)
         {
             const Math::Vector2D offset = d.position - Math::Point2D(3, 4);
             EXPECT_LE(offset.GetLength(), 5.0f + 1e-3f);
             EXPECT_TRUE(IsUnit(d.direction));
             // Outwards from the centre.
             EXPECT_TRUE(Near(Math::CrossProduct(offset, d.direction), 0.0f, 1e-3f));
             // The zero cross product alone would also accept a particle heading for the centre;
             // the sign of the dot product rules that out. The small negative margin allows for
             // rounding close to the centre.
             EXPECT_GE(Math::DotProduct(offset, d.direction), -1e-4f);
         }},
        {"disk of radius 0",
         [] {
             return new Zemira::DiskEmitter({3, 4}, 0);
         },
         [](const Draw& d)
         {
             EXPECT_EQ(d.position, Math::Point2D(3, 4));
             EXPECT_TRUE(IsUnit(d.direction));
         }},
        {"rectangle border",
         [] { return new Zemira::RectangleEmitter(0, 0, 100, 50); },
         [](const Draw& d)
         {
             // A corner lies on two sides, so the direction decides which side is tested. The
             // sides at 0 are compared exactly, the far ones at 100 and 50 with a tolerance for
             // rounding.
             const Math::Point2D& p = d.position;
             const bool inX = p.x >= 0 && p.x <= 100;
             const bool inY = p.y >= 0 && p.y <= 50;
             // On the edge its direction names, leaving outwards.
             if (d.direction == Math::Vector2D(0, -1))
                 EXPECT_TRUE(p.y == 0 && inX) << p.x << ", " << p.y;
             else if (d.direction == Math::Vector2D(1, 0))
                 EXPECT_TRUE(Near(p.x, 100) && inY) << p.x << ", " << p.y;
             else if (d.direction == Math::Vector2D(0, 1))
                 EXPECT_TRUE(Near(p.y, 50) && inX) << p.x << ", " << p.y;
             else if (d.direction == Math::Vector2D(-1, 0))
                 EXPECT_TRUE(p.x == 0 && inY) << p.x << ", " << p.y;
             else
                 ADD_FAILURE() << "direction " << d.direction.x << ", " << d.direction.y;
         },
         {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}},
        {"filled rectangle",
         [] { return new Zemira::FilledRectangleEmitter(10, 20, 100, 50); },
         [](const Draw& d)
         {
             // The arguments are a corner and a size, so x ends at 10 + 100 = 110 and y at 20 + 50
             // = 70.
             EXPECT_TRUE(d.position.x >= 10 && d.position.x <= 110) << d.position.x;
             EXPECT_TRUE(d.position.y >= 20 && d.position.y <= 70) << d.position.y;
             const std::set<std::pair<float, float>> axes = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
             EXPECT_TRUE(axes.count({d.direction.x, d.direction.y}))
                 << d.direction.x << ", " << d.direction.y;
         },
         {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}},
    };

    Zemira::RandomSeed(2024);
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Core::Pointer<Zemira::ParticleEmitter> emitter = c.make();
        std::set<std::pair<float, float>> seen;
        // Stops at the first failure instead of repeating it up to 2000 times. HasFailure covers
        // the whole running test, so later shapes then draw nothing and the first message is the
        // one to read.
        for (int i = 0; i < kDraws && !::testing::Test::HasFailure(); ++i)
        {
            const Draw draw = DrawFrom(*emitter);
            c.check(draw);
            // Pairs are matched as exact floats, which works for the rectangles because their
            // directions are whole numbers.
            seen.insert({draw.direction.x, draw.direction.y});
        }
        for (const auto& direction : c.directionsSeen)
            EXPECT_TRUE(seen.count(direction)) << direction.first << ", " << direction.second;
    }
}

// The spread matters as much as the bounds: the default point emitter sends
// particles every way, the filled rectangle fills its whole area whatever
// direction it draws, and the disk reaches both its centre and its rim.
TEST(ParticleEmitterTest, ShapesCoverTheirWholeRange)
{
    Zemira::RandomSeed(99);
    Zemira::PointEmitter point({0, 0});
    bool quadrant[4] = {};
    for (int i = 0; i < kDraws; ++i)
    {
        const Math::Vector2D d = DrawFrom(point).direction;
        EXPECT_TRUE(IsUnit(d));
        // A negative x adds 1 and a negative y adds 2, so (-0.6, 0.8) marks quadrant 1 and (-0.6,
        // -0.8) quadrant 3.
        quadrant[(d.x < 0 ? 1 : 0) + (d.y < 0 ? 2 : 0)] = true;
    }
    EXPECT_TRUE(quadrant[0] && quadrant[1] && quadrant[2] && quadrant[3]);

    Zemira::FilledRectangleEmitter filled(10, 20, 100, 50);
    // Per direction drawn: points found in each corner quarter of the area.
    std::set<std::tuple<float, float, int>> cells;
    for (int i = 0; i < kDraws; ++i)
    {
        const Draw d = DrawFrom(filled);
        // The area is halved at x = 10 + 100 / 2 = 60 and y = 20 + 50 / 2 = 45. A particle at (70,
        // 30) leaving along (0, 1) is stored as (0, 1, 1). Four directions times four quarters
        // make the 16 entries expected below.
        cells.insert(
            {d.direction.x, d.direction.y, (d.position.x > 60 ? 1 : 0) + (d.position.y > 45 ? 2 : 0)});
    }
    EXPECT_EQ(cells.size(), 16u) << "every side's direction with points all over the rectangle";

    Zemira::DiskEmitter disk({0, 0}, 10);
    // Both start at the opposite end of their range, so the first draw already replaces them
    // unless it lies exactly there.
    float nearest = 10, farthest = 0;
    for (int i = 0; i < kDraws; ++i)
    {
        const float r = (DrawFrom(disk).position - Math::Point2D(0, 0)).GetLength();
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
    }
    // If points were spread evenly by area, only (0.5 / 10) squared, or 0.25 percent, would fall
    // this close: about 5 of 2000. Fewer draws or a tighter bound could make the check hang on the
    // seed.
    EXPECT_LT(nearest, 0.5f);
    EXPECT_GT(farthest, 9.5f);
}

TEST(ParticleEmitterTest, AnEmitterWithoutAScriptLeavesTheCallersValues)
{
    // The base class itself, with no script name set. Position and direction are passed in as well
    // as out, so values the emitter does not touch must survive.
    Zemira::ParticleEmitter emitter;
    Math::Point2D position(5, 6);
    Math::Vector2D direction(0.6f, 0.8f);
    emitter.Update(0.5f);
    emitter.GetPositionAndDirection(0.5f, position, direction);
    EXPECT_EQ(position, Math::Point2D(5, 6));
    EXPECT_EQ(direction, Math::Vector2D(0.6f, 0.8f));
}

// Every class, with fields that differ from its defaults.
std::vector<Core::Pointer<Zemira::ParticleEmitter>> EveryEmitter()
{
    auto* point = new Zemira::PointEmitter({1, 2});
    point->SetAngles(30, 60);
    auto* scripted = new Zemira::ParticleEmitter();
    // Only the name is set, which gives the copy and the record a script name that is not empty to
    // carry over.
    scripted->SetScriptName("sparks.lua");
    return {scripted,
            point,
            new Zemira::LineEmitter({1, 2}, {3, 4}),
            new Zemira::CircleEmitter({5, 6}, 7),
            new Zemira::DiskEmitter({8, 9}, 10),
            new Zemira::RectangleEmitter(1, 2, 3, 4),
            new Zemira::FilledRectangleEmitter(5, 6, 7, 8)};
}

TEST(ParticleEmitterTest, AClonedEmitterIsOfTheSameClassWithTheSameFieldsAndNoScript)
{
    for (const Core::Pointer<Zemira::ParticleEmitter>& emitter : EveryEmitter())
    {
        SCOPED_TRACE(emitter->GetClassName());
        Core::Pointer<Zemira::ParticleEmitter> copy = static_cast<Zemira::ParticleEmitter*>(emitter->Clone());
        // Must hold before the rest means anything: a Clone that returned the same object would
        // pass the equality checks below.
        ASSERT_NE(copy.Get(), emitter.Get());
        EXPECT_STREQ(copy->GetClassName(), emitter->GetClassName());
        EXPECT_EQ(copy->GetScriptName(), emitter->GetScriptName());
        EXPECT_FALSE(copy->IsScriptCloned());
        // The copy takes over the script's name but no running engine.
        EXPECT_EQ(copy->GetScriptEngine(), nullptr);
        // The stored form holds every field: equal records, equal emitters.
        EXPECT_EQ(WriteObjectBytes(copy.Get()), WriteObjectBytes(emitter.Get()));
    }
}

TEST(ParticleEmitterTest, EveryEmitterComesBackFromItsRecordAsItsOwnClass)
{
    for (const Core::Pointer<Zemira::ParticleEmitter>& emitter : EveryEmitter())
    {
        SCOPED_TRACE(emitter->GetClassName());
        const Bytes bytes = WriteObjectBytes(emitter.Get());
        // Starts as true so that a read which never reports its result cannot pass for a success.
        bool failed = true;
        Core::Pointer<Zemira::ParticleEmitter> loaded =
            ReadObjectBytes<Zemira::ParticleEmitter>(bytes, &failed);
        ASSERT_FALSE(failed);
        ASSERT_TRUE(loaded);
        EXPECT_STREQ(loaded->GetClassName(), emitter->GetClassName());
        // Writing the loaded object again must give the same bytes, which also shows that fields
        // differing from the defaults were really read.
        EXPECT_EQ(WriteObjectBytes(loaded.Get()), bytes);

        // Cut anywhere, the record fails to load.
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            // Lengths run from the empty record to one byte short of the whole. The successful
            // read above set the flag to false, so a read does write it when it succeeds, and a
            // cut that loaded would not be hidden by the previous failure.
            ReadObjectBytes<Zemira::ParticleEmitter>(Bytes(bytes.begin(), bytes.begin() + length), &failed);
            EXPECT_TRUE(failed) << "cut at " << length;
        }
    }
}

} // namespace
