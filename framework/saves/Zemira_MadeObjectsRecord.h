#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"

namespace Core
{
class File;
}

namespace Zemira
{
// What a save game carries, after its last field, of the objects its
// scripts' "Constructor"s made and of the objects the game keeps, so that a
// read's scripts, which make their objects again, find the objects they
// stand for from what the save says, not by a guess:
//
//   8 bytes "ZMADEOBJ", u32 version (3), u32 the number of bytes of the
//   body that follows;
//   the body:
//   u32 number of runs; per run, in ascending order of its holder's place:
//     u32 the holder's place in the save's object table (see Core::File),
//     u32 number of objects the run made; per object, in the order made:
//       the name the run gave it and its class, as the run ended (each a
//       u32 length and the bytes; both empty for one gone by then),
//       where the run left it (f32 x, f32 y; 0, 0 for one gone by then),
//       a byte saying what became of it and what that needs:
//       0 it ended (or it is gone);
//       1 it is an object of the save: u32 its place in the object table;
//       2 the game keeps it (and the save carries none of it): u32 its place
//         in the game's list (see below);
//       3 only scripts hold it (the object made again is the object).
//   u32 number of objects the game keeps; per object, in ascending order of
//   its place in the game's list: u32 that place, the name the game keeps it
//   under and its class (each a u32 length and the bytes), then the u32
//   collision handle and u32 body id of its parts in the save's worlds (0
//   for none);
//   then u32 the CRC-32 (zlib's) of every byte of the record before it, so
//   that a damaged record is told from the record of another game.
//
// Versions 1 and 2, which saves written before carry, are read too. Their
// records have no byte count and no checksum, and their objects carry no
// place: those of version 2 carry their names and classes, those of
// version 1 nothing (a read matches them by their places in the run).
//
// Which saved object a read's copy stands for: a "Constructor" may read what
// play changed (a shared flag, a difficulty, the pickups collected) and make
// fewer or other objects as the save is read than it first made, so the
// place of a copy in its run does not say it. The copy stands for the
// object of the same holder's run of its name and class that the run left
// where the copy's run left it, the first such copy for the first such
// object (a level author places pickups, doors and enemies of one name
// apart). Where the saved run left no object of that name and class at the
// copy's place, the copy is one of those its run placed by what play
// changed (at the player, say): those stand, in the order made, for the
// objects of their name and class the saved run left where the new run
// left none. A copy left with no object to stand for stands for none and
// ends, as one whose object had ended. Among copies alike in name, class
// and place, and among those placed by play (at places that change from
// run to run, drawn at random, say), the order they are made in tells them
// apart, but for one count: where the run made exactly as many of them as
// the saved objects they may stand for that lived on, fewer than it saved,
// they stand for those, in order (a "Constructor" that leaves out the
// guards killed at one spawn point, by a count play keeps, makes one for
// each guard that lived on). So a "Constructor" that makes them in an order
// of its own at every run (walking a table keyed by objects with pairs())
// makes copies no record can tell apart. Of version 2 the order alone
// decides among copies of one name and class. Nor does a record say what
// play changed after the save: a script's values are no part of it, so a
// flag play set since (a coin collected) is still set as the save is read,
// and the saved coin its "Constructor" now leaves out is named by nothing.
// A read of version 3 leaves each holder the run the save says it made
// (see ConstructorRuns::ReplaceLastRun), not the one it made again, so a
// save of the loaded game says what the save read said of it.
//
// A save without it (every save written before it existed, and one whose
// game holds no run and keeps nothing) carries nothing of this.
struct MadeObjectsRecord
{
    enum class Fate : uint8_t
    {
        Ended = 0,
        OfTheSave = 1,
        KeptByTheGame = 2,
        KeptByScripts = 3,
    };
    struct Made
    {
        Fate fate = Fate::Ended;
        // The place in the object table, or in the game's list.
        uint32_t place = 0;
        // Version 2 on.
        Core::String name;
        Core::String className;
        // Version 3 on: where its run left it.
        Math::Point2D position;
    };
    struct Run
    {
        uint32_t holderPlace = 0;
        std::vector<Made> made;
    };
    struct Kept
    {
        uint32_t place = 0;
        Core::String name;
        Core::String className;
        uint32_t collisionHandle = 0;
        uint32_t bodyId = 0;
    };

    static constexpr uint32_t kVersion = 3;

    // The version read (written: kVersion).
    uint32_t version = kVersion;
    std::vector<Run> runs;
    std::vector<Kept> kept;

    bool IsEmpty() const { return runs.empty() && kept.empty(); }
    void Write(Core::File& file) const;
    // Whether the stream's next bytes begin such a record; nothing is read.
    static bool Follows(Core::File& file);
    // Reads one, its beginning included, of any version. A record that is
    // cut short or not of this form (another version; a checksum that is not
    // of its bytes; a body that ends before its byte count or goes on after
    // it; holders, places or kept objects not in ascending order or named
    // twice; an object kept by the game at a place the record lists no kept
    // object for, or lists one of another class for) fails the stream.
    void Read(Core::File& file);

private:
    void WriteBody(Core::File& file) const;
    void ReadBody(Core::File& file);
};
} // namespace Zemira
