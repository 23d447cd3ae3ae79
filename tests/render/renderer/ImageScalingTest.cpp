// The scaler and the surface conversion against a plain reference written
// here: the footprint average in doubles (row by row, left to right, weights
// from the covered fractions) and bilinear growth, then the bottom-up copy
// with transparent pixels filled from their visible neighbours. The levels
// of textures, screenshots and replays depend on every byte, so the two must
// agree exactly for whole, fractional and mixed ratios, growth and thin
// images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "render/renderer/Renderer_ImageDecoding.h"
#include "render/renderer/Renderer_Surface.h"

namespace
{
using Renderer::DecodedImage;

// Running totals for one output pixel: Add takes each source pixel under it, Store turns the
// totals into bytes. Colours are summed twice, weighted by coverage times alpha and by coverage
// alone, because the first sums are all 0 when nothing under the pixel is visible.
struct Sums
{
    double r = 0, g = 0, b = 0, a = 0, plainR = 0, plainG = 0, plainB = 0, weight = 0;

    void Add(const uint8_t* p, double w)
    {
        const double wa = w * p[3];
        r += p[0] * wa;
        g += p[1] * wa;
        b += p[2] * wa;
        a += wa;
        plainR += p[0] * w;
        plainG += p[1] * w;
        plainB += p[2] * w;
        weight += w;
    }

    void Store(uint8_t* out) const
    {
        // lround takes halves away from zero, so 127.5 becomes 128; a cast alone would cut it to
        // 127.
        auto clamp = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
        if (weight <= 0)
        {
            std::memset(out, 0, 4);
            return;
        }
        // Any visible coverage selects the alpha-weighted mean: red 200 at alpha 255 beside red 0
        // at alpha 0, equally weighted, gives 200. The plain mean, here 100, serves only when a is
        // 0.
        out[0] = clamp(a > 0 ? r / a : plainR / weight);
        out[1] = clamp(a > 0 ? g / a : plainG / weight);
        out[2] = clamp(a > 0 ? b / a : plainB / weight);
        out[3] = clamp(a / weight);
    }
};

// Shrinks by area average or grows by bilinear blend, with one Sums per output pixel. The order of
// the additions matters: doubles added in another order can round differently and change a byte.
DecodedImage ReferenceScale(const DecodedImage& source, int32_t width, int32_t height)
{
    DecodedImage result;
    // A side of 0 is raised to 1, so the 7 x 5 to 0 x 0 case yields one pixel.
    result.width = std::max(width, 1);
    result.height = std::max(height, 1);
    result.pixels.assign(static_cast<size_t>(result.width) * result.height * 4, 0);
    const double sx = double(source.width) / result.width;
    const double sy = double(source.height) / result.height;
    for (int32_t y = 0; y < result.height; ++y)
    {
        for (int32_t x = 0; x < result.width; ++x)
        {
            Sums sums;
            // Averaging needs both ratios to be at least 1; one growing axis sends both through
            // the blend. 5 x 5 to 6 x 2 therefore samples vertically at 0.75 and 3.25 and never
            // reads source row 2.
            if (sx >= 1.0 && sy >= 1.0)
            {
                // The pixel's footprint in source units. From 101 to 20 columns sx is 5.05: pixel
                // 0 spans 0 to 5.05, five whole columns and 0.05 of the sixth, and pixel 1 starts
                // with the other 0.95 of that column.
                const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
                for (int32_t yy = int32_t(y0); yy < source.height && yy < y1; ++yy)
                {
                    const double wy = std::min<double>(yy + 1, y1) - std::max<double>(yy, y0);
                    for (int32_t xx = int32_t(x0); xx < source.width && xx < x1; ++xx)
                    {
                        const double wx = std::min<double>(xx + 1, x1) - std::max<double>(xx, x0);
                        if (wx > 0 && wy > 0)
                            sums.Add(source.At(xx, yy), wx * wy);
                    }
                }
            }
            else
            {
                // Pixel centres are mapped, hence the two halves: from 2 to 4 columns, x = 1 lands
                // on 1.5 * 0.5 - 0.5 = 0.25. The clamp holds the outer pixels on the edge columns.
                const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, double(source.width - 1));
                const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, double(source.height - 1));
                const int32_t ix = int32_t(fx), iy = int32_t(fy);
                // On the last column jx equals ix and tx is 0, so nothing outside the image is
                // read.
                const int32_t jx = std::min(ix + 1, source.width - 1),
                              jy = std::min(iy + 1, source.height - 1);
                const double tx = fx - ix, ty = fy - iy;
                sums.Add(source.At(ix, iy), (1 - tx) * (1 - ty));
                sums.Add(source.At(jx, iy), tx * (1 - ty));
                sums.Add(source.At(ix, jy), (1 - tx) * ty);
                sums.Add(source.At(jx, jy), tx * ty);
            }
            sums.Store(result.At(x, y));
        }
    }
    return result;
}

