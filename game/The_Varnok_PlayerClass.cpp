/*
 * Builds the player over Zemira::Sprite.
 */
#include "game/The_Varnok_PlayerClass.h"

PlayerClass::PlayerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

// speed is not copied, so a clone starts at 0 even when the source is set to walk.
PlayerClass::PlayerClass(const PlayerClass& source) : Zemira::Sprite(source) {}

PlayerClass::~PlayerClass() = default;

Core::Object* PlayerClass::Clone() const
{
    return new (__FILE__, __LINE__) PlayerClass(*this);
}

void PlayerClass::Update(float) {}
