#pragma once

#include <vector>

#include "framework/Zemira_Sprite.h"

// The player's character on the play level: turns toward the mouse, walks with W, A, S and D, fires
// and drags its shadow.
class PlayerClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    PlayerClass() = default;
    // The level builders' object over its animations.
    explicit PlayerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    PlayerClass(const PlayerClass& source);
    ~PlayerClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "PlayerClass"; }
    uint32_t GetSize() const override { return sizeof(PlayerClass); }
    void Update(float dt) override;

    // The push of the walking keys.
    float speed = 0.0f;
};
