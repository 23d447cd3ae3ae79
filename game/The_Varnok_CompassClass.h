#pragma once

#include <vector>

#include "framework/Zemira_Sprite.h"

// The compass that circles the player and points to the next goal.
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

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "CompassClass"; }
    uint32_t GetSize() const override { return sizeof(CompassClass); }
    void Update(float dt) override;
};
