/*
 * Turns counted presses into what each read shows: Press adds to a count per entry, and both Read
 * overloads pass the entries they cover through Show, which spends the count one press at a time,
 * all under one mutex.
 */
#include "foundation/pal/PAL_PressLatch.h"

#include <algorithm>
#include <limits>

namespace PAL
{
void PressLatch::Press(size_t index)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index < pending.size() && pending[index] < std::numeric_limits<uint32_t>::max())
        ++pending[index];
}

bool PressLatch::Show(size_t i, bool held)
{
    if (pending[i] == 0)
    {
        shownDown[i] = held;
        return held;
    }
    // Two taps before a read leave a count of 2, so the next reads show down, up, down, and only
    // then does the real held state count again.
    if (shownDown[i])
    {
        // It went up before this press: the release first, the press at
        // the next read.
        shownDown[i] = 0;
        return false;
    }
    --pending[i];
    shownDown[i] = 1;
    return true;
}

void PressLatch::Read(uint8_t* state, size_t count, uint8_t down)
{
    std::lock_guard<std::mutex> lock(mutex);
    const size_t n = std::min(count, pending.size());
    for (size_t i = 0; i < n; ++i)
    {
        if (Show(i, (state[i] & down) != 0))
            state[i] |= down;
        else
            state[i] &= static_cast<uint8_t>(~down);
    }
}

uint32_t PressLatch::Read(uint32_t held)
{
    std::lock_guard<std::mutex> lock(mutex);
    const size_t n = std::min<size_t>(32, pending.size());
    uint32_t shown = held;
    for (size_t i = 0; i < n; ++i)
    {
        const uint32_t bit = 1u << i;
        shown = Show(i, (held & bit) != 0) ? (shown | bit) : (shown & ~bit);
    }
    return shown;
}
} // namespace PAL
