#pragma once

#include <functional>
#include <unordered_set>
#include <vector>

namespace Zemira
{
// What the scripts a save game's read runs do to the running game is taken
// back when the read ends, whether the file is accepted or refused: a
// refused file leaves the running game as it was, and an accepted one holds
// what the file holds, not what its scripts did to the game they found.
// Whatever changes the running game while a read collects notes how to undo
// it; the read takes everything back, newest first, before the engines it
// was read into step back.
class ReadTakeBacks
{
public:
    // Collects from now on (the collector made last collects).
    ReadTakeBacks();
    // What was not taken back is dropped.
    ~ReadTakeBacks();
    ReadTakeBacks(const ReadTakeBacks&) = delete;
    ReadTakeBacks& operator=(const ReadTakeBacks&) = delete;

    // Whether a read collects now.
    static bool IsCollecting();
    // Keeps the undo while a read collects; nothing otherwise.
    static void Note(std::function<void()> undo);
    // The same, once per key and read: the first note of a key wins (it
    // holds the state before the first change).
    static void NoteOnce(const void* key, std::function<void()> undo);

    // Stops collecting, then undoes everything noted, newest first.
    void TakeBackAll();

private:
    std::vector<std::function<void()>> undos;
    std::unordered_set<const void*> noted;
    ReadTakeBacks* previous;
};
} // namespace Zemira