// Neighbours are read from image and not from bytes, so a filled colour never spreads to the next
// pixel. A transparent pixel with no visible neighbour keeps its own colour.
std::vector<uint8_t> ReferenceSurfaceBytes(const DecodedImage& image)
{
    std::vector<uint8_t> bytes;
    for (int32_t y = image.height - 1; y >= 0; --y)
    {
        for (int32_t x = 0; x < image.width; ++x)
        {
            const uint8_t* p = image.At(x, y);
            uint8_t out[4] = {p[0], p[1], p[2], p[3]};
            if (p[3] == 0)
            {
                uint32_t sums[3] = {0, 0, 0}, counted = 0;
                for (int32_t ny = y - 1; ny <= y + 1; ++ny)
                {
                    for (int32_t nx = x - 1; nx <= x + 1; ++nx)
                    {
                        if ((nx == x && ny == y) || nx < 0 || ny < 0 || nx >= image.width ||
                            ny >= image.height)
                            continue;
                        const uint8_t* n = image.At(nx, ny);
                        if (n[3] == 0)
                            continue;
                        // Visible neighbours count alike whatever their alpha, and the division
                        // below cuts down: reds 10 and 13 give 23 / 2 = 11.
                        for (int c = 0; c < 3; ++c)
                            sums[c] += n[c];
                        ++counted;
                    }
                }
                if (counted > 0)
                {
                    for (int c = 0; c < 3; ++c)
                        out[c] = static_cast<uint8_t>(sums[c] / counted);
                }
            }
            bytes.insert(bytes.end(), out, out + 4);
        }
    }
    return bytes;
}

// Noise colours over alpha areas: fully transparent patches (wide enough
// for pixels with no visible neighbour), opaque patches, and patches of
// random alpha, half-transparent pixels among them.
DecodedImage Noise(int32_t width, int32_t height, uint32_t seed)
{
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    uint32_t state = seed;
    auto next = [&state]
    {
        // The state wraps modulo 2^32. The top byte is returned because the low bits of such a
        // generator repeat after short cycles.
        state = state * 1664525u + 1013904223u;
        return state >> 24;
    };
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* p = image.At(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(next());
            // Patches are 5 x 4 pixels; along the top row patch runs 0, 3, 2, 1 and repeats. The
            // inner 3 x 2 pixels of a patch have all their neighbours inside it.
            const uint32_t patch = ((x / 5) * 7 + (y / 4) * 3) % 4;
            const uint32_t noise = next();
            // The last kind keeps two bits of the noise, so its alpha is 0, 1, 128 or 129: hidden,
            // barely visible and half-transparent pixels side by side.
            p[3] = static_cast<uint8_t>(patch == 0   ? 0
                                        : patch == 1 ? 255
                                        : patch == 2 ? noise
                                                     : noise & 0x81);
        }
    }
    return image;
}

std::vector<uint8_t> SurfaceBytes(const Renderer::Surface& surface)
{
    return std::vector<uint8_t>(surface.GetPixels(), surface.GetPixels() + surface.GetByteCount());
}

