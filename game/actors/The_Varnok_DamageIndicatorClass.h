#pragma once

#include <cstdint>
#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// The red glow over the screen that pulses while the player is hurt.
//
// Once armed (by enemy contact or the narrowest heart-beat band) it rises to full strength and falls
// back to nothing, once, faster the narrower the camera's view.
class DamageIndicatorClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    DamageIndicatorClass() = default;
    // The level builders' object over its animations.
    explicit DamageIndicatorClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    DamageIndicatorClass(const DamageIndicatorClass& source);
    ~DamageIndicatorClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "DamageIndicatorClass"; }
    uint32_t GetSize() const override { return sizeof(DamageIndicatorClass); }
    // Idle and dark.
    void OnStart() override;
    void Update(float dt) override;
    // One step of the pulse, on the play level only.
    void Pulse();

    static constexpr float kFullGlow = 100.0f;

    // 0 to 100; the opacity is a hundredth of it.
    float glowLevel = 0.0f;
    // Full strength was reached: the glow is fading.
    uint8_t falling = 0;
    // A pulse is running.
    uint8_t active = 0;
};
