#pragma once

#include <functional>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"

class LuaScript;

namespace Zemira
{
// The engine objects a script handed to its holder (game, level, game object
// or particle emitter) with the script word "AddManagedObject", each with the
// name of the script global that holds it. The holder keeps them until it
// ends, copies them when it is copied and saves and loads them with its own
// state.
//
// The holder keeps each object by a counted reference and lets go of it when
// it ends, rather than deleting it outright: the script that handed the
// object over still holds it in a global, and that global is only collected
// after the holder is gone.
class ManagedObjects
{
public:
    ManagedObjects() = default;
    // The list of a holder (a save game names a handed-over object by its
    // holder and its place in the list where the object is not written yet;
    // see HolderOf).
    explicit ManagedObjects(Core::Object* owner) : owner(owner) {}
    ManagedObjects(const ManagedObjects&) = delete;
    ManagedObjects& operator=(const ManagedObjects&) = delete;
    ManagedObjects(ManagedObjects&& other) noexcept;
    ManagedObjects& operator=(ManagedObjects&& other) noexcept;
    ~ManagedObjects() { ReleaseAll(); }

    // A null object is kept as an empty entry (a clone that failed).
    void Add(Core::Object* object, const Core::String& name);
    // Lets go of every object and empties both lists.
    void ReleaseAll();
    // The holder ends: so does every game object it keeps (it leaves the
    // world, in the engines it took its parts in, while they are still in
    // place), however long the script's global keeps it; then ReleaseAll.
    void EndAll();

    size_t GetCount() const { return objects.size(); }
    Core::Object* GetObject(size_t index) const { return objects[index]; }
    const Core::String& GetName(size_t index) const { return names[index]; }
    // The holder that keeps the object (the first, were there two), and the
    // object's place in its list; null when no holder keeps it.
    static const Core::Object* HolderOf(const Core::Object* object);
    // The object's place in this list (the list's size when it is not in it).
    size_t IndexOf(const Core::Object* object) const;

    // Takes every object of the other list (which ends empty), after its own,
    // its holder becoming this list's.
    void TakeOver(ManagedObjects& other);
    // The source's objects cloned into this list, in order; each clone that
    // exists becomes the script global of its name.
    void CloneFrom(const ManagedObjects& source, LuaScript* script);
    // Each object's own record (no object-graph header), in list order;
    // first every object takes its place in the file's object table, as
    // LoadAll gives the objects the "Constructor" hands over again.
    void SaveAll(Core::File& file) const;

    // The holder's script starts again as the holder's record is read:
    // `start` starts it (its "Constructor" runs, unless the script runs
    // already: a read runs each "Constructor" once) and gives it. When it
    // runs, the objects its "Constructor" handed over again read their
    // records, in list order, and its hook "Load" runs: at once, or, while a
    // save game is read, once the loaded game has taken over (see
    // DeferredLoads). An object the file named before the holder handed it
    // over (as its holder's and its place in the list) takes the place of the
    // one the "Constructor" handed over, which ends, and becomes the script's
    // global of its name.
    //
    // Starting the script (its chunk, then its "Constructor") is the one
    // script work a save game does while it is read, because only the
    // "Constructor" says which records follow. It runs against the objects
    // read so far (its holder among them) and, through the game's words, the
    // running game, where it finds its templates. What it makes takes its
    // parts in the engines the file is read into, while the running game's
    // objects keep theirs. A refused file throws all it read away, with what
    // the scripts made. What it does to the running game through the game's
    // words is taken back as the read ends, refused file or not (see
    // ReadTakeBacks): objects and layers added to layers and levels, objects
    // handed to the game, mount links of the running game's objects, and the
    // running level's name, clear settings, viewports and jukebox (whose
    // music stays as it is meanwhile). What it reaches otherwise stays as it
    // left it: other fields of the running game's objects, the game's
    // settings and requests, the HUD, the network session, the engine's
    // random numbers, and the state the scripts share.
    void ResumeAfterLoad(Core::Object* holder, Core::File& file, const std::function<LuaScript*()>& start);

private:
    // Each object reads its record into itself. The objects were made by the
    // script, not by the file, so each joins the file's load: a load that
    // fails makes them forget the links their records gave them, before any
    // object of the load goes, whichever kind of holder keeps them. Their
    // links go before any is read: the links of the file take the place of
    // those the "Constructor" made.
    void LoadAll(Core::File& file, LuaScript* script);
    // The object the file named at that place takes the place of the one
    // handed over; false when the two are not of one class.
    bool TakeNamedObject(size_t index, Core::Object* named, LuaScript* script);

    Core::Object* owner = nullptr;
    std::vector<Core::Object*> objects;
    std::vector<Core::String> names;
};
} // namespace Zemira
