#pragma once

#include <vector>

#include "framework/Zemira_Sprite.h"

// A room of the play level's grid (and the ceilings over it): lights up near the player and reacts
// to shots.
class RoomClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    RoomClass() = default;
    // The level builders' object over its animations.
    explicit RoomClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    RoomClass(const RoomClass& source);
    ~RoomClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "RoomClass"; }
    uint32_t GetSize() const override { return sizeof(RoomClass); }
    void Update(float dt) override;
};
