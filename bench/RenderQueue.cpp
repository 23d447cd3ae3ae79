// One frame of the render queue: a scene's worth of items submitted, sorted
// and flushed through the call-recording renderer (no OpenGL), then cleared.
// Three quarters are opaque mesh items spread over 16 effects, 32 meshes and
// 4 ranges; the rest are sprites at scattered depths, so both sorts work.
// Time per iteration is time per frame; the 1k-100k sweep shows the growth
// (the sorts make it n log n; the per-item draw is constant).
// The depth sort alone is timed too, on lists below the radix threshold
// (merge sort) and above it (radix sort), with scattered and sorted depths.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/scene/Engine_SceneGraph.h"
#include "render/scene/Internal_RenderOrder.h"
#include "tests/support/RecordingRenderer.h"

namespace
{
struct Frame
{
    Core::Pointer<Test::RecordingRenderer> renderer;
    Core::Pointer<Engine::SceneGraph> scene;
    std::vector<Core::Pointer<Renderer::Effect>> effects;
    std::vector<Core::Pointer<Engine::Mesh>> meshes;
    std::vector<Engine::RenderItem> items;

    explicit Frame(size_t count)
        : renderer(new (__FILE__, __LINE__) Test::RecordingRenderer(1024, 768)),
          scene(new (__FILE__, __LINE__) Engine::SceneGraph(renderer.Get()))
    {
        renderer->recordCalls = false;
        renderer->recordDraws = false;
        scene->viewportCount = 1;
        scene->viewportIndex = 0;
        for (int i = 0; i < 16; ++i)
            effects.push_back(Renderer::Effect::CreateTextureBlend());
        for (int i = 0; i < 32; ++i)
        {
            Core::Pointer<Engine::Mesh> mesh = new (__FILE__, __LINE__) Engine::Mesh();
            for (int v = 0; v < 4; ++v)
                mesh->AddVertex(Math::Vector3D(static_cast<float>(v & 1), static_cast<float>(v >> 1), 0));
            for (uint32_t index : {0u, 1u, 2u, 1u, 3u, 2u})
                mesh->AddIndex(index);
            for (int r = 0; r < 4; ++r)
                mesh->AddRange({0, 5, -1, false});
            meshes.push_back(mesh);
        }
        uint32_t state = 1;
        auto next = [&state]
        {
            state = state * 1103515245u + 12345u;
            return (state >> 16) & 0x7FFF;
        };
        items.resize(count);
        for (auto& item : items)
        {
            if (next() % 4 != 0)
            {
                item.effect = effects[next() % effects.size()];
                item.mesh = meshes[next() % meshes.size()];
                item.range = static_cast<int32_t>(next() % 4);
            }
            else
            {
                item.spriteQuad = true;
                item.range = 0;
            }
            item.worldMatrix = Math::Matrix4::Translation(static_cast<float>(next() % 1024),
                                                          static_cast<float>(next() % 768),
                                                          -static_cast<float>(next() % 100));
        }
    }
};

void BM_RenderQueueFrame(benchmark::State& state)
{
    Frame frame(static_cast<size_t>(state.range(0)));
    Engine::RenderQueue& queue = frame.scene->GetRenderQueue();
    for (auto _ : state)
    {
        for (const auto& source : frame.items)
        {
            Engine::RenderItem item = source;
            queue.Add(item);
        }
        queue.Flush();
        queue.Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenderQueueFrame)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// range(0) items; range(1) 0 for scattered depths, 1 for depths already
// back to front.
void BM_DepthOrder(benchmark::State& state)
{
    std::vector<float> depths(static_cast<size_t>(state.range(0)));
    uint32_t seed = 1;
    for (float& depth : depths)
    {
        seed = seed * 1103515245u + 12345u;
        depth = -static_cast<float>((seed >> 16) % 1000) * 0.25f;
    }
    if (state.range(1) == 1)
        std::sort(depths.begin(), depths.end());
    Engine::RenderOrder sorter;
    std::vector<uint32_t> order;
    for (auto _ : state)
    {
        sorter.ByDepth(depths, order);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DepthOrder)->ArgsProduct({{64, 250, 1000, 10000}, {0, 1}});
} // namespace
