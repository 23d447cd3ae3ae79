#pragma once

#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// The compass that circles the player and points to the next goal.
//
// It stands 100 units from the player toward the glow of the current act
// ("act") or time-trial objective ("actAttack", which wins when both exist),
// turned to face it, and disappears once the player is within 75 of it.
class CompassClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    CompassClass() = default;
    // The level builders' object over its animations.
    explicit CompassClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    CompassClass(const CompassClass& source);
    ~CompassClass() override;

    static constexpr float kRadius = 100.0f;
    static constexpr float kHideDistance = 75.0f;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "CompassClass"; }
    uint32_t GetSize() const override { return sizeof(CompassClass); }
    void Update(float dt) override;
};
