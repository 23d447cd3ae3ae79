// Collision actors of slots 20 to 29: the fade overlays and the menu.
#include "game/content/The_Varnok_CollisionActors.h"

namespace CollisionActors
{
namespace CollisionActors2Local
{
namespace
{
// 20 "fadeOverlay" of the play level, the menu and the intro.
constexpr Frame kFade[] = {{{650, -650, 650, -650}}};
constexpr Animation kFadeAnimation[] = {{1, kFade}};

// The menu's wide buttons; both frames alike.
constexpr Frame kWideButton[] = {{{25, -200, 200, -25}}};
constexpr Animation kWideButtonAnimation[] = {{2, kWideButton}};

constexpr Actor kSlots[] = {
    {kFadeAnimation},         // 20 "fadeOverlay"
    {kScreenAnimation},       // 21 "menuBackground"
    {kScreenAnimation},       // 22 "controlsBackground"
    {kScreenAnimation},       // 23 "creditsBackground"
    {kWideButtonAnimation},   // 24 "timetrial"
    {kWideButtonAnimation},   // 25 "fullscreen"
    {kWideButtonAnimation},   // 26 "mute"
    {kNarrowButtonAnimation}, // 27 "back1", "back2"
    {kWideButtonAnimation},   // 28 "start"
    {kNarrowButtonAnimation}, // 29 "controls"
};
} // namespace
} // namespace CollisionActors2Local

std::span<const Actor> Slots2()
{
    using namespace CollisionActors2Local;
    return kSlots;
}
} // namespace CollisionActors
