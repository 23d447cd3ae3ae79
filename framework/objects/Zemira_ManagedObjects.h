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
    ManagedObjects(const ManagedObjects&) = delete;
    ManagedObjects& operator=(const ManagedObjects&) = delete;
    ManagedObjects(ManagedObjects&& other) noexcept;
    ManagedObjects& operator=(ManagedObjects&& other) noexcept;
    ~ManagedObjects() { ReleaseAll(); }

    // A null object is kept as an empty entry (a clone that failed).
    void Add(Core::Object* object, const Core::String& name);
    // Lets go of every object and empties both lists.
    void ReleaseAll();

    size_t GetCount() const { return objects.size(); }
    Core::Object* GetObject(size_t index) const { return objects[index]; }
    const Core::String& GetName(size_t index) const { return names[index]; }

    // The source's objects cloned into this list, in order; each clone that
    // exists becomes the script global of its name.
    void CloneFrom(const ManagedObjects& source, LuaScript* script);
    // Each object's own record (no object-graph header), in list order.
    void SaveAll(Core::File& file) const;
    void LoadAll(Core::File& file) const;

    // The holder's script starts again after a load: `start` starts it and
    // gives it; when it runs, the objects its "Constructor" handed over read
    // their records (LoadAll) and its hook "Load" runs. While a save game is
    // read, nothing of it happens before the whole file is accepted (see
    // DeferredLoads), and no record is read then: while the file was read,
    // the script had handed nothing over. (Which records follow is known
    // only once the "Constructor" has run, so a save game whose scripts held
    // managed objects is read out of step from there on, and refused as a
    // rule.)
    void ResumeAfterLoad(Core::Object* holder, Core::File& file, std::function<LuaScript*()> start) const;

private:
    std::vector<Core::Object*> objects;
    std::vector<Core::String> names;
};
} // namespace Zemira
