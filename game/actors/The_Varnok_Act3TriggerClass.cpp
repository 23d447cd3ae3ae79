/*
 * Hands the whole touch test and story step to AdvanceStoryOnTouch each update, naming
 * act4BuildPending as the flag and 4 as the number. The closing true marks the difference from act
 * 4's trigger, which passes false to leave the camera's jitter alone.
 */
#include "game/actors/The_Varnok_Act3TriggerClass.h"

#include "game/actors/The_Varnok_TriggerTouch.h"
#include "game/levels/The_Varnok_MyGame.h"

Act3TriggerClass::Act3TriggerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

Act3TriggerClass::Act3TriggerClass(const Act3TriggerClass& source) : Zemira::Sprite(source) {}

Act3TriggerClass::~Act3TriggerClass() = default;

Core::Object* Act3TriggerClass::Clone() const
{
    return new (__FILE__, __LINE__) Act3TriggerClass(*this);
}

void Act3TriggerClass::Update(float)
{
    AdvanceStoryOnTouch(*this, &MyGame::act4BuildPending, 4, true);
}
