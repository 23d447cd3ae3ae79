#include "game/The_Varnok_BulletClass.h"

BulletClass::BulletClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

// Only the Sprite part is passed on, so a member added to this class must be copied here for Clone
// to keep it.
BulletClass::BulletClass(const BulletClass& source) : Zemira::Sprite(source) {}

BulletClass::~BulletClass() = default;

Core::Object* BulletClass::Clone() const
{
    return new (__FILE__, __LINE__) BulletClass(*this);
}

void BulletClass::Update(float) {}
