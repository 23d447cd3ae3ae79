#pragma once

#include <functional>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"

namespace Zemira
{
// Work that a loaded object must not do while a save game is being read. The
// game reads the whole file before it takes anything of it, and a file it
// refuses must leave the running game as it was, so two kinds of work wait
// until the loaded state has taken over, in the order the objects were read:
// - the hooks of the scripts read (game objects, levels, particle emitters):
//   a hook runs against the game (its current level, the scripts' shared
//   state), so none runs for a file that is refused, and those of a file
//   accepted find what was loaded. (Each script's "Constructor" runs where
//   its holder's record is read: the records that follow depend on it; see
//   ManagedObjects::ResumeAfterLoad.)
// - sounds and music: ending a level unloads every sound, so they load their
//   data (and start playing) only once the loaded level has taken over.
// Outside the reading of a save game the work runs at once.
class DeferredLoads
{
public:
    // Collects from now on (the collector made last collects).
    DeferredLoads();
    // What was neither run nor dropped is dropped.
    ~DeferredLoads();
    DeferredLoads(const DeferredLoads&) = delete;
    DeferredLoads& operator=(const DeferredLoads&) = delete;

    // Runs the work now when nothing collects; otherwise the collector keeps
    // it, and a reference to the object, until it runs or drops it.
    static void Add(Core::Object* object, std::function<void()> work);

    // Stops collecting (later work runs at once), runs the work in the order
    // it was added, then lets go of its objects.
    void Run();
    void Drop();

private:
    struct Entry
    {
        Core::Pointer<Core::Object> object;
        std::function<void()> work;
    };
    std::vector<Entry> entries;
    DeferredLoads* previous;
};
} // namespace Zemira
