/*
 * Turns one idle template into shots and removes them on impact. Fire copies the bullet and its
 * trail, aims the pair from the screen's middle toward the mouse and puts both in the play layer.
 * Update then watches for hits and takes the trail away with the bullet.
 */
#include "game/actors/The_Varnok_BulletClass.h"

#include "foundation/input/Input_Mouse.h"
#include "foundation/math/Math_Vector2D.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "game/levels/The_Varnok_PlayLayer.h"

BulletClass::BulletClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

BulletClass::BulletClass(const BulletClass& source) : Zemira::Sprite(source) {}

BulletClass::~BulletClass() = default;

Core::Object* BulletClass::Clone() const
{
    return new (__FILE__, __LINE__) BulletClass(*this);
}

void BulletClass::Fire()
{
    const Zemira::Sprite* player = FindObject<Zemira::Sprite>("player");
    const Zemira::ParticleSystem* trailTemplate = FindObject<Zemira::ParticleSystem>("bulletrail");
    Zemira::Sound* shoot = FindObject<Zemira::Sound>("shoot");
    const MyGame* game = GetGame();
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    // The shot sound is left out of this test: without it the shot still flies, only silently.
    if (!player || !trailTemplate || !game || !mouse)
        return;

    Core::Pointer<Zemira::GameObject> bullet = static_cast<Zemira::GameObject*>(Clone());
    Core::Pointer<Zemira::GameObject> trail = static_cast<Zemira::GameObject*>(trailTemplate->Clone());
    bullet->SetVisible(true);
    trail->SetVisible(true);
    // Other code finds the pair by these names: enemies die on touching "bullet", and Update looks
    // up "btrail".
    bullet->SetName("bullet");
    trail->SetName("btrail");
    bullet->SetPosition(player->GetPosition());
    trail->SetPosition(player->GetPosition());

    // From the middle of the screen toward the mouse, y up. The mouse on the middle leaves a zero
    // direction, which normalising keeps: that shot stands still.
    mouse->GetPosition(aimX, aimY);
    // On an 800 by 600 screen, a mouse at (700, 300) gives (300, 0), which normalises to (1, 0)
    // and flies at (10, 0). The mouse's distance from the middle thus doesn't change the speed.
    Math::Vector2D velocity(static_cast<float>(aimX - game->GetWidth() / 2),
                            static_cast<float>(aimY - game->GetHeight() / 2));
    velocity.Normalize();
    bullet->SetVelocity(velocity * kShotSpeed);

    bullet->Mount(trail.Get());
    AddToPlayLayer(bullet.Get());
    AddToPlayLayer(trail.Get());
    if (shoot)
        shoot->Play(true);
    // Equal lifetimes let bullet and trail end together when nothing is hit.
    bullet->SetLifeTime(kShotSeconds);
    trail->SetLifeTime(kShotSeconds);
}

void BulletClass::Update(float)
{
    Zemira::ParticleSystem* trail = FindObject<Zemira::ParticleSystem>("btrail");
    if (!trail)
        return;
    const Zemira::CollisionData hits = GetCollisionData();
    for (const char* target : {"room", "enemy", "enclosedRoom"})
    {
        if (hits.IsCollidedWithSprite(target, true))
        {
            trail->Destroy();
            Destroy();
        }
    }
}
