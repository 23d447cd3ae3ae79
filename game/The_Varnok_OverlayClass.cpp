/*
 * Builds the overlay sprite by passing its animations to Zemira::Sprite.
 */
#include "game/The_Varnok_OverlayClass.h"

OverlayClass::OverlayClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

// Copies the sprite base; a member of OverlayClass itself would start from its default.
OverlayClass::OverlayClass(const OverlayClass& source) : Zemira::Sprite(source) {}

OverlayClass::~OverlayClass() = default;

Core::Object* OverlayClass::Clone() const
{
    return new (__FILE__, __LINE__) OverlayClass(*this);
}

void OverlayClass::Update(float) {}
