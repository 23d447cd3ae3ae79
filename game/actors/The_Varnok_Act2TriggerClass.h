#pragma once

#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// The trigger of act 2: touched by the player, it moves the story to act 3.
class Act2TriggerClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    Act2TriggerClass() = default;
    // The level builders' object over its animations.
    explicit Act2TriggerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    Act2TriggerClass(const Act2TriggerClass& source);
    ~Act2TriggerClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Act2TriggerClass"; }
    uint32_t GetSize() const override { return sizeof(Act2TriggerClass); }
    void Update(float dt) override;
};
