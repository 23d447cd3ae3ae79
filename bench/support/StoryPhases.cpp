/*
 * Moves a running game to a chosen story phase by writing its act and conversation numbers and
 * raising a flag for the game's own update to act on. Apart from the frame run on the way to act
 * 4, nothing is advanced here, so the caller must run the next one.
 */
#include "bench/support/StoryPhases.h"

#include "game/actors/The_Varnok_CameraClass.h"

namespace Bench
{
namespace
{
void Story(MyGame& game, int32_t act, int32_t conversation)
{
    game.actIndex = act;
    game.conversationIndex = conversation;
}
} // namespace

void ReachStoryPhase(Test::GameHarness& harness, MyGame& game, StoryPhase phase)
{
    switch (phase)
    {
    case StoryPhase::AfterAct1:
        return;
    case StoryPhase::Act3:
        Story(game, 3, 3);
        game.act3BuildPending = 1;
        return;
    case StoryPhase::Act4:
        // Act 4 goes through act 3: the one frame lets the game act on the act 3 flag before the
        // numbers move on.
        ReachStoryPhase(harness, game, StoryPhase::Act3);
        harness.RunFrames(1);
        Story(game, 4, 4);
        game.act4BuildPending = 1;
        return;
    case StoryPhase::Objective:
        game.timeAttack = 1;
        Story(game, 1, 2);
        game.objectiveFound = 1;
        return;
    case StoryPhase::Finale:
        Story(game, 5, 6);
        game.finalActBuildPending = 1;
        return;
    }
}

void HoldView()
{
    if (CameraClass* camera = FindObject<CameraClass>("camera0"))
        camera->SetFOV(55.0f);
}
} // namespace Bench
