/*
 * A sprite built from a list of animations, whose Clone goes through the copy constructor and
 * whose Update leaves it unchanged.
 */
#include "game/The_Varnok_Act1TriggerClass.h"

Act1TriggerClass::Act1TriggerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

Act1TriggerClass::Act1TriggerClass(const Act1TriggerClass& source) : Zemira::Sprite(source) {}

Act1TriggerClass::~Act1TriggerClass() = default;

Core::Object* Act1TriggerClass::Clone() const
{
    return new (__FILE__, __LINE__) Act1TriggerClass(*this);
}

void Act1TriggerClass::Update(float) {}
