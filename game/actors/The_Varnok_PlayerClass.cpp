/*
 * Turns mouse and keyboard state into aim, movement and shots for one sprite, and keeps a shadow
 * sprite below it. Update handles input first, then damps the velocity, then moves the shadow; a
 * paused game replaces the first two steps with a zero velocity. Movement goes through short
 * forces rather than direct changes of position. The shadow is copied in OnStart or, after a load,
 * looked up at the first update.
 */
#include "game/actors/The_Varnok_PlayerClass.h"

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "foundation/math/Math_Vector2D.h"
#include "framework/saves/Zemira_GameClock.h"
#include "game/actors/The_Varnok_BulletClass.h"
#include "game/actors/The_Varnok_Facing.h"
#include "game/levels/The_Varnok_Level1.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "game/levels/The_Varnok_PlayLayer.h"
#include "physics/Physics_ConstantForce.h"

PlayerClass::PlayerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

PlayerClass::PlayerClass(const PlayerClass& source) : Zemira::Sprite(source) {}

PlayerClass::~PlayerClass() = default;

Core::Object* PlayerClass::Clone() const
{
    return new (__FILE__, __LINE__) PlayerClass(*this);
}

void PlayerClass::OnStart()
{
    SetPositionX(0.0f);
    SetPositionY(0.0f);
    lastShotTime = 0;
    CopyShadow();
    speed = kStartSpeed;
    forceX = 0;
    forceY = 0;
}

void PlayerClass::Load(Core::File& file)
{
    Zemira::Sprite::Load(file);
    lastShotTime = 0;
    shadow = nullptr;
    speed = kStartSpeed;
    forceX = 0;
    forceY = 0;
    shadowLookupPending = true;
}

void PlayerClass::CopyShadow()
{
    // Cleared first, so a level without a "shadow" sprite leaves the pointer null and
    // FollowWithShadow does nothing.
    shadow = nullptr;
    if (const Zemira::Sprite* level = FindObject<Zemira::Sprite>("shadow"))
    {
        shadow = static_cast<Zemira::Sprite*>(level->Clone());
        // The new name tells the copy from the level's own sprite: Update after a load and
        // RoomClass::CheckPlayerZone both search for it.
        shadow->SetName("playerShadow");
    }
}

void PlayerClass::Update(float)
{
    if (shadowLookupPending)
    {
        shadowLookupPending = false;
        // Saved after the player's first update, the shadow is in the layer.
        shadow = FindObject<Zemira::Sprite>("playerShadow");
        if (!shadow)
            CopyShadow();
    }
    const MyGame* game = GetGame();
    if (game && game->paused)
    {
        // Set at every paused update, so no walking speed is carried over to the moment play
        // resumes.
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
    }
    else
    {
        HandleInput();
        Math::Vector2D velocity;
        GetVelocity(velocity);
        // Applied once per update, whatever its length: a velocity of 141 becomes 100, then about
        // 71.
        velocity.x /= kDamping;
        velocity.y /= kDamping;
        SetVelocity(velocity);
    }
    FollowWithShadow();
}

void PlayerClass::HandleInput()
{
    MyGame* game = GetGame();
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    if (!game || !mouse || !keyboard)
        return;

    // The aim runs from the middle of the screen to the mouse, y up.
    Math::Vector2D aim(static_cast<float>(mouse->GetPositionX() - game->GetWidth() / 2),
                       static_cast<float>(mouse->GetPositionY() - game->GetHeight() / 2));
    aim.Normalize();
    const float angle = aim.GetAngle();
    FaceAngle(*this, angle);
    // The body snaps to one of eight animations, while the spotlight takes the exact angle.
    if (Zemira::Sprite* spotlight = FindObject<Zemira::Sprite>("spotlight"))
        spotlight->SetRotationAngle(angle);

    // Each key held pushes on its own; opposite keys cancel.
    const auto truncated = [](float value) { return static_cast<int32_t>(value); };
    // At the start speed, W and D together push (100, 0) and (0, 100), a diagonal of about 141
    // rather than 100.
    if (keyboard->IsPressed(Input::kKeyA))
    {
        forceX = truncated(-speed);
        Push(forceX, 0);
    }
    if (keyboard->IsPressed(Input::kKeyD))
    {
        forceX = truncated(speed);
        Push(forceX, 0);
    }
    if (keyboard->IsPressed(Input::kKeyW))
    {
        forceY = truncated(speed);
        Push(0, forceY);
    }
    if (keyboard->IsPressed(Input::kKeyS))
    {
        forceY = truncated(-speed);
        Push(0, forceY);
    }

    if (!mouse->IsTriggered(Input::Mouse::kLeft) || game->conversationIndex < 2 || !game->mayShoot)
        return;
    // A click on a pause menu button is the menu's, "resumegame" included.
    if (IsClickTakenByPauseMenu())
        return;
    // The unsigned difference stays right when the clock wraps: a last shot at 4294967000 and a
    // clock now at 704 give 1000, which is still refused because the interval itself is excluded.
    if (static_cast<uint32_t>(Zemira::GameClock::GetMilliseconds() - lastShotTime) <=
        kFireIntervalMilliseconds)
        return;
    // The time is taken only when the bullet exists, so a click without one starts no waiting
    // period.
    if (BulletClass* bullet = FindObject<BulletClass>("bullet0"))
    {
        lastShotTime = Zemira::GameClock::GetMilliseconds();
        bullet->Fire();
    }
}

// A held key adds a new force at every update, since each force lasts only kPushSeconds.
void PlayerClass::Push(int32_t x, int32_t y)
{
    AddForce(new (__FILE__, __LINE__) Physics2D::ConstantForce(
        Math::Vector2D(static_cast<float>(x), static_cast<float>(y)), kPushSeconds));
    Play(true);
}

void PlayerClass::FollowWithShadow()
{
    if (!shadow)
        return;
    shadow->SetVisible(true);
    shadow->SetPositionX(GetPositionX());
    shadow->SetPositionY(GetPositionY() - kShadowDrop);
    // Queued once; a shadow already in a layer is not added again.
    AddToPlayLayer(shadow.Get());
}
