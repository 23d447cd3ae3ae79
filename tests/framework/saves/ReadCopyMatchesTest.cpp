// Which object each copy a save game's read made stands for: the objects a
// run made when it first ran bear the ids of its copies less one number,
// found from the objects where the copies were put, the ids in use and the
// id the file gives out next; and what makes a run.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/saves/Zemira_ReadCopies.h"
#include "framework/saves/Zemira_ReadCopyMatches.h"

namespace
{
struct MatchCase
{
    const char* name;
    struct Run
    {
        uint64_t run;
        uint32_t firstId;
        uint32_t copies;
        // The ids of the objects where the run's copies were put (one place).
        std::vector<uint32_t> candidates;
    };
    std::vector<Run> runs;
    // Ids other objects of the file bear.
    std::vector<uint32_t> others;
    uint32_t idLimit;
    // Each copy's id when made, and the id of the object it stands for.
    std::map<uint32_t, uint32_t> expected;
};

// Copies `first` .. `first + count - 1` standing for objects `to` .. on.
std::map<uint32_t, uint32_t> Consecutive(uint32_t first, uint32_t count, uint32_t to)
{
    std::map<uint32_t, uint32_t> pairs;
    for (uint32_t i = 0; i < count; ++i)
        pairs[first + i] = to + i;
    return pairs;
}

std::vector<uint32_t> Ids(uint32_t first, uint32_t count)
{
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < count; ++i)
        ids.push_back(first + i);
    return ids;
}

class ReadCopyMatchesTest : public ::testing::Test
{
protected:
    void TearDown() override { Zemira::GameObject::SetIdCounter(counter); }

    // An object bearing the id (made once).
    Zemira::GameObject* Bearing(uint32_t id)
    {
        Core::Pointer<Zemira::GameObject>& object = objects[id];
        if (!object)
        {
            Zemira::GameObject::SetIdCounter(id);
            object = new Zemira::GameObject();
        }
        return object.Get();
    }

    // A copy made under that id (copies and the file's objects may bear the
    // same ids).
    Zemira::GameObject* Copy(uint32_t id)
    {
        Zemira::GameObject::SetIdCounter(id);
        copies.emplace_back(new Zemira::GameObject());
        return copies.back().Get();
    }

    const uint32_t counter = Zemira::GameObject::GetIdCounter();
    std::map<uint32_t, Core::Pointer<Zemira::GameObject>> objects;
    std::vector<Core::Pointer<Zemira::GameObject>> copies;
};

