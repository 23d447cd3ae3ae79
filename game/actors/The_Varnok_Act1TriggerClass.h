#pragma once

#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// The trigger of act 1: touched by the player, it moves the story to act 2.
// In the time trial it is the first objective instead: it shows the
// objective count and asks for the next objective, and the act stays 1.
class Act1TriggerClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    Act1TriggerClass() = default;
    // The level builders' object over its animations.
    explicit Act1TriggerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    Act1TriggerClass(const Act1TriggerClass& source);
    ~Act1TriggerClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Act1TriggerClass"; }
    uint32_t GetSize() const override { return sizeof(Act1TriggerClass); }
    void Update(float dt) override;
};
