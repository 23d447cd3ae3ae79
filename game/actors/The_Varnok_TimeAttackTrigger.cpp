/*
 * Counts a touched objective, shows its text, sets the game's objectiveFound and then removes the
 * trigger. All of this happens in a single update.
 */
#include "game/actors/The_Varnok_TimeAttackTrigger.h"

#include "game/actors/The_Varnok_TriggerTouch.h"
#include "game/levels/The_Varnok_ConversationEngine.h"
#include "game/levels/The_Varnok_MyGame.h"

TimeAttackTrigger::TimeAttackTrigger(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

TimeAttackTrigger::TimeAttackTrigger(const TimeAttackTrigger& source) : Zemira::Sprite(source) {}

TimeAttackTrigger::~TimeAttackTrigger() = default;

Core::Object* TimeAttackTrigger::Clone() const
{
    return new (__FILE__, __LINE__) TimeAttackTrigger(*this);
}

void TimeAttackTrigger::Update(float)
{
    MyGame* game = GetGame();
    // The text is looked up only on a touch. If it is not found the update ends before the count
    // is raised, and the trigger remains for a later touch.
    ConversationEngine* text = IsTouchedByPlayer(*this) ? FindConversationText() : nullptr;
    if (!game || !text)
        return;
    ++game->objectiveCount;
    text->Restart(ObjectiveText(game->objectiveCount));
    game->objectiveFound = 1;
    LetViewRecover(true);
    RemoveTriggerAndGlow(*this, "actAttack");
}
