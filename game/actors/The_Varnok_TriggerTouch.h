#pragma once

#include <cstdint>

#include "foundation/core/Core_String.h"

namespace Zemira
{
class GameObject;
}
class ConversationEngine;
class MyGame;

// What the act triggers and the time trial's objectives have in common:
// they wait, invisible, for the player's touch, announce it through the
// conversation text, let the camera's view widen again, move the story on
// and go, together with the glow that marks them.

// The trigger's collision results (dynamic geometry) name the player. They
// were computed at the end of the previous frame.
bool IsTouchedByPlayer(const Zemira::GameObject& trigger);

// The play level's conversation text, null when there is none (a touch then
// waits for a frame in which there is one).
ConversationEngine* FindConversationText();

// The text announcing objective `count` of the time trial.
Core::String ObjectiveText(int32_t count);

// The camera "camera0" starts widening its view; with resetShake its
// jitter stops too. Nothing without the camera.
void LetViewRecover(bool resetShake);

// The trigger goes, and the glow of that name with it when there is one.
void RemoveTriggerAndGlow(Zemira::GameObject& trigger, const char* glowName);

// What an act trigger of the story does once touched: the text restarts
// empty (so the next act's file is told once the current one has ended),
// the next act's layout is requested (buildRequest), the act becomes
// nextAct, the view recovers (and the jitter stops when resetShake is set)
// and the trigger goes with its glow "act". False, and nothing done, when
// the player has not touched it or the level has no conversation text.
bool AdvanceStoryOnTouch(Zemira::GameObject& trigger, uint8_t MyGame::*buildRequest, int32_t nextAct,
                         bool resetShake);
