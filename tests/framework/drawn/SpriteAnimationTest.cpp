/*
 * Cuts generated PNG sheets into animations and compares the frames with a table of expected cells
 * and delays. The game-side animation takes a path, a grid and a list of delays, and builds the
 * engine animation that holds the frames and the texture. Both are checked, since a name or loop
 * range set on the first must also arrive in the second.
 */
#include <gtest/gtest.h>

#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"

namespace
{
// A frame's place in the grid, with row 0 at the bottom, so that one comparison covers both
// coordinates.
struct SheetCell
{
    int32_t column, row;
    bool operator==(const SheetCell&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print a mismatch as
// (column, row) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const SheetCell& c)
{
    return out << "(" << c.column << ", " << c.row << ")";
}

// Sheets cut into grids: the frame size is the image size divided by the
// grid (integer division), frame i is the cell at column i mod columns and
// row i div columns, one frame per delay whatever the grid holds.
TEST(SpriteAnimationTest, ASheetIsCutIntoOneFramePerDelayAlongTheRowsFromTheBottomLeft)
{
    // The sheet and grid to cut, then the expected result. The number of cells is also the
    // expected frame count, and there must be a delay for each cell, because the loop below
    // indexes both lists together.
    struct Case
    {
        const char* what;
        int32_t width, height;
        uint32_t columns, rows;
        std::vector<float> delays;
        int32_t frameWidth, frameHeight;
        std::vector<SheetCell> cells;
    };
    // With five delays on a 2 x 2 grid, frame 4 falls at column 4 mod 2 = 0 and row 4 div 2 = 2,
    // above the sheet; it is neither wrapped nor dropped. A width of 100 in 3 columns gives 33,
    // leaving one pixel column unused.
    const Case cases[] = {
        {"2 x 2, four frames",
         128,
         64,
         2,
         2,
         {0.1f, 0.1f, 0.1f, 0.1f},
         64,
         32,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"2 x 2, three frames", 64, 64, 2, 2, {0.25f, 0.25f, 0.25f}, 32, 32, {{0, 0}, {1, 0}, {0, 1}}},
        {"more delays than cells",
         64,
         64,
         2,
         2,
         {1, 2, 3, 4, 5},
         32,
         32,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"one cell", 48, 20, 1, 1, {0.5f}, 48, 20, {{0, 0}}},
        {"a width the columns do not divide", 100, 30, 3, 1, {1, 1, 1}, 33, 30, {{0, 0}, {1, 0}, {2, 0}}},
        {"zero columns read as one", 40, 40, 0, 2, {1, 1}, 40, 20, {{0, 0}, {0, 1}}},
        {"zero rows read as one", 40, 40, 4, 0, {1}, 10, 40, {{0, 0}}},
        {"no delays", 32, 32, 2, 2, {}, 16, 16, {}},
    };
    DrawnTest::DrawnLevel scene;
    // Numbers the files so that each case has its own path; sheets go through a texture cache, and
    // a reused name could bring back an earlier case's image.
    int file = 0;
    for (const Case& c : cases)
    {
        const std::string path = scene.folder.Path("SHEET" + std::to_string(file++) + ".png");
        // The pixels are left at their default value, since only the image's size affects the cut.
        ASSERT_TRUE(TestImages::WritePng(path, c.width, c.height,
                                         std::vector<TestImages::Pixel>(size_t(c.width * c.height))));
        Core::Pointer<Zemira::SpriteAnimation> animation =
            new Zemira::SpriteAnimation(path.c_str(), c.columns, c.rows, c.delays);
        EXPECT_EQ(animation->GetFrameWidth(), c.frameWidth) << c.what;
        EXPECT_EQ(animation->GetFrameHeight(), c.frameHeight) << c.what;
        const Engine::SpriteAnimation& drawn = *animation->GetEngineAnimation();
        EXPECT_EQ(drawn.frameWidth, c.frameWidth) << c.what;
        EXPECT_EQ(drawn.frameHeight, c.frameHeight) << c.what;
        // Stops here on a wrong count, before the loop asks for frames that may not exist.
        ASSERT_EQ(drawn.GetFramesCount(), static_cast<int32_t>(c.cells.size())) << c.what;
        for (size_t i = 0; i < c.cells.size(); ++i)
        {
            // The extra parentheses keep the comma inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((SheetCell{drawn.GetFrame(int32_t(i)).column, drawn.GetFrame(int32_t(i)).row}),
                      c.cells[i])
                << c.what << ", frame " << i;
            EXPECT_EQ(drawn.GetFrame(int32_t(i)).delay, c.delays[i]) << c.what;
        }
        // The loop covers every frame.
        EXPECT_EQ(drawn.GetLoopStartingFrame(), 0) << c.what;
        // The last frame is the count minus one, but an animation without frames ends its loop at
        // 0, not at -1.
        EXPECT_EQ(drawn.GetLoopEndingFrame(), c.cells.empty() ? 0 : int32_t(c.cells.size()) - 1) << c.what;
    }
}

TEST(SpriteAnimationTest, TheNameAndTheLoopReachTheDrawableAnimationAndBadFramesHaveNoDelay)
{
    DrawnTest::DrawnLevel scene;
    const std::string path =
        DrawnTest::WriteSheet(scene.folder, "REDGLOW.png", 8, 8, 2, 1, {DrawnTest::kRed, DrawnTest::kGreen});
    // Three delays on a grid of two cells still make three frames, so the valid indices are 0 to
    // 2.
    Core::Pointer<Zemira::SpriteAnimation> animation =
        new Zemira::SpriteAnimation(path.c_str(), 2, 1, {0.1f, 0.3f, 0.2f});
    EXPECT_EQ(animation->GetEngineAnimation()->name, "");
    animation->SetName("REDGLOW");
    EXPECT_EQ(animation->GetName(), "REDGLOW");
    EXPECT_EQ(animation->GetEngineAnimation()->name, "REDGLOW");

    EXPECT_EQ(animation->GetFramesCount(), 3u);
    EXPECT_EQ(animation->GetFrameDelay(1), 0.3f);
    // Index 3 is the first one past the end. The largest unsigned value would become -1 if
    // converted to a signed index, so it must be rejected as well.
    EXPECT_EQ(animation->GetFrameDelay(3), 0.0f);
    EXPECT_EQ(animation->GetFrameDelay(0xFFFFFFFFu), 0.0f);

    animation->SetLoopStartingFrame(1);
    animation->SetLoopEndingFrame(2);
    // The engine side keeps the range as signed numbers and the game side as unsigned ones, so
    // both getters are read.
    EXPECT_EQ(animation->GetEngineAnimation()->GetLoopStartingFrame(), 1);
    EXPECT_EQ(animation->GetEngineAnimation()->GetLoopEndingFrame(), 2);
    EXPECT_EQ(animation->GetLoopStartingFrame(), 1u);
    EXPECT_EQ(animation->GetLoopEndingFrame(), 2u);
    // The sheet comes from the texture cache: a second cut shares it.
    Core::Pointer<Zemira::SpriteAnimation> again = new Zemira::SpriteAnimation(path.c_str(), 1, 1, {1.0f});
    EXPECT_EQ(again->GetEngineAnimation()->GetTexture(), animation->GetEngineAnimation()->GetTexture());
}
} // namespace
