#pragma once

#include <string_view>

#include "framework/loop/Zemira_Game.h"

namespace Zemira
{
// The first object of the current level filed under the name (compared
// exactly) whose type is T or derives from it: layers in index order, then
// the order the layer filed the name. The layer's name index holds objects
// waiting to be added and drops objects waiting to be removed, so they are
// found, and not found, accordingly. Null without a level or a match.
template <class T> T* FindObject(std::string_view name)
{
    Game* game = Game::GetInstance();
    Level* level = game ? game->GetCurrentLevel() : nullptr;
    if (!level)
        return nullptr;
    const uint32_t layers = level->GetLayersCount();
    for (uint32_t i = 0; i < layers; ++i)
    {
        const FiledObjects* filed = level->GetLayer(i)->FindGameObjectsByName(name);
        if (!filed)
            continue;
        for (const Core::Pointer<GameObject>& object : *filed)
        {
            if (T* typed = dynamic_cast<T*>(object.Get()))
                return typed;
        }
    }
    return nullptr;
}
} // namespace Zemira
