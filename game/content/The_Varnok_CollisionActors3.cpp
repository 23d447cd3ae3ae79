// Collision actors of slots 30 to 39: the rest of the menu, the tutorial and
// the first splash of the intro.
#include "game/content/The_Varnok_CollisionActors.h"

namespace CollisionActors
{
namespace CollisionActors3Local
{
namespace
{
// 32 the menu's "cursor".
constexpr Frame kCursor[] = {{{16, -16, 16, -16}}};
constexpr Animation kCursorAnimation[] = {{1, kCursor}};

// The tutorial's pages.
constexpr Frame kTutorialPage[] = {{{370, -516, 516, -370}}};
constexpr Animation kTutorialPageAnimation[] = {{1, kTutorialPage}};
constexpr Frame kLastTutorialPage[] = {{{384, -510, 510, -384}}};
constexpr Animation kLastTutorialPageAnimation[] = {{1, kLastTutorialPage}};

constexpr Actor kSlots[] = {
    {kNarrowButtonAnimation},     // 30 "credits"
    {kNarrowButtonAnimation},     // 31 "exit"
    {kCursorAnimation},           // 32 "cursor"
    {kTutorialPageAnimation},     // 33 "tutorial4"
    {kLastTutorialPageAnimation}, // 34 "tutorial5"
    {kTutorialPageAnimation},     // 35 "tutorial3"
    {kTutorialPageAnimation},     // 36 "tutorial2"
    {kTutorialPageAnimation},     // 37 "tutorial1"
    {kScreenAnimation},           // 38 the tutorial's "intro"
    {kScreenAnimation},           // 39 "brasswick"
};
} // namespace
} // namespace CollisionActors3Local

std::span<const Actor> Slots3()
{
    using namespace CollisionActors3Local;
    return kSlots;
}
} // namespace CollisionActors
