#include "render/scene/Internal_RenderOrder.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Engine
{
namespace
{
constexpr unsigned kDigitBits = 11;
constexpr uint32_t kDigitMask = (1u << kDigitBits) - 1;

// The range with its sign bit flipped, so unsigned order is signed order.
uint32_t RangeKey(int32_t range)
{
    return static_cast<uint32_t>(range) ^ 0x80000000u;
}

// Bits needed to tell apart every value from 0 to span.
unsigned Width(uint64_t span)
{
    return static_cast<unsigned>(std::bit_width(span));
}

// The key followed by a field of the given width. A field 64 bits wide is
// the whole key (the fields before it are 0 bits wide), and a shift by 64
// would be undefined.
uint64_t Append(uint64_t key, uint64_t value, unsigned bits)
{
    return bits >= 64 ? value : (key << bits) | value;
}

// Unsigned order of the result is the order of the floats by <, with -0 and
// +0 equal, and every NaN after +infinity.
uint32_t DepthKey(float depth)
{
    if (std::isnan(depth))
        return UINT32_MAX; // above the key of +infinity, 0xFF800000
    const float zero = 0.0f;
    const uint32_t bits = std::bit_cast<uint32_t>(depth + zero); // -0 + 0 is +0
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

void MergeOrder(std::vector<uint32_t>& order, size_t count, auto less)
{
    order.resize(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), less);
}
} // namespace

void RenderOrder::ByGroup(const std::vector<GroupKey>& keys, std::vector<uint32_t>& order)
{
    const size_t count = keys.size();
    uint64_t effectMin = UINT64_MAX, effectMax = 0, meshMin = UINT64_MAX, meshMax = 0;
    uint32_t rangeMin = UINT32_MAX, rangeMax = 0;
    for (const GroupKey& key : keys)
    {
        effectMin = std::min(effectMin, key.effect);
        effectMax = std::max(effectMax, key.effect);
        meshMin = std::min(meshMin, key.mesh);
        meshMax = std::max(meshMax, key.mesh);
        rangeMin = std::min(rangeMin, RangeKey(key.range));
        rangeMax = std::max(rangeMax, RangeKey(key.range));
    }
    const unsigned effectBits = count ? Width(effectMax - effectMin) : 0;
    const unsigned meshBits = count ? Width(meshMax - meshMin) : 0;
    const unsigned rangeBits = count ? Width(rangeMax - rangeMin) : 0;
    if (count < kRadixThreshold || effectBits + meshBits + rangeBits > 64)
    {
        MergeOrder(order, count,
                   [&keys](uint32_t a, uint32_t b)
                   {
                       const GroupKey& x = keys[a];
                       const GroupKey& y = keys[b];
                       if (x.effect != y.effect)
                           return x.effect < y.effect;
                       if (x.mesh != y.mesh)
                           return x.mesh < y.mesh;
                       return x.range < y.range;
                   });
        return;
    }
    entries.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const GroupKey& key = keys[i];
        uint64_t packed = key.effect - effectMin;
        packed = Append(packed, key.mesh - meshMin, meshBits);
        packed = Append(packed, RangeKey(key.range) - rangeMin, rangeBits);
        entries[i] = {packed, static_cast<uint32_t>(i)};
    }
    SortEntries(effectBits + meshBits + rangeBits, order);
}

void RenderOrder::ByDepth(const std::vector<float>& depths, std::vector<uint32_t>& order)
{
    const size_t count = depths.size();
    if (count < kRadixThreshold)
    {
        order.resize(count);
        bool anyNaN = false;
        for (size_t i = 0; i < count; ++i)
        {
            order[i] = static_cast<uint32_t>(i);
            anyNaN |= std::isnan(depths[i]);
        }
        // NaN compares with nothing, so a sort by < would have no order with
        // one in the list: NaN items are first set behind the others.
        auto numbered = order.end();
        if (anyNaN)
            numbered = std::stable_partition(order.begin(), order.end(),
                                             [&depths](uint32_t i) { return !std::isnan(depths[i]); });
        std::stable_sort(order.begin(), numbered,
                         [&depths](uint32_t a, uint32_t b) { return depths[a] < depths[b]; });
        return;
    }
    uint32_t keyMin = UINT32_MAX, keyMax = 0;
    entries.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t key = DepthKey(depths[i]);
        keyMin = std::min(keyMin, key);
        keyMax = std::max(keyMax, key);
        entries[i] = {key, static_cast<uint32_t>(i)};
    }
    for (Entry& entry : entries)
        entry.key -= keyMin;
    SortEntries(Width(keyMax - keyMin), order);
}

void RenderOrder::SortEntries(unsigned bits, std::vector<uint32_t>& order)
{
    const size_t count = entries.size();
    scratch.resize(count);
    counts.resize(size_t(1) << kDigitBits);
    // Least significant digit first; each pass is stable, so equal keys stay
    // in item order. A digit every entry shares is skipped.
    for (unsigned shift = 0; shift < bits; shift += kDigitBits)
    {
        std::fill(counts.begin(), counts.end(), 0u);
        for (const Entry& entry : entries)
            ++counts[(entry.key >> shift) & kDigitMask];
        if (counts[(entries[0].key >> shift) & kDigitMask] == count)
            continue;
        uint32_t sum = 0;
        for (uint32_t& bucket : counts)
        {
            const uint32_t size = bucket;
            bucket = sum;
            sum += size;
        }
        for (const Entry& entry : entries)
            scratch[counts[(entry.key >> shift) & kDigitMask]++] = entry;
        entries.swap(scratch);
    }
    order.resize(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = entries[i].index;
}
} // namespace Engine
