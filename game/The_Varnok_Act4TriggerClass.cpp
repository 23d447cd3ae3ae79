/*
 * A sprite that Update leaves as it is; Clone returns a new object of this same class, made by the
 * copy constructor.
 */
#include "game/The_Varnok_Act4TriggerClass.h"

Act4TriggerClass::Act4TriggerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

Act4TriggerClass::Act4TriggerClass(const Act4TriggerClass& source) : Zemira::Sprite(source) {}

Act4TriggerClass::~Act4TriggerClass() = default;

Core::Object* Act4TriggerClass::Clone() const
{
    return new (__FILE__, __LINE__) Act4TriggerClass(*this);
}

void Act4TriggerClass::Update(float) {}
