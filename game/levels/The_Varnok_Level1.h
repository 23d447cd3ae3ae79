#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/Math_Point2D.h"
#include "framework/loop/Zemira_Level.h"

namespace Zemira
{
class GameObject;
class Sprite;
} // namespace Zemira

// The play level: lays out a 9 by 9 grid of rooms, from whose centre every
// corner an act sends the player to can be reached, moves the story on act by
// act as the game state asks, opens the rooms that enclose the player when a
// conversation has ended, places the time trial's objectives, and runs the
// pause menu.
//
// The level makes every run-time object by copying an invisible template of
// its content and renaming the copy; a template that is missing leaves out
// the copies made from it. The act triggers and the conversation move the
// story by writing the game state; the level reacts to it in its update,
// also while the game is paused.
class Level1 : public Zemira::Level
{
public:
    // The grid: kGridSize x kGridSize cells kCellSpacing apart, centred on the origin.
    static constexpr int32_t kGridSize = 9;
    static constexpr float kCellSpacing = 256.0f;
    // The room template's frame of the cage that encloses the player, and
    // its z-order (over the grid's rooms).
    static constexpr uint32_t kCageFrame = 3;
    static constexpr float kCageZOrder = 0.3f;
    // The player's push in the final act.
    static constexpr float kFinalActSpeed = 0.1f;
    // The fade overlay's opacity while the pause menu is open.
    static constexpr float kPausedFade = 0.8f;

    Level1();
    ~Level1() override;

    const char* GetClassName() const override { return "Level1"; }
    uint32_t GetSize() const override { return sizeof(Level1); }
    // A new run: the story at its beginning, act 1 to be laid out.
    void OnStart() override;
    // Leaving the level ends the time trial and the pause.
    void OnEnd() override;
    // A loaded level does not start (the story goes on as the game has it);
    // at its first update it gives the player back the push of the last act
    // when that act was laid out.
    void Load(Core::File& file) override;
    void Update(float dt) override;

    // The builds, run by the update when the game state asks for them.
    void BuildAct1();
    void BuildAct2();
    void BuildAct3();
    void BuildAct4();
    void BuildFinalAct();
    void BuildObjective();

    // The centre of cell (column, row), both 0 to 8.
    static Math::Point2D GetCellCentre(int32_t column, int32_t row);
    // Whether a player starting in the centre room can walk to every corner
    // an act sends them to (see RoomReach), given the frames of the grid's
    // rooms in the order the act-1 build lays them out: columns, then rows.
    static bool ReachesEveryActCorner(const std::vector<uint32_t>& frames);

    // A pause menu button took this frame's left click. The click is the
    // menu's: the player, updated after the level, does not fire it too
    // ("resumegame" has already closed the menu by then).
    bool IsClickTakenByMenu() const { return clickTakenByMenu; }

    // The current objective of the time trial, multiples of 256 from -1024 to 1024.
    int32_t objectiveX = 0;
    int32_t objectiveY = 0;
    // How many times the act-1 build drew the grid's rooms before every act's
    // corner could be reached from the centre (1 when the first draw could);
    // 0 until it has run, and on a loaded level, whose rooms come from the save.
    int32_t roomDraws = 0;

private:
    // The act trigger `triggerName` at the corner, marked by its glow "act".
    void PlaceActTrigger(const char* triggerName, const Math::Point2D& corner);
    // The cage ("ActEnclosedRoom") over the place the player has just reached.
    void EncloseAt(const Math::Point2D& place);
    // On every cell the draw RandomIntRange(0, 10) picks (at most `threshold`),
    // a copy of the spawn template named spawnName under a smoke named smokeName.
    void ScatterSpawns(int32_t threshold, const char* spawnName, const char* smokeName);
    // Adds to "layer1" (the copies are counted until the layer holds them).
    void AddToPlayLayer(Zemira::GameObject* object);
    void DestroyAllNamed(const char* name);
    void OpenEnclosures();
    void UpdatePauseMenu();
    void RestoreAfterLoad();

    bool restorePending = false;
    bool clickTakenByMenu = false;
};

// Whether the current level is the play level and its pause menu took this
// frame's left click.
bool IsClickTakenByPauseMenu();