TEST_F(ReadCopyMatchesTest, EachCopyStandsForTheObjectItsRunMadeWhenItFirstRan)
{
    const MatchCase cases[] = {
        {"three copies, all there", {{1, 100, 3, {6, 7, 8}}}, Ids(0, 6), 9, Consecutive(100, 3, 6)},
        {"the first ended before the save", {{1, 100, 3, {7, 8}}}, Ids(0, 6), 9, {{101, 7}, {102, 8}}},
        {"the second ended", {{1, 100, 3, {6, 8}}}, Ids(0, 6), 9, {{100, 6}, {102, 8}}},
        {"the last ended", {{1, 100, 3, {6, 7}}}, Ids(0, 6), 9, {{100, 6}, {101, 7}}},
        {"an object of that name made just before",
         {{1, 100, 3, {5, 6, 7, 8}}},
         Ids(0, 5),
         9,
         Consecutive(100, 3, 6)},
        {"one made long before", {{1, 100, 3, {2, 6, 7, 8}}}, {0, 1, 3, 4, 5}, 9, Consecutive(100, 3, 6)},
        {"a run of its own number, after another",
         {{1, 100, 2, {6, 7}}, {2, 200, 2, {6, 7, 20, 21}}},
         Ids(0, 6),
         30,
         {{100, 6}, {101, 7}, {200, 20}, {201, 21}}},
        {"a run of fewer copies, before one of more among the same objects",
         {{1, 100, 2, {6, 7, 10, 11, 12}}, {2, 200, 3, {6, 7, 10, 11, 12}}},
         {0, 1, 2, 3, 4, 5, 8, 9},
         13,
         {{100, 6}, {101, 7}, {200, 10}, {201, 11}, {202, 12}}},
        {"more objects under a number that gives a copy another object's id",
         {{1, 100, 4, {8, 9, 20, 21, 22}}},
         {0, 1, 2, 3, 4, 5, 10, 11, 19, 23},
         24,
         {{102, 8}, {103, 9}}},
        {"more objects under a number that gives a copy an id below 0",
         {{1, 1, 4, {0, 1, 2, 6}}},
         {3},
         10,
         {{1, 6}}},
        {"no number fits the ids in use: the one most copies find objects under",
         {{1, 50, 3, {3, 4}}},
         {0, 1, 2},
         5,
         {{50, 3}, {51, 4}}},
        {"a long run whose first and last objects ended",
         {{1, 1000, 100, Ids(40, 20)}},
         Ids(0, 20),
         120,
         Consecutive(1020, 20, 40)},
        {"nothing where the copies were put", {{1, 100, 2, {}}}, Ids(0, 9), 9, {}},
        // An object stands for one copy: the second run finds no number
        // under which both of its copies have one.
        {"a run whose objects another run took first",
         {{1, 100, 2, {6, 7}}, {2, 102, 2, {6, 7, 8}}},
         Ids(0, 6),
         9,
         {{100, 6}, {101, 7}, {102, 8}}},
        // More numbers than are weighed: the one most copies find objects
        // under is among them.
        {"a run of forty among as many objects of its name",
         {{1, 1000, 40, Ids(100, 40)}},
         Ids(0, 100),
         140,
         Consecutive(1000, 40, 100)},
    };
    for (const MatchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        objects.clear();
        copies.clear();
        std::vector<Zemira::ReadCopyMatches::Claim> claims;
        std::map<const Zemira::GameObject*, uint32_t> madeIds;
        std::unordered_map<uint32_t, const Zemira::GameObject*> known;
        for (const MatchCase::Run& run : c.runs)
        {
            auto candidates = std::make_shared<Zemira::ReadCopyMatches::Candidates>();
            for (const uint32_t id : run.candidates)
            {
                candidates->Add(Bearing(id));
                known[id] = Bearing(id);
            }
            for (uint32_t i = 0; i < run.copies; ++i)
            {
                Zemira::GameObject* copy = Copy(run.firstId + i);
                madeIds[copy] = run.firstId + i;
                claims.push_back({copy, run.firstId + i, run.run, candidates});
            }
        }
        for (const uint32_t id : c.others)
            known[id] = Bearing(id);
        const std::unordered_map<const Zemira::GameObject*, Zemira::GameObject*> matched =
            Zemira::ReadCopyMatches::Match(claims, known, c.idLimit);
        std::map<uint32_t, uint32_t> found;
        for (const auto& [copy, object] : matched)
            found[madeIds[copy]] = object->GetID();
        EXPECT_EQ(found, c.expected);
    }
}

// The copies a read's scripts make while a "Constructor" runs are one run,
// those of a "Constructor" it runs (a copy's) included; a copy made outside
// any is a run of its own, as is each "Constructor" run after another.
TEST(ReadCopiesTest, AConstructorsCopiesAreOneRunWithThoseOfTheOnesItRuns)
{
    const Core::Pointer<Zemira::GameObject> source = new Zemira::GameObject();
    std::vector<Core::Pointer<Zemira::GameObject>> made;
    auto copy = [&made, &source]
    {
        made.emplace_back(new Zemira::GameObject(*source));
        return made.back().Get();
    };
    const Zemira::ReadCopies copies;
    const Zemira::GameObject* outside = copy();
    const Zemira::GameObject* alsoOutside = copy();
    const Zemira::GameObject *first = nullptr, *nested = nullptr, *afterNested = nullptr, *next = nullptr;
    {
        const Zemira::ReadCopies::Run run;
        first = copy();
        {
            const Zemira::ReadCopies::Run inner;
            nested = copy();
        }
        afterNested = copy();
    }
    {
        const Zemira::ReadCopies::Run run;
        next = copy();
    }
    const Zemira::GameObject* afterAll = copy();
    auto runOf = [&copies](const Zemira::GameObject* object) { return copies.Find(*object)->run; };
    EXPECT_EQ(runOf(nested), runOf(first));
    EXPECT_EQ(runOf(afterNested), runOf(first));
    EXPECT_NE(runOf(next), runOf(first));
    EXPECT_NE(runOf(outside), runOf(alsoOutside));
    EXPECT_NE(runOf(outside), runOf(first));
    EXPECT_NE(runOf(alsoOutside), runOf(next));
    EXPECT_NE(runOf(afterAll), runOf(next));
    EXPECT_EQ(copies.Find(*first)->madeId, first->GetID());
}
} // namespace
