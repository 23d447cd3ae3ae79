#pragma once

#include <functional>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"

namespace Zemira
{
// Work that a loaded object must not do while a save game is being read. The
// game reads the whole file before it ends the running level, and ending a
// level unloads every sound, so sounds and music load their data (and start
// playing) only once the loaded level has taken over. Outside the reading of
// a save game the work runs at once.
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

    // Runs the work of every object that `wanted` accepts, in the order it
    // was added, then lets go of every object.
    void Run(const std::function<bool(const Core::Object*)>& wanted);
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
