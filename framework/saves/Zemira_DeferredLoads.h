#pragma once

#include <functional>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"

namespace Zemira
{
// Work that a loaded object must not do while a save game is being read. The
// game reads the whole file before it takes anything of it, and a file it
// refuses must leave the running game as it was, so two kinds of work wait:
// - the hooks of the scripts read (game objects, levels, particle emitters):
//   a hook runs against the running game (its level, the game, the scripts'
//   shared state), so none runs before the whole file is accepted, and none
//   at all for a file that is refused. They run once it is accepted, in the
//   order the objects were read, before the running level ends. (Each
//   script's "Constructor" runs where its holder's record is read: the
//   records that follow depend on it; see ManagedObjects::ResumeAfterLoad.)
// - sounds and music: ending a level unloads every sound, so they load their
//   data (and start playing) only once the loaded level has taken over.
// Outside the reading of a save game the work runs at once.
class DeferredLoads
{
public:
    enum class Stage
    {
        // Once the whole file is accepted, before it takes over.
        Accepted,
        // Once the loaded state has taken over.
        TakenOver,
    };

    // Collects from now on (the collector made last collects).
    DeferredLoads();
    // What was neither run nor dropped is dropped.
    ~DeferredLoads();
    DeferredLoads(const DeferredLoads&) = delete;
    DeferredLoads& operator=(const DeferredLoads&) = delete;

    // Runs the work now when nothing collects; otherwise the collector keeps
    // it, and a reference to the object, until it runs or drops it.
    static void Add(Core::Object* object, std::function<void()> work, Stage stage = Stage::TakenOver);

    // Runs the work of that stage in the order it was added, then lets go of
    // its objects. Work of the same stage that it adds runs too; once the
    // last stage has run, nothing more is collected (later work runs at once).
    void Run(Stage stage);
    void Drop();

private:
    struct Entry
    {
        Core::Pointer<Core::Object> object;
        std::function<void()> work;
        Stage stage;
    };
    std::vector<Entry> entries;
    DeferredLoads* previous;
};
} // namespace Zemira
