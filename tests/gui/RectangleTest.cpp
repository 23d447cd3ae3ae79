/*
 * Pins down the arithmetic of GUI rectangles, the texture corners they carry and their stored
 * form. A rectangle is given as left, bottom, width and height, so right and top are sums, and an
 * overlap under one pixel on either axis is reported as a failure. Textured rectangles add four
 * corners in the order bottom left, bottom right, top right, top left. Tables of cases go through
 * Intersect and Clip, and records through Write and Read; clipped texture coordinates are compared
 * with float tolerance, positions exactly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_TRectangle.h"

namespace
{
using GUI::NRectangle;
using GUI::TRectangle;
using Math::Point2D;

std::vector<float> Floats(const Core::MemoryFile& file)
{
    // The division drops up to three trailing bytes, so a comparison of the values alone cannot
    // notice a record with a few bytes too many.
    std::vector<float> values(file.GetSize() / 4);
    std::memcpy(values.data(), file.GetData(), values.size() * 4);
    return values;
}

TEST(NRectangleTest, InsideCountsTheEdgesAndNothingBeyond)
{
    const NRectangle r(10, 20, 30, 40); // right 40, top 60
    struct Case
    {
        float x, y;
        bool inside;
    };
    // The points 0.01 outside each side show that the inclusive edges come without a tolerance.
    const Case cases[] = {
        {10, 20, true},      {40, 60, true},      {40, 30, true},     {25, 60, true},      {25, 40, true},
        {40.01f, 30, false}, {25, 60.01f, false}, {9.99f, 30, false}, {25, 19.99f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.IsInside(c.x, c.y), c.inside) << c.x << ", " << c.y;
    EXPECT_EQ(r.GetRight(), 40.0f);
    EXPECT_EQ(r.GetTop(), 60.0f);
}

TEST(NRectangleTest, IntersectionIsWrittenEvenWhenItIsNotValid)
{
    struct Case
    {
        NRectangle a, b, expected;
        bool valid;
    };
    // Left and bottom are the larger of the two inputs, right and top the smaller. For the apart
    // pair that is left 20 and right min(10, 25) = 10, so the width is 10 - 20 = -10; it is stored
    // as it comes out, not clamped to zero.
    const Case cases[] = {
        // Overlap on both axes, in either order.
        {{0, 0, 100, 100}, {50, 25, 100, 100}, {50, 25, 50, 75}, true},
        {{50, 25, 100, 100}, {0, 0, 100, 100}, {50, 25, 50, 75}, true},
        // One inside the other.
        {{0, 0, 100, 100}, {10, 10, 5, 5}, {10, 10, 5, 5}, true},
        // Touching edges only: width 0.
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}, false},
        // 0.9 pixels wide is less than one pixel.
        {{0, 0, 10, 10}, {9.1f, 0, 10, 10}, {9.1f, 0, 10 - 9.1f, 10}, false},
        // Exactly one pixel is enough.
        {{0, 0, 10, 10}, {9, 9, 10, 10}, {9, 9, 1, 1}, true},
        // Apart: negative width and height.
        {{0, 0, 10, 10}, {20, 30, 5, 5}, {20, 30, -10, -20}, false},
    };
    for (const Case& c : cases)
    {
        // No expected rectangle equals these values, so a call that returned false without writing
        // its result would fail the second check.
        NRectangle out(-1, -1, -1, -1);
        EXPECT_EQ(NRectangle::Intersect(out, c.a, c.b), c.valid);
        EXPECT_EQ(out, c.expected);
    }
    // The result may be one of the inputs.
    NRectangle a(0, 0, 100, 100);
    // Both inputs have to be read before the output is written. If the left edge 50 were stored
    // first, the right edge would come out as 50 + 100 = 150 and the width as 100 instead of 50.
    EXPECT_TRUE(NRectangle::Intersect(a, a, NRectangle(50, 25, 100, 100)));
    EXPECT_EQ(a, NRectangle(50, 25, 50, 75));
}

TEST(TRectangleTest, ClipMovesTheTextureCoordinatesOfEachCutEdge)
{
    struct Case
    {
        const char* what;
        TRectangle r;
        NRectangle clip;
        NRectangle expected;
        Point2D c0, c1, c2, c3;
    };
    // A corner moves by the fraction of the size that was cut. In the case with all four sides the
    // clip spans x 10 to 70 and y 20 to 60 of a 100 unit square, so u runs from 0.1 to 0.7 and v
    // from 0.2 to 0.6.
    const Case cases[] = {
        {"left half cut away",
         {0, 0, 100, 100},
         {50, 0, 100, 100},
         {50, 0, 50, 100},
         {0.5f, 0},
         {1, 0},
         {1, 1},
         {0.5f, 1}},
        {"right quarter",
         {0, 0, 100, 100},
         {-50, -50, 125, 200},
         {0, 0, 75, 100},
         {0, 0},
         {0.75f, 0},
         {0.75f, 1},
         {0, 1}},
        {"bottom fifth",
         {0, 0, 100, 100},
         {0, 20, 100, 100},
         {0, 20, 100, 80},
         {0, 0.2f},
         {1, 0.2f},
         {1, 1},
         {0, 1}},
        {"top half",
         {0, 0, 100, 100},
         {0, 0, 100, 50},
         {0, 0, 100, 50},
         {0, 0},
         {1, 0},
         {1, 0.5f},
         {0, 0.5f}},
        {"all four sides",
         {0, 0, 100, 100},
         {10, 20, 60, 40},
         {10, 20, 60, 40},
         {0.1f, 0.2f},
         {0.7f, 0.2f},
         {0.7f, 0.6f},
         {0.1f, 0.6f}},
        {"inside the clip", {5, 5, 10, 10}, {0, 0, 100, 100}, {5, 5, 10, 10}, {0, 0}, {1, 0}, {1, 1}, {0, 1}},
    };
    for (const Case& c : cases)
    {
        TRectangle out;
        ASSERT_TRUE(TRectangle::Clip(out, c.r, c.clip)) << c.what;
        // The cast limits this comparison to position and size; the corners follow separately
        // because their fractions may differ in the last bits.
        EXPECT_EQ(static_cast<const NRectangle&>(out), c.expected) << c.what;
        const Point2D corners[4] = {c.c0, c.c1, c.c2, c.c3};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(out.GetCorner(i).x, corners[i].x) << c.what << " corner " << i;
            EXPECT_FLOAT_EQ(out.GetCorner(i).y, corners[i].y) << c.what << " corner " << i;
        }
    }
}

TEST(TRectangleTest, ClipOfASubRegionAndOfMirroredCornersKeepsTheirSpans)
{
    // A region of a texture: u 0.25..0.5, v 0.5..1; the right and top
    // quarters cut away.
    TRectangle region(0, 0, 40, 40);
    region.SetCorner(0, {0.25f, 0.5f});
    region.SetCorner(1, {0.5f, 0.5f});
    region.SetCorner(2, {0.5f, 1.0f});
    region.SetCorner(3, {0.25f, 1.0f});
    TRectangle out;
    ASSERT_TRUE(TRectangle::Clip(out, region, NRectangle(0, 0, 30, 30)));
    // The clip keeps 30 of 40 units, or 0.75 of each span: u = 0.25 + 0.75 * 0.25 = 0.4375 and v =
    // 0.5 + 0.75 * 0.5 = 0.875.
    EXPECT_FLOAT_EQ(out.GetCorner(1).x, 0.4375f);
    EXPECT_FLOAT_EQ(out.GetCorner(2).y, 0.875f);
    EXPECT_FLOAT_EQ(out.GetCorner(0).x, 0.25f);

    // Mirrored horizontally (u runs 1 -> 0): cutting the left side moves u
    // along c0 -> c1, downwards.
    TRectangle mirrored(0, 0, 100, 100);
    mirrored.SetCorner(0, {1, 0});
    mirrored.SetCorner(1, {0, 0});
    mirrored.SetCorner(2, {0, 1});
    mirrored.SetCorner(3, {1, 1});
    ASSERT_TRUE(TRectangle::Clip(out, mirrored, NRectangle(25, 0, 100, 100)));
    // A quarter of the width is gone, so u = 1 + 0.25 * (0 - 1) = 0.75. Corner 3 shares the left
    // edge and has to move with corner 0, or the texture would shear.
    EXPECT_FLOAT_EQ(out.GetCorner(0).x, 0.75f);
    EXPECT_FLOAT_EQ(out.GetCorner(1).x, 0.0f);
    EXPECT_FLOAT_EQ(out.GetCorner(3).x, 0.75f);
}

TEST(TRectangleTest, ClipThatLeavesLessThanAPixelFailsAndLeavesTheOutputAlone)
{
    const TRectangle sentinel(1, 2, 3, 4);
    // What remains is 0 wide, 0.5 high and 0.9 wide, in that order. Unlike Intersect, Clip must
    // not write such a result.
    const NRectangle clips[] = {{100, 0, 10, 10}, {0, 99.5f, 100, 100}, {50, 0, 0.9f, 100}};
    for (const NRectangle& clip : clips)
    {
        TRectangle out = sentinel;
        // A fresh rectangle has (1, 1) in this corner, so the odd value reveals a write to the
        // corners even when position and size are intact.
        out.SetCorner(2, {7, 7});
        EXPECT_FALSE(TRectangle::Clip(out, TRectangle(0, 0, 100, 100), clip));
        EXPECT_EQ(static_cast<const NRectangle&>(out), static_cast<const NRectangle&>(sentinel));
        EXPECT_EQ(out.GetCorner(2), Point2D(7, 7));
    }
}

TEST(TRectangleTest, NewRectanglesShowTheWholeTexture)
{
    const TRectangle fromValues(1, 2, 3, 4);
    const TRectangle fromRectangle(NRectangle(1, 2, 3, 4));
    const Point2D whole[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(fromValues.GetCorner(i), whole[i]);
        EXPECT_EQ(fromRectangle.GetCorner(i), whole[i]);
    }
}

TEST(RectangleRecordTest, FieldsAreWrittenInTheirOrder)
{
    Core::MemoryFile plain;
    NRectangle(1, 2, 3, 4).Write(plain);
    EXPECT_EQ(Floats(plain), (std::vector<float>{1, 2, 3, 4}));

    TRectangle textured(1, 2, 3, 4);
    textured.SetCorner(0, {5, 6});
    textured.SetCorner(1, {7, 8});
    textured.SetCorner(2, {9, 10});
    textured.SetCorner(3, {11, 12});
    Core::MemoryFile file;
    textured.Write(file);
    // Four floats for the rectangle and two for each of four corners make 12 * 4 = 48 bytes.
    ASSERT_EQ(file.GetSize(), 48u);
    EXPECT_EQ(Floats(file), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    Core::MemoryFile in(file.GetData(), file.GetSize());
    TRectangle read;
    read.Read(in);
    EXPECT_EQ(static_cast<const NRectangle&>(read), NRectangle(1, 2, 3, 4));
    EXPECT_EQ(read.GetCorner(3), Point2D(11, 12));
    // The input holds exactly one record, so this also checks that Read asks for no more than
    // Write produced.
    EXPECT_FALSE(in.HasFailed());
}
} // namespace
