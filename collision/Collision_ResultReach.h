#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "collision/Collision_RecordIO.h"

namespace Collision2D
{
// Which entries of one result list the steps since the last reset have
// reached, so that the reset at the start of an update step clears only
// those instead of the whole reserve.
//
// The engine writes an entry only after taking it through the list's
// Current operation, and moves the count on only through its Next, so the
// entries below `reached` are all it can have written. At a reset the
// entries from there to the end of the reserve, [owedFrom, owed), are not
// cleared: Current and Next clear each one the first time they meet it,
// before anything is written there. Every entry a step takes, and every
// entry below the count after it, is thus exactly as a reset of the whole
// reserve would have left it; untouched results cost a reset nothing.
struct ResultReach
{
    int32_t reached = 0;
    int32_t owedFrom = 0;
    int32_t owed = 0;

    // After a whole-record read: any entry may hold anything.
    void ReachAll() { reached = INT32_MAX; }
    // After a reset of the whole reserve: nothing reached, nothing owed.
    void Cleared() { reached = owedFrom = owed = 0; }
};

// The entries a reset of the whole reserve touches: the first buffer
// entries, never past the list's end (a damaged counter must not reach past
// it).
template <class T> size_t ResetSpan(const std::vector<T>& list, int32_t buffer)
{
    if (buffer <= 0)
        return 0;
    return static_cast<uint64_t>(buffer) < list.size() ? static_cast<size_t>(buffer) : list.size();
}

// The reset: clears the reached entries within the span and owes the rest.
template <class T, class Clear>
void ResetReachedEntries(std::vector<T>& list, size_t span, ResultReach& reach, Clear clear)
{
    const size_t end = span < static_cast<size_t>(reach.reached) ? span : static_cast<size_t>(reach.reached);
    for (size_t i = 0; i < end; ++i)
        clear(list[i]);
    reach.reached = 0;
    reach.owedFrom = static_cast<int32_t>(end);
    reach.owed = static_cast<int32_t>(span);
}

// Marks the entries up to index reached, clearing the owed ones first. The
// index is the list's count, which always names an entry; counts move up one
// at a time, so normally only the entry at index is new.
template <class T, class Clear>
T& ReachEntry(std::vector<T>& list, int32_t index, ResultReach& reach, Clear clear)
{
    for (int32_t i = reach.reached; i <= index; ++i)
        if (i >= reach.owedFrom && i < reach.owed)
            clear(list[static_cast<size_t>(i)]);
    if (index >= reach.reached)
        reach.reached = index + 1;
    return list[static_cast<size_t>(index)];
}

// Next: the entry at the count is reached (a list may be moved past an
// entry nobody took), then AdvanceResultList.
template <class T, class Clear>
void AdvanceReachedList(std::vector<T>& list, int32_t& current, int32_t& buffer, int32_t growth,
                        ResultReach& reach, Clear clear)
{
    if (current >= 0 && static_cast<uint64_t>(current) < list.size())
        ReachEntry(list, current, reach, clear);
    AdvanceResultList(list, current, buffer, growth);
}
} // namespace Collision2D
