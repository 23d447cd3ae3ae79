#include "framework/saves/Zemira_ReadCopyMatches.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "framework/objects/Zemira_GameObject.h"

namespace Zemira
{
namespace
{
// The copies of a run whose objects give the numbers weighed, at each end,
// and how many numbers are weighed at most: bounds the work on runs of many
// copies put among many objects of one name.
constexpr size_t kSampledAtEachEnd = 32;
constexpr size_t kNumbersWeighed = 32;

using Claim = ReadCopyMatches::Claim;
using Taken = std::unordered_set<const GameObject*>;

// The object bearing the id that the claim may stand for and that stands
// for no copy yet.
GameObject* ObjectBearing(const Claim& claim, int64_t id, const Taken& taken)
{
    if (id < 0 || id > int64_t(UINT32_MAX))
        return nullptr;
    const auto found = claim.candidates->byId.find(uint32_t(id));
    return found == claim.candidates->byId.end() || taken.count(found->second) ? nullptr : found->second;
}

struct Offset
{
    int64_t value = 0;
    size_t found = 0;
    bool consistent = true;
};

// The numbers the sampled copies of the run find objects under, those most
// of them find first (the least of equals first): the likeliest of those
// that give every copy of the run an id the file had given out, then the
// likeliest of all.
std::vector<int64_t> NumbersToWeigh(const std::vector<const Claim*>& run, const Taken& taken,
                                    uint32_t idLimit)
{
    std::unordered_map<int64_t, size_t> votes;
    for (size_t i = 0; i < run.size(); ++i)
    {
        if (i >= kSampledAtEachEnd && i + kSampledAtEachEnd < run.size())
            continue;
        for (const GameObject* object : run[i]->candidates->objects)
        {
            if (!taken.count(object))
                ++votes[int64_t(run[i]->madeId) - int64_t(object->GetID())];
        }
    }
    std::vector<std::pair<int64_t, size_t>> ranked(votes.begin(), votes.end());
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b)
              { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    // The run is in the order its copies were made.
    const int64_t least = int64_t(run.back()->madeId) - int64_t(idLimit) + 1;
    const int64_t most = run.front()->madeId;
    std::vector<int64_t> numbers;
    for (const bool within : {true, false})
    {
        size_t weighed = 0;
        for (size_t i = 0; i < ranked.size() && weighed < kNumbersWeighed; ++i)
        {
            if (within && (ranked[i].first < least || ranked[i].first > most))
                continue;
            ++weighed;
            if (std::find(numbers.begin(), numbers.end(), ranked[i].first) == numbers.end())
                numbers.push_back(ranked[i].first);
        }
    }
    return numbers;
}

// Consistent before not, then the more copies that find their objects.
bool IsSurer(const Offset& a, const Offset& b)
{
    return a.consistent != b.consistent ? a.consistent : a.found > b.found;
}

// The run's number (see ReadCopyMatches), with the objects taken already
// standing for none of its copies; none when its copies find no object.
std::optional<Offset> BestOffset(const std::vector<const Claim*>& run, const Taken& taken,
                                 const std::unordered_map<uint32_t, const GameObject*>& known,
                                 uint32_t idLimit)
{
    std::optional<Offset> best;
    for (const int64_t value : NumbersToWeigh(run, taken, idLimit))
    {
        Offset next{value, 0, true};
        for (const Claim* claim : run)
        {
            const int64_t id = int64_t(claim->madeId) - value;
            if (ObjectBearing(*claim, id, taken))
                ++next.found;
            else if (id < 0 || id >= int64_t(idLimit) || known.count(uint32_t(id)))
                next.consistent = false;
        }
        // Of equals, the least.
        if (!best || IsSurer(next, *best) || (!IsSurer(*best, next) && next.value < best->value))
            best = next;
    }
    return best;
}
} // namespace

void ReadCopyMatches::Candidates::Add(GameObject* object)
{
    if (byId.emplace(object->GetID(), object).second)
        objects.push_back(object);
}

std::unordered_map<const GameObject*, GameObject*>
ReadCopyMatches::Match(const std::vector<Claim>& claims,
                       const std::unordered_map<uint32_t, const GameObject*>& known, uint32_t idLimit)
{
    // The runs in the order of their first claims, each in the order its
    // copies were made.
    std::vector<uint64_t> order;
    std::unordered_map<uint64_t, std::vector<const Claim*>> runs;
    for (const Claim& claim : claims)
    {
        if (!claim.copy || !claim.candidates)
            continue;
        std::vector<const Claim*>& run = runs[claim.run];
        if (run.empty())
            order.push_back(claim.run);
        run.push_back(&claim);
    }
    for (const uint64_t key : order)
    {
        std::vector<const Claim*>& run = runs[key];
        std::stable_sort(run.begin(), run.end(),
                         [](const Claim* a, const Claim* b) { return a->madeId < b->madeId; });
    }
    // The runs whose copies find their objects the most surely first: a run
    // of few copies finds its number among the objects of a larger one too.
    Taken taken;
    std::vector<std::pair<uint64_t, std::optional<Offset>>> ranked;
    for (const uint64_t key : order)
        ranked.emplace_back(key, BestOffset(runs[key], taken, known, idLimit));
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b)
                     { return a.second && (!b.second || IsSurer(*a.second, *b.second)); });
    std::unordered_map<const GameObject*, GameObject*> matched;
    for (const auto& [key, first] : ranked)
    {
        const std::vector<const Claim*>& run = runs[key];
        const std::optional<Offset> best = BestOffset(run, taken, known, idLimit);
        if (!best)
            continue;
        for (const Claim* claim : run)
        {
            if (GameObject* object = ObjectBearing(*claim, int64_t(claim->madeId) - best->value, taken))
            {
                matched[claim->copy] = object;
                taken.insert(object);
            }
        }
    }
    return matched;
}
} // namespace Zemira
