// Swept shape-pair tests between two moving objects: two 16-sided outlines
// moving 19.5 units (20 sub-steps), into each other or past each other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "tests/collision/CollisionScenario.h"
#include "tests/collision/SweepTestSupport.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
// Segment i takes the id firstId + i, so outlines started at 100 and 200 use 100 to 115 and 200 to
// 215 and share none.
FrameSpec Outline(float radius, int32_t firstId)
{
    FrameSpec frame;
    const int32_t sides = 16;
    for (int32_t i = 0; i < sides; ++i)
    {
        const double a0 = 2.0 * M_PI * i / sides;
        // The same expression gives the next segment's a0, so neighbours meet at an identical
        // corner; the last one closes the ring to within rounding.
        const double a1 = 2.0 * M_PI * (i + 1) / sides;
        // Counter-clockwise, so the left normals face outward.
        frame.segments.push_back(SegmentSpec{
            Point2D(static_cast<float>(radius * std::cos(a0)), static_cast<float>(radius * std::sin(a0))),
            Point2D(static_cast<float>(radius * std::cos(a1)), static_cast<float>(radius * std::sin(a1))),
            firstId + i});
    }
    return frame;
}

void SweepPair(benchmark::State& state, float bEndY)
{
    Scenario scene;
    ObjectOptions options;
    options.collisionType = 1;
    DynamicObject& a = scene.Add("A", scene.MakeActor(Outline(4, 100)), Point2D(0, 0), options);
    DynamicObject& b = scene.Add("B", scene.MakeActor(Outline(4, 200)), Point2D(30, 0), options);
    int32_t hits = 0;
    for (auto _ : state)
    {
        scene.Move(a, Point2D(19.5f, 0));
        scene.Move(b, Point2D(10.5f, bEndY));
        scene.Refresh();
        // One count for both, so k means the same fraction of each path.
        const int32_t n = std::max(a.GetInterpolationSteps(), b.GetInterpolationSteps());
        for (int32_t k = 1; k <= n; ++k)
        {
            SweepTest::SubStep s = SweepTest::RunBothMoving(a, b, n, k);
            if (s.thisHit || s.otherHit)
            {
                ++hits;
                // Stops at the first contact, so a miss costs all n sub-steps.
                break;
            }
        }
        // Without this reset, later iterations would start at the end positions.
        scene.Place(a, Point2D(0, 0));
        scene.Place(b, Point2D(30, 0));
    }
    // At most one hit per iteration, so this ranges from 0 to 1.
    state.counters["hit steps"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_SweepHeadOn(benchmark::State& state)
{
    SweepPair(state, 0.0f);
}
void BM_SweepMiss(benchmark::State& state)
{
    SweepPair(state, 20.0f);
}
} // namespace

BENCHMARK(BM_SweepHeadOn);
BENCHMARK(BM_SweepMiss);
