#pragma once

#include <vector>

#include "framework/Zemira_Sprite.h"

// An enemy of the play level: chases the player, leaves a trail, hurts on contact and dies when shot.
class EnemyClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    EnemyClass() = default;
    // The level builders' object over its animations.
    explicit EnemyClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    EnemyClass(const EnemyClass& source);
    ~EnemyClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "EnemyClass"; }
    uint32_t GetSize() const override { return sizeof(EnemyClass); }
    void Update(float dt) override;
};
