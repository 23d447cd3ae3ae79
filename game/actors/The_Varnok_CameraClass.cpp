/*
 * Runs the threat meter once per unpaused update. The camera is first set on the player, then the
 * heart beat is chosen from the current view, the view narrows and may end the game or recover,
 * and the jitter comes last. Enemies and triggers steer it from outside through the field of view,
 * shakeAmount and recovering.
 */
#include "game/actors/The_Varnok_CameraClass.h"

#include "framework/loop/Zemira_Random.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/actors/The_Varnok_DamageIndicatorClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/levels/The_Varnok_MyGame.h"

namespace
{
void StopSound(Zemira::Sound* sound)
{
    if (sound)
        sound->Stop();
}

// Started once and kept looping; repeating this while it plays changes nothing.
void KeepPlaying(Zemira::Sound* sound)
{
    if (!sound)
        return;
    sound->Play(false);
    sound->SetLooping(true);
}
} // namespace

CameraClass::CameraClass(float fieldOfView) : Zemira::Camera(fieldOfView) {}

CameraClass::CameraClass(const CameraClass& source) : Zemira::Camera(source) {}

CameraClass::~CameraClass() = default;

Core::Object* CameraClass::Clone() const
{
    return new (__FILE__, __LINE__) CameraClass(*this);
}

void CameraClass::OnStart()
{
    shakeAmount = 0.0f;
}

void CameraClass::Update(float)
{
    const PlayerClass* player = FindObject<PlayerClass>("player");
    MyGame* game = GetGame();
    if (!game || game->paused)
        return;
    if (player)
        SetPosition(player->GetPosition());
    // The first conversation is told in peace.
    if (game->conversationIndex < 2)
        return;

    BeatHeart(GetFOV());

    // From 55 to 15 degrees takes about 8000 updates at 0.005, or 800 at the finale's 0.05.
    // Recovery switches the finale back to the slow rate, so the net widening is 0.045 per update.
    if (GetFOV() > kLastView)
    {
        SetFOV(GetFOV() - (game->InFinale() && !recovering ? kFinaleNarrowing : kNarrowing));
    }
    // The switch comes at the start of the next frame; this update goes on.
    if (GetFOV() < kLastView)
        game->GoToLevel("gameOver");
    if (recovering)
        RecoverView();

    // Growth alone reaches the cap of 1.75 after about 2334 updates. Enemy hits add to the same
    // value, and the cap holds them too.
    shakeAmount += kShakeGrowth;
    if (shakeAmount >= kMostShake)
        shakeAmount = kMostShake;
    // With a player present, the position was reset above, so each jitter is an offset from the
    // player and doesn't pile up.
    const Math::Point2D centre = GetPosition();
    const float dx = Zemira::RandomFloat(-shakeAmount, shakeAmount);
    const float dy = Zemira::RandomFloat(-shakeAmount, shakeAmount);
    SetPosition(centre.x + dx, centre.y + dy);
}

void CameraClass::BeatHeart(float f)
{
    Zemira::Sound* heart1 = FindObject<Zemira::Sound>("heart1");
    Zemira::Sound* heart2 = FindObject<Zemira::Sound>("heart2");
    Zemira::Sound* heart3 = FindObject<Zemira::Sound>("heart3");
    Zemira::Sound* heart4 = FindObject<Zemira::Sound>("heart4");
    // Every bound is strict: exactly on one, nothing starts or stops.
    if (f > 45.0f && f < 55.0f)
    {
        StopSound(heart2);
        KeepPlaying(heart1);
    }
    // A middle band silences both neighbours, because the view can enter it by narrowing or by
    // widening.
    if (f > 35.0f && f < 45.0f)
    {
        StopSound(heart3);
        StopSound(heart1);
        KeepPlaying(heart2);
    }
    if (f > 25.0f && f < 35.0f)
    {
        StopSound(heart4);
        StopSound(heart2);
        KeepPlaying(heart3);
    }
    if (f > 15.0f && f < 25.0f)
    {
        StopSound(heart3);
        KeepPlaying(heart4);
        // Arming is repeated on each update in this band, so a pulse that has run out starts
        // again.
        if (DamageIndicatorClass* redGlow = FindObject<DamageIndicatorClass>("redglow"))
            redGlow->active = 1;
    }
}

void CameraClass::RecoverView()
{
    if (GetFOV() < kFullView)
        SetFOV(GetFOV() + kRecovery);
    // The view is read again after the step, so an overshoot such as 55.045 is cut to 55 and
    // recovery ends in the same call.
    if (GetFOV() >= kFullView)
    {
        SetFOV(kFullView);
        recovering = 0;
    }
}
