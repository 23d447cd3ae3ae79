/*
 * Leaves the touch test and the story step to the shared helper, calling it on each Update.
 */
#include "game/actors/The_Varnok_Act2TriggerClass.h"

#include "game/actors/The_Varnok_TriggerTouch.h"
#include "game/levels/The_Varnok_MyGame.h"

Act2TriggerClass::Act2TriggerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

Act2TriggerClass::Act2TriggerClass(const Act2TriggerClass& source) : Zemira::Sprite(source) {}

Act2TriggerClass::~Act2TriggerClass() = default;

Core::Object* Act2TriggerClass::Clone() const
{
    return new (__FILE__, __LINE__) Act2TriggerClass(*this);
}

void Act2TriggerClass::Update(float)
{
    // The member pointer tells the helper which build flag belongs to act 3.
    AdvanceStoryOnTouch(*this, &MyGame::act3BuildPending, 3, true);
}
