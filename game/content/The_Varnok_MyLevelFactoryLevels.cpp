// The frame of every level: its class, music, camera, clear colour, layer
// grids and mounts, and the object tables of its layers.
#include "game/actors/The_Varnok_CameraClass.h"
#include "game/content/The_Varnok_LevelContent.h"
#include "game/levels/The_Varnok_GameOver.h"
#include "game/levels/The_Varnok_Intro.h"
#include "game/levels/The_Varnok_Level1.h"
#include "game/levels/The_Varnok_MenuLevel.h"
#include "game/levels/The_Varnok_TutorialLevel.h"

namespace LevelContent
{
namespace
{
// A frame keeps only the address of its jukebox row, so the row needs the static storage it has
// here. Two frames below use one; the other three leave jukeBox unset.
constexpr JukeBoxRow kPlayMusic{"JukeBox0\\11 - Machine Hum With Very Low Frequency.wav", 0.0f, 0.3f};
constexpr JukeBoxRow kMenuMusic{"JukeBox1\\51 - Just For Me.wav", 0.5f, 1.0f};

// Mounts name their objects by string, so both names must match rows of Level1Layer1() exactly.
// Renaming either object there means renaming it here too.
constexpr MountRow kPlayMounts[] = {{"player", "fadeOverlay"}};
// The three menu pages move together with the first.
constexpr MountRow kMenuMounts[] = {
    {"menuBackground", "controlsBackground"},
    {"controlsBackground", "creditsBackground"},
};

// Half the grid height over tan 22.5 degrees: 300 for the play level, 384
// for the others.
constexpr float kPlayLayer2ZOrder = 724.263977f;
// The grid is 768 high, so half is 384, and 384 / 0.41421 is about 927.06. At that distance a 45
// degree view spans the grid exactly, so a new height for a third grid needs a new constant.
constexpr float kScreenLayer2ZOrder = 927.057983f;
// Centred on the origin: -512 + 1024 = 512 and -384 + 768 = 384.
constexpr LayerGrid kScreenGrid{{-512, -384}, 1024, 768};
constexpr float kGrey = 64.0f / 255.0f;
} // namespace

// The position of a frame is the level index that the factory is asked for, so reordering the
// entries changes which level each index builds. Within a frame, grids and layers run in parallel:
// HUD layer, layer1, then a third layer without table objects.
std::span<const LevelFrame> Levels()
{
    // Filled once, on the first call, because the layer tables come from function calls. An empty
    // pair of braces in layers stands for a layer without rows.
    static const LevelFrame kLevels[] = {
        {
            .name = "level1",
            .make = &MakeLevel<Level1>,
            .jukeBox = &kPlayMusic,
            .makeCamera = &MakeCamera<CameraClass>,
            .fieldOfView = 55.0f,
            .clearColor = {0, 0, 0, 1},
            .grids = {{{-768, -576}, 1536, 1152}, {{-4334, -1275}, 14463, 18779}, {{-400, -300}, 800, 600}},
            .layer2ZOrder = kPlayLayer2ZOrder,
            .mounts = kPlayMounts,
            .layers = {Level1HudLayer(), Level1Layer1(), {}},
        },
        {
            .name = "menu",
            .make = &MakeLevel<MenuLevel>,
            .jukeBox = &kMenuMusic,
            .makeCamera = &MakeCamera<Zemira::Camera>,
            .clearColor = {0, 0, 0, 1},
            .grids = {{{-581, -438}, 1165, 875}, {{-975, -1920}, 1950, 2895}, kScreenGrid},
            .layer2ZOrder = kScreenLayer2ZOrder,
            .mounts = kMenuMounts,
            .layers = {MenuHudLayer(), MenuLayer1(), {}},
        },
        {
            .name = "gameOver",
            .make = &MakeLevel<GameOver>,
            .makeCamera = &MakeCamera<Zemira::Camera>,
            .clearColor = {0, 0, 0, 1},
            .grids = {kScreenGrid, kScreenGrid, kScreenGrid},
            .layer2ZOrder = kScreenLayer2ZOrder,
            .layers = {GameOverHudLayer(), {}, {}},
        },
        {
            .name = "Tutorial",
            .make = &MakeLevel<TutorialLevel>,
            .makeCamera = &MakeCamera<Zemira::Camera>,
            .clearColor = {kGrey, kGrey, kGrey, 1},
            .grids = {kScreenGrid, kScreenGrid, kScreenGrid},
            .layer2ZOrder = kScreenLayer2ZOrder,
            .layers = {TutorialHudLayer(), {}, {}},
        },
        {
            .name = "intro",
            .make = &MakeLevel<Intro>,
            .makeCamera = &MakeCamera<Zemira::Camera>,
            .clearColor = {1, 1, 1, 1},
            .grids = {kScreenGrid, {{-975, -975}, 1950, 1950}, kScreenGrid},
            .layer2ZOrder = kScreenLayer2ZOrder,
            .layers = {{}, IntroLayer1(), {}},
        },
    };
    // The span views the static array, so callers may keep it.
    return kLevels;
}
} // namespace LevelContent
