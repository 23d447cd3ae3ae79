#pragma once

#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"

namespace Zemira
{
// The engine objects a script handed to its holder (game, level or game
// object) with the script word "AddManagedObject", each with the name of the
// script global that holds it. The holder owns them: they are deleted outright
// (not released) when it ends.
struct ManagedObjects
{
    std::vector<Core::Object*> objects;
    std::vector<Core::String> names;

    void DeleteAll()
    {
        for (Core::Object* object : objects)
            delete object;
        objects.clear();
        names.clear();
    }
};
} // namespace Zemira
