#include "framework/saves/Zemira_MadeObjectPairs.h"

#include <bit>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace Zemira
{
namespace
{
using MadeKind = std::pair<std::string, std::string>;
using MadeKey = std::tuple<std::string, std::string, uint64_t>;

// A place as exact bits (either zero the same): equal places are equal keys.
uint64_t PlaceBits(const Math::Point2D& place)
{
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value == 0.0f ? 0.0f : value); };
    return uint64_t(bits(place.x)) << 32 | bits(place.y);
}

MadeKey MadeKeyOf(const ConstructorRun::MadeAs& made, MadeObjectPairs::By by)
{
    return {made.name.c_str(), made.className,
            by == MadeObjectPairs::By::NameClassAndPlace ? PlaceBits(made.position) : 0};
}

// Saved objects in the order made, taken one after the other.
struct SavedInOrder
{
    std::vector<size_t> saved;
    size_t taken = 0;

    size_t TakeNext() { return taken < saved.size() ? saved[taken++] : MadeObjectPairs::kNone; }
};
} // namespace

std::vector<size_t> MadeObjectPairs::Pair(const std::vector<ConstructorRun::MadeAs>& saved,
                                          const std::vector<ConstructorRun::MadeAs>& again, By by)
{
    std::vector<size_t> paired(again.size(), kNone);
    if (by == By::Order)
    {
        for (size_t i = 0; i < paired.size() && i < saved.size(); ++i)
            paired[i] = i;
        return paired;
    }
    // Each object's key, made once.
    auto keysOf = [by](const std::vector<ConstructorRun::MadeAs>& run)
    {
        std::vector<MadeKey> keys;
        keys.reserve(run.size());
        for (const ConstructorRun::MadeAs& made : run)
            keys.push_back(MadeKeyOf(made, by));
        return keys;
    };
    const std::vector<MadeKey> savedKeys = keysOf(saved);
    const std::vector<MadeKey> againKeys = keysOf(again);
    auto kindOf = [](const MadeKey& key) { return MadeKind{std::get<0>(key), std::get<1>(key)}; };
    // The saved objects of each name, class and place.
    std::map<MadeKey, SavedInOrder> savedAt;
    for (size_t k = 0; k < savedKeys.size(); ++k)
        savedAt[savedKeys[k]].saved.push_back(k);
    // Those the run made again left no object of their name and class at,
    // for the objects it placed where the first run left none.
    const std::set<MadeKey> placesAgain(againKeys.begin(), againKeys.end());
    std::map<MadeKind, SavedInOrder> leftOut;
    for (size_t k = 0; k < savedKeys.size(); ++k)
    {
        if (!placesAgain.count(savedKeys[k]))
            leftOut[kindOf(savedKeys[k])].saved.push_back(k);
    }
    for (size_t i = 0; i < againKeys.size(); ++i)
    {
        if (const auto at = savedAt.find(againKeys[i]); at != savedAt.end())
            paired[i] = at->second.TakeNext();
        else if (const auto out = leftOut.find(kindOf(againKeys[i])); out != leftOut.end())
            paired[i] = out->second.TakeNext();
    }
    return paired;
}
} // namespace Zemira
