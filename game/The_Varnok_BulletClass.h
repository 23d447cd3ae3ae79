#pragma once

#include <vector>

#include "framework/Zemira_Sprite.h"

// A shot: flies toward the mouse with a particle trail and hits rooms and enemies.
class BulletClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    BulletClass() = default;
    // The level builders' object over its animations.
    explicit BulletClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    BulletClass(const BulletClass& source);
    ~BulletClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "BulletClass"; }
    uint32_t GetSize() const override { return sizeof(BulletClass); }
    void Update(float dt) override;
};
