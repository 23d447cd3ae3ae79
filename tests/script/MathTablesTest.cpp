// The shape words, driven from scripts.
#include <functional>
#include <gtest/gtest.h>

#include "foundation/core/Core_ScriptObject.h"
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_Line2D.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Ray2D.h"
#include "tests/script/ScriptTestSupport.h"

namespace
{
using Math::Circle2D;
using Math::Line2D;
using Math::LineSegment2D;
using Math::Point2D;
using Math::Ray2D;
using Math::Vector2D;

// Puts shapes into Lua globals, runs short chunks that call their words, and compares the results
// as written-out strings. The fixture's helpers hand the script a value of its own, while the last
// test pushes a shape that C++ keeps, to show that script changes reach it. In the table-driven
// test a row's setup must run before its code, because the code finds its shapes by global name.
// The rows share one Lua state, so globals of earlier rows stay until a later setup replaces them.
class MathTablesTest : public ScriptTest
{
public:
    // The segment is a temporary that ends with the push statement, so the script must hold a
    // value rather than a reference. The type string is the name getmetatable later gives back in
    // the results.
    void Segment(const char* name, float x1, float y1, float x2, float y2)
    {
        Core::PushValueToScript(state, LineSegment2D(Point2D(x1, y1), Point2D(x2, y2)), "LineSegment2D");
        SetGlobalFromTop(name);
    }
    void Circle(const char* name, float x, float y, float r)
    {
        Core::PushValueToScript(state, Circle2D(Point2D(x, y), r), "Circle2D");
        SetGlobalFromTop(name);
    }
    // The second pair is a direction, not a second point: (5, 0, 1, 0) starts at X 5 and runs
    // towards positive X.
    void Ray(const char* name, float x, float y, float dx, float dy)
    {
        Core::PushValueToScript(state, Ray2D(Point2D(x, y), Vector2D(dx, dy)), "Ray2D");
        SetGlobalFromTop(name);
    }
    // Takes a point on the line and a direction, which GetDirection hands back unscaled: (3, 4)
    // stays (3, 4).
    void Line(const char* name, float x, float y, float dx, float dy)
    {
        Core::PushValueToScript(state, Line2D(Point2D(x, y), Vector2D(dx, dy)), "Line2D");
        SetGlobalFromTop(name);
    }
};

TEST_F(MathTablesTest, ShapeWordsGiveTheTestsResults)
{
    struct Case
    {
        const char* name;
        // Gets the fixture as a parameter because the lambdas capture nothing. The helpers are
        // public so that a lambda can call them through this base-class reference.
        std::function<void(MathTablesTest&)> setup;
        const char* code;
        std::vector<std::string> expected;
    };
    // A row must set each global its code names, or it would pick up a shape left by an earlier
    // row. Parentheses round a call keep only its first result, the code.
    const Case cases[] = {
        {"crossing segments",
         [](MathTablesTest& t)
         {
             // The diagonals meet at (1, 1). Both inputs end at X 2, so the 0 read from the third
             // result shows that it is neither of them.
             t.Segment("a", 0, 0, 2, 2);
             t.Segment("b", 0, 2, 2, 0);
         },
         "local c, p, o = a:ClassifyToLineSegment(b) return c, p.X, p.Y, o:GetPointB().X",
         {"0", "1", "1", "0"}},
        {"collinear overlap as a new segment",
         [](MathTablesTest& t)
         {
             // The second segment lies wholly inside the first, so the overlap runs from 2 to 5.
             t.Segment("a", 0, 0, 10, 0);
             t.Segment("b", 2, 0, 5, 0);
         },
         "local c, p, o = a:ClassifyToLineSegment(b) return c, getmetatable(o), o:GetPointA().X, "
         "o:GetPointB().X",
         {"19", "LineSegment2D", "2", "5"}},
        {"segment given as two points",
         [](MathTablesTest& t) { t.Segment("a", 0, 0, 2, 2); },
         "return (a:ClassifyToLineSegment({ X = 0, Y = 2 }, { X = 2, Y = 0 }))",
         {"0"}},
        {"segment through a circle",
         [](MathTablesTest& t)
         {
             // The segment enters the unit circle at X -1 and leaves at X 1; the points come in
             // that order, from A to B.
             t.Segment("a", -2, 0, 2, 0);
             t.Circle("c", 0, 0, 1);
         },
         "local code, p, q = a:ClassifyToCircle(c) return code, p.X, q.X",
         {"15", "-1", "1"}},
        {"tangent segment",
         [](MathTablesTest& t)
         {
             t.Segment("a", -2, 1, 2, 1);
             t.Circle("c", 0, 0, 1);
         },
         "local touches, p = a:Tangent(c) return touches, p.X, p.Y",
         {"true", "0", "1"}},
        {"segment relations",
         [](MathTablesTest& t)
         {
             // Segment angles are in radians: a right angle is 1.5708. The line words further down
             // answer in degrees.
             t.Segment("a", 0, 0, 1, 0);
             t.Segment("b", 0, 0, 0, 1);
         },
         "return a:Perpendicular(b), a:Parallel(b), a:Alligned(a), string.format('%.4f', a:AngleBetween(b))",
         {"true", "false", "true", "1.5708"}},
        {"circle against a centre and a radius",
         [](MathTablesTest& t) { t.Circle("c", 0, 0, 3); },
         "return (c:ClassifyToCircle({ X = 1, Y = 0 }, 1))",
         {"26"}},
        {"touching circles",
         [](MathTablesTest& t)
         {
             // The centres are 4 apart and the radii add up to 3 + 1 = 4, so the circles share the
             // single point (3, 0).
             t.Circle("c", 0, 0, 3);
             t.Circle("d", 4, 0, 1);
         },
         "local code, p = c:ClassifyToCircle(d) return code, p.X, p.Y",
         {"28", "3", "0"}},
        {"collinear rays overlap in a new ray",
         [](MathTablesTest& t)
         {
             t.Ray("r", 0, 0, 1, 0);
             t.Ray("s", 5, 0, 1, 0);
         },
         "local c, p, o, ray = r:ClassifyToRay(s) return c, getmetatable(ray), ray:GetOrigin().X",
         {"23", "Ray2D", "5"}},
        {"perpendicular lines in degrees, rays against lines",
         [](MathTablesTest& t)
         {
             // The ray climbs from (0, -1) parallel to the second line and meets the first at X 0.
             t.Line("l", 0, 0, 1, 0);
             t.Line("m", 0, 0, 0, 1);
             t.Ray("r", 0, -1, 0, 1);
         },
         "local c, p = l:ClassifyToRay(r) return string.format('%.3f', l:AngleBetween(m)), r:Parallel(m), c, "
         "p.X",
         {"90.000", "true", "0", "0"}},
        {"missing directions",
         [](MathTablesTest& t)
         {
             // Called without an argument, SetDirection zeroes a ray's direction but leaves a
             // line's as it was.
             t.Ray("r", 0, 0, 3, 4);
             t.Line("l", 0, 0, 3, 4);
         },
         "r:SetDirection() l:SetDirection() local d, e = r:GetDirection(), l:GetDirection() return d.X, d.Y, "
         "e.X, e.Y",
         {"0", "0", "3", "4"}},
        {"words that need an argument give nothing without one",
         [](MathTablesTest& t)
         {
             // Counting with select tells a word that returns nothing from one that returns nil.
             t.Segment("a", 0, 0, 1, 0);
             t.Circle("c", 0, 0, 1);
         },
         "return select('#', a:ClassifyToCircle()), select('#', a:Alligned()), select('#', "
         "c:ClassifyToCircle())",
         {"0", "0", "0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.setup(*this);
        EXPECT_EQ(Values(c.code), c.expected);
    }
}

TEST_F(MathTablesTest, AShapeOfTheEngineIsChangedInPlace)
{
    // This local must outlive the chunks below, since the global refers to it and not to a copy.
    LineSegment2D segment(Point2D(0, 0), Point2D(1, 1));
    segment.PushToLua(state);
    SetGlobalFromTop("s");
    Run("s:SetPointB({ X = 7, Y = 8 })");
    EXPECT_EQ(segment.b, Point2D(7, 8));
    // A copy a word returns is the script's own.
    Run("local c, p, o = s:ClassifyToLineSegment(s) o:SetPointA({ X = 100, Y = 0 })");
    // Classifying the segment against itself still hands out a separate object: moving that one's
    // A to X 100 leaves this A at the origin.
    EXPECT_EQ(segment.a, Point2D(0, 0));
}
} // namespace
