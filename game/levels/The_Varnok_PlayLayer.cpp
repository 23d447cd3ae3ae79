/*
 * Looks the play layer up afresh at each call, through the running game and its current level, so
 * this code holds no layer pointer that could outlive a change of level.
 */
#include "game/levels/The_Varnok_PlayLayer.h"

#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"

namespace
{
constexpr uint32_t kPlayLayerIndex = 1;
}

Zemira::Layer* GetPlayLayer()
{
    Zemira::Game* game = Zemira::Game::GetInstance();
    Zemira::Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level ? level->GetLayer(kPlayLayerIndex) : nullptr;
}

bool AddToPlayLayer(Zemira::GameObject* object)
{
    Zemira::Layer* layer = GetPlayLayer();
    if (!layer)
        return false;
    layer->AddGameObject(object, false);
    return true;
}
