// The play level's HUD layer "level1_HUD", in build order.
#include "framework/drawn/Zemira_Sprite.h"
#include "game/actors/The_Varnok_CursorClass.h"
#include "game/actors/The_Varnok_DamageIndicatorClass.h"
#include "game/actors/The_Varnok_Timer.h"
#include "game/content/The_Varnok_LevelContent.h"
#include "game/levels/The_Varnok_ConversationEngine.h"

namespace LevelContent
{
namespace MyLevelFactory00Local
{
namespace
{
// A sprite row holds a view of its animation list, not a copy, so these arrays have to stay at
// namespace scope, where they last as long as the program.
constexpr AnimationRow kRedGlow[] = {{"REDGLOW", 1, 1, 1, 1.0f}};
constexpr AnimationRow kYes[] = {{"YES", 2, 1, 2, 1.0f}};
constexpr AnimationRow kNo[] = {{"NO", 2, 1, 2, 1.0f}};
constexpr AnimationRow kFilmGrid[] = {{"FILMGRID", 1, 1, 1, 1.0f}};
// Four frames of 0.1 seconds make a cycle of 0.4 seconds at normal speed.
constexpr AnimationRow kFilmGrain[] = {{"FILMGRAIN", 2, 2, 4, 0.1f}};
constexpr AnimationRow kToggleFullScreen[] = {{"TOGGLEFULLSCREEN", 2, 1, 2, 1.0f}};
constexpr AnimationRow kToggleSound[] = {{"TOGGLESOUND", 2, 1, 2, 1.0f}};
constexpr AnimationRow kResumeGame[] = {{"RESUMEGAME", 2, 1, 2, 1.0f}};
constexpr AnimationRow kQuitGame[] = {{"QUITGAME", 2, 1, 2, 1.0f}};
// Three frames in a 2 by 2 sheet, so one cell stays unused.
constexpr AnimationRow kReticule[] = {{"RETICULE", 2, 2, 3, 0.1f}};

// Twelve rows, each taking one of the factory's object reference slots, so a new row needs
// kObjectReferenceCount raised with it. The ten sprites use actors 0 to 9, one each; the two texts
// have none. The four buttons at z 3.1 form a column at x 0, spaced 100 apart: "resumegame" at y
// 200, "togglefullscreen" at 100, "togglesound" at 0 and "quitgame" at -100, which is not their
// build order. "reticule" has the highest z of the layer, 5.0, so keep new rows below it.
constexpr ObjectRow kRows[] = {
    TextRow{.name = "text1",
            .make = &MakeText<Timer>,
            .text = "MyText",
            .position = {-248, 262},
            .visible = false,
            .zOrder = 0.0f},
    TextRow{.name = "ConversationObject",
            .make = &MakeText<ConversationEngine>,
            .text = "MyText",
            .position = {-337, -187},
            .zOrder = 1.6f},
    SpriteRow{.name = "redglow",
              .make = &MakeSprite<DamageIndicatorClass>,
              .animations = kRedGlow,
              .actor = 0,
              .collision = &kRectangle,
              .opacity = 0.0f,
              .play = true,
              .loop = true,
              .scale = {1.5f, 1.5f},
              .zOrder = 0.0f},
    Button("yes", kYes, 1, {-160, -200}, 0.0f),
    Button("no", kNo, 2, {160, -200}, 0.0f),
    SpriteRow{.name = "filmgrid",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kFilmGrid,
              .actor = 3,
              .opacity = 0.05f,
              .play = true,
              .loop = true,
              .zOrder = 1.0f},
    SpriteRow{.name = "filmgrain",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kFilmGrain,
              .actor = 4,
              .opacity = 0.1f,
              .play = true,
              .loop = true,
              .scale = {3.5f, 3.5f},
              .zOrder = 1.1f},
    Button("togglefullscreen", kToggleFullScreen, 5, {0, 100}, 3.1f),
    Button("togglesound", kToggleSound, 6, {0, 0}, 3.1f),
    Button("resumegame", kResumeGame, 7, {0, 200}, 3.1f),
    Button("quitgame", kQuitGame, 8, {0, -100}, 3.1f),
    SpriteRow{.name = "reticule",
              .make = &MakeSprite<CursorClass>,
              .animations = kReticule,
              .actor = 9,
              .collision = &kIdleRectangle,
              .play = true,
              .loop = true,
              .speed = 0.5f,
              .visible = false,
              .zOrder = 5.0f},
};
} // namespace
} // namespace MyLevelFactory00Local

// The first layer entry of the "level1" frame.
LayerRows Level1HudLayer()
{
    using namespace MyLevelFactory00Local;
    // Returns a view of the constant table; nothing is built until the factory walks the rows.
    return kRows;
}
} // namespace LevelContent
