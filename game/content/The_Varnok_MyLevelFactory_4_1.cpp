// The intro's "layer1", in build order: the three story texts, then the
// overlay and the three splash images, all starting transparent over a
// white screen.
#include "framework/drawn/Zemira_Text.h"
#include "game/content/The_Varnok_LevelContent.h"
#include "game/levels/The_Varnok_IntroFade.h"

namespace LevelContent
{
namespace MyLevelFactory41Local
{
namespace
{
// The spacing of the story texts is part of their look.
constexpr const char* kStory1 = "In  a  world,  where   humanity's  desire  for \nunravelling the mysteries "
                                "of  the  unknown\nhas far exceeded the boundary of moral ethics.\n";
// Adjacent literals join into one, so a line ends only at "\n" and not where the source wraps:
// this text has three lines.
constexpr const char* kStory2 = "It  is  an era  where  the  forgotten  people \nare used as test subjects "
                                "against their will for \nthe sole benefit of science. \n";
// Unlike the first two texts, this one has no newline at its end.
constexpr const char* kStory3 = "It is a time when the great nations of the world\nhave embarked  on  an  "
                                "arms   race  to  a  place \nwhere no man can even dream of .";

constexpr AnimationRow kFade[] = {{"FADE", 1, 1, 1, 1.0f}};
constexpr AnimationRow kBrasswick[] = {{"BRASSWICK", 1, 1, 1, 1.0f}};
constexpr AnimationRow kZemira[] = {{"ZEMIRA", 1, 1, 1, 1.0f}};
constexpr AnimationRow kHalvard[] = {{"HALVARD", 1, 1, 1, 1.0f}};

constexpr TextRow Story(const char* name, const char* text, Pair position)
{
    // The opacity of 0 is the start of the fade: Intro adds 0.1 per update and so needs ten
    // updates to bring the text to full.
    return TextRow{.name = name,
                   .make = &MakeText<Zemira::Text>,
                   .text = text,
                   .position = position,
                   .opacity = 0.0f,
                   .zOrder = 0.1f};
}

constexpr SpriteRow Splash(const char* name, std::span<const AnimationRow> animation, int32_t actor,
                           float zOrder)
{
    // The sprite stays transparent until Intro sets its shown flag, because IntroFade clears that
    // flag at its start and then holds the opacity at 0.
    return SpriteRow{.name = name,
                     .make = &MakeSprite<IntroFade>,
                     .animations = animation,
                     .actor = actor,
                     .collision = &kRectangle,
                     .opacity = 0.0f,
                     .play = true,
                     .position = {0, 0},
                     .loop = true,
                     .zOrder = zOrder};
}

// Intro::Update finds these objects by name and type, the texts as Zemira::Text and the others as
// IntroFade, so a name or a make function changed here must be changed there too. Build order is
// not the order of showing: the timeline shows "halvard" first, then "zemira", then "brasswick",
// and "fadeOverlay" after them.
constexpr ObjectRow kRows[] = {
    Story("first", kStory1, {-205, 172}),
    Story("second", kStory2, {-206, 56}),
    Story("third", kStory3, {-201, -50}),
    SpriteRow{.name = "fadeOverlay",
              .make = &MakeSprite<IntroFade>,
              .animations = kFade,
              .actor = 20,
              .opacity = 0.0f,
              .position = {0, 0},
              .scale = {1.5f, 1.5f},
              .zOrder = 0.0f,
              .physics = true},
    Splash("brasswick", kBrasswick, 39, 0.1f),
    Splash("zemira", kZemira, 40, 0.3f),
    Splash("halvard", kHalvard, 41, 0.4f),
};
} // namespace
} // namespace MyLevelFactory41Local

// Gives only the starting state of the layer; the times at which its objects appear are in
// Intro::Update.
LayerRows IntroLayer1()
{
    using namespace MyLevelFactory41Local;
    return kRows;
}
} // namespace LevelContent
