/*
 * Sets up spawn points over Zemira::Sprite, which receives their animations.
 */
#include "game/The_Varnok_EnemySpawnClass.h"

EnemySpawnClass::EnemySpawnClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

// State added to this class later would not reach a clone unless copied here.
EnemySpawnClass::EnemySpawnClass(const EnemySpawnClass& source) : Zemira::Sprite(source) {}

EnemySpawnClass::~EnemySpawnClass() = default;

Core::Object* EnemySpawnClass::Clone() const
{
    return new (__FILE__, __LINE__) EnemySpawnClass(*this);
}

void EnemySpawnClass::Update(float) {}
