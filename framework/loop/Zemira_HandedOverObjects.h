#pragma once

#include "foundation/core/Core_File.h"
#include "framework/objects/Zemira_ManagedObjects.h"

namespace Zemira
{
// The objects a scripted holder's script handed over to it (the game, a
// level, a game object, a particle emitter), or null for anything else.
const ManagedObjects* HandedOverTo(const Core::Object* holder);

// What the save games' streams need to know of handed-over objects: a
// holder's record carries theirs, after its own (see Core::CarriedObjects).
class HandedOverObjects : public Core::CarriedObjects
{
public:
    bool FindCarrier(const Core::Object& object, const Core::Object*& holder, uint32_t& position,
                     bool& recordLater) const override;
    Core::Object* FindCarried(const Core::Object& holder, uint32_t position) const override;
};
} // namespace Zemira
