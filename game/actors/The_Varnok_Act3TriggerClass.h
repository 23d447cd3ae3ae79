#pragma once

#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// The trigger of act 3: touched by the player, it moves the story to act 4.
class Act3TriggerClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    Act3TriggerClass() = default;
    // The level builders' object over its animations.
    explicit Act3TriggerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    Act3TriggerClass(const Act3TriggerClass& source);
    ~Act3TriggerClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Act3TriggerClass"; }
    uint32_t GetSize() const override { return sizeof(Act3TriggerClass); }
    void Update(float dt) override;
};
