// The menu's "layer1", in build order: the three pages stacked downwards
// (main, controls, credits), the buttons in a column at x 0, the pointer and
// the fade.
#include "framework/Zemira_Sprite.h"
#include "game/The_Varnok_CursorClass.h"
#include "game/The_Varnok_LevelContent.h"
#include "game/The_Varnok_OverlayClass.h"

namespace LevelContent
{
namespace
{
// The three page images are single pictures, 1 by 1 with a count of 1. The button rows below use 2
// by 1 with a count of 2, so a new button needs a texture laid out the same way.
constexpr AnimationRow kMenu[] = {{"MENU", 1, 1, 1, 1.0f}};
constexpr AnimationRow kControls[] = {{"CONTROLS", 1, 1, 1, 1.0f}};
constexpr AnimationRow kCredits[] = {{"CREDITS", 1, 1, 1, 1.0f}};
constexpr AnimationRow kTimeTrial[] = {{"TIMETRIAL", 2, 1, 2, 1.0f}};
constexpr AnimationRow kFullScreen[] = {{"FULLSCREEN", 2, 1, 2, 1.0f}};
constexpr AnimationRow kMute[] = {{"MUTE", 2, 1, 2, 1.0f}};
// Shared by the rows "back1" and "back2", which also use the same actor number, 27. A change here
// alters the back button of both the controls and the credits page.
constexpr AnimationRow kBackButton[] = {{"BACKBUTTON", 2, 1, 2, 1.0f}};
constexpr AnimationRow kStartButton[] = {{"STARTBUTTON", 2, 1, 2, 1.0f}};
constexpr AnimationRow kControlsButton[] = {{"CONTROLSBUTTON", 2, 1, 2, 1.0f}};
constexpr AnimationRow kCreditsButton[] = {{"CREDITSBUTTON", 2, 1, 2, 1.0f}};
constexpr AnimationRow kExitButton[] = {{"EXITBUTTON", 2, 1, 2, 1.0f}};
constexpr AnimationRow kCursor[] = {{"CURSOR", 1, 1, 1, 1.0f}};
constexpr AnimationRow kFade[] = {{"FADE", 1, 1, 1, 1.0f}};

// Buttons belong to a page only by their y, as no row names a parent. The pages sit at 0, -768 and
// -1535. Start, time trial, controls, credits and exit run from 150 down to -250 in steps of 100
// on the first. Full screen (-700), mute (-800) and "back1" (-1000) lie around the second, and
// "back2" at -1800 is 265 below the third. Moving a page therefore means moving its buttons by the
// same amount. The zOrder values rise from 0.0 for the pages through 0.2 for the cursor to 1.0 for
// the fade, the one row here that turns physics on.
constexpr ObjectRow kRows[] = {
    SpriteRow{.name = "menuBackground",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kMenu,
              .actor = 21,
              .collision = &kRectangle,
              .position = {0, 0},
              .zOrder = 0.0f},
    SpriteRow{.name = "controlsBackground",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kControls,
              .actor = 22,
              .collision = &kRectangle,
              .position = {0, -768},
              .zOrder = 0.0f},
    SpriteRow{.name = "creditsBackground",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kCredits,
              .actor = 23,
              .collision = &kRectangle,
              .position = {0, -1535},
              .zOrder = 0.0f},
    SpriteRow{.name = "timetrial",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kTimeTrial,
              .actor = 24,
              .collision = &kIdleRectangle,
              .position = {0, 50},
              .zOrder = 0.0f},
    SpriteRow{.name = "fullscreen",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kFullScreen,
              .actor = 25,
              .collision = &kIdleRectangle,
              .position = {0, -700},
              .zOrder = 0.0f},
    SpriteRow{.name = "mute",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kMute,
              .actor = 26,
              .collision = &kIdleRectangle,
              .position = {0, -800},
              .zOrder = 0.0f},
    SpriteRow{.name = "back2",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kBackButton,
              .actor = 27,
              .collision = &kIdleRectangle,
              .position = {0, -1800},
              .zOrder = 0.1f},
    SpriteRow{.name = "start",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kStartButton,
              .actor = 28,
              .collision = &kIdleRectangle,
              .position = {0, 150},
              .zOrder = 0.1f},
    SpriteRow{.name = "controls",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kControlsButton,
              .actor = 29,
              .collision = &kIdleRectangle,
              .position = {0, -50},
              .zOrder = 0.1f},
    SpriteRow{.name = "credits",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kCreditsButton,
              .actor = 30,
              .collision = &kIdleRectangle,
              .position = {0, -150},
              .zOrder = 0.1f},
    SpriteRow{.name = "exit",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kExitButton,
              .actor = 31,
              .collision = &kIdleRectangle,
              .position = {0, -250},
              .zOrder = 0.1f},
    SpriteRow{.name = "back1",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kBackButton,
              .actor = 27,
              .collision = &kIdleRectangle,
              .position = {0, -1000},
              .zOrder = 0.1f},
    SpriteRow{.name = "cursor",
              .make = &MakeSprite<CursorClass>,
              .animations = kCursor,
              .actor = 32,
              .collision = &kIdleRectangle,
              .play = true,
              .position = {0, 0},
              .loop = true,
              .zOrder = 0.2f},
    SpriteRow{.name = "fadeOverlay",
              .make = &MakeSprite<OverlayClass>,
              .animations = kFade,
              .actor = 20,
              .position = {0, 0},
              .scale = {1.5f, 1.5f},
              .zOrder = 1.0f,
              .physics = true},
};
} // namespace

// Gives other source files the menu's rows, which the unnamed namespace otherwise keeps private to
// this one. The row order is the build order, so insert a new object where it should be built.
LayerRows MenuLayer1()
{
    // The returned rows live as long as the program, because the table is a namespace-scope
    // constant.
    return kRows;
}
} // namespace LevelContent
