/*
 * Runs the rooms' brightness, the hiding of the player and the shot in the walls, and the cycle
 * that gives a room a new frame after a hit. Unless the game is paused, Update checks the bullet
 * and the player for grid rooms, then moves the cycle on by one step; lighting comes last and runs
 * even in a pause. CheckBulletHit sets `shrinking`, Shrink trades it for `shrunk`, and Grow clears
 * that and picks the frame. The cycle stands still unless enemiesAlive is 0, so a hit made during
 * a fight waits.
 */
#include "game/actors/The_Varnok_RoomClass.h"

#include "framework/loop/Zemira_Random.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "game/actors/The_Varnok_BulletClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/levels/The_Varnok_MyGame.h"

namespace
{
// The spotlight's animations: the light cone inside a room, the darkness in
// its walls.
constexpr uint32_t kSpotlightLit = 0;
constexpr uint32_t kSpotlightDark = 1;

float Distance(const Zemira::GameObject& a, const Zemira::GameObject& b)
{
    return (a.GetPositionRef() - b.GetPositionRef()).GetLength();
}

bool IsGridRoom(const Core::String& name)
{
    return name == "room";
}

bool IsCage(const Core::String& name)
{
    return name == "enclosedRoom";
}

// Takes null so that CheckPlayerZone can pass on a shadow lookup that found nothing.
void SetOpacityIf(Zemira::GameObject* object, float opacity)
{
    if (object)
        object->SetOpacity(opacity);
}

void SetTrailColor(Zemira::ParticleSystem* trail, const Math::Vector4D& color)
{
    if (!trail)
        return;
    trail->SetParticleStartingColor(color, color);
    trail->SetParticleEndingColor(color, color);
}
} // namespace

RoomClass::RoomClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

RoomClass::RoomClass(const RoomClass& source) : Zemira::Sprite(source) {}

RoomClass::~RoomClass() = default;

Core::Object* RoomClass::Clone() const
{
    return new (__FILE__, __LINE__) RoomClass(*this);
}

void RoomClass::OnStart()
{
    shrinking = 0;
    shrunk = 0;
    recordedFrame = static_cast<int32_t>(GetCurrentFrameIndex());
    // A cage's own frame says nothing about the room it stands for.
    if (IsCage(GetName()))
        recordedFrame = 0;
}

void RoomClass::Load(Core::File& file)
{
    Zemira::Sprite::Load(file);
    // Must run before the scale test: OnStart clears both flags, and the loaded scale then sets
    // the right one.
    OnStart();
    float sx = 0.0f;
    float sy = 0.0f;
    GetScale(sx, sy);
    // The scale alone tells the phase: 0.1 goes on to grow, 0.5 to shrink, and 1 does neither. A
    // room saved halfway through growing therefore shrinks again first.
    if (sx <= kSmallest)
        shrunk = 1;
    else if (sx < 1.0f)
        shrinking = 1;
}

void RoomClass::Update(float)
{
    MyGame* game = GetGame();
    if (!game)
        return;
    PlayerClass* player = FindObject<PlayerClass>("player");

    const bool lastStage = game->actIndex == 5 && game->conversationIndex == 6;
    if (lastStage && (IsGridRoom(GetName()) || IsCage(GetName())))
        Destroy();

    if (!game->paused)
    {
        if (IsGridRoom(GetName()))
        {
            CheckBulletHit();
            CheckPlayerZone();
        }
        if (game->enemiesAlive == 0)
        {
            if (shrinking)
                Shrink();
            // Tested after Shrink in the same update, so a room that has just reached its smallest
            // size takes its first growing step at once, from 0.1 to 0.2.
            if (shrunk)
                Grow();
        }
    }

    if (player)
        UpdateLighting(*player);
}

void RoomClass::UpdateLighting(const Zemira::GameObject& player)
{
    const float r = GetModulationR();
    const float g = GetModulationG();
    const float b = GetModulationB();
    if (Distance(*this, player) <= kLitDistance)
    {
        // One channel at 1 sets all three to 1, which also removes the rounding left by the steps.
        // Coming from kDarkest this takes about 85 updates.
        if (r >= 1.0f || g >= 1.0f || b >= 1.0f)
        {
            SetModulationR(1.0f);
            SetModulationG(1.0f);
            SetModulationB(1.0f);
        }
        else
        {
            SetModulationR(r + kLightStep);
            SetModulationG(g + kLightStep);
            SetModulationB(b + kLightStep);
        }
    }
    else if (r <= kDarkest || g <= kDarkest || b <= kDarkest)
    {
        // This also lifts a room from below the limit: one that Grow left black while the player
        // is far away goes straight to 0.15.
        SetModulationR(kDarkest);
        SetModulationG(kDarkest);
        SetModulationB(kDarkest);
    }
    else
    {
        SetModulationR(r - kLightStep);
        SetModulationG(g - kLightStep);
        SetModulationB(b - kLightStep);
    }
}

