#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/The_Varnok_MyGame.h"
#include "tests/game/support/GameTestSupport.h"
#include "tests/game/support/PlayTestSupport.h"

namespace GameTest
{
// The whole game from its first frame (the intro), played by scripted keys
// on the harness's virtual clock: the steps a player takes from the intro to
// the report and back, each checking the level and the game state on the
// way. With `shortStory`, every story text is a single short line (the
// test's own Scripts folder), so that the conversations end quickly.
class Scenario
{
public:
    // The window is 1024 x 768, whatever is asked, when pictures are.
    explicit Scenario(bool shortStory, int32_t width = 256, int32_t height = 192);

    MyGame& State() const { return *running->game; }
    ::Test::GameHarness& Harness() const { return running->harness; }
    std::string LevelName() const;
    void Frames(int32_t n = 1) { running->harness.RunFrames(n); }
    // A key pressed for one frame and released for one.
    void Press(int32_t key);
    // Frames until the level of that name is current; the frames it took
    // (at most `limit`, a failure beyond).
    int32_t RunUntilLevel(const std::string& name, int32_t limit);
    // Live objects of that name on the current level.
    size_t Count(const char* name) const;

    // Intro to the play level: Enter skips the intro (or, with `wholeIntro`,
    // its 19 seconds play out), Enter on the menu's first button (or Down
    // then Enter for the time trial), and Space through the tutorial's six
    // pages. Checks each level and the state on the way.
    void IntroToPlay(bool wholeIntro, bool timeTrial);
    // On the menu: the pointer to the left edge, where it touches no button
    // (a button under it takes the highlight from the keys) ...
    void PointerAside();
    // ... and Up until "start" is highlighted (the pointer's first move may
    // have swept over a button), then long enough for Enter to act: the
    // menu takes keys only once they have rested for the double-click time
    // after the press that opened it.
    void HighlightStart();
    // Space until the conversation index moves on.
    void FinishConversation();
    // The player walks onto the place (a teleport beside it, then a short
    // step) and the touch is acted on.
    void Touch(float x, float y);
    // Story mode from the first conversation to the finale's request for
    // the game-over level: every act corner in turn.
    void PlayTheActs();
    // The game-over level's report (the file for how far the story got, at
    // the scale given) and the way back to the menu.
    void ReportToMenu(float scale);

    // With GAME_SCREENSHOT_DIR set (and only then), runs `settle` frames
    // and writes the frame drawn at the next update there as <name>.png.
    void Screenshot(const std::string& name, int32_t settle = 0);

private:
    std::unique_ptr<ScriptFolder> scripts;
    std::unique_ptr<RunningGame> running;
};
} // namespace GameTest
