#pragma once

#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// The trigger of act 4: touched by the player, it starts the final act.
// Unlike the others it leaves the camera's jitter as it is, and it hides the
// fade overlay.
class Act4TriggerClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    Act4TriggerClass() = default;
    // The level builders' object over its animations.
    explicit Act4TriggerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    Act4TriggerClass(const Act4TriggerClass& source);
    ~Act4TriggerClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Act4TriggerClass"; }
    uint32_t GetSize() const override { return sizeof(Act4TriggerClass); }
    void Update(float dt) override;
};
