#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Zemira
{
class GameObject;

// Which object each copy a save game's read made stands for: one of the
// objects of its class and name where its script put it (in a layer of the
// file, on a support, in the game's hands). A run (see ReadCopies::Run)
// makes its objects again in the order it made them when it first ran, so
// the objects it made then bear the ids of its copies less one number, the
// run's. That number is the one under which no copy of the run finds the id
// of another object, or one the file had not given out yet (the object
// that bore it ended before the save), and the most copies find such an
// object; the least of several (the latest objects); when none is so, the
// one under which the most find one. The numbers weighed are those the
// first and last copies of a run find objects under, the likeliest first.
// The runs whose copies find the most objects so take theirs first: a run of
// few copies may find a number among the objects of a larger one.
class ReadCopyMatches
{
public:
    // The objects a copy may stand for.
    struct Candidates
    {
        std::vector<GameObject*> objects;
        std::unordered_map<uint32_t, GameObject*> byId;

        void Add(GameObject* object);
    };

    struct Claim
    {
        GameObject* copy = nullptr;
        // Its id when it was made, and its run.
        uint32_t madeId = 0;
        uint64_t run = 0;
        std::shared_ptr<const Candidates> candidates;
    };

    // `known`: every object of the file, and those the game keeps, by id;
    // `idLimit`: the id the file gives out next. Each object stands for one
    // copy at most.
    static std::unordered_map<const GameObject*, GameObject*>
    Match(const std::vector<Claim>& claims, const std::unordered_map<uint32_t, const GameObject*>& known,
          uint32_t idLimit);
};
} // namespace Zemira
