// Which object a "Constructor" made when it first ran each object it makes
// again as a save is read stands for: by name, class and where the run left
// it; by order among objects alike in all of those, and among those placed
// where the first run left none of theirs; by order alone in the earlier
// forms of the record.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/saves/Zemira_MadeObjectPairs.h"

namespace
{
using Zemira::MadeObjectPairs;
using Made = Zemira::ConstructorRun::MadeAs;
// In a pairing, marks an object made again that stands for no saved one; it is not an index, so it
// has to be tested for before a saved object is looked up by it.
constexpr size_t kNone = MadeObjectPairs::kNone;

// The defaults let a row spell out only what matters to it: M("coin", -40) lies at (-40, 0) and is
// a Zemira::Sprite, so objects differ in class or in y only where a row says so.
Made M(const char* name, float x, float y = 0.0f, const char* className = "Zemira::Sprite")
{
    return {name, className, {x, y}};
}

// Writes a pairing as one line, so that a failed comparison shows both pairings whole: {0, kNone,
// 2} becomes "0 - 2", and an empty pairing becomes an empty text.
std::string Describe(const std::vector<size_t>& paired)
{
    std::string text;
    for (const size_t k : paired)
        text += (text.empty() ? "" : " ") + (k == kNone ? std::string("-") : std::to_string(k));
    return text;
}
} // namespace

