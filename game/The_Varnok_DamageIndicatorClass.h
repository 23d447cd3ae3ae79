#pragma once

#include <vector>

#include "framework/Zemira_Sprite.h"

// The red glow over the screen that pulses while the player is hurt.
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
    void Update(float dt) override;
};
