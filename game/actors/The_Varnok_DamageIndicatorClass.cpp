/*
 * Shows a rising and falling level as the sprite's opacity. Others start a pulse by setting
 * active; Pulse moves the level up, then down, and clears active itself when the level runs out.
 */
#include "game/actors/The_Varnok_DamageIndicatorClass.h"

#include "game/actors/The_Varnok_CameraClass.h"
#include "game/levels/The_Varnok_MyGame.h"

namespace
{
constexpr uint32_t kPlayLevelIndex = 0;
} // namespace

DamageIndicatorClass::DamageIndicatorClass(
    const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

DamageIndicatorClass::DamageIndicatorClass(const DamageIndicatorClass& source) : Zemira::Sprite(source) {}

DamageIndicatorClass::~DamageIndicatorClass() = default;

Core::Object* DamageIndicatorClass::Clone() const
{
    return new (__FILE__, __LINE__) DamageIndicatorClass(*this);
}

void DamageIndicatorClass::OnStart()
{
    glowLevel = 0.0f;
    falling = 0;
    active = 0;
}

void DamageIndicatorClass::Update(float)
{
    const MyGame* game = GetGame();
    if (!game || game->paused)
        return;
    // The finale closes the view without the glow.
    SetOpacity(game->InFinale() ? 0.0f : glowLevel / kFullGlow);
    // The opacity was set before this step, so it shows the level of the previous update. In the
    // finale the pulse still runs, unseen.
    Pulse();
}

void DamageIndicatorClass::Pulse()
{
    const CameraClass* camera = FindObject<CameraClass>("camera0");
    const MyGame* game = GetGame();
    if (!camera || !game || game->GetCurrentLevelIndex() != kPlayLevelIndex || !active)
        return;
    // The narrower the view, the faster the pulse; at the full view it stands still.
    const float step = (CameraClass::kFullView - camera->GetFOV()) / 100.0f * 15.0f;
    // At a view of 35 degrees the step is 3: the level passes 100 on the 34th update, at 102, and
    // needs 34 more to fall back.
    if (glowLevel > 0.0f && falling)
    {
        glowLevel -= step;
        if (glowLevel <= 0.0f)
        {
            // Clearing both flags lets the next arming begin with a rise.
            falling = 0;
            active = 0;
        }
    }
    else
    {
        glowLevel += step;
        if (glowLevel >= kFullGlow)
            falling = 1;
    }
}
