/*
 * Checks the render queue's sorter against plain stable sorts of the same random input. The
 * reference functions return item indices in the order a merge sort gives, and two tests compare
 * them with ByGroup and ByDepth over several item counts and seeds. The last test sends a mixed
 * frame through the queue itself, maps the reference indices back to item ids and compares those
 * with the ids drawn. Input comes from a seeded generator, so a failure can be repeated from the
 * spread, count and seed in its trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "render/scene/Internal_RenderOrder.h"
#include "tests/render/scene/SceneTestSupport.h"

using namespace SceneTest;
using Engine::RenderOrder;

namespace
{
// The plain orders the queue's sort must reproduce: a merge sort of the item
// indices by the keys.
std::vector<uint32_t> ReferenceByGroup(const std::vector<RenderOrder::GroupKey>& keys)
{
    // Holds indices into keys, starting as 0, 1, 2 and so on, so the stable sort leaves items with
    // equal keys in the order they came.
    std::vector<uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b)
                     {
                         if (keys[a].effect != keys[b].effect)
                             return keys[a].effect < keys[b].effect;
                         if (keys[a].mesh != keys[b].mesh)
                             return keys[a].mesh < keys[b].mesh;
                         // The range is signed, so -3 comes before 0; sorting its raw bits as
                         // unsigned would put it last.
                         return keys[a].range < keys[b].range;
                     });
    return order;
}

// By depth, then every NaN after the numbers, in the order they came.
std::vector<uint32_t> ReferenceByDepth(const std::vector<float>& depths)
{
    std::vector<uint32_t> order(depths.size());
    std::iota(order.begin(), order.end(), 0u);
    // NaN compares false with everything, which breaks the ordering std::stable_sort requires, so
    // the NaNs are moved behind first. Depths NaN, 2, 1 start as indices 0, 1, 2, become 1, 2 and
    // 0, and end as 2, 1, 0.
    const auto numbers =
        std::stable_partition(order.begin(), order.end(), [&](uint32_t i) { return !std::isnan(depths[i]); });
    // Compared as floats, -0.0 and 0.0 tie and keep their order, although their bits differ.
    std::stable_sort(order.begin(), numbers, [&](uint32_t a, uint32_t b) { return depths[a] < depths[b]; });
    return order;
}

// A linear congruential generator. The unsigned state wraps modulo 2^32, so Next gives the same
// sequence for a seed on every platform.
struct Generator
{
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 30, a value from 0 to 32767, because the low bits of such a generator
        // repeat after short periods.
        return (state >> 16) & 0x7FFF;
    }
    uint64_t Wide()
    {
        // Four 15-bit draws land at bits 49, 34, 19 and 0 without overlapping; bits 15 to 18 stay
        // zero.
        return (uint64_t(Next()) << 49) ^ (uint64_t(Next()) << 34) ^ (uint64_t(Next()) << 19) ^ Next();
    }
};

// Counts on both sides of the radix threshold; several seeds each.
const size_t kCounts[] = {0,    1,   7, RenderOrder::kRadixThreshold - 1, RenderOrder::kRadixThreshold,
                          1000, 5000};

TEST(RenderOrder, GroupOrderMatchesTheMergeSort)
{
    struct Spread
    {
        const char* name;
        uint32_t effects, meshes, ranges; // distinct values of each
        bool wideSerials;                 // serials anywhere in 64 bits: the keys do not pack
        bool negativeRanges;
    };
    const Spread spreads[] = {
        {"few groups", 4, 8, 3, false, false},
        {"one group", 1, 1, 1, false, false},
        {"many groups", 500, 900, 40, false, false},
        {"negative ranges", 6, 6, 20, false, true},
        {"serials over 64 bits", 10, 10, 4, true, false},
    };
    // Shared by all the cases, so anything left over from sorting 5000 items would show in the
    // empty sort that follows.
    RenderOrder sorter;
    for (const Spread& spread : spreads)
        for (size_t count : kCounts)
            for (uint32_t seed : {1u, 2u, 3u})
            {
                SCOPED_TRACE(testing::Message() << spread.name << ", " << count << " items, seed " << seed);
                Generator random{seed};
                std::vector<uint64_t> effects, meshes;
                // Draws may repeat, so the spread's number is an upper limit on the distinct
                // serials. Narrow ones run from 1 to 3000, which leaves 0 free for the missing
                // effect or mesh.
                for (uint32_t i = 0; i < spread.effects; ++i)
                    effects.push_back(spread.wideSerials ? random.Wide() : 1 + random.Next() % 3000);
                for (uint32_t i = 0; i < spread.meshes; ++i)
                    meshes.push_back(spread.wideSerials ? random.Wide() : 1 + random.Next() % 3000);
                effects.push_back(0); // items without an effect or mesh
                meshes.push_back(0);
                std::vector<RenderOrder::GroupKey> keys(count);
                for (auto& key : keys)
                {
                    key.effect = effects[random.Next() % effects.size()];
                    key.mesh = meshes[random.Next() % meshes.size()];
                    key.range = static_cast<int32_t>(random.Next() % spread.ranges);
                    // With 20 ranges this moves 0 to 19 down to -10 to 9.
                    if (spread.negativeRanges)
                        key.range -= static_cast<int32_t>(spread.ranges / 2);
                }
                std::vector<uint32_t> order{99}; // whatever it held before is replaced
                sorter.ByGroup(keys, order);
                ASSERT_EQ(order, ReferenceByGroup(keys));
            }
}

TEST(RenderOrder, DepthOrderMatchesTheMergeSort)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Spread
    {
        const char* name;
        std::vector<float> special; // mixed in among the random depths
        uint32_t distinct;          // random depths drawn from this many values
    };
    // 1e-40f is subnormal, a nonzero depth right beside the two zeros. Negating a NaN flips its
    // sign bit, so NaNs with different bits must still share one place at the end.
    const Spread spreads[] = {
        {"many ties", {}, 20},
        {"all distinct", {}, 30000},
        {"signed zeros and infinities", {0.0f, -0.0f, inf, -inf, 1e-40f, -1e-40f}, 50},
        {"one NaN", {nan}, 100},
        {"NaNs of either sign among infinities", {nan, -nan, inf, -inf, -0.0f}, 100},
    };
    RenderOrder sorter;
    for (const Spread& spread : spreads)
        for (size_t count : kCounts)
            for (uint32_t seed : {4u, 5u, 6u})
            {
                SCOPED_TRACE(testing::Message() << spread.name << ", " << count << " items, seed " << seed);
                Generator random{seed};
                std::vector<float> depths(count);
                for (float& depth : depths)
                {
                    const uint32_t pick = random.Next() % spread.distinct;
                    // Centres the depths on zero: with 20 values they run from -3.7 to 3.33. Both
                    // operands become floats before the subtraction, since an unsigned difference
                    // would wrap for small picks.
                    depth = (static_cast<float>(pick) - static_cast<float>(spread.distinct / 2)) * 0.37f;
                    // Checking for an empty list first keeps the modulo below from dividing by
                    // zero.
                    if (!spread.special.empty() && random.Next() % 8 == 0)
                        depth = spread.special[random.Next() % spread.special.size()];
                }
                std::vector<uint32_t> order;
                sorter.ByDepth(depths, order);
                ASSERT_EQ(order, ReferenceByDepth(depths));
            }
}

// The same through the queue: what it draws, in order, for a frame of
// opaque meshes and transparent sprites, against the merge-sorted order.
class RenderQueueOrderTest : public SceneFixture
{
};

TEST_F(RenderQueueOrderTest, LargeFramesDrawInTheMergeSortedOrder)
{
    std::vector<Core::Pointer<Renderer::Effect>> effects;
    std::vector<Core::Pointer<Engine::Mesh>> meshes;
    for (int i = 0; i < 5; ++i)
        effects.push_back(MakeEffect(false));
    // Three ranges for each mesh, matching the ranges 0 to 2 drawn below.
    for (int i = 0; i < 7; ++i)
        meshes.push_back(MakeTriangleMesh(false, 3));
    for (uint32_t seed : {7u, 8u})
    {
        SCOPED_TRACE(seed);
        Generator random{seed};
        std::vector<RenderOrder::GroupKey> opaqueKeys;
        std::vector<float> opaqueIds, depths, transparentIds;
        for (int id = 1; id <= 3000; ++id)
        {
            Engine::RenderItem item = MakeItem(static_cast<float>(id));
            if (random.Next() % 3 != 0)
            {
                item.effect = effects[random.Next() % effects.size()];
                item.mesh = meshes[random.Next() % meshes.size()];
                item.range = static_cast<int32_t>(random.Next() % 3);
                opaqueKeys.push_back({item.effect->GetSerial(), item.mesh->GetSerial(), item.range});
                opaqueIds.push_back(static_cast<float>(id));
            }
            else
            {
                item.spriteQuad = true;
                item.range = 0;
                // Whole numbers from -100 to 99 shared by about a thousand items, so ties are
                // common and stability is tested.
                const float z = static_cast<float>(random.Next() % 200) - 100.0f;
                item.worldMatrix = Math::Matrix4::Translation(0, 0, z);
                depths.push_back(z);
                transparentIds.push_back(static_cast<float>(id));
            }
            Queue().Add(item);
        }
        // Guards the setup: with shorter lists the frame would no longer test sorting at or above
        // the threshold.
        ASSERT_GE(opaqueIds.size(), RenderOrder::kRadixThreshold);
        ASSERT_GE(transparentIds.size(), RenderOrder::kRadixThreshold);

        std::vector<float> expected;
        // The references index opaqueKeys and depths, not the frame, so the parallel id vectors
        // turn each index back into an item's id. Opaque ids go first because the queue draws them
        // first.
        for (uint32_t index : ReferenceByGroup(opaqueKeys))
            expected.push_back(opaqueIds[index]);
        for (uint32_t index : ReferenceByDepth(depths))
            expected.push_back(transparentIds[index]);
        renderer->draws.clear();
        Queue().Flush();
        EXPECT_EQ(DrawnIds(*renderer), expected);
        // Flush leaves the items queued; without this the second seed would draw the first one's
        // as well.
        Queue().Clear();
    }
}
} // namespace
