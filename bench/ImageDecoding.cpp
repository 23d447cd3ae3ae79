// Decoding a large PNG held in memory: a picture of one colour, compressed as
// densely as zlib compresses anything (some 1030 bytes of scanlines to a byte
// of IDAT), at 4096 x 4096 and at the decoder's limit of 2^28 pixels. The
// picture's every pixel is written; the decode is inflating and expanding
// the rows to RGBA. Items are pixels.
//
// Then pictures as cameras and editors write them (smooth gradients with a
// little noise, RGB): a PNG at zlib's default level, plain and interlaced,
// and a JPEG at quality 90 with the colour halved, baseline and progressive,
// at 4096 x 4096 and 8192 x 8192. Items are pixels.
//
// The last benchmark is the refusal of files of a few dozen bytes whose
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

// Decodes the file once per iteration; the picture's side is state.range(0).
void DecodeEachIteration(benchmark::State& state, const std::vector<uint8_t>& file)
{
    const int64_t side = state.range(0);
    for (auto _ : state)
    {
        Renderer::DecodedImage image;
        if (!Renderer::DecodeImageBytes(file.data(), file.size(), image, nullptr) || image.width != side)
        {
            state.SkipWithError("the picture did not decode");
            return;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.SetItemsProcessed(state.iterations() * side * side);
}

// range(1): 1 for an interlaced picture.
void DecodePhotoLikePng(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    DecodeEachIteration(state, TestImages::PhotoLikePngBytes(side, side, state.range(1) != 0));
}

// range(1): 1 for a progressive picture.
void DecodePhotoLikeJpeg(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    DecodeEachIteration(state, TestImages::PhotoLikeJpegBytes(side, side, state.range(1) != 0));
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
BENCHMARK(DecodePhotoLikePng)
    ->ArgsProduct({{4096, 8192}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(DecodePhotoLikeJpeg)
    ->ArgsProduct({{4096, 8192}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(RefuseFileClaimingMoreThanItHolds)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();
