// The menu's "layer1", in build order: the two page sounds, the three pages stacked downwards
// (main, controls, credits), the buttons in a column at x 0, the pointer and
// the fade.
#include "framework/drawn/Zemira_Sprite.h"
#include "game/actors/The_Varnok_CursorClass.h"
#include "game/actors/The_Varnok_OverlayClass.h"
#include "game/content/The_Varnok_LevelContent.h"

namespace LevelContent
{
namespace MyLevelFactory11Local
{
namespace
{
// The rows of kRows refer to these arrays through spans. They need static storage for that: a
// constexpr table cannot refer to a local array.
constexpr AnimationRow kMenu[] = {{"MENU", 1, 1, 1, 1.0f}};
constexpr AnimationRow kControls[] = {{"CONTROLS", 1, 1, 1, 1.0f}};
constexpr AnimationRow kCredits[] = {{"CREDITS", 1, 1, 1, 1.0f}};
constexpr AnimationRow kTimeTrial[] = {{"TIMETRIAL", 2, 1, 2, 1.0f}};
constexpr AnimationRow kFullScreen[] = {{"FULLSCREEN", 2, 1, 2, 1.0f}};
constexpr AnimationRow kMute[] = {{"MUTE", 2, 1, 2, 1.0f}};
// Shared by "back1" and "back2", which also share actor 27, so a change here shows on both the
// controls and the credits page.
constexpr AnimationRow kBackButton[] = {{"BACKBUTTON", 2, 1, 2, 1.0f}};
constexpr AnimationRow kStartButton[] = {{"STARTBUTTON", 2, 1, 2, 1.0f}};
constexpr AnimationRow kControlsButton[] = {{"CONTROLSBUTTON", 2, 1, 2, 1.0f}};
constexpr AnimationRow kCreditsButton[] = {{"CREDITSBUTTON", 2, 1, 2, 1.0f}};
constexpr AnimationRow kExitButton[] = {{"EXITBUTTON", 2, 1, 2, 1.0f}};
constexpr AnimationRow kCursor[] = {{"CURSOR", 1, 1, 1, 1.0f}};
constexpr AnimationRow kFade[] = {{"FADE", 1, 1, 1, 1.0f}};

// A page of the menu: tested only when it moves.
constexpr SpriteRow Page(const char* name, std::span<const AnimationRow> animation, int32_t actor,
                         Pair position)
{
    // Designated initialisers must keep the order in which SpriteRow declares its fields. Fields
    // left out, such as play and loop, keep their defaults.
    return SpriteRow{.name = name,
                     .make = &MakeSprite<Zemira::Sprite>,
                     .animations = animation,
                     .actor = actor,
                     .collision = &kRectangle,
                     .position = position,
                     .zOrder = 0.0f};
}

// Positions are absolute, so a button belongs to a page only through its y. The main page's
// buttons stand 100 apart, from "start" at 150 down to "exit" at -250. "fullscreen", "mute" and
// "back1" lie around the controls page at -768, and "back2" at -1800 is 265 below the centre of
// the credits page at -1535. When a page moves, its buttons must be moved by the same amount.
constexpr ObjectRow kRows[] = {
    // A pitch of 0 is ignored: the sound keeps pitch 1.
    SoundRow{.name = "pageTurn", .file = "Book_PageTurn08.wav", .pitch = 0.0f},
    SoundRow{.name = "pageBack", .file = "Paper_MapFold1.wav"},
    Page("menuBackground", kMenu, 21, {0, 0}),
    Page("controlsBackground", kControls, 22, {0, -768}),
    Page("creditsBackground", kCredits, 23, {0, -1535}),
    Button("timetrial", kTimeTrial, 24, {0, 50}, 0.0f),
    Button("fullscreen", kFullScreen, 25, {0, -700}, 0.0f),
    Button("mute", kMute, 26, {0, -800}, 0.0f),
    Button("back2", kBackButton, 27, {0, -1800}, 0.1f),
    Button("start", kStartButton, 28, {0, 150}, 0.1f),
    Button("controls", kControlsButton, 29, {0, -50}, 0.1f),
    Button("credits", kCreditsButton, 30, {0, -150}, 0.1f),
    Button("exit", kExitButton, 31, {0, -250}, 0.1f),
    Button("back1", kBackButton, 27, {0, -1000}, 0.1f),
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
} // namespace MyLevelFactory11Local

// The directive makes the kRows of this layer visible here alone; the function hands out the
// constant table and builds no objects itself.
LayerRows MenuLayer1()
{
    using namespace MyLevelFactory11Local;
    return kRows;
}
} // namespace LevelContent
