#pragma once

#include <cstdint>
#include <string>

#include "game/content/The_Varnok_MyLevelFactory.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "tests/support/GameHarness.h"

namespace GameTest
{
// The game's levels by their index in its level factory.
constexpr uint32_t kLevel1 = 0; // the play level
constexpr uint32_t kMenu = 1;
constexpr uint32_t kTutorial = 3;
constexpr uint32_t kIntro = 4;

// Updates to run after the press that opened the menu (the intro's skip, the
// pause menu's "yes") before Enter there acts: the menu takes keys pressed in
// a rush for the rest of that choice until they have rested for the GUI's
// double-click time, half a second.
constexpr int32_t kMenuKeysRest = 30;

// The game with its own level factory on the harness (virtual clock,
// scripted input, offscreen OpenGL in one-pixel windows, or full ones when
// the test reads pixels or GAME_SCREENSHOT_DIR asks for pictures), opened on
// one of its levels. The test
// program sits beside the game's resource tree, so the levels load the
// game's own images, sounds, fonts and collision texts.
struct RunningGame
{
    explicit RunningGame(uint32_t startLevel, int32_t width = 1024, int32_t height = 768,
                         ::Test::GameHarness::Drawing drawing = ::Test::GameHarness::Drawing::OnePixel);

    ::Test::GameHarness harness;
    MyLevelFactory* factory = nullptr;
    MyGame* game = nullptr;
};

// A text form of a level as its builder left it (before any object starts or
// updates): the level and its viewport, then per layer its frame and its
// objects in the order they entered it, with what each kind of object was
// given; then the mounts.
std::string DescribeLevel(const MyLevelFactory& factory, uint32_t index, const Zemira::Level& level);
// Every actor slot: its animations, frames, rectangles and shapes.
std::string DescribeActors(const MyLevelFactory& factory);

// Draws the game's next frame (one more update) and writes it into
// <dir>/<name>.png when GAME_SCREENSHOT_DIR names a folder; nothing
// otherwise.
void SaveScreenshotIfAsked(MyGame& game, const std::string& name);

// Compares the text with the file of that name in the test data folder; with
// GAME_GOLDEN_UPDATE set in the environment, writes the file instead.
void ExpectMatchesGolden(const std::string& text, const std::string& fileName);
} // namespace GameTest
