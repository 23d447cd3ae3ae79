/*
 * Turns the player's touch on a trigger into story progress. AdvanceStoryOnTouch changes nothing
 * until the game, the conversation text and the touch are all there in the same call; then it
 * restarts the text, writes the request and the act into MyGame, and uses the two helpers for the
 * camera and for removing the trigger.
 */
#include "game/actors/The_Varnok_TriggerTouch.h"

#include "framework/particles/Zemira_ParticleSystem.h"
#include "game/actors/The_Varnok_CameraClass.h"
#include "game/levels/The_Varnok_ConversationEngine.h"
#include "game/levels/The_Varnok_MyGame.h"

bool IsTouchedByPlayer(const Zemira::GameObject& trigger)
{
    return trigger.GetCollisionData().IsCollidedWithSprite("player", true);
}

ConversationEngine* FindConversationText()
{
    return FindObject<ConversationEngine>("ConversationObject");
}

Core::String ObjectiveText(int32_t count)
{
    return " Objectives found: " + Core::IntToString(count);
}

void LetViewRecover(bool resetShake)
{
    CameraClass* camera = FindObject<CameraClass>("camera0");
    // Without the camera the act still advances; only the view is left alone.
    if (!camera)
        return;
    camera->recovering = 1;
    if (resetShake)
        camera->shakeAmount = 0.0f;
}

bool AdvanceStoryOnTouch(Zemira::GameObject& trigger, uint8_t MyGame::*buildRequest, int32_t nextAct,
                         bool resetShake)
{
    MyGame* game = GetGame();
    // The text is searched for by name only after a touch.
    ConversationEngine* text = IsTouchedByPlayer(trigger) ? FindConversationText() : nullptr;
    if (!game || !text)
        return false;
    text->Restart();
    // The member pointer lets each caller choose which uint8_t flag of MyGame is raised.
    game->*buildRequest = 1;
    game->actIndex = nextAct;
    LetViewRecover(resetShake);
    RemoveTriggerAndGlow(trigger, "act");
    return true;
}

void RemoveTriggerAndGlow(Zemira::GameObject& trigger, const char* glowName)
{
    // Without its glow the trigger still goes: left in place it would act
    // again in every frame the player stays on it.
    trigger.Destroy();
    if (Zemira::ParticleSystem* glow = FindObject<Zemira::ParticleSystem>(glowName))
        glow->Destroy();
}
