#include "game/The_Varnok_Act1TriggerClass.h"

#include "game/The_Varnok_ConversationEngine.h"
#include "game/The_Varnok_MyGame.h"
#include "game/The_Varnok_TriggerTouch.h"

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

void Act1TriggerClass::Update(float)
{
    MyGame* game = GetGame();
    ConversationEngine* text = IsTouchedByPlayer(*this) ? FindConversationText() : nullptr;
    if (!game || !text)
        return;
    if (game->timeAttack)
    {
        // The first objective of the time trial; the story stays at act 1.
        text->Restart(ObjectiveText(game->objectiveCount));
        game->objectiveFound = 1;
    }
    else
    {
        text->Restart();
        game->act2BuildPending = 1;
        game->actIndex = 2;
    }
    LetViewRecover(true);
    RemoveTriggerAndGlow(*this, "act");
}