TEST(ImageScalingTest, ScaledAndConvertedBytesEqualThePlainAlgorithm)
{
    const struct
    {
        int32_t sourceWidth, sourceHeight, width, height;
    } cases[] = {
        {64, 48, 32, 24},  {64, 48, 4, 3},   {60, 45, 1, 1},     {9, 7, 9, 7},
        {27, 12, 9, 4},                                                            // whole ratios
        {101, 77, 20, 15}, {83, 62, 41, 31}, {40, 40, 13, 13},   {65, 50, 64, 49}, // fractional
        {48, 50, 12, 15},  {50, 48, 15, 12}, {166, 125, 83, 62},                   // one axis whole
        {3, 2, 7, 5},      {8, 2, 4, 5},     {1, 1, 3, 3},       {5, 5, 6, 2},     // growing
        {1, 9, 1, 4},      {1, 9, 1, 3},     {9, 1, 4, 1},       {12, 1, 3, 1},    // 1 x N, N x 1
        {1, 1, 1, 1},      {7, 5, 0, 0},                                           // 1 x 1
    };
    uint32_t seed = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.sourceWidth << "x" << c.sourceHeight << " -> " << c.width << "x" << c.height);
        const DecodedImage source = Noise(c.sourceWidth, c.sourceHeight, seed++);
        const DecodedImage expected = ReferenceScale(source, c.width, c.height);
        const DecodedImage scaled = Renderer::ScaleImage(source, c.width, c.height);
        EXPECT_EQ(scaled.width, expected.width);
        EXPECT_EQ(scaled.height, expected.height);
        EXPECT_TRUE(scaled.pixels == expected.pixels) << "scaled bytes differ";
        EXPECT_TRUE(SurfaceBytes(*Renderer::SurfaceFromImage(scaled)) == ReferenceSurfaceBytes(expected))
            << "converted scaled bytes differ";
        // This check doesn't involve the scaler, so a failure here points to the conversion.
        EXPECT_TRUE(SurfaceBytes(*Renderer::SurfaceFromImage(source)) == ReferenceSurfaceBytes(source))
            << "converted source bytes differ";
    }
}

TEST(ImageScalingTest, EveryLevelIsScaledFromTheSourceItself)
{
    // Each level from the decoded image (scaling a level down again gives
    // other bytes): fractional ratios (37 x 23, and 100 x 60 grown to 128 x
    // 64 first), whole-ratio chains (square and oblong powers of two, one
    // whose last levels stop halving one side, a strip, 48 x 24) and, with
    // a clear left half, whole blocks with nothing visible, whose colour is
    // the plain average.
    const struct
    {
        int32_t width, height;
        bool nonPowerOfTwo, clearLeftHalf;
        // Written out because the two counts it is checked beside both come from the renderer. 37
        // x 23 halves its longer side as 37, 18, 9, 4, 2, 1: six levels.
        size_t levelCount;
    } cases[] = {
        {37, 23, true, false, 6}, {64, 64, true, false, 7},   {64, 64, true, true, 7},
        {256, 32, true, true, 9}, {64, 8, false, false, 7},   {128, 1, true, false, 8},
        {48, 24, true, false, 6}, {100, 60, false, false, 8},
    };
    uint32_t seed = 99;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        DecodedImage source = Noise(c.width, c.height, seed++);
        // Only alpha is cleared; the noise colours stay and show up in the plain average.
        for (int32_t y = 0; c.clearLeftHalf && y < c.height; ++y)
            for (int32_t x = 0; x < c.width / 2; ++x)
                source.At(x, y)[3] = 0;
        std::vector<Core::Pointer<Renderer::Surface>> levels;
        Renderer::BuildImageLevels(source, true, c.nonPowerOfTwo, 4096, levels);
        const auto sizes = Renderer::ComputeImageLevelSizes(c.width, c.height, true, c.nonPowerOfTwo, 4096);
        // The counts must agree before the loop, which indexes sizes by level.
        ASSERT_EQ(levels.size(), sizes.size());
        ASSERT_EQ(levels.size(), c.levelCount);
        for (size_t i = 0; i < levels.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "level " << i);
            EXPECT_EQ(levels[i]->GetWidth(), sizes[i].width);
            EXPECT_EQ(levels[i]->GetHeight(), sizes[i].height);
            // The reference goes back to source for each level. For 100 x 60, level 0 grows to 128
            // x 64 by blending, while level 1, 64 x 32, averages the source at ratios 1.5625 and
            // 1.875.
            EXPECT_TRUE(SurfaceBytes(*levels[i]) ==
                        ReferenceSurfaceBytes(ReferenceScale(source, sizes[i].width, sizes[i].height)));
        }
    }
}
} // namespace
