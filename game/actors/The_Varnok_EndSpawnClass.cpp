/*
 * Waits for the last act, then scatters copies of the enemy template around itself and removes
 * itself, so that each spawn point fires once. The game's count of living enemies is raised along
 * with them.
 */
#include "game/actors/The_Varnok_EndSpawnClass.h"

#include "framework/loop/Zemira_Random.h"
#include "game/actors/The_Varnok_EnemyClass.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "game/levels/The_Varnok_PlayLayer.h"

EndSpawnClass::EndSpawnClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

EndSpawnClass::EndSpawnClass(const EndSpawnClass& source) : Zemira::Sprite(source) {}

EndSpawnClass::~EndSpawnClass() = default;

Core::Object* EndSpawnClass::Clone() const
{
    return new (__FILE__, __LINE__) EndSpawnClass(*this);
}

void EndSpawnClass::Update(float)
{
    MyGame* game = GetGame();
    if (GetName() != "endTrigger1" || !game || game->actIndex != MyGame::kLastAct)
        return;
    if (const EnemyClass* enemyTemplate = FindObject<EnemyClass>("enemy0"))
    {
        for (int32_t i = 0; i < kEnemiesReleased; ++i)
        {
            Core::Pointer<Zemira::Sprite> enemy = static_cast<Zemira::Sprite*>(enemyTemplate->Clone());
            // EnemyClass acts only under this name; a copy named otherwise would stand idle.
            enemy->SetName("enemy");
            // The y offset is drawn first.
            const float dy = static_cast<float>(Zemira::RandomIntRange(-kScatter, kScatter));
            const float dx = static_cast<float>(Zemira::RandomIntRange(-kScatter, kScatter));
            enemy->SetPositionY(GetPositionY() + dy);
            enemy->SetPositionX(GetPositionX() + dx);
            enemy->SetVisible(true);
            AddToPlayLayer(enemy.Get());
            // Balances the decrement an enemy makes when a bullet kills it, so one spawn adds
            // four.
            ++game->enemiesAlive;
        }
    }
    // Outside the template test: without "enemy0" the spawn still goes, releasing nothing.
    Destroy();
}
