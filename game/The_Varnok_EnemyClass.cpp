/*
 * Builds enemies over Zemira::Sprite; Clone goes through the copy constructor, so both ways of
 * copying give the same result.
 */
#include "game/The_Varnok_EnemyClass.h"

EnemyClass::EnemyClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

EnemyClass::EnemyClass(const EnemyClass& source) : Zemira::Sprite(source) {}

EnemyClass::~EnemyClass() = default;

Core::Object* EnemyClass::Clone() const
{
    return new (__FILE__, __LINE__) EnemyClass(*this);
}

void EnemyClass::Update(float) {}
