#pragma once

#include <cstddef>

#include "foundation/core/Core_String.h"

namespace Zemira
{
class FiledObjects;
class GameObject;
class Layer;

// Where a layer's by-name index files a game object: the layer, the entry of
// the name and the object's place in it. Only that layer sets it, so that
// the object leaves the index without a search.
struct NameFiling
{
    Layer* layer = nullptr;
    FiledObjects* entry = nullptr;
    size_t slot = 0;
};

// A game object's name. The layer holding the object files it under its name
// in an index of owning references, so a name changed behind the layer's back
// would leave the object filed under the old one for as long as the layer
// lives: found by a name it no longer has, and never let go. Nothing assigns
// a name; it changes only through Change, which has the layer filing the
// owner refile it first.
class ObjectName
{
public:
    ObjectName() = default;
    // A copy takes its source's name; it is in no layer yet, so filed nowhere.
    ObjectName(const ObjectName& source) : value(source.value) {}
    ObjectName& operator=(const ObjectName&) = delete;

    const Core::String& Get() const { return value; }
    // Nothing when the name stays; otherwise the layer filing the owner (if
    // any) moves it from the old name's entry to the new name's.
    void Change(GameObject& owner, const Core::String& newName);

    NameFiling& GetFiling() { return filing; }
    const NameFiling& GetFiling() const { return filing; }

private:
    Core::String value;
    NameFiling filing;
};
} // namespace Zemira
