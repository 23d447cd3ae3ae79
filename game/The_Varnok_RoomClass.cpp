/*
 * Builds rooms and ceilings over Zemira::Sprite, with Clone relying on the copy constructor to
 * carry the sprite state over.
 */
#include "game/The_Varnok_RoomClass.h"

RoomClass::RoomClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

RoomClass::RoomClass(const RoomClass& source) : Zemira::Sprite(source) {}

RoomClass::~RoomClass() = default;

Core::Object* RoomClass::Clone() const
{
    return new (__FILE__, __LINE__) RoomClass(*this);
}

void RoomClass::Update(float) {}
