/*
 * Hands animations to Zemira::Sprite and copies objects through that base.
 */
#include "game/The_Varnok_EndSpawnClass.h"

EndSpawnClass::EndSpawnClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

// A member added to EndSpawnClass must be copied here by hand.
EndSpawnClass::EndSpawnClass(const EndSpawnClass& source) : Zemira::Sprite(source) {}

EndSpawnClass::~EndSpawnClass() = default;

Core::Object* EndSpawnClass::Clone() const
{
    return new (__FILE__, __LINE__) EndSpawnClass(*this);
}

void EndSpawnClass::Update(float) {}
