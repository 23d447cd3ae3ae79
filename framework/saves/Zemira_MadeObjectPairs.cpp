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
    // The saved objects of each name, class and place.
    std::map<MadeKey, SavedInOrder> savedAt;
    for (size_t k = 0; k < saved.size(); ++k)
        savedAt[MadeKeyOf(saved[k], by)].saved.push_back(k);
    // Those the run made again left no object of their name and class at,
    // for the objects it placed where the first run left none.
    std::set<MadeKey> placesAgain;
    for (const ConstructorRun::MadeAs& made : again)
        placesAgain.insert(MadeKeyOf(made, by));
    std::map<MadeKind, SavedInOrder> leftOut;
    for (size_t k = 0; k < saved.size(); ++k)
    {
        if (!placesAgain.count(MadeKeyOf(saved[k], by)))
            leftOut[{saved[k].name.c_str(), saved[k].className}].saved.push_back(k);
    }
    for (size_t i = 0; i < again.size(); ++i)
    {
        if (const auto at = savedAt.find(MadeKeyOf(again[i], by)); at != savedAt.end())
            paired[i] = at->second.TakeNext();
        else if (const auto out = leftOut.find({again[i].name.c_str(), again[i].className});
                 out != leftOut.end())
            paired[i] = out->second.TakeNext();
    }
    return paired;
}
} // namespace Zemira
