/*
 * Finds which scripted holder an object was handed over to and its place in that holder's list,
 * and turns holder and place back into the object. Both directions pick the list by the holder's
 * dynamic type in one function, so they agree on positions while the list keeps its order.
 */
#include "framework/loop/Zemira_HandedOverObjects.h"

#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/particles/Zemira_ParticleEmitter.h"

namespace Zemira
{
namespace
{
// A holder's list, and whether its record carries the records of what the
// list holds (the game's record never does).
struct Holding
{
    const ManagedObjects* list = nullptr;
    bool carriesRecords = false;
};

template <class Holder> Holding HoldingOf(const Holder& holder)
{
    return {&holder.GetManagedObjects(), holder.CarriesHandedOverRecords()};
}

Holding HoldingOf(const Core::Object* holder)
{
    if (const auto* level = dynamic_cast<const Level*>(holder))
        return HoldingOf(*level);
    if (const auto* object = dynamic_cast<const GameObject*>(holder))
        return HoldingOf(*object);
    if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(holder))
        return HoldingOf(*emitter);
    if (const auto* game = dynamic_cast<const Game*>(holder))
        return {&game->GetManagedObjects(), false};
    // A null holder ends here too, since dynamic_cast of null gives null.
    return {};
}
} // namespace

const ManagedObjects* HandedOverTo(const Core::Object* holder)
{
    return HoldingOf(holder).list;
}

bool HandedOverObjects::FindCarrier(const Core::Object& object, const Core::Object*& holder,
                                    uint32_t& position, bool& recordLater) const
{
    holder = ManagedObjects::HolderOf(&object);
    if (!holder)
        return false;
    const Holding holding = HoldingOf(holder);
    if (!holding.list)
        return false;
    // An index outside the list, a negative one included since the cast makes it huge, fails the
    // range test below; position and recordLater are written even then.
    position = static_cast<uint32_t>(holding.list->IndexOf(&object));
    recordLater = holding.carriesRecords;
    return position < holding.list->GetCount();
}

Core::Object* HandedOverObjects::FindCarried(const Core::Object& holder, uint32_t position) const
{
    const ManagedObjects* list = HandedOverTo(&holder);
    return list && position < list->GetCount() ? list->GetObject(position) : nullptr;
}
} // namespace Zemira
