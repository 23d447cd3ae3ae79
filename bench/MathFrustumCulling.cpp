// Cost of view culling: every drawable's world box is classified against the
// camera frustum once per viewport (six planes, up to eight corners each, a
// square root per corner). Items per second are boxes per second.
#include <benchmark/benchmark.h>

#include "foundation/math/Math_BoundingBox.h"
#include "foundation/math/Math_Frustum.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr size_t kBoxCount = 10000;

// Boxes of side 1 to 5 scattered around the view, some inside, some across a
// plane and some outside; fixed coordinates so runs compare.
std::vector<Math::BoundingBox> MakeBoxes()
{
    std::vector<Math::BoundingBox> boxes;
    uint32_t state = 1;
    auto next = [&state](float range)
    {
        state = state * 1103515245u + 12345u;
        return (static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f - 0.5f) * range;
    };
    for (size_t i = 0; i < kBoxCount; ++i)
    {
        Math::BoundingBox source;
        Math::Vector3D low(next(200), next(200), -60 + next(100));
        float side = 3 + next(4);
        source.corners[0] = low;
        for (int c = 1; c < 8; ++c)
        {
            source.corners[c] = Math::Vector3D(low.x + side, low.y + side, low.z + side);
        }
        boxes.push_back(Math::BoundingBox::Fit({&source, 1}, 0.0f));
    }
    return boxes;
}

void ClassifyBoxesAgainstFrustum(benchmark::State& state)
{
    std::vector<Math::BoundingBox> boxes = MakeBoxes();
    Math::Frustum frustum;
    frustum.SetProjection(Math::Matrix4::Perspective(45, 4.0f / 3.0f, 1, 1000));
    frustum.Transform(Math::Matrix4::Translation(0, 0, 40));
    int64_t visible = 0;
    for (auto _ : state)
    {
        for (const Math::BoundingBox& box : boxes)
        {
            visible += frustum.Classify(box) != Math::OUTSIDE;
        }
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBoxCount));
    state.counters["visible share"] =
        static_cast<double>(visible) / static_cast<double>(state.iterations() * kBoxCount);
}
BENCHMARK(ClassifyBoxesAgainstFrustum);
} // namespace
