// Removing many objects from one layer in one frame: a layer of N started
// objects, all or every other one removed with RemoveGameObject, then the
// one layer update that lets them go (and frees them). The objects bear
// distinct names or one shared name. The counter "per_removed" is the time
// per removed object; it should stay about the same whatever N is. A second
// case chains the removals: each removed object's OnEnd removes the next.
//
// Both steps start with cold caches, as they do in a game: objects ask to be
// removed during their frame's updates, and the layer lets them go at the
// start of the next frame's update, and between the two the frame's physics,
// collision and drawing pass through other memory. Without that, a small
// layer would run from the caches (the second step finding what the first
// brought in) and a large one from memory, and the two would not compare.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// An enemy whose end takes the next one with it: its OnEnd finds the next by
// name and destroys it, as a script ending the next enemy it finds would.
class ChainedEnemy : public Zemira::GameObject
{
public:
    void OnEnd() override
    {
        if (GetLayer() && !next.empty())
        {
            if (const Zemira::FiledObjects* found = GetLayer()->FindGameObjectsByName(next))
                found->front()->Destroy();
        }
    }

    Core::String next;
};

// A layer of `count` started enemies (distinct names); with `chain`, the
// first of a chain of that many, spread evenly over the layer, is destroyed,
// and each enemy of the chain takes the next with it.
Core::Pointer<Zemira::Layer> ChainedLayer(int64_t count, int64_t chain)
{
    Core::Pointer<Zemira::Layer> layer = new (__FILE__, __LINE__) Zemira::Layer(0.0f);
    const int64_t stride = chain > 0 ? count / chain : count;
    ChainedEnemy* first = nullptr;
    for (int64_t i = 0; i < count; ++i)
    {
        auto* enemy = new (__FILE__, __LINE__) ChainedEnemy();
        enemy->SetName(Core::String(("enemy " + std::to_string(i)).c_str()));
        if (i % stride == 0 && i / stride + 1 < chain)
            enemy->next = Core::String(("enemy " + std::to_string(i + stride)).c_str());
        layer->AddGameObject(enemy);
        if (!first)
            first = enemy;
    }
    layer->Update(0.0f);
    if (chain > 0)
        first->Destroy();
    return layer;
}

// Seconds one layer update takes, from cold caches.
double TimeColdUpdate(Zemira::Layer& layer)
{
    EvictCaches();
    const auto start = std::chrono::steady_clock::now();
    layer.Update(0.0f);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Removals that OnEnd hooks queue one after another: in a layer of N
// enemies, the update in which each removed enemy's OnEnd destroys the next
// of the chain (a chain of 0: every enemy), less the same update of a twin
// layer where nothing is removed (the objects that stay are updated in both;
// a short chain in a large layer would time their updates, not the
// removals). The counter "per_removed" is the time per removed enemy; it
// should stay about the same whatever N is.
void BM_ChainedLayerRemovals(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const int64_t chain = state.range(1) == 0 ? count : state.range(1);
    int64_t removed = 0;
    for (auto _ : state)
    {
        Core::Pointer<Zemira::Layer> chained = ChainedLayer(count, chain);
        Core::Pointer<Zemira::Layer> twin = ChainedLayer(count, 0);
        const double withRemovals = TimeColdUpdate(*chained);
        const double without = TimeColdUpdate(*twin);
        state.SetIterationTime(std::max(withRemovals - without, 0.0));
        removed += chain;
        chained = nullptr;
        twin = nullptr;
    }
    state.counters["per_removed"] = benchmark::Counter(
        static_cast<double>(removed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChainedLayerRemovals)
    ->ArgNames({"objects", "chain"})
    ->ArgsProduct({{1000, 4000, 16000}, {256, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace LayerRemovalsBench
