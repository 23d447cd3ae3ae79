#pragma once

#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// An objective of the time trial: touched by the player, it counts and moves on.
// The count is raised before it is shown.
class TimeAttackTrigger : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    TimeAttackTrigger() = default;
    // The level builders' object over its animations.
    explicit TimeAttackTrigger(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    TimeAttackTrigger(const TimeAttackTrigger& source);
    ~TimeAttackTrigger() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "TimeAttackTrigger"; }
    uint32_t GetSize() const override { return sizeof(TimeAttackTrigger); }
    void Update(float dt) override;
};
