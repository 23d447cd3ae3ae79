#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/saves/Zemira_ConstructorRuns.h"

namespace Zemira
{
// Which object a holder's "Constructor" made when it first ran each object
// it makes again as a save is read stands for (see MadeObjectsRecord for
// the rule), from what both runs carry of their objects: each one's name
// and class and where its run left it.
class MadeObjectPairs
{
public:
    // What tells the objects a run made apart, by what the save carries.
    enum class By
    {
        // Only their order (a record of version 1).
        Order,
        // Their names and classes, then their order (version 2).
        NameAndClass,
        // Their names, classes and places, then their order.
        NameClassAndPlace,
    };

    static constexpr size_t kNone = SIZE_MAX;

    // For each object made again (`again`, in the order made), the index in
    // `saved` (the first run's objects, in the order made) of the one it
    // stands for, or kNone; each saved object is stood for once at most.
    // `ended` says which saved objects had ended by the save (none where it
    // is empty or short): among objects made again that go by order, as
    // many as the live saved objects of their group, of fewer than the
    // group holds, stand for the live ones (by name, class and place only).
    static std::vector<size_t> Pair(const std::vector<ConstructorRun::MadeAs>& saved,
                                    const std::vector<ConstructorRun::MadeAs>& again, By by,
                                    const std::vector<bool>& ended = {});
};
} // namespace Zemira
