#include "game/The_Varnok_Act4TriggerClass.h"

#include "game/The_Varnok_ConversationEngine.h"
#include "game/The_Varnok_MyGame.h"
#include "game/The_Varnok_TriggerTouch.h"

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
    MyGame* game = GetGame();
    ConversationEngine* text = IsTouchedByPlayer(*this) ? FindConversationText() : nullptr;
    if (!game || !text)
        return;
    text->Restart();
    // The final act is laid out once the fifth conversation has ended.
    game->finalActBuildPending = 1;
    game->actIndex = 5;
    // The jitter is left as it is.
    LetViewRecover(false);
    if (Zemira::Sprite* fade = FindObject<Zemira::Sprite>("fadeOverlay"))
    {
        fade->SetOpacity(1.0f);
        fade->SetVisible(false);
    }
    RemoveTriggerAndGlow(*this, "act");
}
