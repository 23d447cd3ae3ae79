/*
 * Checks the power-of-two helpers, the sizes of an image's levels, the loading of those levels
 * from a file and the way the scaler mixes colours. Each test builds its own data and stands
 * alone. Only the loading test touches the disk: it writes a PNG into a temporary folder that goes
 * away when the test ends.
 */
#include <gtest/gtest.h>

#include "foundation/core/Core_Pointer.h"
#include "render/renderer/Renderer_ImageDecoding.h"
#include "render/renderer/Renderer_PowerOfTwo.h"
#include "render/renderer/Renderer_Surface.h"
#include "tests/render/renderer/ImageFixtures.h"

using Renderer::ImageLevelSize;

TEST(PowerOfTwoTest, NearestNextAndPrevious)
{
    // Ties go up: 3, 6 and 96 lie midway between two powers and give 4, 8 and 128. 90 is 26 from
    // 64 and 38 from 128, so it gives 64.
    const int32_t nearest[][2] = {{1, 1},     {3, 4},     {5, 4}, {6, 8}, {90, 64},    {96, 128},
                                  {100, 128}, {128, 128}, {0, 1}, {2, 2}, {1023, 1024}};
    for (const auto& c : nearest)
        EXPECT_EQ(Renderer::NearestPowerOfTwo(c[0]), c[1]) << c[0];
    EXPECT_FALSE(Renderer::IsPowerOfTwo(0));
    EXPECT_TRUE(Renderer::IsPowerOfTwo(1));
    EXPECT_FALSE(Renderer::IsPowerOfTwo(6));
    // Next is strictly greater, so 4 gives 8, and previous strictly smaller, so 4 gives 2, but
    // neither goes below 1.
    EXPECT_EQ(Renderer::NextPowerOfTwo(0), 1);
    EXPECT_EQ(Renderer::NextPowerOfTwo(4), 8);
    EXPECT_EQ(Renderer::NextPowerOfTwo(5), 8);
    EXPECT_EQ(Renderer::PreviousPowerOfTwo(4), 2);
    EXPECT_EQ(Renderer::PreviousPowerOfTwo(5), 4);
    EXPECT_EQ(Renderer::PreviousPowerOfTwo(1), 1);
    EXPECT_EQ(Renderer::PreviousPowerOfTwo(0), 1);
}

TEST(ImageLevelsTest, LevelSizes)
{
    using Levels = std::vector<ImageLevelSize>;
    // Without npot each side goes to its nearest power of two within max, so 300 x 100 with max
    // 128 gives 128 x 128. With npot each side is only capped, on its own: 100 x 60 becomes 64 x
    // 60. Halving rounds down and stops at 1.
    const struct
    {
        int32_t w, h;
        bool mipmaps, npot;
        int32_t max;
        Levels expected;
    } cases[] = {
        {4, 3, true, false, 4096, {{4, 4}, {2, 2}, {1, 1}}},
        {4, 3, true, true, 4096, {{4, 3}, {2, 1}, {1, 1}}},
        {4, 3, false, false, 4096, {{4, 4}}},
        {1, 1, true, false, 4096, {{1, 1}}},
        {8, 2, true, true, 4096, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
        {300,
         100,
         true,
         false,
         128,
         {{128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {100, 60, false, true, 64, {{64, 60}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Renderer::ComputeImageLevelSizes(c.w, c.h, c.mipmaps, c.npot, c.max), c.expected)
            << c.w << "x" << c.h << " mipmaps " << c.mipmaps << " npot " << c.npot;
}

TEST(ImageLevelsTest, LevelsAreBuiltFromTheDecodedFile)
{
    TestImages::TempFolder folder;
    const TestImages::Pixel teal{0, 128, 128, 255};
    ASSERT_TRUE(TestImages::WritePng(folder.Path("a.png"), 4, 3, std::vector<TestImages::Pixel>(12, teal)));
    int32_t width = 0, height = 0;
    std::vector<Core::Pointer<Renderer::Surface>> levels;
    ASSERT_TRUE(Renderer::LoadImageLevels(Core::String(folder.Path("a.png")), true, false, 4096, width,
                                          height, levels));
    // The reported size is the file's own, not that of level 0, which is 4 x 4.
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    ASSERT_EQ(levels.size(), 3u);
    const int32_t sizes[][2] = {{4, 4}, {2, 2}, {1, 1}};
    for (size_t i = 0; i < levels.size(); ++i)
    {
        EXPECT_EQ(levels[i]->GetWidth(), sizes[i][0]);
        EXPECT_EQ(levels[i]->GetHeight(), sizes[i][1]);
        // A flat colour stays that colour at every size.
        for (size_t b = 0; b < levels[i]->GetByteCount(); b += 4)
        {
            const uint8_t* p = levels[i]->GetPixels() + b;
            ASSERT_EQ(p[0], 0);
            ASSERT_EQ(p[1], 128);
            ASSERT_EQ(p[2], 128);
            ASSERT_EQ(p[3], 255);
        }
    }

    // levels still holds the three surfaces from above, so the checks below show that a failed
    // load clears the caller's results.
    EXPECT_FALSE(Renderer::LoadImageLevels(Core::String(folder.Path("missing.png")), true, false, 4096, width,
                                           height, levels));
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(levels.empty());
    EXPECT_FALSE(Renderer::LoadImageLevels(Core::String(folder.Path("a.tga")), true, false, 4096, width,
                                           height, levels));
}

TEST(ImageLevelsTest, ScalingKeepsInvisibleColoursOutOfVisiblePixels)
{
    // 2 x 1 -> 1 x 1: an opaque red pixel and a transparent green one.
    Renderer::DecodedImage image;
    image.width = 2;
    image.height = 1;
    image.pixels = {255, 0, 0, 255, 0, 255, 0, 0};
    // Colours weigh by alpha, so red stays 255 and green 0 although the green pixel covers half
    // the area. Alpha is the plain mean, 127.5, rounded to 128.
    const Renderer::DecodedImage half = Renderer::ScaleImage(image, 1, 1);
    ASSERT_EQ(half.pixels.size(), 4u);
    EXPECT_EQ(half.pixels[0], 255);
    EXPECT_EQ(half.pixels[1], 0);
    EXPECT_EQ(half.pixels[3], 128);

    // Growing 2 x 1 -> 4 x 1 keeps the end pixels and blends in between.
    image.pixels = {0, 0, 0, 255, 200, 200, 200, 255};
    const Renderer::DecodedImage wide = Renderer::ScaleImage(image, 4, 1);
    // Indices 0, 4, 8 and 12 are the reds of the four pixels; a bilinear blend puts them at 0, 50,
    // 150 and 200.
    EXPECT_EQ(wide.pixels[0], 0);
    EXPECT_EQ(wide.pixels[12], 200);
    EXPECT_GT(wide.pixels[4], 0);
    EXPECT_LT(wide.pixels[4], wide.pixels[8]);
}
