/*
 * Waits for the player's touch, then clones the level's "enemy0" and "room0" sprites into the play
 * layer and asks for its own removal. Update does this in one pass: it looks up the templates,
 * handles the last act, tests the touch and then releases. The flag `triggered` keeps the release
 * from happening twice, and GetReleasePoint turns an enemy's number into a world position.
 */
#include "game/actors/The_Varnok_EnemySpawnClass.h"

#include "collision/Collision_DynamicObject.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/actors/The_Varnok_EnemyClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "game/levels/The_Varnok_PlayLayer.h"

EnemySpawnClass::EnemySpawnClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

EnemySpawnClass::EnemySpawnClass(const EnemySpawnClass& source) : Zemira::Sprite(source) {}

EnemySpawnClass::~EnemySpawnClass() = default;

Core::Object* EnemySpawnClass::Clone() const
{
    return new (__FILE__, __LINE__) EnemySpawnClass(*this);
}

void EnemySpawnClass::OnStart()
{
    triggered = 0;
}

void EnemySpawnClass::Update(float)
{
    const RoomClass* roomTemplate = FindObject<RoomClass>("room0");
    const EnemyClass* enemyTemplate = FindObject<EnemyClass>("enemy0");
    Zemira::Sound* spawnSound = FindObject<Zemira::Sound>("spawn");
    MyGame* game = GetGame();
    if (!game)
        return;
    // Removal is only asked for: a spawn touched in this same update still releases.
    if (game->actIndex == MyGame::kLastAct)
        Destroy();
    if (triggered || !GetCollisionData().IsCollidedWithSprite("player", true))
        return;

    // Without an enemy template the body never runs, yet the spawn is still used up below.
    for (int32_t i = 0; i < kEnemiesReleased && enemyTemplate; ++i)
    {
        Core::Pointer<Zemira::Sprite> enemy = static_cast<Zemira::Sprite*>(enemyTemplate->Clone());
        enemy->SetName("enemy");
        Math::Point2D point;
        // With no collision object SetPosition is skipped, and the clone keeps the position it was
        // created with.
        if (GetReleasePoint(i, point))
            enemy->SetPosition(point);
        enemy->SetVisible(true);
        AddToPlayLayer(enemy.Get());
        // Raised once per enemy added, because RoomClass shrinks and grows its rooms only while
        // this count is 0.
        ++game->enemiesAlive;
    }
    if (roomTemplate)
    {
        Core::Pointer<Zemira::Sprite> cage = static_cast<Zemira::Sprite*>(roomTemplate->Clone());
        cage->SetName("enclosedRoom");
        cage->SetVisible(true);
        cage->SetPosition(GetPosition());
        cage->SetCurrentFrameIndex(kCageFrame, false);
        AddToPlayLayer(cage.Get());
    }
    if (spawnSound)
        spawnSound->Play(true);
    triggered = 1;
    Destroy();
}

// A frame with a single hot spot gives that spot for i = 0 and the origin for i = 1, and both
// calls return true.
bool EnemySpawnClass::GetReleasePoint(int32_t i, Math::Point2D& point) const
{
    const Collision2D::DynamicObject* body = GetCollisionObject();
    if (!body)
        return false;
    // The world hot spots are sized for the actor's largest frame: entries past the current
    // frame's own are not this frame's.
    point = i < body->GetFrameHotSpotCount() ? body->GetCurrentHotSpot(i) : Math::Point2D(0.0f, 0.0f);
    return true;
}
