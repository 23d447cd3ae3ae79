#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "framework/saves/Zemira_ConstructorRuns.h"
#include "framework/saves/Zemira_MadeObjectPairs.h"
#include "framework/saves/Zemira_MadeObjectsRecord.h"

namespace Collision2D
{
class CollisionEngine;
}

namespace Core
{
class CountedScriptValues;
class File;
class Object;
} // namespace Core

namespace Physics2D
{
class PhysicsEngine;
}

namespace Zemira
{
class GameObject;
class ManagedObjects;

// What a save game carries of the objects its scripts' "Constructor"s made
// and of the objects the game keeps (see MadeObjectsRecord and
// ConstructorRuns), and what a read makes of it: each object a read's
// "Constructor" makes again stands for the one its run made when it first
// ran, as the save says; one whose object had ended ends; the objects the
// game keeps take their parts from the save, whichever level or game loads
// it. A save that carries none of it is read as before (see ReadCopyMatches).
class RunFates
{
public:
    // An object the game keeps once the save is taken, and the parts of the
    // save's worlds it takes (see Game::RejoinTheGamesObject).
    struct Rejoining
    {
        Core::Pointer<GameObject> object;
        uint32_t collisionHandle = 0;
        uint32_t bodyId = 0;
    };

    // Writes the record of the running game into its save, after the last
    // field (nothing when it would be empty): `file` has given every object
    // of the save its place, `kept` is the game's list.
    static void Write(Core::File& file, const ManagedObjects& kept);

    // Reads the record when it follows, its places turned into the objects
    // read; one that names no object read fails the stream.
    void Read(Core::File& file);
    // Whether the save carries the record.
    bool IsCarried() const { return carried; }
    // Whether the parts the record gives the objects the game keeps are
    // parts of the save's worlds (`collision`, `physics`, as read) that no
    // object read owns and no object record names (`namedShapes`,
    // `namedBodies`), each given once: so they are in every save the game
    // writes.
    bool GivesTheKeptPartsOfTheirOwn(const Collision2D::CollisionEngine& collision,
                                     const Physics2D::PhysicsEngine& physics,
                                     const std::unordered_set<uint32_t>& namedShapes,
                                     const std::unordered_set<uint32_t>& namedBodies) const;

    // While the read's scripts' values are logged, before the save's objects
    // are checked: each object a run of a holder read made again that is no
    // object of the save read from `file` (the table holds nothing but what
    // the read made) stands for the object its first run made that the
    // record pairs it with (see MadeObjectsRecord and MadeObjectPairs: by
    // name, class and place, then order; by its place in the run alone for
    // a record of version 1, which carries no names):
    // what the scripts hold of it names that object of the save, which takes
    // its place in the run, and it ends; it ends where that object had ended
    // or where the run made no such object; it stays itself where only
    // scripts held that object. Of a record that carries places, the
    // holder's run is then the one the save says it made.
    void StandCopiesForTheirObjects(const Core::File& file, Core::CountedScriptValues& values);
    // Whether the save named what the copy stands for, and whether the
    // object (the save's, or one the game keeps) stands for a copy.
    bool IsDecided(const GameObject& copy) const { return decided.count(&copy) != 0; }
    bool IsStanding(const GameObject& object) const { return standing.count(&object) != 0; }

    // Before the copies the save says nothing of are matched: the objects
    // the game keeps (in `kept`, its list) that copies it named stand for
    // are taken (see IsStanding).
    void NoteKeptStanding(const ManagedObjects& kept);

    // Once the read is accepted, while its values are still logged: each
    // object the save lists as the game's is the live object the game keeps
    // at that place under that name and class, which the object made again
    // for it stands for; or, where the game keeps no such object, the one
    // made again, which the game keeps from now on (in `kept`, at the place
    // the save lists where the list ends before it, empty places before it,
    // up to kFarthestPlaceKept; appended where the list holds others there).
    // Either takes the parts the save gives it once the save is taken. A
    // copy made again for an object the game keeps that neither stands for
    // the game's object nor is kept ends.
    void KeepWhatTheGameKept(ManagedObjects& kept, Core::CountedScriptValues& values);
    const std::vector<Rejoining>& GetRejoining() const { return rejoining; }

private:
    // The farthest place of the game's list an object it keeps from the save
    // is kept at, empty places before it, where the save gives that place.
    static constexpr uint32_t kFarthestPlaceKept = 65536;

    // The object the game keeps at the place the save lists, when it is the
    // one saved: of its name and class, live.
    static GameObject* KeptAt(const MadeObjectsRecord::Kept& saved, const ManagedObjects& list);

    struct Made
    {
        MadeObjectsRecord::Fate fate = MadeObjectsRecord::Fate::Ended;
        // The save's object, for one of the save.
        GameObject* object = nullptr;
        // The place in the game's list, for one the game keeps.
        uint32_t place = 0;
    };
    // What a copy that stands for no object of its run takes for its
    // object's fate: it ended.
    static const Made kStandsForNone;
    // What became of the objects a holder's run made, and what they were as
    // it ended (names, classes and places, as far as the record carries
    // them), in the order made.
    struct HolderRun
    {
        const Core::Object* holder = nullptr;
        std::vector<Made> made;
        std::vector<ConstructorRun::MadeAs> madeAs;
    };

    // Of a record that carries places: the holder's last run becomes the
    // saved one (see ConstructorRuns::ReplaceLastRun), from its fates and
    // the copies that stay in the places of its kept objects (`keptAs`).
    void StandTheSavedRun(const HolderRun& saved, const std::vector<GameObject*>& keptAs);

    bool carried = false;
    // What the record carries to tell the objects a run made apart.
    MadeObjectPairs::By pairedBy = MadeObjectPairs::By::Order;
    // By the holder read whose script made them, in the save's order.
    std::vector<HolderRun> byHolder;
    std::vector<MadeObjectsRecord::Kept> kept;
    std::unordered_set<const GameObject*> decided;
    std::unordered_set<const GameObject*> standing;
    // The object made again of one the game keeps, by its place in the
    // game's list.
    std::map<uint32_t, Core::Pointer<GameObject>> keptCopies;
    // The holder and place in its run of each object the game keeps that
    // nothing was made again for, by its place in the game's list.
    std::map<uint32_t, std::pair<const Core::Object*, size_t>> keptUnmade;
    std::vector<Rejoining> rejoining;
};
} // namespace Zemira
