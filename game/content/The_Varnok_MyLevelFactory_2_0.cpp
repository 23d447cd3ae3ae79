// The game-over level's HUD layer "gameOver_HUD".
#include "game/content/The_Varnok_LevelContent.h"
#include "game/levels/The_Varnok_Report.h"

namespace LevelContent
{
namespace
{
constexpr ObjectRow kRows[] = {
    // Its text comes from the report file at run time.
    TextRow{.name = "report", .make = &MakeText<Report>, .text = "", .position = {-200, 100}, .zOrder = 0.0f},
};
} // namespace

LayerRows GameOverHudLayer()
{
    return kRows;
}
} // namespace LevelContent
