/*
 * Checks which sizes an allocation observer is told of for different ways of allocating. Observe
 * installs the recording callback, runs a piece of work and returns the sizes in order. The
 * callback takes no context, so it reaches the local vector through a global pointer that is null
 * outside a run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/core/Core_AllocationObserver.h"
#include "foundation/core/Core_Base.h"
#include "foundation/core/Core_String.h"

namespace
{
std::vector<std::size_t>* seen = nullptr;

void Record(std::size_t size)
{
    if (seen)
        seen->push_back(size);
}

struct ObservedObject : Core::Base
{
    char bytes[40];
};

std::vector<std::size_t> Observe(void (*work)())
{
    std::vector<std::size_t> sizes;
    sizes.reserve(16); // before the observer, so the record itself is not seen
    seen = &sizes;
    Core::SetAllocationObserver(Record);
    work();
    Core::SetAllocationObserver(nullptr);
    seen = nullptr;
    return sizes;
}

TEST(AllocationObserver, SeesEveryDoorOfTheAllocationLayer)
{
    struct Case
    {
        const char* door;
        void (*work)();
        std::vector<std::size_t> sizes;
    };
    // The string of 99 characters needs 100 bytes with its terminating zero, while "short" is
    // expected to allocate nothing at all.
    const Case cases[] = {
        {"class-level form",
         [] { delete new (__FILE__, __LINE__) ObservedObject(); },
         {sizeof(ObservedObject)}},
        {"global form with file and line", [] { delete[] new (__FILE__, __LINE__) char[300]; }, {300}},
        {"engine string", [] { Core::String text(99, 'x'); }, {100}},
        {"nothing allocated", [] { Core::String text("short"); }, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.door);
        EXPECT_EQ(Observe(c.work), c.sizes);
    }
}

TEST(AllocationObserver, SeesTheProcessWideForms)
{
#if defined(ENGINE_DIRECT_ALLOC)
    GTEST_SKIP() << "the process-wide forms belong to the sanitizer runtime in this build";
#endif
    // 1000 ints of 4 bytes arrive as a single request of 4000.
    EXPECT_EQ(Observe([] { std::vector<int> values(1000); }), std::vector<std::size_t>{4000});
}
} // namespace
