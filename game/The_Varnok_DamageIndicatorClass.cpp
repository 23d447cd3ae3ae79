/*
 * Builds the screen glow over Zemira::Sprite, which takes the animations and is the part a copy
 * carries over.
 */
#include "game/The_Varnok_DamageIndicatorClass.h"

DamageIndicatorClass::DamageIndicatorClass(
    const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

DamageIndicatorClass::DamageIndicatorClass(const DamageIndicatorClass& source) : Zemira::Sprite(source) {}

DamageIndicatorClass::~DamageIndicatorClass() = default;

Core::Object* DamageIndicatorClass::Clone() const
{
    // Runs the copy constructor above, so a clone follows its rules.
    return new (__FILE__, __LINE__) DamageIndicatorClass(*this);
}

void DamageIndicatorClass::Update(float) {}
