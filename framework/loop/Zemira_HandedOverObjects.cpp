#include "framework/loop/Zemira_HandedOverObjects.h"

#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/particles/Zemira_ParticleEmitter.h"

namespace Zemira
{
const ManagedObjects* HandedOverTo(const Core::Object* holder)
{
    if (const auto* level = dynamic_cast<const Level*>(holder))
        return &level->GetManagedObjects();
    if (const auto* object = dynamic_cast<const GameObject*>(holder))
        return &object->GetManagedObjects();
    if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(holder))
        return &emitter->GetManagedObjects();
    if (const auto* game = dynamic_cast<const Game*>(holder))
        return &game->GetManagedObjects();
    return nullptr;
}

bool HandedOverObjects::FindCarrier(const Core::Object& object, const Core::Object*& holder,
                                    uint32_t& position, bool& recordLater) const
{
    holder = ManagedObjects::HolderOf(&object);
    const ManagedObjects* list = HandedOverTo(holder);
    if (!list)
        return false;
    position = static_cast<uint32_t>(list->IndexOf(&object));
    if (const auto* level = dynamic_cast<const Level*>(holder))
        recordLater = level->CarriesHandedOverRecords();
    else if (const auto* gameObject = dynamic_cast<const GameObject*>(holder))
        recordLater = gameObject->CarriesHandedOverRecords();
    else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(holder))
        recordLater = emitter->CarriesHandedOverRecords();
    else
        recordLater = false;
    return position < list->GetCount();
}

Core::Object* HandedOverObjects::FindCarried(const Core::Object& holder, uint32_t position) const
{
    const ManagedObjects* list = HandedOverTo(&holder);
    return list && position < list->GetCount() ? list->GetObject(position) : nullptr;
}
} // namespace Zemira
