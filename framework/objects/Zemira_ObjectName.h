#pragma once

#include "foundation/core/Core_String.h"

namespace Zemira
{
class GameObject;

// A game object's name. The layer holding the object files it under its name
// in an index of owning references, so a name changed behind the layer's back
// would leave the object filed under the old one for as long as the layer
// lives: found by a name it no longer has, and never let go. Nothing assigns
// a name; it changes only through Change, which has the owner's layer refile
// the owner first.
class ObjectName
{
public:
    ObjectName() = default;
    // A copy takes its source's name; it is in no layer yet.
    ObjectName(const ObjectName&) = default;
    ObjectName& operator=(const ObjectName&) = delete;

    const Core::String& Get() const { return value; }
    // Nothing when the name stays; otherwise the layer holding the owner (if
    // any) moves it from the old name's list to the new name's.
    void Change(GameObject& owner, const Core::String& newName);

private:
    Core::String value;
};
} // namespace Zemira
