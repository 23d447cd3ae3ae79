#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"

namespace Zemira
{
class GameObject;

// The copies the scripts a save game's read runs make of game objects, as
// the file is read, and where they put them. A "Constructor" run as the
// file is read makes again what it made when its holder started: a copy of
// one of the file's objects, whose body comes with the file's physics world
// (read after the level), takes a copy of it once that is read; and a copy
// it puts where the file has an object of its own (into a layer, on a
// support, into the game's hands) stands for that object once the read
// ends (see Game::LoadSaveGame).
class ReadCopies
{
public:
    // Collects from now on (the collector made last collects).
    ReadCopies();
    ~ReadCopies();
    ReadCopies(const ReadCopies&) = delete;
    ReadCopies& operator=(const ReadCopies&) = delete;

    static bool IsCollecting();
    // A copy made of `source` while a read collects; `awaitedBody` names the
    // body of the file's physics world it takes a copy of once that world is
    // read (0 for none).
    static void NoteCopy(GameObject& copy, const GameObject& source, uint32_t awaitedBody);
    // The body a copy noted by the collecting read awaits (0 for none).
    static uint32_t AwaitedBodyOf(const GameObject& copy);

    // While a script starts and runs its "Constructor" as a read collects:
    // the copies made meanwhile (by nested ones too) are one run. A run makes
    // its objects in the order it made them when it first ran, so their ids
    // differ from those of the objects it made then by one number.
    class Run
    {
    public:
        Run();
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        ReadCopies* collector;
    };

    // A copy put into a layer or mounted on an object as the file is read.
    static void NotePlaced(GameObject& copy, Core::Object& place);
    // The copy goes: nothing of it is kept.
    static void Forget(const GameObject& copy);
    // Whether the object is a copy noted by the collecting read.
    static bool IsCopy(const GameObject& object);

    struct Copy
    {
        GameObject* object = nullptr;
        // The id of the object it copies (which the file's object standing
        // for a running one bears too).
        uint32_t sourceId = 0;
        uint32_t awaitedBody = 0;
        // Its id when it was made, and its run.
        uint32_t madeId = 0;
        uint32_t run = 0;
    };
    struct Placement
    {
        GameObject* copy = nullptr;
        // When the copy was made (another copy may be made where one that
        // went was).
        uint64_t made = 0;
        Core::Pointer<Core::Object> place;
    };
    // The copies that still await a body, in the order they were made.
    std::vector<Copy> GetAwaitingBodies() const;
    // Where the copies were put, in the order it happened, those that went
    // since among them (see IsOfACopy).
    const std::vector<Placement>& GetPlacements() const { return placements; }
    // Whether the placement's copy is still among the copies.
    bool IsOfACopy(const Placement& placed) const;
    const Copy* Find(const GameObject& copy) const;
    // The ids of the objects copied (those of the running game included).
    std::unordered_set<uint32_t> GetSourceIds() const;

private:
    std::unordered_map<const GameObject*, std::pair<uint64_t, Copy>> copies;
    std::vector<Placement> placements;
    uint64_t made = 0;
    uint32_t runs = 0;
    uint32_t run = 0;
    uint32_t runDepth = 0;
    ReadCopies* previous;
};
} // namespace Zemira
