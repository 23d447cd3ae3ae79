#pragma once

#include <cstdint>

class SoundEngine;

namespace Zemira
{
// The load of the sound engine that a framework object's sound data and
// sources came from. Everything the engine hands out goes at its next
// UnloadAll (every level switch) or with the engine (the game's end), while
// sounds and jukeboxes may live on in scripts and save games. So every
// holder takes the load with its pointers and, before it touches them, asks
// whether the running engine still has that load; pointers of an earlier
// load are forgotten unread, and the holder finds its files again in the
// current one.
class SoundLoad
{
public:
    // The running game's sound engine, whose current load this becomes
    // (none without an engine).
    SoundEngine* Take();
    // The running game's sound engine while its load is the one taken.
    SoundEngine* Current() const;
    bool IsCurrent() const { return Current() != nullptr; }

private:
    uint64_t number = 0;
};
} // namespace Zemira
