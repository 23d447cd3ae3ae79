/*
 * Builds the fading sprite over Zemira::Sprite, and lets callers holding a Core::Object duplicate
 * it without knowing its type.
 */
#include "game/The_Varnok_IntroFade.h"

IntroFade::IntroFade(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

IntroFade::IntroFade(const IntroFade& source) : Zemira::Sprite(source) {}

IntroFade::~IntroFade() = default;

Core::Object* IntroFade::Clone() const
{
    return new (__FILE__, __LINE__) IntroFade(*this);
}

void IntroFade::Update(float) {}
