#pragma once

#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// An after-image an enemy leaves behind; fades away.
//
// Only pieces named "trail" fade: the level's template "dummyPlayer" keeps its opacity. A piece
// loses its opacity at one unit a second of play and goes when none is left.
class CharacterTrailClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    CharacterTrailClass() = default;
    // The level builders' object over its animations.
    explicit CharacterTrailClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    CharacterTrailClass(const CharacterTrailClass& source);
    ~CharacterTrailClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "CharacterTrailClass"; }
    uint32_t GetSize() const override { return sizeof(CharacterTrailClass); }
    void Update(float dt) override;
};
