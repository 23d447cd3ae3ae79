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

// The saved objects one group of objects made again may stand for, in the
// order made, taken one after the other.
struct SavedInOrder
{
    std::vector<size_t> saved;
    // How many objects made again stand for one of these.
    size_t copies = 0;
    size_t taken = 0;

    size_t TakeNext() { return taken < saved.size() ? saved[taken++] : MadeObjectPairs::kNone; }

    // Where exactly as many were made again as these hold live objects, and
    // some of these had ended, the ones made again are the live ones: a
    // "Constructor" that leaves out the objects play ended (by a count or a
    // flag) makes one for each that lived on.
    void KeepTheLiveWhereAsManyAreMadeAgain(const std::vector<bool>& ended)
    {
        std::vector<size_t> live;
        for (const size_t k : saved)
        {
            if (k >= ended.size() || !ended[k])
                live.push_back(k);
        }
        if (live.size() < saved.size() && live.size() == copies)
            saved = std::move(live);
    }
};
} // namespace

std::vector<size_t> MadeObjectPairs::Pair(const std::vector<ConstructorRun::MadeAs>& saved,
                                          const std::vector<ConstructorRun::MadeAs>& again, By by,
                                          const std::vector<bool>& ended)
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
    // The group each object made again takes its saved object from.
    std::vector<SavedInOrder*> groups(againKeys.size(), nullptr);
    for (size_t i = 0; i < againKeys.size(); ++i)
    {
        if (const auto at = savedAt.find(againKeys[i]); at != savedAt.end())
            groups[i] = &at->second;
        else if (const auto out = leftOut.find(kindOf(againKeys[i])); out != leftOut.end())
            groups[i] = &out->second;
        if (groups[i])
            ++groups[i]->copies;
    }
    // (The earlier forms of the record go by order alone within a group.)
    if (by == By::NameClassAndPlace)
    {
        for (auto& [key, group] : savedAt)
            group.KeepTheLiveWhereAsManyAreMadeAgain(ended);
        for (auto& [kind, group] : leftOut)
            group.KeepTheLiveWhereAsManyAreMadeAgain(ended);
    }
    for (size_t i = 0; i < againKeys.size(); ++i)
    {
        if (groups[i])
            paired[i] = groups[i]->TakeNext();
    }
    return paired;
}
} // namespace Zemira
