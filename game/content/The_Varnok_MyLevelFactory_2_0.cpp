// The game-over level's HUD layer "gameOver_HUD".
#include "game/content/The_Varnok_LevelContent.h"
#include "game/levels/The_Varnok_Report.h"

namespace LevelContent
{
namespace MyLevelFactory20Local
{
namespace
{
constexpr ObjectRow kRows[] = {
    // Its text comes from the report file at run time.
    TextRow{.name = "report", .make = &MakeText<Report>, .text = "", .position = {-200, 100}, .zOrder = 0.0f},
};
} // namespace
} // namespace MyLevelFactory20Local

LayerRows GameOverHudLayer()
{
    using namespace MyLevelFactory20Local;
    return kRows;
}
} // namespace LevelContent
