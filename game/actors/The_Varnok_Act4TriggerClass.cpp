#include "game/actors/The_Varnok_Act4TriggerClass.h"

#include "game/actors/The_Varnok_TriggerTouch.h"
#include "game/levels/The_Varnok_MyGame.h"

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

void Act4TriggerClass::Update(float)
{
    // The final act is laid out once the fifth conversation has ended; the
    // jitter is left as it is.
    if (!AdvanceStoryOnTouch(*this, &MyGame::finalActBuildPending, 5, false))
        return;
    if (Zemira::Sprite* fade = FindObject<Zemira::Sprite>("fadeOverlay"))
    {
        fade->SetOpacity(1.0f);
        fade->SetVisible(false);
    }
}
