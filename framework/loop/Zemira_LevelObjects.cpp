// Every game object a level keeps, those no layer lists included.
#include <unordered_set>

#include "framework/loop/Zemira_HandedOverObjects.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/particles/Zemira_ParticleSystem.h"

namespace Zemira
{
void Level::GetEveryGameObject(std::vector<GameObject*>& out) const
{
    GetGameObjects(out);
    for (const Core::Pointer<Layer>& layer : layers)
    {
        for (const Core::Pointer<GameObject>& pending : layer->GetPendingAdds())
            out.push_back(pending.Get());
    }
    // Then, at any depth (an object handed over may hold more), what the
    // scripts of the level, of those objects and of their emitters handed
    // over.
    std::unordered_set<const Core::Object*> listed(out.begin(), out.end());
    std::unordered_set<const Core::Object*> visited;
    std::vector<const Core::Object*> open(out.begin(), out.end());
    open.push_back(this);
    while (!open.empty())
    {
        const Core::Object* holder = open.back();
        open.pop_back();
        if (!visited.insert(holder).second)
            continue;
        if (const auto* system = dynamic_cast<const ParticleSystem*>(holder); system && system->GetEmitter())
            open.push_back(system->GetEmitter());
        const ManagedObjects* held = HandedOverTo(holder);
        for (size_t i = 0; held && i < held->GetCount(); ++i)
        {
            Core::Object* object = held->GetObject(i);
            if (!object)
                continue;
            auto* gameObject = dynamic_cast<GameObject*>(object);
            if (gameObject && listed.insert(gameObject).second)
                out.push_back(gameObject);
            open.push_back(object);
        }
    }
}
} // namespace Zemira
