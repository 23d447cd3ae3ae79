// The tutorial's HUD layer "Tutorial_HUD", in build order: the hint, the
// page sound, then the six pages, the introduction page on top.
#include "game/actors/The_Varnok_BlinkingTextClass.h"
#include "game/content/The_Varnok_LevelContent.h"
#include "game/levels/The_Varnok_IntroFade.h"

namespace LevelContent
{
namespace MyLevelFactory30Local
{
namespace
{
constexpr AnimationRow kTutorial4[] = {{"TUTORIAL4", 1, 1, 1, 1.0f}};
constexpr AnimationRow kTutorial5[] = {{"TUTORIAL5", 1, 1, 1, 1.0f}};
constexpr AnimationRow kTutorial3[] = {{"TUTORIAL3", 1, 1, 1, 1.0f}};
constexpr AnimationRow kTutorial2[] = {{"TUTORIAL2", 1, 1, 1, 1.0f}};
constexpr AnimationRow kTutorial1[] = {{"TUTORIAL1", 1, 1, 1, 1.0f}};
constexpr AnimationRow kIntroduction[] = {{"INTRO", 1, 1, 1, 1.0f}};

constexpr SpriteRow Page(const char* name, std::span<const AnimationRow> animation, int32_t actor,
                         Pair position, float zOrder)
{
    return SpriteRow{.name = name,
                     .make = &MakeSprite<IntroFade>,
                     .animations = animation,
                     .actor = actor,
                     .collision = &kRectangle,
                     .play = true,
                     .position = position,
                     .loop = true,
                     .zOrder = zOrder};
}

constexpr ObjectRow kRows[] = {
    TextRow{.name = "Spacebar",
            .make = &MakeText<BlinkingTextClass>,
            .text = "Press spacebar to skip.",
            .position = {270, -356},
            .zOrder = 1.1f},
    // Placed away from the origin; heard relative to the listener all the
    // same. A pitch of 0 is ignored.
    SoundRow{.name = "pageTurn", .file = "Book_PageTurn08_0.wav", .pitch = 0.0f, .position = {260, 9695}},
    Page("tutorial4", kTutorial4, 33, {0, 0}, 0.0f),
    Page("tutorial5", kTutorial5, 34, {0, 0}, 0.0f),
    Page("tutorial3", kTutorial3, 35, {0, 0}, 0.2f),
    Page("tutorial2", kTutorial2, 36, {0, 0}, 0.3f),
    Page("tutorial1", kTutorial1, 37, {0, 0}, 0.4f),
    Page("intro", kIntroduction, 38, {-2, 5}, 1.0f),
};
} // namespace
} // namespace MyLevelFactory30Local

LayerRows TutorialHudLayer()
{
    using namespace MyLevelFactory30Local;
    return kRows;
}
} // namespace LevelContent
