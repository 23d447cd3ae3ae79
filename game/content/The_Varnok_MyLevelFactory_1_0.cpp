// The menu's HUD layer "menu_HUD".
#include "framework/drawn/Zemira_Sprite.h"
#include "game/content/The_Varnok_LevelContent.h"

namespace LevelContent
{
namespace MyLevelFactory10Local
{
namespace
{
constexpr AnimationRow kFilmGrain[] = {{"FILMGRAIN", 2, 2, 4, 0.1f}};

constexpr ObjectRow kRows[] = {
    SpriteRow{.name = "filmgrain",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kFilmGrain,
              .actor = 4,
              .opacity = 0.1f,
              .play = true,
              .loop = true,
              .scale = {3.0f, 3.0f},
              .zOrder = 0.1f},
};
} // namespace
} // namespace MyLevelFactory10Local

// The rows have static storage, so they stay valid after the call returns. The using directive
// also reaches the unnamed namespace inside MyLevelFactory10Local, which keeps this kRows apart
// from the tables of the same name for other layers.
LayerRows MenuHudLayer()
{
    using namespace MyLevelFactory10Local;
    return kRows;
}
} // namespace LevelContent
