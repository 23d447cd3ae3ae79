#pragma once

#include "game/levels/The_Varnok_MyGame.h"
#include "tests/support/GameHarness.h"

namespace Bench
{
// The play level's heaviest phases: the grid just laid out (act 1), acts 3
// and 4 with their spawn points under smoke, a time-trial objective with its
// spawn points, and the finale with its end spawn points released into 324
// enemies under 81 smoke clouds.
enum class StoryPhase
{
    AfterAct1,
    Act3,
    Act4,
    Objective,
    Finale,
};

// Moves the story of the play level, past its first update, to the phase
// through the game state, as the conversations and triggers would; the
// phase's objects are built at the next update.
void ReachStoryPhase(Test::GameHarness& harness, MyGame& game, StoryPhase phase);

// The finale closes the view fast: this keeps it open, so that a run goes on.
void HoldView();
} // namespace Bench
