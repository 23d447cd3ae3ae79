// Resampling of decoded images (ScaleImage, declared with the decoder).
//
// A shrunk pixel is the average of its footprint in the source: the source
// pixels it covers, row by row and left to right, each weighted by the
// product of its covered fractions across and down. The levels' bytes are
// fixed by those sums in doubles, so every loop below adds the same terms,
// computed by the same expressions, in the same order; the tables and the
// integer path only take the repeated work out of the inner loops.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/renderer/Renderer_ImageDecoding.h"
#include "render/renderer/Renderer_PixelWords.h"

namespace Renderer
{
namespace
{
// Two doubles added and multiplied lane by lane: each lane's result is the
// scalar operation's, two at a time.
using Double2 = double __attribute__((vector_size(16)));

// The sums of one destination pixel; colours are weighted by alpha so that
// invisible pixels do not bleed their colour into visible ones. Paired as
// (r, g), (b, a), (plain r, plain g), (plain b, weight).
struct PixelSums
{
    Double2 rg = {0, 0}, ba = {0, 0}, plainRG = {0, 0}, plainBWeight = {0, 0};
};

inline __attribute__((always_inline)) void AddWeighted(PixelSums& sums, const uint8_t* p, double w)
{
    const uint32_t v = LoadPixelWord(p);
    const Double2 rg = {double(v & 0xFF), double((v >> 8) & 0xFF)};
    // b and 1: the second lane adds w * a to a and w to the weight.
    const Double2 bOne = {double((v >> 16) & 0xFF), 1.0};
    const double wa = w * double(v >> 24);
    const Double2 wa2 = {wa, wa}, w2 = {w, w};
    sums.rg += rg * wa2;
    sums.ba += bOne * wa2;
    sums.plainRG += rg * w2;
    sums.plainBWeight += bOne * w2;
}

// The sums of a whole block, in integers.
struct WholeSums
{
    uint64_t r = 0, g = 0, b = 0, a = 0, plainR = 0, plainG = 0, plainB = 0;
};

inline __attribute__((always_inline)) void AddWhole(WholeSums& sums, uint32_t v)
{
    const uint32_t r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF, a = v >> 24;
    sums.r += r * a;
    sums.g += g * a;
    sums.b += b * a;
    sums.a += a;
    sums.plainR += r;
    sums.plainG += g;
    sums.plainB += b;
}

// std::lround (halves away from zero) clamped to 0..255, without the call:
// between 0 and 255 the fraction v - trunc(v) is exact, so comparing it with
// one half rounds as lround does.
inline __attribute__((always_inline)) uint8_t RoundToByte(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    const int32_t whole = static_cast<int32_t>(v);
    return static_cast<uint8_t>(whole + (v - whole >= 0.5 ? 1 : 0));
}

void Store(const PixelSums& sums, uint8_t* out)
{
    const double a = sums.ba[1], weight = sums.plainBWeight[1];
    if (weight <= 0)
    {
        std::memset(out, 0, 4);
        return;
    }
    if (a > 0)
    {
        out[0] = RoundToByte(sums.rg[0] / a);
        out[1] = RoundToByte(sums.rg[1] / a);
        out[2] = RoundToByte(sums.ba[0] / a);
    }
    else
    {
        out[0] = RoundToByte(sums.plainRG[0] / weight);
        out[1] = RoundToByte(sums.plainRG[1] / weight);
        out[2] = RoundToByte(sums.plainBWeight[0] / weight);
    }
    out[3] = RoundToByte(a / weight);
}

// A covered source pixel along one axis: its byte offset (in a row, or of
// its row) and its covered fraction.
struct Tap
{
    size_t offset;
    double fraction;
};

// Along one axis, the source pixels destination index i covers: taps
// first[i] .. first[i + 1] - 1, in source order.
struct Footprints
{
    std::vector<int32_t> first;
    std::vector<Tap> taps;
};

Footprints ShrinkFootprints(int32_t sourceSize, int32_t size, double scale, size_t stride)
{
    Footprints table;
    table.first.reserve(static_cast<size_t>(size) + 1);
    for (int32_t i = 0; i < size; ++i)
    {
        table.first.push_back(static_cast<int32_t>(table.taps.size()));
        const double start = i * scale;
        const double end = (i + 1) * scale;
        for (int32_t s = int32_t(start); s < sourceSize && s < end; ++s)
        {
            const double covered = std::min<double>(s + 1, end) - std::max<double>(s, start);
            // Pixels not covered add nothing.
            if (covered > 0)
                table.taps.push_back({static_cast<size_t>(s) * stride, covered});
        }
    }
    table.first.push_back(static_cast<int32_t>(table.taps.size()));
    return table;
}

void ShrinkByFootprints(const DecodedImage& source, DecodedImage& result, double sx, double sy)
{
    const size_t rowBytes = static_cast<size_t>(source.width) * 4;
    const Footprints across = ShrinkFootprints(source.width, result.width, sx, 4);
    const Footprints down = ShrinkFootprints(source.height, result.height, sy, rowBytes);
    const Tap* const columns = across.taps.data();
    const Tap* const rows = down.taps.data();
    const uint8_t* const pixels = source.pixels.data();
    uint8_t* out = result.pixels.data();
    for (int32_t y = 0; y < result.height; ++y)
    {
        const int32_t rowsBegin = down.first[y], rowsEnd = down.first[y + 1];
        for (int32_t x = 0; x < result.width; ++x, out += 4)
        {
            const int32_t columnsBegin = across.first[x], columnsEnd = across.first[x + 1];
            PixelSums sums;
            for (int32_t j = rowsBegin; j < rowsEnd; ++j)
            {
                const Tap rowTap = rows[j];
                const uint8_t* row = pixels + rowTap.offset;
                for (int32_t i = columnsBegin; i < columnsEnd; ++i)
                {
                    const Tap columnTap = columns[i];
                    AddWeighted(sums, row + columnTap.offset, columnTap.fraction * rowTap.fraction);
                }
            }
            Store(sums, out);
        }
    }
}

// Whole ratios on both axes: every covered fraction is exactly 1, so each
// term is a whole number and the double sums are exact. Sums in integers
// converted once give the very same doubles.
void ShrinkByWholeBlocks(const DecodedImage& source, DecodedImage& result, uint32_t kx, uint32_t ky)
{
    const size_t rowBytes = static_cast<size_t>(source.width) * 4;
    const size_t blockBytes = static_cast<size_t>(kx) * 4;
    const double count = double(uint64_t(kx) * ky);
    uint8_t* out = result.pixels.data();
    const uint8_t* blockRows = source.pixels.data();
    for (int32_t y = 0; y < result.height; ++y, blockRows += rowBytes * ky)
    {
        const uint8_t* block = blockRows;
        for (int32_t x = 0; x < result.width; ++x, out += 4, block += blockBytes)
        {
            WholeSums sums;
            const uint8_t* row = block;
            for (uint32_t j = 0; j < ky; ++j, row += rowBytes)
            {
                // Two pixels a load while the block's row has two left.
                uint32_t i = 0;
                for (; i + 1 < kx; i += 2)
                {
                    const uint64_t pair = LoadPixelPair(row + static_cast<size_t>(i) * 4);
                    AddWhole(sums, static_cast<uint32_t>(pair));
                    AddWhole(sums, static_cast<uint32_t>(pair >> 32));
                }
                if (i < kx)
                    AddWhole(sums, LoadPixelWord(row + static_cast<size_t>(i) * 4));
            }
            PixelSums exact;
            exact.rg = Double2{double(sums.r), double(sums.g)};
            exact.ba = Double2{double(sums.b), double(sums.a)};
            exact.plainRG = Double2{double(sums.plainR), double(sums.plainG)};
            exact.plainBWeight = Double2{double(sums.plainB), count};
            Store(exact, out);
        }
    }
}

// Along one axis, the two source pixels a growing destination index blends
// and the share of the second.
struct Taps
{
    int32_t first, second;
    double share;
};

std::vector<Taps> BilinearTaps(int32_t sourceSize, int32_t size, double scale)
{
    std::vector<Taps> taps(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i)
    {
        const double f = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(sourceSize - 1));
        const int32_t first = int32_t(f);
        taps[i] = {first, std::min(first + 1, sourceSize - 1), f - first};
    }
    return taps;
}

void GrowBilinear(const DecodedImage& source, DecodedImage& result, double sx, double sy)
{
    const std::vector<Taps> across = BilinearTaps(source.width, result.width, sx);
    const std::vector<Taps> down = BilinearTaps(source.height, result.height, sy);
    const size_t rowBytes = static_cast<size_t>(source.width) * 4;
    uint8_t* out = result.pixels.data();
    for (int32_t y = 0; y < result.height; ++y)
    {
        const Taps v = down[y];
        const uint8_t* upper = source.pixels.data() + static_cast<size_t>(v.first) * rowBytes;
        const uint8_t* lower = source.pixels.data() + static_cast<size_t>(v.second) * rowBytes;
        const double ty = v.share;
        for (int32_t x = 0; x < result.width; ++x, out += 4)
        {
            const Taps h = across[x];
            const size_t left = static_cast<size_t>(h.first) * 4, right = static_cast<size_t>(h.second) * 4;
            const double tx = h.share;
            PixelSums sums;
            AddWeighted(sums, upper + left, (1 - tx) * (1 - ty));
            AddWeighted(sums, upper + right, tx * (1 - ty));
            AddWeighted(sums, lower + left, (1 - tx) * ty);
            AddWeighted(sums, lower + right, tx * ty);
            Store(sums, out);
        }
    }
}
} // namespace

DecodedImage ScaleImage(const DecodedImage& source, int32_t width, int32_t height)
{
    DecodedImage result;
    result.width = std::max(width, 1);
    result.height = std::max(height, 1);
    result.pixels.assign(static_cast<size_t>(result.width) * result.height * 4, 0);
    if (source.width <= 0 || source.height <= 0)
        return result;
    const double sx = double(source.width) / result.width;
    const double sy = double(source.height) / result.height;
    if (sx >= 1.0 && sy >= 1.0)
    {
        if (source.width % result.width == 0 && source.height % result.height == 0)
            ShrinkByWholeBlocks(source, result, static_cast<uint32_t>(source.width / result.width),
                                static_cast<uint32_t>(source.height / result.height));
        else
            ShrinkByFootprints(source, result, sx, sy);
    }
    else
    {
        // Growing in at least one axis: bilinear between pixel centres.
        GrowBilinear(source, result, sx, sy);
    }
    return result;
}
} // namespace Renderer
