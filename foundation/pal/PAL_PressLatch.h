#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace PAL
{
// Keeps the presses of keys (or buttons) that a once-a-frame read of what is
// held would miss.
//
// The engine reads the keyboard and the mouse once a frame, as a snapshot of
// the keys held. A tap pressed and let go between two reads would never be
// seen, and a second tap in the frame after a first would read as the first
// one held. The latch counts the presses as they come and turns every read
// into what a reader needs to see each press once: a press waiting to be
// seen reads as down, and when the key read as down last time, the read
// first shows it up (the release between the two presses). A key with no
// press waiting reads as it is held. Presses may be noted from any thread.
class PressLatch
{
public:
    explicit PressLatch(size_t count) : pending(count, 0), shownDown(count, 0) {}
    PressLatch(const PressLatch&) = delete;
    PressLatch& operator=(const PressLatch&) = delete;

    // Notes that entry `index` went down; an index out of range is ignored.
    void Press(size_t index);
    // One read: state[i] & down tells whether entry i (i < count) is held
    // now, and becomes what the reader sees.
    void Read(uint8_t* state, size_t count, uint8_t down);
    // The same over the bits of a mask (entry i is bit i; at most 32).
    uint32_t Read(uint32_t held);

private:
    // What the read shows of entry i, held now or not; under the lock.
    bool Show(size_t i, bool held);

    std::mutex mutex;
    std::vector<uint32_t> pending;  // presses not yet shown
    std::vector<uint8_t> shownDown; // what the last read showed
};
} // namespace PAL
