/*
 * Checks on each Update for the player's touch and then takes either the story path or the time
 * trial path, depending on the game's timeAttack flag.
 */
#include "game/actors/The_Varnok_Act1TriggerClass.h"

#include "game/actors/The_Varnok_TriggerTouch.h"
#include "game/levels/The_Varnok_ConversationEngine.h"
#include "game/levels/The_Varnok_MyGame.h"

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
    if (!game || !game->timeAttack)
    {
        // A missing game object also takes this path, so the helper is called without one.
        AdvanceStoryOnTouch(*this, &MyGame::act2BuildPending, 2, true);
        return;
    }
    // The first objective of the time trial; the story stays at act 1.
    ConversationEngine* text = IsTouchedByPlayer(*this) ? FindConversationText() : nullptr;
    // Without a conversation text the trigger stays in place and tries again on the next Update.
    if (!text)
        return;
    text->Restart(ObjectiveText(game->objectiveCount));
    game->objectiveFound = 1;
    LetViewRecover(true);
    // Kept last, since it removes this very object.
    RemoveTriggerAndGlow(*this, "act");
}
