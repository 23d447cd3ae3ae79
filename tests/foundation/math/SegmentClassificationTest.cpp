/*
 * Checks the result codes and output shapes that segments, rays, lines, circles and points give
 * when classified against each other. The larger tests walk tables whose rows hold the inputs, the
 * expected code and optional outputs. For those tables the outputs start as kUntouched, so an
 * empty optional means the method must not have written there. The segment tests against circles
 * and rays are also run from the other shape, with the same outputs expected. The closing tests
 * cover distances, direction relations, angles and default values.
 */
#include <gtest/gtest.h>

#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_Line2D.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Ray2D.h"
#include "tests/foundation/math/MathTestHelpers.h"

#include <cmath>
#include <optional>

using namespace Math;
using MathTest::kUntouched;
using MathTest::Near;

namespace
{
// One pair of segments with two expected codes, because the member test and the static test differ
// on nearly collinear input: the member test accepts a band around the line that the static one
// does not.
struct SegmentPairCase
{
    const char* name;
    LineSegment2D self;
    LineSegment2D other;
    ClassificationResult member;  // ClassifyToLineSegment
    ClassificationResult exact;   // ClassifySegments
    std::optional<Point2D> point; // written only for INTERSECT
    // The order of the ends counts. In a partial overlap, a is the end of the shorter segment that
    // lies inside the longer one, and b is the longer one's end: 0..10 against -3..4 gives 4 to 0,
    // not 0 to 4.
    std::optional<LineSegment2D> overlap;
};

LineSegment2D Seg(float ax, float ay, float bx, float by)
{
    return LineSegment2D(Point2D(ax, ay), Point2D(bx, by));
}

// The member test's band is on a cross product that is not divided by length, so the distance it
// allows shrinks as this segment grows. At length 10 an offset of 0.05 gives 0.5 and is collinear,
// while 0.5 gives 5 and is parallel; at length 1 an offset of 1 is still inside. The rows with
// equal codes and exact coordinates also fix the order of the overlap's ends for each mix of
// lengths and directions.
const SegmentPairCase kSegmentPairs[] = {
    {"crossing", Seg(0, 0, 2, 2), Seg(0, 2, 2, 0), INTERSECT, INTERSECT, Point2D(1, 1), {}},
    {"lines meet outside the other",
     Seg(0, 0, 1, 0),
     Seg(2, 1, 3, 2),
     NO_INTERSECTION,
     NO_INTERSECTION,
     {},
     {}},
    {"touching at an end point", Seg(0, 0, 1, 0), Seg(1, 0, 1, 1), INTERSECT, INTERSECT, Point2D(1, 0), {}},
    {"parallel apart", Seg(0, 0, 10, 0), Seg(0, 0.5f, 10, 0.5f), PARALLEL, PARALLEL, {}, {}},
    // Cross product -0.5: inside the member test's collinearity band of 1.
    {"nearly collinear overlapping",
     Seg(0, 0, 10, 0),
     Seg(0, 0.05f, 10, 0.05f),
     COINCIDENT,
     PARALLEL,
     {},
     Seg(0, 0, 10, 0)},
    // Cross product exactly -1: still collinear for the member test.
    {"parallel at the band's edge", Seg(0, 0, 1, 0), Seg(2, 1, 3, 1), COLLINEAR_APART, PARALLEL, {}, {}},
    {"parallel at the band's other edge",
     Seg(0, 0, 1, 0),
     Seg(2, -1, 3, -1),
     COLLINEAR_APART,
     PARALLEL,
     {},
     {}},
    {"parallel just outside the band",
     Seg(0, 0, 1, 0),
     Seg(2, -1.01f, 3, -1.01f),
     PARALLEL,
     PARALLEL,
     {},
     {}},
    // Cross product of the directions 0.0002: parallel for both tests.
    {"angle within the parallel tolerance",
     Seg(0, 0, 1, 0),
     Seg(0, 0.1f, 0.5f, 0.1002f),
     COINCIDENT,
     PARALLEL,
     {},
     Seg(0, 0.1f, 0.5f, 0.1002f)},
    {"angle just past the parallel tolerance",
     Seg(0, 0, 1, 0),
     Seg(0.5f, 0.1f, 1.5f, 0.1006f),
     NO_INTERSECTION,
     NO_INTERSECTION,
     {},
     {}},
    {"other inside this", Seg(0, 0, 10, 0), Seg(2, 0, 5, 0), COINCIDENT, COINCIDENT, {}, Seg(2, 0, 5, 0)},
    {"shorter other, same direction",
     Seg(0, 0, 10, 0),
     Seg(8, 0, 15, 0),
     COINCIDENT,
     COINCIDENT,
     {},
     Seg(8, 0, 10, 0)},
    {"shorter other, opposite direction",
     Seg(0, 0, 10, 0),
     Seg(15, 0, 8, 0),
     COINCIDENT,
     COINCIDENT,
     {},
     Seg(8, 0, 10, 0)},
    {"shorter other, start outside, same",
     Seg(0, 0, 10, 0),
     Seg(-3, 0, 4, 0),
     COINCIDENT,
     COINCIDENT,
     {},
     Seg(4, 0, 0, 0)},
    {"shorter other, end outside, opposite",
     Seg(0, 0, 10, 0),
     Seg(4, 0, -3, 0),
     COINCIDENT,
     COINCIDENT,
     {},
     Seg(4, 0, 0, 0)},
    {"this inside other", Seg(2, 0, 5, 0), Seg(0, 0, 10, 0), COINCIDENT, COINCIDENT, {}, Seg(2, 0, 5, 0)},
    {"longer other, A inside, same",
     Seg(5, 0, 15, 0),
     Seg(0, 0, 10, 0),
     COINCIDENT,
     COINCIDENT,
     {},
     Seg(5, 0, 10, 0)},
    {"longer other, A inside, opposite",
     Seg(5, 0, 15, 0),
     Seg(10, 0, 0, 0),
     COINCIDENT,
     COINCIDENT,
     {},
     Seg(5, 0, 10, 0)},
    {"longer other, B inside, same",
     Seg(-5, 0, 5, 0),
     Seg(0, 0, 20, 0),
     COINCIDENT,
     COINCIDENT,
     {},
     Seg(5, 0, 0, 0)},
    {"longer other, B inside, opposite",
     Seg(-5, 0, 5, 0),
     Seg(20, 0, 0, 0),
     COINCIDENT,
     COINCIDENT,
     {},
     Seg(5, 0, 0, 0)},
    {"collinear apart", Seg(0, 0, 1, 0), Seg(2, 0, 3, 0), COLLINEAR_APART, COLLINEAR_APART, {}, {}},
    // Vertical segments: positions along the line are taken from y.
    {"vertical overlap", Seg(0, 0, 0, 10), Seg(0, 2, 0, 5), COINCIDENT, COINCIDENT, {}, Seg(0, 2, 0, 5)},
    {"vertical apart", Seg(0, 0, 0, 1), Seg(0, 3, 0, 2), COLLINEAR_APART, COLLINEAR_APART, {}, {}},
};

// Readable names in failure messages instead of a byte dump.
void PrintTo(const SegmentPairCase& c, std::ostream* out)
{
    *out << c.name;
}

// Needs no members or set-up: a case carries its whole input, and the test body creates its own
// outputs.
class SegmentPairTest : public ::testing::TestWithParam<SegmentPairCase>
{
};

// Runs both classifications on one case. ClassifyToLineSegment also fills the outputs, while
// ClassifySegments gives just a code, so the checks on point and overlap below concern the member
// test alone.
TEST_P(SegmentPairTest, MemberAndCodeOnlyTests)
{
    const SegmentPairCase& c = GetParam();
    Point2D point = kUntouched;
    LineSegment2D overlap(kUntouched, kUntouched);

    EXPECT_EQ(c.self.ClassifyToLineSegment(c.other, point, overlap), c.member);
    EXPECT_EQ(LineSegment2D::ClassifySegments(c.self, c.other), c.exact);

    if (c.point)
    {
        EXPECT_TRUE(Near(point, *c.point));
    }
    else
    {
        // Finding the marker value here shows that a result other than INTERSECT leaves the
        // caller's point as it was.
        EXPECT_EQ(point, kUntouched);
    }
    if (c.overlap)
    {
        // Each end is compared with its own counterpart, so an overlap with the right extent but
        // swapped ends fails.
        EXPECT_TRUE(Near(overlap.a, c.overlap->a));
        EXPECT_TRUE(Near(overlap.b, c.overlap->b));
    }
    else
    {
        EXPECT_EQ(overlap.a, kUntouched);
        EXPECT_EQ(overlap.b, kUntouched);
    }
}

// The last argument turns a case's text into its test name. GoogleTest accepts only letters,
// digits and underscores there and needs the names to be unique, so two cases must differ in more
// than punctuation: "a, b" and "a; b" would both become "a__b".
INSTANTIATE_TEST_SUITE_P(Cases, SegmentPairTest, ::testing::ValuesIn(kSegmentPairs),
                         [](const auto& info)
                         {
                             std::string name = info.param.name;
                             for (char& ch : name)
                             {
                                 // isalnum is undefined for negative values other than EOF, which
                                 // a plain char outside ASCII can have; the cast keeps the
                                 // argument in range.
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                 {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(SegmentPair, DegenerateSegmentsGiveAnAnswerWithoutFailing)
{
    Point2D point;
    LineSegment2D overlap;
    LineSegment2D dot = Seg(1, 1, 1, 1);
    // The dot lies on the diagonal from (0, 0) to (2, 2), so it is a zero-length segment inside
    // the other, and the overlap must start at the dot itself.
    EXPECT_EQ(dot.ClassifyToLineSegment(Seg(0, 0, 2, 2), point, overlap), COINCIDENT);
    EXPECT_EQ(overlap.a, Point2D(1, 1));
    EXPECT_EQ(Seg(0, 0, 0, 0).ClassifyToLineSegment(Seg(0, 0, 0, 0), point, overlap), COLLINEAR_APART);
    // A zero direction has a cross product of 0 with any other, so points without extent take the
    // collinear path, even when they are apart.
    EXPECT_EQ(LineSegment2D::ClassifySegments(Seg(0, 0, 0, 0), Seg(5, 5, 5, 5)), COLLINEAR_APART);
}

// ---------------------------------------------------------------------------
// Segment, ray and line against the unit circle at the origin.

struct CircleCase
{
    // Appears in the failure trace, since the rows of a table all run inside one test.
    const char* name;
    ClassificationResult expected;
    // The points stand in the order in which they are reported, so swapping first and second makes
    // a row fail. With a single point, second stays empty.
    std::optional<Point2D> first;
    std::optional<Point2D> second;
};

// The outputs must come in by reference. Callers classify inside the argument list of this very
// call, and the order in which arguments are evaluated is not fixed; a copy could be taken before
// the points are written, while a reference is read only in the body.
void ExpectCircleResult(const CircleCase& c, ClassificationResult actual, const Point2D& first,
                        const Point2D& second)
{
    // Adds the row's name to each failure reported until this function returns.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(actual, c.expected);
    if (c.first)
    {
        EXPECT_TRUE(Near(first, *c.first));
    }
    else
    {
        EXPECT_EQ(first, kUntouched);
    }
    if (c.second)
    {
        EXPECT_TRUE(Near(second, *c.second));
    }
    else
    {
        EXPECT_EQ(second, kUntouched);
    }
}

const Circle2D kUnitCircle(Point2D(0, 0), 1.0f);

TEST(SegmentCircle, CrossingTouchingAndMissing)
{
    struct Row
    {
        LineSegment2D segment;
        CircleCase expect;
    };
    // Points are ordered from the segment's start. From (-2, 0) to (2, 0), x = -2 + 4t meets the
    // circle at t = 0.25 and 0.75, and reversing the segment swaps them. Only t from 0 to 1
    // counts: from (0, 0) to (2, 0) the solutions are -0.5 and 0.5, leaving one point, and the
    // segment wholly inside has -0.5 and 1.5, leaving none.
    const Row rows[] = {
        {Seg(-2, 0, 2, 0), {"through", TWO_POINTS, Point2D(-1, 0), Point2D(1, 0)}},
        {Seg(2, 0, -2, 0), {"through, reversed", TWO_POINTS, Point2D(1, 0), Point2D(-1, 0)}},
        {Seg(0, 0, 2, 0), {"from inside", ONE_POINT, Point2D(1, 0), {}}},
        {Seg(-2, 0, 0, 0), {"ends inside", ONE_POINT, Point2D(-1, 0), {}}},
        {Seg(-0.5f, 0, 0.5f, 0), {"wholly inside", NO_INTERSECTION, {}, {}}},
        {Seg(2, 0, 3, 0), {"beyond", NO_INTERSECTION, {}, {}}},
        {Seg(-2, 1, 2, 1), {"tangent", TANGENT, Point2D(0, 1), {}}},
        {Seg(1, 1, 3, 1), {"tangent point before the segment", NO_INTERSECTION, {}, {}}},
        {Seg(-2, 2, 2, 2), {"missing", NO_INTERSECTION, {}, {}}},
    };
    for (const Row& row : rows)
    {
        Point2D first = kUntouched, second = kUntouched;
        ExpectCircleResult(row.expect, row.segment.ClassifyToCircle(kUnitCircle, first, second), first,
                           second);

        // The circle's test is the segment's test.
        Point2D first2 = kUntouched, second2 = kUntouched;
        // Separate outputs, again starting from the marker, make sure the second call's own writes
        // are compared and not what the first call left behind.
        EXPECT_EQ(kUnitCircle.ClassifyToLineSegment(row.segment, first2, second2), row.expect.expected);
        EXPECT_EQ(first2, first);
        EXPECT_EQ(second2, second);
    }
}

TEST(SegmentCircle, TangentNeedsTheTouchingPointOnTheSegment)
{
    Point2D point = kUntouched;
    EXPECT_TRUE(Seg(-2, 1, 2, 1).Tangent(kUnitCircle, point));
    EXPECT_TRUE(Near(point, Point2D(0, 1)));

    point = kUntouched;
    // The line y = 1 touches the circle at (0, 1), but that is t = -0.5 on this segment. The next
    // two segments cut and miss the circle. None of the three may write, so one check of point
    // afterwards covers them all.
    EXPECT_FALSE(Seg(1, 1, 3, 1).Tangent(kUnitCircle, point));
    EXPECT_FALSE(Seg(-2, 0, 2, 0).Tangent(kUnitCircle, point));
    EXPECT_FALSE(Seg(-2, 2, 2, 2).Tangent(kUnitCircle, point));
    EXPECT_EQ(point, kUntouched);
}

TEST(RayCircle, PositionsAheadOfTheOriginOnly)
{
    struct Row
    {
        Ray2D ray;
        CircleCase expect;
    };
    // Solutions at t >= 0 count, the origin included. From (-1, 0) they are t = 0 and 2, giving
    // two points; from (1, 0) they are t = -2 and 0, giving just the origin. From (2, 0) they are
    // -3 and -1, giving none.
    const Row rows[] = {
        {Ray2D(Point2D(-2, 0), Vector2D(1, 0)), {"through", TWO_POINTS, Point2D(-1, 0), Point2D(1, 0)}},
        {Ray2D(Point2D(0, 0), Vector2D(1, 0)), {"from inside", ONE_POINT, Point2D(1, 0), {}}},
        // Starting on the circle: its origin is the first of two points.
        {Ray2D(Point2D(-1, 0), Vector2D(1, 0)),
         {"starting on it", TWO_POINTS, Point2D(-1, 0), Point2D(1, 0)}},
        {Ray2D(Point2D(1, 0), Vector2D(1, 0)), {"starting on it, leaving", ONE_POINT, Point2D(1, 0), {}}},
        {Ray2D(Point2D(2, 0), Vector2D(1, 0)), {"pointing away", NO_INTERSECTION, {}, {}}},
        // A touching ray reports one point, not a tangent.
        {Ray2D(Point2D(-2, 1), Vector2D(1, 0)), {"touching", ONE_POINT, Point2D(0, 1), {}}},
        {Ray2D(Point2D(2, 1), Vector2D(1, 0)), {"touching behind", NO_INTERSECTION, {}, {}}},
        {Ray2D(Point2D(-2, 2), Vector2D(1, 0)), {"missing", NO_INTERSECTION, {}, {}}},
    };
    for (const Row& row : rows)
    {
        Point2D first = kUntouched, second = kUntouched;
        ExpectCircleResult(row.expect, row.ray.ClassifyToCircle(kUnitCircle, first, second), first, second);
    }

    Point2D point = kUntouched;
    // The classification reports this ray as ONE_POINT, so Tangent is the call that tells a touch
    // from a single crossing.
    EXPECT_TRUE(Ray2D(Point2D(-2, 1), Vector2D(1, 0)).Tangent(kUnitCircle, point));
    EXPECT_TRUE(Near(point, Point2D(0, 1)));
    point = kUntouched;
    // The touching point (0, 1) lies at t = -2, behind the origin, so there is no tangent and
    // nothing is written.
    EXPECT_FALSE(Ray2D(Point2D(2, 1), Vector2D(1, 0)).Tangent(kUnitCircle, point));
    EXPECT_EQ(point, kUntouched);
}

TEST(LineCircle, TwoPointsAreReportedAsIntersect)
{
    struct Row
    {
        Line2D line;
        CircleCase expect;
    };
    // Two crossings carry the code INTERSECT here, where segments and rays give TWO_POINTS; code
    // that handles several shapes has to accept both. The points still follow the line's
    // direction, with (-1, 0) before (1, 0).
    const Row rows[] = {
        {Line2D(Point2D(0, 0), Vector2D(1, 0)), {"through", INTERSECT, Point2D(-1, 0), Point2D(1, 0)}},
        {Line2D(Point2D(5, 1), Vector2D(1, 0)), {"tangent", TANGENT, Point2D(0, 1), {}}},
        {Line2D(Point2D(0, 2), Vector2D(1, 0)), {"missing", NO_INTERSECTION, {}, {}}},
    };
    for (const Row& row : rows)
    {
        Point2D first = kUntouched, second = kUntouched;
        ExpectCircleResult(row.expect, row.line.ClassifyToCircle(kUnitCircle, first, second), first, second);
    }

    // A line has no range: a touching point far from the line's point still counts.
    Point2D point = kUntouched;
    EXPECT_TRUE(Line2D(Point2D(5, 1), Vector2D(1, 0)).Tangent(kUnitCircle, point));
    EXPECT_TRUE(Near(point, Point2D(0, 1)));
    // A line through the centre cuts the circle twice, which is not a touch.
    EXPECT_FALSE(Line2D(Point2D(0, 0), Vector2D(1, 0)).Tangent(kUnitCircle, point));
}

// ---------------------------------------------------------------------------
// Segment against a ray, and the line tests.

TEST(SegmentRay, CrossingCollinearAndParallel)
{
    // A row fills either point or overlap, or neither: an INTERSECT result has a point, a
    // COINCIDENT one has an overlap, and the other codes leave both outputs alone.
    struct Row
    {
        const char* name;
        LineSegment2D segment;
        Ray2D ray;
        ClassificationResult expected;
        std::optional<Point2D> point;
        std::optional<LineSegment2D> overlap;
    };
    const Ray2D alongX(Point2D(0, 0), Vector2D(1, 0));
    // A partial overlap runs from the segment's end ahead of the origin to the origin, whichever
    // end that is: (2, 0) to (-2, 0) and its reverse both give (2, 0) to (0, 0). If the segment
    // only reaches the origin with one end, the shared part is a single point and the code is
    // INTERSECT. The vertical ray has no x extent, so its positions must come from y.
    const Row rows[] = {
        {"crossing", Seg(0, -1, 0, 1), Ray2D(Point2D(-1, 0), Vector2D(1, 0)), INTERSECT, Point2D(0, 0), {}},
        {"segment behind the origin",
         Seg(0, -1, 0, 1),
         Ray2D(Point2D(1, 0), Vector2D(1, 0)),
         NO_INTERSECTION,
         {},
         {}},
        {"ray misses the segment's extent", Seg(0, 1, 0, 3), alongX, NO_INTERSECTION, {}, {}},
        {"parallel", Seg(0, 1, 2, 1), alongX, PARALLEL, {}, {}},
        {"ahead of the origin", Seg(2, 0, 4, 0), alongX, COINCIDENT, {}, Seg(2, 0, 4, 0)},
        {"A ahead, B behind", Seg(2, 0, -2, 0), alongX, COINCIDENT, {}, Seg(2, 0, 0, 0)},
        {"A behind, B ahead", Seg(-2, 0, 2, 0), alongX, COINCIDENT, {}, Seg(2, 0, 0, 0)},
        {"B at the origin", Seg(-2, 0, 0, 0), alongX, INTERSECT, Point2D(0, 0), {}},
        {"A at the origin", Seg(0, 0, -2, 0), alongX, INTERSECT, Point2D(0, 0), {}},
        {"wholly behind", Seg(-4, 0, -2, 0), alongX, COLLINEAR_APART, {}, {}},
        {"vertical ray",
         Seg(0, 3, 0, 5),
         Ray2D(Point2D(0, 0), Vector2D(0, 2)),
         COINCIDENT,
         {},
         Seg(0, 3, 0, 5)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Point2D point = kUntouched;
        LineSegment2D overlap(kUntouched, kUntouched);
        EXPECT_EQ(row.segment.ClassifyToRay(row.ray, point, overlap), row.expected);
        // Both arms of this conditional become a plain bool, so a failure does not print Near's
        // text; the trace with the row's name identifies it.
        EXPECT_TRUE(row.point ? Near(point, *row.point) : point == kUntouched);
        if (row.overlap)
        {
            EXPECT_TRUE(Near(overlap.a, row.overlap->a));
            EXPECT_TRUE(Near(overlap.b, row.overlap->b));
        }
        else
        {
            EXPECT_EQ(overlap.a, kUntouched);
        }

        // The ray's test is the segment's test.
        Point2D point2 = kUntouched;
        LineSegment2D overlap2(kUntouched, kUntouched);
        EXPECT_EQ(row.ray.ClassifyToLineSegment(row.segment, point2, overlap2), row.expected);
        // Compared with the first call's outputs and not with the table, so untouched outputs must
        // match as well.
        EXPECT_EQ(point2, point);
        EXPECT_EQ(overlap2.a, overlap.a);
        EXPECT_EQ(overlap2.b, overlap.b);
    }
}

TEST(LineTests, AgainstSegmentRayAndLine)
{
    const Line2D xAxis(Point2D(0, 0), Vector2D(1, 0));
    Point2D point = kUntouched;

    EXPECT_EQ(Seg(0, -1, 0, 1).ClassifyToLine(xAxis, point), INTERSECT);
    EXPECT_TRUE(Near(point, Point2D(0, 0)));
    point = kUntouched;
    // Asked from the line's side, with a different segment, so that the point (3, 0) cannot be
    // left over from the call above.
    EXPECT_EQ(xAxis.ClassifyToLineSegment(Seg(3, -1, 3, 1), point), INTERSECT);
    EXPECT_TRUE(Near(point, Point2D(3, 0)));

    // The marker is set once for three calls: a segment that stops short of the line, one lying on
    // it and one beside it. None of them has a single crossing point, so it must still be there at
    // the end.
    point = kUntouched;
    EXPECT_EQ(Seg(0, 1, 0, 3).ClassifyToLine(xAxis, point), NO_INTERSECTION);
    EXPECT_EQ(Seg(2, 0, 4, 0).ClassifyToLine(xAxis, point), COINCIDENT); // lies on the line
    EXPECT_EQ(Seg(2, 1, 4, 1).ClassifyToLine(xAxis, point), PARALLEL);
    EXPECT_EQ(point, kUntouched);

    EXPECT_EQ(xAxis.ClassifyToRay(Ray2D(Point2D(2, -1), Vector2D(0, 1)), point), INTERSECT);
    EXPECT_TRUE(Near(point, Point2D(2, 0)));
    point = kUntouched;
    // The ray starts above the axis and points up, so the lines would meet at t = -1, behind its
    // origin. The ray from (2, -1) before it reaches the axis at t = 1.
    EXPECT_EQ(xAxis.ClassifyToRay(Ray2D(Point2D(2, 1), Vector2D(0, 1)), point), NO_INTERSECTION);
    EXPECT_EQ(xAxis.ClassifyToRay(Ray2D(Point2D(3, 0), Vector2D(-1, 0)), point), COINCIDENT);
    EXPECT_EQ(xAxis.ClassifyToRay(Ray2D(Point2D(0, 1), Vector2D(1, 0)), point), PARALLEL);
    EXPECT_EQ(point, kUntouched);
    EXPECT_EQ(Ray2D(Point2D(2, -1), Vector2D(0, 1)).ClassifyToLine(xAxis, point), INTERSECT);
    EXPECT_TRUE(Near(point, Point2D(2, 0)));

    point = kUntouched;
    EXPECT_EQ(xAxis.ClassifyToLine(Line2D(Point2D(2, -1), Vector2D(0, 1)), point), INTERSECT);
    EXPECT_TRUE(Near(point, Point2D(2, 0)));
    point = kUntouched;
    // The same line written with another point, the opposite direction and a length of 2: none of
    // these may change the answer.
    EXPECT_EQ(xAxis.ClassifyToLine(Line2D(Point2D(5, 0), Vector2D(-2, 0)), point), COINCIDENT);
    EXPECT_EQ(xAxis.ClassifyToLine(Line2D(Point2D(5, 1), Vector2D(-2, 0)), point), PARALLEL);
    EXPECT_EQ(point, kUntouched);
}

// ---------------------------------------------------------------------------
// Ray against ray.

TEST(RayRay, CrossingAndCollinearCases)
{
    // Three outputs, of which a row expects at most one: a point for a crossing or a shared
    // origin, a segment for rays that face each other, and a ray for rays running the same way.
    struct Row
    {
        const char* name;
        Ray2D self;
        Ray2D other;
        ClassificationResult expected;
        std::optional<Point2D> point;
        std::optional<LineSegment2D> segment;
        std::optional<Ray2D> ray;
    };
    auto R = [](float ox, float oy, float vx, float vy) { return Ray2D(Point2D(ox, oy), Vector2D(vx, vy)); };
    // In the first row (t, t) = (2 - s, s) gives t = s = 1; turning the second ray round gives s =
    // -1, behind its origin. A direction cross product of 0.0004 still counts as parallel and
    // 0.001 does not: there -1 + 0.001s = 0 puts the meeting point at s = 1000. Facing rays give
    // the segment from this origin to the other, so swapping the rays swaps its ends.
    const Row rows[] = {
        {"crossing", R(0, 0, 1, 1), R(2, 0, -1, 1), INTERSECT, Point2D(1, 1), {}, {}},
        {"lines cross behind one origin", R(0, 0, 1, 1), R(2, 0, 1, -1), NO_INTERSECTION, {}, {}, {}},
        {"parallel", R(0, 0, 1, 0), R(0, 1, 1, 0), PARALLEL, {}, {}, {}},
        {"parallel within the tolerance", R(0, 0, 1, 0), R(0, 1, 1, 0.0004f), PARALLEL, {}, {}, {}},
        {"slight angle, meeting far ahead",
         R(0, 0, 1, 0),
         R(0, -1, 1, 0.001f),
         INTERSECT,
         Point2D(1000, 0),
         {},
         {}},
        {"same direction, other ahead", R(0, 0, 1, 0), R(5, 0, 1, 0), OVERLAP_RAY, {}, {}, R(5, 0, 1, 0)},
        {"same direction, this ahead", R(5, 0, 1, 0), R(0, 0, 1, 0), OVERLAP_RAY, {}, {}, R(5, 0, 1, 0)},
        {"facing each other", R(0, 0, 1, 0), R(5, 0, -1, 0), OVERLAP_SEGMENT, {}, Seg(0, 0, 5, 0), {}},
        {"facing each other, reversed",
         R(5, 0, -1, 0),
         R(0, 0, 1, 0),
         OVERLAP_SEGMENT,
         {},
         Seg(5, 0, 0, 0),
         {}},
        {"pointing away", R(0, 0, -1, 0), R(5, 0, 1, 0), COLLINEAR_APART, {}, {}, {}},
        {"back to back at one origin", R(0, 0, 1, 0), R(0, 0, -1, 0), INTERSECT, Point2D(0, 0), {}, {}},
        {"vertical, facing", R(0, 0, 0, 1), R(0, 4, 0, -2), OVERLAP_SEGMENT, {}, Seg(0, 0, 0, 4), {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Point2D point = kUntouched;
        LineSegment2D segment(kUntouched, kUntouched);
        Ray2D ray(kUntouched, Vector2D(9, 9));
        EXPECT_EQ(row.self.ClassifyToRay(row.other, point, segment, ray), row.expected);
        EXPECT_TRUE(row.point ? Near(point, *row.point) : point == kUntouched);
        if (row.segment)
        {
            EXPECT_TRUE(Near(segment.a, row.segment->a));
            EXPECT_TRUE(Near(segment.b, row.segment->b));
        }
        else
        {
            EXPECT_EQ(segment.a, kUntouched);
        }
        if (row.ray)
        {
            // The overlap of two rays running the same way is the one whose origin lies further
            // ahead, so one of the inputs is expected back, direction included.
            EXPECT_EQ(ray.origin, row.ray->origin);
            EXPECT_EQ(ray.direction, row.ray->direction);
        }
        else
        {
            EXPECT_EQ(ray.origin, kUntouched);
        }
    }
}

// ---------------------------------------------------------------------------
// Circle against circle; this circle at the origin with radius 3.

TEST(CircleCircle, ContainmentTangencyAndCrossing)
{
    struct Row
    {
        Circle2D other;
        CircleCase expect;
    };
    const Circle2D self(Point2D(0, 0), 3.0f);
    // Half the chord between two circles of radius 3 whose centres are 3 apart. The chord lies
    // midway, at x = 1.5, so its half length is the root of 3 * 3 - 1.5 * 1.5.
    const float h = std::sqrt(9.0f - 2.25f);
    // The centre distance d is set against the radii: d = 1 < 3 - 1 contains, d = 2 is an inner
    // touch, d = 4 = 3 + 1 an outer touch and d = 5 lies apart. Of two crossing points the first
    // is on the left when looking from this centre to the other. For the upward pair the chord is
    // at y = (9 - 4 + 16) / 8 = 2.625.
    const Row rows[] = {
        {Circle2D(Point2D(1, 0), 1), {"contains", CONTAINS, {}, {}}},
        {Circle2D(Point2D(0, 0), 3), {"same circle", COINCIDENT, {}, {}}},
        {Circle2D(Point2D(2, 0), 1), {"inner tangent", INNER_TANGENT, Point2D(3, 0), {}}},
        {Circle2D(Point2D(4, 0), 1), {"outer tangent", OUTER_TANGENT, Point2D(3, 0), {}}},
        {Circle2D(Point2D(5, 0), 1), {"apart", OUTSIDE, {}, {}}},
        {Circle2D(Point2D(3, 0), 3), {"crossing", TWO_POINTS, Point2D(1.5f, h), Point2D(1.5f, -h)}},
        {Circle2D(Point2D(0, 4), 2),
         {"crossing upwards", TWO_POINTS, Point2D(-1.452369f, 2.625f), Point2D(1.452369f, 2.625f)}},
        {Circle2D(Point2D(0, 0), 5), {"inside the other", INSIDE, {}, {}}},
    };
    for (const Row& row : rows)
    {
        Point2D first = kUntouched, second = kUntouched;
        ExpectCircleResult(row.expect, self.ClassifyToCircle(row.other, first, second), first, second);
    }

    Point2D first = kUntouched, second = kUntouched;
    // The pair of the first row with the roles exchanged: CONTAINS turns into INSIDE, so the code
    // depends on which circle asks.
    EXPECT_EQ(Circle2D(Point2D(1, 0), 1).ClassifyToCircle(self, first, second), INSIDE);
    EXPECT_EQ(first, kUntouched);
}

TEST(CircleCircle, CirclesTouchingWithinRoundingGiveFinitePoints)
{
    // The distance is a few ulps below the sum of the radii: a crossing by the
    // comparisons, but the chord's half length squared rounds below zero.
    const Circle2D self(Point2D(0, 0), 9.2379427f);
    const Circle2D other(Point2D(9.82605076f, 0), 0.588112056f);
    Point2D first = kUntouched, second = kUntouched;
    // Stops the test on any other code, because the checks below are meaningful only if the points
    // were written.
    ASSERT_EQ(self.ClassifyToCircle(other, first, second), TWO_POINTS);
    // The root of a negative number is NaN, so finite coordinates show that the half length was
    // kept from going below zero. Both points then fall together at about one radius along the x
    // axis.
    EXPECT_TRUE(std::isfinite(first.x) && std::isfinite(first.y)) << first;
    EXPECT_TRUE(std::isfinite(second.x) && std::isfinite(second.y)) << second;
    EXPECT_TRUE(Near(first, Point2D(9.2379427f, 0), 1e-3f));
    EXPECT_TRUE(Near(second, Point2D(9.2379427f, 0), 1e-3f));
}

// Centres closer than the tolerance: the points still lie on both circles
// (the direction is taken from the distance, not from a normalisation that
// leaves such short vectors as they are).
TEST(CircleCircle, NearlyConcentricCirclesCrossOnBothCircles)
{
    struct Row
    {
        const char* name;
        Circle2D self;
        Circle2D other;
        Point2D first;
        Point2D second;
    };
    // Equal circles cross midway between their centres. With centres 0.0004 apart that is 0.0002
    // from each, and the remaining side of the right triangle with hypotenuse 1 is h.
    const float h = std::sqrt(1.0f - 0.0002f * 0.0002f);
    const Row rows[] = {
        {"along x", Circle2D(Point2D(0, 0), 1), Circle2D(Point2D(0.0004f, 0), 1), Point2D(0.0002f, h),
         Point2D(0.0002f, -h)},
        {"along y", Circle2D(Point2D(0, 0), 2), Circle2D(Point2D(0, 0.0003f), 2), Point2D(-2, 0.00015f),
         Point2D(2, 0.00015f)},
        {"away from the origin", Circle2D(Point2D(5, -3), 1), Circle2D(Point2D(5, -3.0004f), 1),
         Point2D(6, -3.0002f), Point2D(4, -3.0002f)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Point2D first = kUntouched, second = kUntouched;
        ASSERT_EQ(row.self.ClassifyToCircle(row.other, first, second), TWO_POINTS);
        EXPECT_TRUE(Near(first, row.first, 1e-3f));
        EXPECT_TRUE(Near(second, row.second, 1e-3f));
        for (const Point2D& p : {first, second})
        {
            // The distance to both centres is the stricter check, at 1e-4 against 1e-3 for the
            // position. A direction left at its tiny unnormalised length would put the points near
            // the centres instead of on the circles.
            EXPECT_NEAR((p - row.self.center).GetLength(), row.self.radius, 1e-4f) << p;
            EXPECT_NEAR((p - row.other.center).GetLength(), row.other.radius, 1e-4f) << p;
        }
    }

    // Centres whose distance squared underflows to 0 are one centre.
    Point2D first = kUntouched, second = kUntouched;
    // 1e-30 squared is 1e-60, far below the smallest float, so the computed distance is 0; with
    // equal radii the circles are then the same.
    EXPECT_EQ(Circle2D(Point2D(0, 0), 1).ClassifyToCircle(Circle2D(Point2D(1e-30f, 0), 1), first, second),
              COINCIDENT);
    EXPECT_EQ(first, kUntouched);
}

// A segment of zero length, or a ray or line without direction, is a point:
// it crosses and touches no circle and writes no point, wherever it lies
// (also a direction whose square underflows). As written the roots divide
// 0 by 0, and the ray answered one point at NaN.
TEST(ShapesWithoutExtent, CrossAndTouchNoCircle)
{
    // The centre, two places exactly on the circle and one outside. Those on the circle matter
    // most, since a plain distance check would call them a touch.
    const Point2D places[] = {Point2D(0, 0), Point2D(1, 0), Point2D(0, -1), Point2D(3, 2)};
    // A true zero and two tiny directions, whose squares of 1e-60 and 1e-50 become 0 in float. A
    // test that only compares the components with 0 would let the last two through.
    const Vector2D directions[] = {Vector2D(0, 0), Vector2D(1e-30f, 0), Vector2D(0, -1e-25f)};
    for (const Point2D& at : places)
    {
        for (const Vector2D& d : directions)
        {
            SCOPED_TRACE(::testing::Message() << "at " << at << " direction " << d);
            // Six calls share these three outputs. As none of them may write, checking once after
            // the last is enough.
            Point2D first = kUntouched, second = kUntouched, touch = kUntouched;
            EXPECT_EQ(LineSegment2D(at, at + d).ClassifyToCircle(kUnitCircle, first, second),
                      NO_INTERSECTION);
            EXPECT_EQ(Ray2D(at, d).ClassifyToCircle(kUnitCircle, first, second), NO_INTERSECTION);
            EXPECT_EQ(Line2D(at, d).ClassifyToCircle(kUnitCircle, first, second), NO_INTERSECTION);
            EXPECT_FALSE(LineSegment2D(at, at + d).Tangent(kUnitCircle, touch));
            EXPECT_FALSE(Ray2D(at, d).Tangent(kUnitCircle, touch));
            EXPECT_FALSE(Line2D(at, d).Tangent(kUnitCircle, touch));
            EXPECT_EQ(first, kUntouched);
            EXPECT_EQ(second, kUntouched);
            EXPECT_EQ(touch, kUntouched);
        }
    }
}

// ---------------------------------------------------------------------------
// Points against circles and lines.

TEST(PointTests, AgainstTheUnitCircle)
{
    EXPECT_EQ(Point2D(0.5f, 0).ClassifyToCircle(kUnitCircle), INSIDE);
    EXPECT_EQ(Point2D(1, 0).ClassifyToCircle(kUnitCircle), INTERSECT);
    EXPECT_EQ(Point2D(0, -1).ClassifyToCircle(kUnitCircle), INTERSECT);
    EXPECT_EQ(Point2D(2, 0).ClassifyToCircle(kUnitCircle), OUTSIDE);
    // The point is far from the origin but 0.5 from this centre, so the answer must come from the
    // difference of the two positions.
    EXPECT_EQ(Point2D(5, 5).ClassifyToCircle(Circle2D(Point2D(5, 5.5f), 1)), INSIDE);
}

TEST(PointTests, DistanceToLines)
{
    Point2D foot = kUntouched;
    // The line is y = 1, so the foot is (3, 1) and the distance 4 - 1 = 3. The direction has
    // length 2, which must not scale the result.
    EXPECT_FLOAT_EQ(Point2D(3, 4).DistanceToLineThrough(Point2D(0, 1), Vector2D(2, 0), foot), 3.0f);
    EXPECT_TRUE(Near(foot, Point2D(3, 1)));

    foot = kUntouched;
    EXPECT_FLOAT_EQ(Point2D(2, 0).DistanceToLine(Line2D(Point2D(0, 0), Vector2D(1, 1)), foot),
                    std::sqrt(2.0f));
    EXPECT_TRUE(Near(foot, Point2D(1, 1)));

    // No direction: the caller's foot stays and the distance is measured to it.
    foot = Point2D(2, 3);
    // Measured from (2, 0) to the foot passed in, (2, 3), the distance is 3. The line's own point
    // (7, 7) plays no part; it would give about 8.6.
    EXPECT_FLOAT_EQ(Point2D(2, 0).DistanceToLine(Line2D(Point2D(7, 7), Vector2D(0, 0)), foot), 3.0f);
    EXPECT_EQ(foot, Point2D(2, 3));
}

// ---------------------------------------------------------------------------
// Direction relations and angles.

TEST(DirectionRelations, PerpendicularParallelAlligned)
{
    const LineSegment2D xSeg = Seg(0, 0, 1, 0);
    EXPECT_TRUE(xSeg.Perpendicular(Seg(3, 3, 3, 5)));
    EXPECT_FALSE(xSeg.Perpendicular(Seg(0, 0, 1, 1)));
    // This segment runs the other way, so parallel covers opposite directions too.
    EXPECT_TRUE(xSeg.Parallel(Seg(5, 1, 2, 1)));
    EXPECT_FALSE(xSeg.Parallel(Seg(0, 0, 1, 1)));
    EXPECT_TRUE(xSeg.Alligned(Seg(5, 0, 6, 0)));
    // Alligned also needs both segments on one line. This one is offset by 1 from a segment of
    // length 1, a cross product of 1 that the member classification would still take as collinear,
    // so the two tests must not be exchanged.
    EXPECT_FALSE(xSeg.Alligned(Seg(5, 1, 6, 1)));

    const Ray2D ray(Point2D(0, 0), Vector2D(2, 0));
    const Line2D vertical(Point2D(4, 4), Vector2D(0, 3));
    EXPECT_TRUE(ray.Perpendicular(vertical));
    EXPECT_TRUE(vertical.Perpendicular(ray));
    EXPECT_FALSE(ray.Parallel(vertical));
    EXPECT_TRUE(ray.Parallel(Ray2D(Point2D(1, 1), Vector2D(-1, 0))));
    EXPECT_TRUE(vertical.Parallel(Line2D(Point2D(0, 0), Vector2D(0, -1))));
}

TEST(DirectionRelations, AnglesInRadiansForSegmentsAndDegreesForRaysAndLines)
{
    // Segments answer in radians, here half pi and pi, and the other length of 3 has no effect.
    // The ray and line calls after them answer in degrees, so results of the two kinds cannot be
    // compared directly.
    EXPECT_NEAR(Seg(0, 0, 1, 0).AngleBetween(Seg(0, 0, 0, 1)), 1.5708f, 1e-4f);
    EXPECT_NEAR(Seg(0, 0, 1, 0).AngleBetween(Seg(0, 0, -3, 0)), 3.14159f, 1e-4f);
    EXPECT_NEAR(Line2D(Point2D(0, 0), Vector2D(1, 0)).AngleBetween(Line2D(Point2D(0, 0), Vector2D(0, 5))),
                90.0f, 1e-3f);
    EXPECT_NEAR(Ray2D(Point2D(0, 0), Vector2D(1, 1)).AngleBetween(Line2D(Point2D(0, 0), Vector2D(0, 1))),
                45.0f, 1e-3f);
    // A line counts as directed here: opposite directions give 180 and not 0, although they
    // describe the same line.
    EXPECT_NEAR(Line2D(Point2D(0, 0), Vector2D(1, 0)).AngleBetween(Ray2D(Point2D(0, 0), Vector2D(-1, 0))),
                180.0f, 1e-3f);
}

TEST(DirectionRelations, EqualDirectionsGiveZeroNotNaN)
{
    // For this direction the normalised cosine rounds to 1.00000012; an
    // unclamped arc-cosine would return NaN.
    const Vector2D d(0.37f, 1.13f);
    const LineSegment2D s(Point2D(0, 0), Point2D(d.x, d.y));
    // NaN is unequal to everything, so this comparison with 0 also catches it. The segment runs
    // from the origin to d and therefore has the same direction as the ray and line below.
    EXPECT_EQ(s.AngleBetween(s), 0.0f);
    const Ray2D r(Point2D(0, 0), d);
    const Line2D l(Point2D(1, 1), d);
    EXPECT_EQ(r.AngleBetween(r), 0.0f);
    EXPECT_EQ(l.AngleBetween(r), 0.0f);
    // Reversing the direction takes the cosine to the other end of its range, near -1, where
    // rounding can leave the valid interval as well.
    EXPECT_NEAR(r.AngleBetween(Ray2D(Point2D(0, 0), -d)), 180.0f, 1e-3f);
}

TEST(ShapeValues, DefaultsAndScriptHooks)
{
    LineSegment2D segment;
    EXPECT_EQ(segment.a, Point2D(0, 0));
    EXPECT_EQ(segment.b, Point2D(0, 0));
    Circle2D circle;
    EXPECT_EQ(circle.center, Point2D(0, 0));
    // A default circle has radius 1, not 0, while a default ray has no direction, so it crosses
    // nothing until one is set.
    EXPECT_EQ(circle.radius, 1.0f);
    Ray2D ray;
    EXPECT_EQ(ray.direction, Vector2D(0, 0));
    Line2D line;
    EXPECT_EQ(line.point, Point2D(0, 0));

    EXPECT_EQ(segment.GetScriptEngine(), nullptr);
    EXPECT_EQ(circle.GetScriptEngine(), nullptr);
    EXPECT_EQ(ray.GetScriptEngine(), nullptr);
    EXPECT_EQ(line.GetScriptEngine(), nullptr);

    circle.SetCenter(Point2D(1, 2));
    circle.SetRadius(4);
    Circle2D copy;
    // Assigns to an existing circle, so the values set above must replace the defaults of centre
    // (0, 0) and radius 1.
    copy = circle;
    EXPECT_EQ(copy.GetCenter(), Point2D(1, 2));
    EXPECT_EQ(copy.GetRadius(), 4.0f);
}
} // namespace
