// The play level's HUD layer "level1_HUD", in build order.
#include "framework/Zemira_Sprite.h"
#include "game/The_Varnok_ConversationEngine.h"
#include "game/The_Varnok_CursorClass.h"
#include "game/The_Varnok_DamageIndicatorClass.h"
#include "game/The_Varnok_LevelContent.h"
#include "game/The_Varnok_Timer.h"

namespace LevelContent
{
namespace
{
// In these rows the third number stays within the product of the first two: 1 for 1 by 1, 2 for 2
// by 1, 4 for 2 by 2. Keep that when changing a row.
constexpr AnimationRow kRedGlow[] = {{"REDGLOW", 1, 1, 1, 1.0f}};
constexpr AnimationRow kYes[] = {{"YES", 2, 1, 2, 1.0f}};
constexpr AnimationRow kNo[] = {{"NO", 2, 1, 2, 1.0f}};
constexpr AnimationRow kFilmGrid[] = {{"FILMGRID", 1, 1, 1, 1.0f}};
constexpr AnimationRow kFilmGrain[] = {{"FILMGRAIN", 2, 2, 4, 0.1f}};
constexpr AnimationRow kToggleFullScreen[] = {{"TOGGLEFULLSCREEN", 2, 1, 2, 1.0f}};
constexpr AnimationRow kToggleSound[] = {{"TOGGLESOUND", 2, 1, 2, 1.0f}};
constexpr AnimationRow kResumeGame[] = {{"RESUMEGAME", 2, 1, 2, 1.0f}};
constexpr AnimationRow kQuitGame[] = {{"QUITGAME", 2, 1, 2, 1.0f}};
// Uses 3 of the 4 places that 2 by 2 gives, so the third number can't be worked out from the first
// two and has to be written out.
constexpr AnimationRow kReticule[] = {{"RETICULE", 2, 2, 3, 0.1f}};

// The make pointer picks the class a row creates, so the two texts share "MyText" yet become a
// Timer and a ConversationEngine. Sprite rows number their actors 0 to 9 in row order. The four
// pause buttons share zOrder 3.1 and stand 100 apart at x 0: 200, 100, 0 and -100. The reticule
// has the largest zOrder, 5.0. It and text1 start with visible off, while the red glow starts at
// opacity 0 with its animation already playing. Designated initializers must keep the member order
// of the row type, and a field left out takes its default.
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
    SpriteRow{.name = "yes",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kYes,
              .actor = 1,
              .collision = &kIdleRectangle,
              .position = {-160, -200},
              .zOrder = 0.0f},
    SpriteRow{.name = "no",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kNo,
              .actor = 2,
              .collision = &kIdleRectangle,
              .position = {160, -200},
              .zOrder = 0.0f},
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
    SpriteRow{.name = "togglefullscreen",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kToggleFullScreen,
              .actor = 5,
              .collision = &kIdleRectangle,
              .position = {0, 100},
              .zOrder = 3.1f},
    SpriteRow{.name = "togglesound",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kToggleSound,
              .actor = 6,
              .collision = &kIdleRectangle,
              .position = {0, 0},
              .zOrder = 3.1f},
    SpriteRow{.name = "resumegame",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kResumeGame,
              .actor = 7,
              .collision = &kIdleRectangle,
              .position = {0, 200},
              .zOrder = 3.1f},
    SpriteRow{.name = "quitgame",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kQuitGame,
              .actor = 8,
              .collision = &kIdleRectangle,
              .position = {0, -100},
              .zOrder = 3.1f},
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

// The table has internal linkage, so other source files get these rows through this function. That
// also lets another layer file name its own table kRows without a clash.
LayerRows Level1HudLayer()
{
    // kRows has static storage, so a result that only refers to the rows stays valid after the
    // return.
    return kRows;
}
} // namespace LevelContent
