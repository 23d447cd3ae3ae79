/*
 * Checks the Collision2D rectangle helpers and the stored form of ZemRect. Values run top, left,
 * right, bottom with y pointing up, so top is the larger y. Touching edges already overlap, while
 * an intersection needs more: one shared unit on both axes is enough, half a unit on either is
 * not. Results are compared exactly except where a rotation brings in rounding.
 */
#include <gtest/gtest.h>

#include <vector>

#include "collision/Collision_Utilities.h"
#include "foundation/core/Core_MemoryFile.h"

using Collision2D::ZemRect;

namespace
{
// {top, left, right, bottom}
ZemRect Rect(float top, float left, float right, float bottom)
{
    return ZemRect(top, left, right, bottom);
}
} // namespace

TEST(RectangleTest, OverlapAndIntersectionByCase)
{
    struct Case
    {
        const char* name;
        ZemRect a;
        ZemRect b;
        bool overlap;
        bool intersect;
    };
    const ZemRect base = Rect(10, 0, 10, 0);
    // With a's right side at 10, a left side of 9.5 shares 0.5 and fails the intersection, while 9
    // shares 1 and passes.
    const std::vector<Case> cases = {
        {"shared edge", base, Rect(10, 10, 20, 0), true, false},
        {"shared corner", base, Rect(20, 10, 20, 10), true, false},
        {"half unit in x", base, Rect(10, 9.5f, 20, 0), true, false},
        {"one unit in x", base, Rect(10, 9, 20, 0), true, true},
        {"one unit in x, half in y", base, Rect(20, 9, 20, 9.5f), true, false},
        {"b inside a", base, Rect(8, 2, 8, 2), true, true},
        {"a inside b (b spans a)", base, Rect(100, -100, 100, -100), true, true},
        {"apart in x", base, Rect(10, 11, 20, 0), false, false},
        {"apart in y", base, Rect(30, 0, 10, 11), false, false},
    };
    for (const Case& c : cases)
    {
        ZemRect out;
        EXPECT_EQ(Collision2D::RectanglesOverlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(Collision2D::IntersectRectangles(c.a, c.b, out), c.intersect) << c.name;
    }
}

TEST(RectangleTest, IntersectionAndUnionEdges)
{
    ZemRect out(99, 99, 99, 99);
    // Written even when there is no intersection.
    EXPECT_FALSE(Collision2D::IntersectRectangles(Rect(10, 0, 10, 0), Rect(30, 20, 30, 20), out));
    // The smaller top and right meet the larger left and bottom, so disjoint input gives an
    // inverted rectangle: left 20 lies beyond right 10. Callers must go by the return value.
    EXPECT_EQ(out, Rect(10, 20, 10, 20));
    EXPECT_TRUE(Collision2D::IntersectRectangles(Rect(10, 0, 10, 0), Rect(12, 4, 15, 3), out));
    EXPECT_EQ(out, Rect(10, 4, 10, 3));
    Collision2D::UniteRectangles(Rect(10, 0, 10, 0), Rect(12, 4, 15, -3), out);
    EXPECT_EQ(out, Rect(12, 0, 15, -3));
}

TEST(RectangleTest, TransformRotatesCornersAndMoves)
{
    ZemRect out;
    // A 4 by 2 rectangle turned by 90 degrees becomes 2 wide and 4 high, then moves to x 10: left
    // 9, right 11.
    Collision2D::TransformRectangle(Rect(1, -2, 2, -1), out, 10, 0, 90);
    EXPECT_NEAR(out.top, 2, 1e-5);
    EXPECT_NEAR(out.left, 9, 1e-5);
    EXPECT_NEAR(out.right, 11, 1e-5);
    EXPECT_NEAR(out.bottom, -2, 1e-5);

    // 0 and 360 copy without trigonometry, then move.
    const ZemRect odd = Rect(0.1f, -0.3f, 0.7f, -0.9f);
    Collision2D::TransformRectangle(odd, out, 0, 0, 360);
    EXPECT_EQ(out, odd);
    Collision2D::TransformRectangle(odd, out, 5, -5, 0);
    EXPECT_EQ(out, Rect(0.1f - 5, -0.3f + 5, 0.7f + 5, -0.9f - 5));

    // -360 goes through the rotation: equal within float precision only.
    Collision2D::TransformRectangle(Rect(4, -4, 4, -4), out, 0, 0, -360);
    EXPECT_NEAR(out.top, 4, 1e-5);
    EXPECT_NEAR(out.left, -4, 1e-5);

    // Corners all beyond the hull seeds keep the seeds on that side.
    Collision2D::TransformRectangle(Rect(300000, 200000, 300000, 200000), out, 0, 0, 180);
    // The half turn puts the corners between -300000 and -200000, so a maximum that starts at
    // -99999 never rises, while the minimum does move to -300000.
    EXPECT_EQ(out.right, -99999.0f);
    EXPECT_EQ(out.top, -99999.0f);
    EXPECT_NEAR(out.left, -300000, 1);
}

TEST(RectangleTest, WritesSixteenLittleEndianBytesAndReadsThemBack)
{
    Core::MemoryFile file;
    Rect(1.0f, -2.0f, 0.5f, 0.0f).Write(file);
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0,
                                           0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00};
    ASSERT_EQ(file.GetSize(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(file.GetData(), file.GetData() + 16), expected);
    ZemRect back;
    EXPECT_TRUE(back.Read(file));
    EXPECT_EQ(back, Rect(1.0f, -2.0f, 0.5f, 0.0f));

    // Twelve bytes hold three of the four floats, so reading bottom fails.
    Core::MemoryFile truncated(expected.data(), 12);
    EXPECT_FALSE(back.Read(truncated));
    EXPECT_TRUE(truncated.HasFailed());
}
