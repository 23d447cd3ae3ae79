// Removing many objects from one layer in one frame: a layer of N started
// objects, all or every other one removed with RemoveGameObject, then the
// one layer update that lets them go (and frees them). The objects bear
// distinct names or one shared name. The counter "per_removed" is the time
// per removed object; it should stay about the same whatever N is.
//
// Both steps start with cold caches, as they do in a game: objects ask to be
// removed during their frame's updates, and the layer lets them go at the
// start of the next frame's update, and between the two the frame's physics,
// collision and drawing pass through other memory. Without that, a small
// layer would run from the caches (the second step finding what the first
// brought in) and a large one from memory, and the two would not compare.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/loop/Zemira_Layer.h"
#include "framework/objects/Zemira_GameObject.h"

namespace LayerRemovalsBench
{
enum Naming
{
    kDistinctNames = 0,
    kSharedName = 1
};

enum Share
{
    kAllRemoved = 0,
    kHalfRemoved = 1
};

// A layer (no game: it needs none) holding `count` started objects.
Core::Pointer<Zemira::Layer> FilledLayer(int64_t count, bool shared,
                                         std::vector<Zemira::GameObject*>& objects)
{
    Core::Pointer<Zemira::Layer> layer = new (__FILE__, __LINE__) Zemira::Layer(0.0f);
    objects.clear();
    for (int64_t i = 0; i < count; ++i)
    {
        auto* object = new (__FILE__, __LINE__) Zemira::GameObject();
        object->SetName(shared ? Core::String("bullet")
                               : Core::String(("bullet " + std::to_string(i)).c_str()));
        layer->AddGameObject(object);
        objects.push_back(object);
    }
    layer->Update(0.0f);
    return layer;
}

// Pushes the layer out of the caches by walking a buffer larger than them.
void EvictCaches()
{
    static std::vector<uint64_t> buffer(64u << 20 >> 3, 1);
    uint64_t sum = 0;
    for (size_t i = 0; i < buffer.size(); i += 8)
    {
        buffer[i] += sum;
        sum += buffer[i];
    }
    benchmark::DoNotOptimize(sum);
}

void BM_LayerRemovals(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const bool shared = state.range(1) == kSharedName;
    const int64_t step = state.range(2) == kHalfRemoved ? 2 : 1;
    std::vector<Zemira::GameObject*> objects;
    int64_t removed = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Core::Pointer<Zemira::Layer> layer = FilledLayer(count, shared, objects);
        EvictCaches();
        state.ResumeTiming();
        // In the order they were made, as a game retires its oldest bullets.
        for (int64_t i = 0; i < count; i += step)
            layer->RemoveGameObject(objects[static_cast<size_t>(i)]);
        state.PauseTiming();
        EvictCaches();
        state.ResumeTiming();
        layer->Update(0.0f);
        removed += (count + step - 1) / step;
        state.PauseTiming();
        layer = nullptr;
        state.ResumeTiming();
    }
    state.counters["per_removed"] = benchmark::Counter(
        static_cast<double>(removed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayerRemovals)
    ->ArgNames({"objects", "shared", "half"})
    ->ArgsProduct({{1000, 4000, 16000}, {kDistinctNames, kSharedName}, {kAllRemoved, kHalfRemoved}})
    ->Unit(benchmark::kMillisecond);
} // namespace LayerRemovalsBench