TEST(MadeObjectPairsTest, EachObjectMadeAgainStandsForTheOneItsPlaceAndOrderSay)
{
    using By = MadeObjectPairs::By;
    // Indices 0 to 4 run from left to right, so an expected index tells the coin's x: 3 is the
    // coin at 20.
    const std::vector<Made> fiveCoins = {M("coin", -40), M("coin", -20), M("coin", 0), M("coin", 20),
                                         M("coin", 40)};
    // Places are compared exactly, as two rows pin. With either zero taken as one place, (0, -0)
    // finds saved object 1; were the zeros told apart, it would count as placed elsewhere and
    // could take object 0, at 7, by order. A hair beyond 1.0 is another place: it gets none, and
    // the exact 1.0 made after it still gets object 0.
    const struct
    {
        const char* name;
        std::vector<Made> saved;
        std::vector<Made> again;
        // How much of an object counts. The same coins made again at -40, 40 and 0 give 0, 1, 2 by
        // NameAndClass, while by NameClassAndPlace each would find the coin of its own x. By Order
        // not even names count: a second minion takes the saved boss's index 1, and the boss made
        // after it gets none.
        By by;
        // One entry for each object of `again`, in its order: the index in `saved` of the object
        // it stands for, or kNone. In the row of enemies at 10, 10 and (3, 4), the one made again
        // at 10 takes 0. Saved object 1 then stays untaken, because its place was made again; the
        // two placed by play may only draw on object 2, so the first of them gets 2 and the second
        // none.
        std::vector<size_t> paired;
    } cases[] = {
        {"the third coin left out",
         fiveCoins,
         {M("coin", -40), M("coin", -20), M("coin", 20), M("coin", 40)},
         By::NameClassAndPlace,
         {0, 1, 3, 4}},
        {"every coin made again", fiveCoins, fiveCoins, By::NameClassAndPlace, {0, 1, 2, 3, 4}},
        {"the coins made again in another order",
         fiveCoins,
         {M("coin", 40), M("coin", 0), M("coin", -40)},
         By::NameClassAndPlace,
         {4, 2, 0}},
        {"alike in name, class and place: by order",
         {M("coin", 0), M("coin", 0), M("coin", 0)},
         {M("coin", 0), M("coin", 0)},
         By::NameClassAndPlace,
         {0, 1}},
        {"more made again alike than saved: the rest stand for none",
         {M("coin", 0), M("coin", 5)},
         {M("coin", 0), M("coin", 0), M("coin", 0)},
         By::NameClassAndPlace,
         {0, kNone, kNone}},
        {"placed by play where the first run left none: by order",
         {M("enemy", 3, 4), M("enemy", 3, 4)},
         {M("enemy", -7, 1), M("enemy", -7, 1), M("enemy", -7, 1)},
         By::NameClassAndPlace,
         {0, 1, kNone}},
        {"fixed places and one placed by play",
         {M("enemy", 10), M("enemy", 20), M("enemy", 3, 4)},
         {M("enemy", 20), M("enemy", -7, 1), M("enemy", 10)},
         By::NameClassAndPlace,
         {1, 2, 0}},
        {"one placed by play takes none left at a place made again",
         {M("enemy", 10), M("enemy", 10), M("enemy", 3, 4)},
         {M("enemy", 10), M("enemy", -7, 1), M("enemy", -8, 1)},
         By::NameClassAndPlace,
         {0, 2, kNone}},
        {"names and classes first",
         {M("made", 25, 25), M("boss", 0, 40), M("minion", 10, -20)},
         {M("made", 25, 25, "Zemira::Camera"), M("minion", 0, 40), M("boss", 0, 40), M("made", 25, 25)},
         By::NameClassAndPlace,
         {kNone, 2, 1, 0}},
        {"places apart in y alone",
         {M("a", 0, 10), M("a", 0, 20)},
         {M("a", 0, 20), M("a", 0, 10)},
         By::NameClassAndPlace,
         {1, 0}},
        {"either zero one place",
         {M("a", 7.0f), M("a", -0.0f, 0.0f)},
         {M("a", 0.0f, -0.0f)},
         By::NameClassAndPlace,
         {1}},
        {"one place and another a hair apart",
         {M("a", 1.0f)},
         {M("a", std::nextafter(1.0f, 2.0f)), M("a", 1.0f)},
         By::NameClassAndPlace,
         {kNone, 0}},
        {"of the second form places count not",
         fiveCoins,
         {M("coin", -40), M("coin", 40), M("coin", 0)},
         By::NameAndClass,
         {0, 1, 2}},
        {"of the second form the surplus stands for none",
         {M("minion", 10), M("minion", 20), M("boss", 0)},
         {M("minion", 10), M("minion", 20), M("minion", 30), M("boss", 0)},
         By::NameAndClass,
         {0, 1, kNone, 2}},
        {"of the first form by order alone",
         {M("minion", 10), M("boss", 0)},
         {M("minion", 10), M("minion", 20), M("boss", 0)},
         By::Order,
         {0, 1, kNone}},
        {"nothing saved", {}, {M("a", 0)}, By::NameClassAndPlace, {kNone}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No list of ended objects is passed here, so these rows pin the pairing by place and
        // order alone.
        EXPECT_EQ(Describe(MadeObjectPairs::Pair(c.saved, c.again, c.by)), Describe(c.paired));
    }
}

// Where a group of objects made again (alike in name, class and place, or
// placed where the first run left none of theirs) is exactly as large as
// the live saved objects of its group, and some of that group had ended,
// they stand for the live ones in order; elsewhere order decides.
TEST(MadeObjectPairsTest, AsManyMadeAgainAsLiveSavedStandForTheLiveOnes)
{
    using By = MadeObjectPairs::By;
    // With name, class and place all the same, only order and the ended flags can decide which
    // guard is meant.
    const std::vector<Made> threeGuards = {M("guard", 60, -60), M("guard", 60, -60), M("guard", 60, -60)};
    // Six places, all with positive x; the rows make crates again at negative x, so that none is
    // found by place and all six saved crates form one group for those placed elsewhere.
    const std::vector<Made> sixCrates = {M("crate", 1, 2), M("crate", 3, 4),  M("crate", 5, 6),
                                         M("crate", 7, 8), M("crate", 9, 10), M("crate", 11, 12)};
    const struct
    {
        const char* name;
        std::vector<Made> saved;
        // Goes by index with `saved` but may be shorter: an object past its end counts as live.
        // With {true} for three guards, two are live, so two made again take 1 and 2.
        std::vector<bool> ended;
        std::vector<Made> again;
        By by;
        // The counts have to match exactly for the ended to be passed over. With the first guard
        // ended and two live, two made again give 1, 2, but a single one falls back to order and
        // gets 0, the ended guard. Groups are counted apart: of two g at 0 and two at 5, the first
        // of each pair ended, one made again at 0 takes 1, while two made again at 5 take 2 and 3
        // by order.
        std::vector<size_t> paired;
    } cases[] = {
        {"the first of three at one place ended, two made again",
         threeGuards,
         {true, false, false},
         {M("guard", 60, -60), M("guard", 60, -60)},
         By::NameClassAndPlace,
         {1, 2}},
        {"the second ended, three made again: by order",
         threeGuards,
         {false, true, false},
         threeGuards,
         By::NameClassAndPlace,
         {0, 1, 2}},
        {"the middle one ended, two made again",
         threeGuards,
         {false, true, false},
         {M("guard", 60, -60), M("guard", 60, -60)},
         By::NameClassAndPlace,
         {0, 2}},
        {"fewer made again than live: by order",
         threeGuards,
         {true, false, false},
         {M("guard", 60, -60)},
         By::NameClassAndPlace,
         {0}},
        {"every one ended: by order",
         threeGuards,
         {true, true, true},
         {M("guard", 60, -60)},
         By::NameClassAndPlace,
         {0}},
        {"placed elsewhere at random, the second ended",
         sixCrates,
         {false, true, false, false, false, false},
         {M("crate", -1, 0), M("crate", -2, 0), M("crate", -3, 0), M("crate", -4, 0), M("crate", -5, 0)},
         By::NameClassAndPlace,
         {0, 2, 3, 4, 5}},
        {"placed elsewhere at random, as many as saved",
         sixCrates,
         {false, true, false, false, false, false},
         {M("crate", -1, 0), M("crate", -2, 0), M("crate", -3, 0), M("crate", -4, 0), M("crate", -5, 0),
          M("crate", -6, 0)},
         By::NameClassAndPlace,
         {0, 1, 2, 3, 4, 5}},
        {"each group counted on its own",
         {M("g", 0), M("g", 0), M("g", 5), M("g", 5)},
         {true, false, true, false},
         {M("g", 0), M("g", 5), M("g", 5)},
         By::NameClassAndPlace,
         {1, 2, 3}},
        {"one group at its place, the rest placed elsewhere",
         {M("g", 0), M("g", 9), M("g", 8)},
         {false, true, false},
         {M("g", 0), M("g", -1)},
         By::NameClassAndPlace,
         {0, 2}},
        {"of another name the ended count not",
         {M("key", 0), M("gate", 0), M("gate", 0)},
         {true, true, false},
         {M("gate", 0)},
         By::NameClassAndPlace,
         {2}},
        {"of the second form by order whatever ended",
         threeGuards,
         {true, false, false},
         {M("guard", 60, -60), M("guard", 60, -60)},
         By::NameAndClass,
         {0, 1}},
        {"of the first form by order whatever ended",
         threeGuards,
         {true, false, false},
         {M("guard", 60, -60), M("guard", 60, -60)},
         By::Order,
         {0, 1}},
        {"none said to have ended", threeGuards, {}, {M("guard", 60, -60)}, By::NameClassAndPlace, {0}},
        {"the first said to have ended, the rest said nothing of",
         threeGuards,
         {true},
         {M("guard", 60, -60), M("guard", 60, -60)},
         By::NameClassAndPlace,
         {1, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(MadeObjectPairs::Pair(c.saved, c.again, c.by, c.ended)), Describe(c.paired));
    }
}

// Whatever the two runs made, each saved object is stood for once at most,
// and only by an object of its name and class.
TEST(MadeObjectPairsTest, EachSavedObjectIsStoodForOnceByOneOfItsNameAndClass)
{
    // The fixed seed gives the same numbers at each run, so a round that fails in one build fails
    // there again.
    std::mt19937 random(1234);
    const char* const names[] = {"a", "b"};
    const char* const classes[] = {"Zemira::Sprite", "Zemira::Camera"};
    // Two names, two classes and three places make just 12 kinds of object, so that runs of up to
    // seven often hold objects alike, as well as some the other run lacks.
    auto runOf = [&](size_t size)
    {
        std::vector<Made> run;
        for (size_t i = 0; i < size; ++i)
            run.push_back(M(names[random() % 2], float(random() % 3), 0.0f, classes[random() % 2]));
        return run;
    };
    for (int round = 0; round < 500; ++round)
    {
        // Sizes run from 0 to 7 and are drawn apart, so either run may be empty or the longer one.
        const std::vector<Made> saved = runOf(random() % 8);
        const std::vector<Made> again = runOf(random() % 8);
        std::vector<bool> ended;
        for (size_t k = 0; k < saved.size(); ++k)
            ended.push_back(random() % 3 == 0);
        // By::Order is left out because it pairs across names and classes, which the checks below
        // would refuse.
        for (const auto by : {MadeObjectPairs::By::NameAndClass, MadeObjectPairs::By::NameClassAndPlace})
        {
            const std::vector<size_t> paired = MadeObjectPairs::Pair(saved, again, by, ended);
            // Has to stop the test when it fails, since the loop below uses the indices of
            // `paired` to look into `again`.
            ASSERT_EQ(paired.size(), again.size());
            std::set<size_t> taken;
            for (size_t i = 0; i < paired.size(); ++i)
            {
                // Standing for none is allowed in any number here; how many are paired is pinned
                // by the tables above, not by this test.
                if (paired[i] == kNone)
                    continue;
                // Stops the test before an index past the end is used to look into `saved` below.
                ASSERT_LT(paired[i], saved.size());
                // The insertion reports false when an earlier object of this pairing already took
                // the same saved one.
                EXPECT_TRUE(taken.insert(paired[i]).second) << "round " << round;
                EXPECT_EQ(saved[paired[i]].name, again[i].name);
                EXPECT_EQ(saved[paired[i]].className, again[i].className);
            }
        }
    }
}

// A place is its x and its y, each whole: objects alike but for where they
// were left are told apart however their coordinates relate (equal in each,
// or one's x the other's y), made again in the other order.
TEST(MadeObjectPairsTest, PlacesAreToldApartByBothCoordinatesWhole)
{
    // Each pair would become one place if x and y were folded together in some simple way: (5, 5)
    // and (7, 7) have the same difference, (3, 4) and (4, 3) the same sum, (-2, 9) and (2, -9) the
    // same product.
    const struct
    {
        const char* name;
        Made first;
        Made second;
    } cases[] = {
        {"(5, 5) and (7, 7)", M("a", 5, 5), M("a", 7, 7)},
        {"(3, 4) and (4, 3)", M("a", 3, 4), M("a", 4, 3)},
        {"(0, 6) and (6, 0)", M("a", 0, 6), M("a", 6, 0)},
        {"(-2, 9) and (2, -9)", M("a", -2, 9), M("a", 2, -9)},
        {"(1.5, 2.25) and (2.25, 1.5)", M("a", 1.5f, 2.25f), M("a", 2.25f, 1.5f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made again in the other order, the second object comes first and has to find index 1.
        // Were the two places taken for one, order would decide and the result would be "0 1".
        EXPECT_EQ(Describe(MadeObjectPairs::Pair({c.first, c.second}, {c.second, c.first},
                                                 MadeObjectPairs::By::NameClassAndPlace)),
                  "1 0");
    }
}
