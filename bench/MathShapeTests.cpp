// Throughput of the 2D shape tests the collision narrowphase calls most:
// segment against segment (member and code-only forms) and segment against
// circle. Items per second are calls per second.
#include <benchmark/benchmark.h>

#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_LineSegment2D.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr size_t kShapeCount = 4096; // a power of two, for cheap wrap-around

// Fixed pseudo-random coordinates so every run measures the same inputs.
class Coordinates
{
public:
    float Next(float range)
    {
        state = state * 1103515245u + 12345u;
        return (static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f - 0.5f) * range;
    }

private:
    uint32_t state = 1;
};

// Segments starting in a 4 x 4 area, up to 7 long. Neighbouring pairs: about
// 13% cross, 6% overlap (every 16th segment lies on its predecessor's line),
// the rest miss. Against the circles: about 27% touch or cross.
std::vector<Math::LineSegment2D> MakeSegments(Coordinates& random)
{
    std::vector<Math::LineSegment2D> segments;
    for (size_t i = 0; i < kShapeCount; ++i)
    {
        Math::Point2D a(random.Next(4), random.Next(4));
        Math::Point2D b = a + Math::Vector2D(random.Next(10), random.Next(10));
        if (i % 16 == 15)
        {
            // On the line of the previous segment.
            const Math::LineSegment2D& previous = segments.back();
            Math::Vector2D along = previous.b - previous.a;
            a = previous.a + along * 0.5f;
            b = previous.a + along * 1.5f;
        }
        segments.emplace_back(a, b);
    }
    return segments;
}

// Radii 0.5 to 1.5, centres in the same area.
std::vector<Math::Circle2D> MakeCircles(Coordinates& random)
{
    std::vector<Math::Circle2D> circles;
    for (size_t i = 0; i < kShapeCount; ++i)
    {
        circles.emplace_back(Math::Point2D(random.Next(4), random.Next(4)), 1.0f + random.Next(1));
    }
    return circles;
}

void SegmentAgainstSegment(benchmark::State& state)
{
    Coordinates random;
    std::vector<Math::LineSegment2D> segments = MakeSegments(random);
    size_t i = 0;
    Math::Point2D point;
    Math::LineSegment2D overlap;
    for (auto _ : state)
    {
        const Math::LineSegment2D& s = segments[i & (kShapeCount - 1)];
        const Math::LineSegment2D& t = segments[(i + 1) & (kShapeCount - 1)];
        benchmark::DoNotOptimize(s.ClassifyToLineSegment(t, point, overlap));
        benchmark::DoNotOptimize(point);
        benchmark::DoNotOptimize(overlap);
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(SegmentAgainstSegment);

void SegmentAgainstSegmentCodeOnly(benchmark::State& state)
{
    Coordinates random;
    std::vector<Math::LineSegment2D> segments = MakeSegments(random);
    size_t i = 0;
    for (auto _ : state)
    {
        const Math::LineSegment2D& s = segments[i & (kShapeCount - 1)];
        const Math::LineSegment2D& t = segments[(i + 1) & (kShapeCount - 1)];
        benchmark::DoNotOptimize(Math::LineSegment2D::ClassifySegments(s, t));
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(SegmentAgainstSegmentCodeOnly);

void SegmentAgainstCircle(benchmark::State& state)
{
    Coordinates random;
    std::vector<Math::LineSegment2D> segments = MakeSegments(random);
    std::vector<Math::Circle2D> circles = MakeCircles(random);
    size_t i = 0;
    Math::Point2D first;
    Math::Point2D second;
    for (auto _ : state)
    {
        const Math::LineSegment2D& s = segments[i & (kShapeCount - 1)];
        const Math::Circle2D& c = circles[(i * 7) & (kShapeCount - 1)];
        benchmark::DoNotOptimize(s.ClassifyToCircle(c, first, second));
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(SegmentAgainstCircle);
} // namespace