void RoomClass::CheckBulletHit()
{
    BulletClass* bullet = FindObject<BulletClass>("bullet");
    Zemira::ParticleSystem* trail = FindObject<Zemira::ParticleSystem>("btrail");
    if (!bullet || Distance(*this, *bullet) > kHitDistance)
        return;
    // Read before the frame changes to kHitFrame, because ChooseNextFrame needs the frame the room
    // had before the hit.
    recordedFrame = static_cast<int32_t>(GetCurrentFrameIndex());
    SetCurrentFrameIndex(kHitFrame, false);
    if (trail)
        trail->Destroy();
    bullet->Destroy();
    shrinking = 1;
}

void RoomClass::CheckPlayerZone()
{
    MyGame* game = GetGame();
    PlayerClass* player = FindObject<PlayerClass>("player");
    Zemira::Sprite* shadow = FindObject<Zemira::Sprite>("playerShadow");
    BulletClass* bullet = FindObject<BulletClass>("bullet");
    Zemira::ParticleSystem* trail = FindObject<Zemira::ParticleSystem>("btrail");
    Zemira::Sprite* spotlight = FindObject<Zemira::Sprite>("spotlight");

    if (player)
    {
        const float d = Distance(*this, *player);
        // At a distance of 50 the player is visible and may shoot, at 100 the player is hidden and
        // may not, and at 200 this room changes nothing. Without the outer limit, distant rooms
        // would overrule the one the player is in.
        if (d <= kZoneDistance)
        {
            const bool inside = d < kInsideDistance;
            if (spotlight)
                spotlight->SetCurrentAnimationIndex(inside ? kSpotlightLit : kSpotlightDark, false);
            SetOpacityIf(player, inside ? 1.0f : 0.0f);
            SetOpacityIf(shadow, inside ? 1.0f : 0.0f);
            game->mayShoot = inside ? 1 : 0;
        }
    }

    if (bullet)
    {
        const float d = Distance(*this, *bullet);
        if (d <= kZoneDistance)
        {
            const bool inside = d < kInsideDistance;
            bullet->SetOpacity(inside ? 1.0f : 0.0f);
            // The trail is a separate object, so the bullet's opacity does not cover it; its
            // colour is black either way and only the alpha differs.
            SetTrailColor(trail, inside ? Math::Vector4D(0.0f, 0.0f, 0.0f, 1.0f)
                                        : Math::Vector4D(0.0f, 0.0f, 0.0f, 0.0f));
        }
    }
}

void RoomClass::Shrink()
{
    float sx = 0.0f;
    float sy = 0.0f;
    GetScale(sx, sy);
    if (sx >= kSmallest)
    {
        SetRotationAngle(GetRotationAngle() + kSpinDegrees);
        SetScale(sx - kScaleStep, sy - kScaleStep);
    }
    // Here sx is still the scale from before this update's step. A room read at 0.2 is stepped to
    // about 0.1 and finishes on a later update, where both axes are set to exactly kSmallest so
    // that rounding does not build up.
    if (sx <= kSmallest)
    {
        SetScale(kSmallest, kSmallest);
        shrinking = 0;
        shrunk = 1;
    }
}

void RoomClass::Grow()
{
    float sx = 0.0f;
    float sy = 0.0f;
    GetScale(sx, sy);
    if (sx <= 1.0f)
    {
        SetRotationAngle(GetRotationAngle() - kSpinDegrees);
        SetScale(sx + kScaleStep, sy + kScaleStep);
    }
    // As in Shrink, the test uses the scale read before the step: a room read at 1.0 is stepped to
    // 1.1 and set back to 1.0 within the same update.
    if (sx >= 1.0f)
    {
        SetScale(1.0f, 1.0f);
        const uint32_t frame = ChooseNextFrame(recordedFrame);
        SetCurrentFrameIndex(frame, false);
        recordedFrame = static_cast<int32_t>(frame);
        // Back in darkness; the lighting brings it up again.
        SetModulationR(0.0f);
        SetModulationG(0.0f);
        SetModulationB(0.0f);
        shrunk = 0;
    }
}

// A room hit at frame 0 may return with 6; the next hit gives 2 and the one after gives 6 again,
// so frame 0 does not come back through this cycle.
uint32_t RoomClass::ChooseNextFrame(int32_t recordedFrame)
{
    // Frames 1 and 7, and 2 and 6, are partners; 0 takes 6 or 7, every other
    // frame 1 or 2.
    switch (recordedFrame)
    {
    case 0:
        return static_cast<uint32_t>(Zemira::RandomIntRange(6, 7));
    case 1:
        return 7;
    case 2:
        return 6;
    case 6:
        return 2;
    case 7:
        return 1;
    default:
        return static_cast<uint32_t>(Zemira::RandomIntRange(1, 2));
    }
}
