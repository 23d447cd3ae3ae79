// Collision actors of slots 0 to 9: the play level's HUD.
#include "game/content/The_Varnok_CollisionActors.h"

namespace CollisionActors
{
namespace CollisionActors0Local
{
namespace
{
// 1 "yes", 2 "no".
constexpr Frame kYesNo[] = {{{25, -75, 75, -25}}};
constexpr Animation kYesNoAnimation[] = {{2, kYesNo}};

// 4 "filmgrain".
constexpr Frame kFilmGrain[] = {{{125, -166, 166, -125}}};
constexpr Animation kFilmGrainAnimation[] = {{4, kFilmGrain}};

// 5 to 8, the pause menu's buttons: the highlighted frame reaches one unit lower.
constexpr Frame kToggleFullScreen[] = {{{25, -225, 225, -25}}, {{25, -225, 225, -26}}};
constexpr Animation kToggleFullScreenAnimation[] = {{2, kToggleFullScreen}};
constexpr Frame kToggleSound[] = {{{25, -150, 150, -25}}, {{25, -150, 150, -26}}};
constexpr Animation kToggleSoundAnimation[] = {{2, kToggleSound}};
constexpr Frame kGameButton[] = {{{25, -132, 132, -25}}, {{25, -132, 132, -26}}};
constexpr Animation kGameButtonAnimation[] = {{2, kGameButton}};

// 9 "reticule".
constexpr Frame kReticule[] = {{{16, -16, 16, -16}}};
constexpr Animation kReticuleAnimation[] = {{3, kReticule}};

constexpr Actor kSlots[] = {
    {kScreenAnimation},           // 0 "redglow"
    {kYesNoAnimation},            // 1 "yes"
    {kYesNoAnimation},            // 2 "no"
    {kScreenAnimation},           // 3 "filmgrid"
    {kFilmGrainAnimation},        // 4 "filmgrain" (play level and menu)
    {kToggleFullScreenAnimation}, // 5 "togglefullscreen"
    {kToggleSoundAnimation},      // 6 "togglesound"
    {kGameButtonAnimation},       // 7 "resumegame"
    {kGameButtonAnimation},       // 8 "quitgame"
    {kReticuleAnimation},         // 9 "reticule"
};
} // namespace
} // namespace CollisionActors0Local

std::span<const Actor> Slots0()
{
    using namespace CollisionActors0Local;
    return kSlots;
}
} // namespace CollisionActors
