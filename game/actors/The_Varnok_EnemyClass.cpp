/*
 * Steers each active enemy straight at the player and settles its contacts. Every unpaused update
 * drops a trail piece if one is due, sets the velocity anew, then reads the collisions: the
 * player's touch works on the camera and the red glow, a bullet's touch ends the enemy. The trail
 * clock must be set by OnStart or Load before the first update, as a copy does not take it over.
 */
#include "game/actors/The_Varnok_EnemyClass.h"

#include "foundation/math/Math_Vector2D.h"
#include "framework/saves/Zemira_GameClock.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/actors/The_Varnok_CameraClass.h"
#include "game/actors/The_Varnok_DamageIndicatorClass.h"
#include "game/actors/The_Varnok_Facing.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "game/levels/The_Varnok_PlayLayer.h"

EnemyClass::EnemyClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

EnemyClass::EnemyClass(const EnemyClass& source) : Zemira::Sprite(source) {}

EnemyClass::~EnemyClass() = default;

Core::Object* EnemyClass::Clone() const
{
    return new (__FILE__, __LINE__) EnemyClass(*this);
}

void EnemyClass::OnStart()
{
    lastTrailTime = Zemira::GameClock::GetMilliseconds();
}

void EnemyClass::Load(Core::File& file)
{
    Zemira::Sprite::Load(file);
    lastTrailTime = Zemira::GameClock::GetMilliseconds();
}

void EnemyClass::Update(float)
{
    const PlayerClass* player = FindObject<PlayerClass>("player");
    CameraClass* camera = FindObject<CameraClass>("camera0");
    DamageIndicatorClass* redGlow = FindObject<DamageIndicatorClass>("redglow");
    Zemira::Sound* dieSound = FindObject<Zemira::Sound>("enemyDie");
    Zemira::Sound* hitSound = FindObject<Zemira::Sound>("hitPlayer");
    MyGame* game = GetGame();
    if (!game)
        return;
    if (game->paused)
    {
        // Velocity outlasts the update that set it, so it is cleared here to stop the enemy during
        // a pause; the chase below sets it again afterwards.
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
        return;
    }
    if (GetName() != "enemy" || !player)
        return;

    DropTrail();

    // Straight at where the player is now, facing the way it runs.
    Math::Vector2D chase = player->GetPosition() - GetPosition();
    // A player 30 right and 40 up gives (0.6, 0.8) and a velocity of (1.2, 1.6), so distance
    // doesn't change the speed.
    chase.Normalize();
    FaceAngle(*this, chase.GetAngle());
    SetVelocity(chase * kChaseSpeed);

    const Zemira::CollisionData hits = GetCollisionData();
    if (hits.IsCollidedWithSprite("player", true))
    {
        if (hitSound)
            hitSound->Play(false);
        if (camera)
        {
            // Applied on every update of contact: 20 of them narrow the view by 0.7 degrees and
            // add 0.15 to the shake.
            camera->SetFOV(camera->GetFOV() - kHitNarrowing);
            camera->shakeAmount += kHitShake;
        }
        if (redGlow)
            redGlow->active = 1;
    }
    if (hits.IsCollidedWithSprite("bullet", true))
    {
        if (dieSound)
            dieSound->Play(false);
        --game->enemiesAlive;
        Destroy();
    }
}

void EnemyClass::DropTrail()
{
    const uint32_t now = Zemira::GameClock::GetMilliseconds();
    // Unsigned subtraction survives the clock's wrap: from 4294967196 to 150 it yields 250, and a
    // piece is due.
    if (static_cast<uint32_t>(now - lastTrailTime) < kTrailIntervalMilliseconds)
        return;
    const Zemira::Sprite* trailTemplate = FindObject<Zemira::Sprite>("dummyPlayer");
    if (!trailTemplate)
        return;
    Core::Pointer<Zemira::Sprite> piece = static_cast<Zemira::Sprite*>(trailTemplate->Clone());
    piece->SetVisible(true);
    // The name starts the fade, since CharacterTrailClass leaves pieces named otherwise untouched.
    piece->SetName("trail");
    piece->SetPosition(GetPosition());
    piece->SetCurrentAnimationIndex(GetCurrentAnimationIndex(), false);
    AddToPlayLayer(piece.Get());
    // Set only once a piece is dropped, so a missing template is looked for again on the next
    // update.
    lastTrailTime = now;
}
