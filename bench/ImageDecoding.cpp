// Decoding a large PNG held in memory: a picture of one colour, compressed as
// densely as zlib compresses anything (some 1030 bytes of scanlines to a byte
// of IDAT), at 4096 x 4096 and at the decoder's limit of 2^28 pixels. The
// picture's every pixel is written; the decode is inflating and expanding
// the rows to RGBA. Items are pixels.
//
// The second benchmark is the refusal of files of a few dozen bytes whose
// headers claim pictures of hundreds of millions of pixels: a BMP 67,108,867
// x 2 and one 3 x 67,108,864 (24 bits, uncompressed, their rows missing), a
// PNG 16384 x 16384 (RGBA, one short IDAT).
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdint>
#include <vector>

#include "render/renderer/Renderer_ImageDecoding.h"
#include "tests/render/renderer/ImageWriters.h"

namespace
{
void DecodeUniformRgbaPng(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const uint8_t unused[3] = {0, 0, 0};
    const std::vector<uint8_t> file =
        TestImages::UniformPngBytes(side, side, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 8192, unused);
    for (auto _ : state)
    {
        Renderer::DecodedImage image;
        if (!Renderer::DecodeImageBytes(file.data(), file.size(), image, nullptr))
        {
            state.SkipWithError("the PNG did not decode");
            return;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
}

std::vector<uint8_t> FileClaimingMoreThanItHolds(int64_t which)
{
    switch (which)
    {
    case 0:
        return TestImages::BmpBytes(67108867, 2, 24, 0, std::vector<uint8_t>(25));
    case 1:
        return TestImages::BmpBytes(3, 67108864, 24, 0, std::vector<uint8_t>(24));
    default:
        return TestImages::PngBytes(16384, 16384, PNG_COLOR_TYPE_RGB_ALPHA, 8, false,
                                    std::vector<uint8_t>(100));
    }
}

void RefuseFileClaimingMoreThanItHolds(benchmark::State& state)
{
    const std::vector<uint8_t> file = FileClaimingMoreThanItHolds(state.range(0));
    for (auto _ : state)
    {
        Renderer::DecodedImage image;
        if (Renderer::DecodeImageBytes(file.data(), file.size(), image, nullptr))
        {
            state.SkipWithError("the file decoded");
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
} // namespace

BENCHMARK(DecodeUniformRgbaPng)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RefuseFileClaimingMoreThanItHolds)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();
