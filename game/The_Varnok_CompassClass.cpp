/*
 * Builds the compass on top of Zemira::Sprite, which receives the animations.
 */
#include "game/The_Varnok_CompassClass.h"

CompassClass::CompassClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

CompassClass::CompassClass(const CompassClass& source) : Zemira::Sprite(source) {}

CompassClass::~CompassClass() = default;

Core::Object* CompassClass::Clone() const
{
    // Copying *this by its own type keeps a clone made through a base pointer a CompassClass.
    return new (__FILE__, __LINE__) CompassClass(*this);
}

void CompassClass::Update(float) {}
