#pragma once

#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// A screen overlay: the spotlight around the player, and the menu's fade.
//
// Where the level has a player the overlay stays on it, and turns
// transparent in the last stage of the story; elsewhere it stays put.
class OverlayClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    OverlayClass() = default;
    // The level builders' object over its animations.
    explicit OverlayClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    OverlayClass(const OverlayClass& source);
    ~OverlayClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "OverlayClass"; }
    uint32_t GetSize() const override { return sizeof(OverlayClass); }
    void Update(float dt) override;
};
