#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"

namespace Zemira
{
class Level;

// Builds the game's levels by index, from 0 to GetLevelCount() - 1. The game
// asks it for the first level, for every level it switches to, and for a
// level's index by name.
class LevelFactory : public Core::Object
{
public:
    virtual uint32_t GetLevelCount() = 0;
    // A new, filled level (objects queued in its layers, collision assets
    // registered with the game, static collision read) for every index below
    // the count; the game adds the reference.
    virtual Level* CreateLevel(uint32_t index) = 0;
    // A notification slot the framework never calls.
    virtual void OnLevelCreated(uint32_t) {}
    // Forgets every object pointer kept from the previous level; called at
    // every switch before the next level is made.
    virtual void ClearObjects() {}
    // False for a name the factory does not know.
    virtual bool GetLevelIndex(const Core::String& name, uint32_t* index) = 0;
};
} // namespace Zemira
