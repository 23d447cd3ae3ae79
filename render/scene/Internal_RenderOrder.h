#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine
{
// The draw orders of the render queue's lists. Both are stable: items with
// equal keys keep the order they were added in. Large lists are ordered by a
// radix sort over packed keys, in time linear in the number of items; small
// lists, and groups whose serials spread over more than 64 bits, by a merge
// sort with the same comparison.
class RenderOrder
{
public:
    // What opaque items are grouped by: no effect or mesh is serial 0.
    struct GroupKey
    {
        uint64_t effect;
        uint64_t mesh;
        int32_t range;
    };

    // By effect serial, then mesh serial, then range.
    void ByGroup(const std::vector<GroupKey>& keys, std::vector<uint32_t>& order);
    // By depth, back (smallest) first; -0 and +0 are equal. NaN items come
    // after all the others, in the order they were added.
    void ByDepth(const std::vector<float>& depths, std::vector<uint32_t>& order);

    // Below this many items the merge sort is the faster.
    static constexpr size_t kRadixThreshold = 256;

private:
    struct Entry
    {
        uint64_t key;
        uint32_t index;
    };

    // Sorts entries (made in item order) by their keys, which span bits
    // bits, and writes the item indices in sorted order.
    void SortEntries(unsigned bits, std::vector<uint32_t>& order);

    std::vector<Entry> entries;
    std::vector<Entry> scratch;
    std::vector<uint32_t> counts;
};
} // namespace Engine
