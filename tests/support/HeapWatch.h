#pragma once

#include <cstddef>

namespace Test
{
// The blocks asked of the heap while one lives (the largest, and all
// together). In builds with AddressSanitizer it sees every block of the C
// heap, through the sanitizer's hooks; in the others, every block of the
// engine's allocator (the process-wide forms of new among them, where the
// engine keeps those) and those of other libraries a test routes through
// Note. One at a time; blocks of other threads count too.
class HeapWatch
{
public:
    HeapWatch();
    ~HeapWatch();
    HeapWatch(const HeapWatch&) = delete;
    HeapWatch& operator=(const HeapWatch&) = delete;

    size_t Largest() const;
    size_t Total() const;

    // Notes a block asked for, while one lives.
    static void Note(size_t size);
    // Whether it sees every block of the C heap (a library's own as well).
    static bool SeesTheCHeap();
    // Whether it sees the blocks of the process-wide forms of new (not in a
    // build that leaves them to a sanitizer's runtime it cannot hook).
    static bool SeesNew();
};
} // namespace Test
