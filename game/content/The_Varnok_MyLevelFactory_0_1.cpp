// The play level's "layer1", in build order: the sounds, then the sprites
// (the templates the level copies, the player, its spotlight, the compass),
// then the particle systems.
#include "framework/drawn/Zemira_Sprite.h"
#include "game/actors/The_Varnok_Act1TriggerClass.h"
#include "game/actors/The_Varnok_Act2TriggerClass.h"
#include "game/actors/The_Varnok_Act3TriggerClass.h"
#include "game/actors/The_Varnok_Act4TriggerClass.h"
#include "game/actors/The_Varnok_BulletClass.h"
#include "game/actors/The_Varnok_CharacterTrailClass.h"
#include "game/actors/The_Varnok_CompassClass.h"
#include "game/actors/The_Varnok_EndSpawnClass.h"
#include "game/actors/The_Varnok_EnemyClass.h"
#include "game/actors/The_Varnok_EnemySpawnClass.h"
#include "game/actors/The_Varnok_OverlayClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "game/actors/The_Varnok_SmokeClass.h"
#include "game/actors/The_Varnok_TimeAttackTrigger.h"
#include "game/content/The_Varnok_LevelContent.h"

namespace LevelContent
{
namespace MyLevelFactory01Local
{
namespace
{
// Where the templates wait, out of sight.
constexpr Pair kAway{10000, 10000};
// Shared by "room0" and "shadow", so a change here affects both. "player" and "ceiling0" carry
// their own greys, 0.6 and 0.2. The alpha of 1 leaves transparency to the opacity field.
constexpr Rgba kDimGrey{0.4f, 0.4f, 0.4f, 1.0f};

// Renderer blend codes.
constexpr int32_t kBlendOne = 1;
constexpr int32_t kBlendSourceAlpha = 6;
// As destination factor beside source alpha this is ordinary transparency, used by "smoke0" and
// "bulletrail". A grey of 0.4 at alpha 0.4 over a white background gives 0.4 * 0.4 + 1 * 0.6 =
// 0.76, so dark particles can darken what lies behind them, which the additive pair cannot do.
constexpr int32_t kBlendOneMinusSourceAlpha = 7;
// Only the description is shared by "particleSystem0" and "bulletrail"; MakeEmitter creates a
// separate emitter for each system. The radius is left out because a point emitter does not read
// it.
constexpr EmitterRow kEveryDirection{
    .kind = EmitterKind::Point, .center = {0, 0}, .minimumAngle = 0, .maximumAngle = 360};

// All nine cells of the 3 by 3 sheet are frames. "ceiling0" uses the same RoomClass with a single
// frame, so code in that class must not count on nine.
constexpr AnimationRow kRoom[] = {{"ROOM", 3, 3, 9, 1.0f}};
// The picture of the five triggers, which are both invisible and at opacity 0.
constexpr AnimationRow kItem[] = {{"ITEM", 1, 1, 1, 1.0f}};
// The order matters: Spawn() selects index 1, the TRIGGER picture. Swapping the entries, or
// putting one in front, would make the spawn points show another picture.
constexpr AnimationRow kSpawn[] = {{"ITEM", 1, 1, 1, 1.0f}, {"TRIGGER", 1, 1, 1, 1.0f}};
constexpr AnimationRow kBullet[] = {{"BULLET", 1, 1, 1, 1.0f}};
// The "shadow" row scales this picture by 1.0 and 0.5, which flattens it to half its height.
constexpr AnimationRow kShadow[] = {{"SHADOW", 1, 1, 1, 1.0f}};
// The eight walking directions, animation indices 0 to 7.
constexpr AnimationRow kEnemy[] = {
    {"ENEMYFRONT", 2, 2, 3, 0.25f},     {"ENEMYBACK", 2, 2, 3, 0.25f},
    {"ENEMYLEFT", 2, 1, 2, 0.25f},      {"ENEMYRIGHT", 2, 1, 2, 0.25f},
    {"ENEMYFRONTLEFT", 2, 2, 3, 0.25f}, {"ENEMYFRONTRIGHT", 2, 2, 3, 0.25f},
    {"ENEMYBACKLEFT", 2, 2, 3, 0.25f},  {"ENEMYBACKRIGHT", 2, 2, 3, 0.25f},
};
constexpr AnimationRow kPlayer[] = {
    {"PLAYERFRONT", 2, 2, 3, 0.25f},     {"PLAYERBACK", 2, 2, 3, 0.25f},
    {"PLAYERLEFT", 2, 1, 2, 0.25f},      {"PLAYERRIGHT", 2, 1, 2, 0.25f},
    {"PLAYERFRONTLEFT", 2, 2, 3, 0.25f}, {"PLAYERFRONTRIGHT", 2, 2, 3, 0.25f},
    {"PLAYERBACKLEFT", 2, 2, 3, 0.25f},  {"PLAYERBACKRIGHT", 2, 2, 3, 0.25f},
};
// Two pictures for one sprite: index 0 is SPOTLIGHT and index 1 is FADE. The row sets no
// animationIndex, so it starts from the default of the row type.
constexpr AnimationRow kSpotlight[] = {{"SPOTLIGHT", 1, 1, 1, 1.0f}, {"FADE", 1, 1, 1, 1.0f}};
constexpr AnimationRow kCeiling[] = {{"CEILING", 1, 1, 1, 1.0f}};
constexpr AnimationRow kCompass[] = {{"COMPASS", 1, 1, 1, 1.0f}};
// Names the same picture as the second entry of kSpotlight, but MakeAnimations creates an
// animation object for each row, so the overlay and the spotlight do not share one.
constexpr AnimationRow kFade[] = {{"FADE", 1, 1, 1, 1.0f}};

// The act and time-attack triggers: invisible, on collision z 1.
constexpr SpriteRow Trigger(const char* name, SpriteMaker make, bool playing)
{
    // The playing flag sets both play and loop: true for the four act triggers, false for
    // "timeAttackTrigger". Opacity 0 and visible false hide the trigger independently, so making
    // one visible for a test also needs an opacity above 0. Neither affects the body, which is
    // built from actor 11 for all five. The row stores the name pointer as given, so pass a string
    // literal.
    return SpriteRow{.name = name,
                     .make = make,
                     .animations = kItem,
                     .actor = 11,
                     .collision = &kTriggerGeometry,
                     .opacity = 0.0f,
                     .play = playing,
                     .position = kAway,
                     .loop = playing,
                     .visible = false,
                     .zOrder = 0.1f};
}

// The spawn points, showing their larger square (animation 1).
constexpr SpriteRow Spawn(const char* name, SpriteMaker make)
{
    // Uses the same collision settings as the triggers, so the rule that the player enters first
    // holds for copies of these too. Unlike a trigger it sets no opacity of 0, so visible alone
    // hides it. Both spawn points share actor 12, and z 0.2 puts them between the triggers at 0.1
    // and the bullet at 0.3.
    return SpriteRow{.name = name,
                     .make = make,
                     .animations = kSpawn,
                     .actor = 12,
                     .collision = &kTriggerGeometry,
                     .play = true,
                     .position = kAway,
                     .animationIndex = 1,
                     .loop = true,
                     .visible = false,
                     .zOrder = 0.2f};
}

// The order is part of the rules: the collision pair test consults the
// can-collide table of the object that entered first, so the player (which
// also touches z 1) must come before every copy of a trigger.
constexpr ObjectRow kRows[] = {
    SoundRow{.name = "shoot",
             .file = "59 - Synth Energy Zap #6- Single Burst. Slower And Lower Pitched Than Fx 58.wav",
             .volume = 0.5f},
    SoundRow{.name = "heart2", .file = "67 - Heart Beat, Medium- 80 Beats Per Minute.wav"},
    SoundRow{.name = "heart3", .file = "68 - Heart Beat, Fast- 106 Beats Per Minute.wav"},
    SoundRow{.name = "heart4", .file = "69 - Heart Beat, Very Fast- 158 Beats Per Minute.wav"},
    SoundRow{.name = "heart1", .file = "66 - Heart Beat, Slow- 63 Beats Per Minute.wav"},
    SoundRow{.name = "spawn", .file = "Menu_Horror11.wav", .volume = 0.7f},
    SoundRow{.name = "enemyDie", .file = "enemyDie.wav", .volume = 0.6f},
    SoundRow{.name = "hitPlayer", .file = "hitPlayer.wav"},
    SpriteRow{.name = "room0",
              .make = &MakeSprite<RoomClass>,
              .animations = kRoom,
              .actor = 10,
              .collision = &kIdleGeometry,
              .position = kAway,
              .visible = false,
              .zOrder = 0.0f,
              .modulation = kDimGrey},
    Trigger("act2", &MakeSprite<Act2TriggerClass>, true),
    Trigger("act1", &MakeSprite<Act1TriggerClass>, true),
    Trigger("timeAttackTrigger", &MakeSprite<TimeAttackTrigger>, false),
    Trigger("act3", &MakeSprite<Act3TriggerClass>, true),
    Trigger("act4", &MakeSprite<Act4TriggerClass>, true),
    Spawn("trigger", &MakeSprite<EnemySpawnClass>),
    Spawn("endTrigger", &MakeSprite<EndSpawnClass>),
    SpriteRow{.name = "bullet0",
              .make = &MakeSprite<BulletClass>,
              .animations = kBullet,
              .actor = 13,
              .collision = &kIdleGeometry,
              .opacity = 0.9f,
              .play = true,
              .position = kAway,
              .loop = true,
              .visible = false,
              .zOrder = 0.3f,
              .physics = true},
    SpriteRow{.name = "shadow",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kShadow,
              .actor = 14,
              .collision = &kRectangle,
              .play = true,
              .position = kAway,
              .loop = true,
              .scale = {1.0f, 0.5f},
              .zOrder = 0.3f,
              .modulation = kDimGrey},
    SpriteRow{.name = "dummyPlayer",
              .make = &MakeSprite<CharacterTrailClass>,
              .animations = kEnemy,
              .actor = 15,
              .opacity = 0.6f,
              .position = kAway,
              .zOrder = 0.4f},
    SpriteRow{.name = "player",
              .make = &MakeSprite<PlayerClass>,
              .animations = kPlayer,
              .actor = 16,
              .collision = &kPlayerGeometry,
              .position = {0, 0},
              .zOrder = 0.4f,
              .modulation = Rgba{0.6f, 0.6f, 0.6f, 1.0f},
              .physics = true},
    SpriteRow{.name = "enemy0",
              .make = &MakeSprite<EnemyClass>,
              .animations = kEnemy,
              .actor = 15,
              .collision = &kEnemyGeometry,
              .opacity = 0.6f,
              .position = kAway,
              .visible = false,
              .zOrder = 0.4f,
              .physics = true},
    SpriteRow{.name = "spotlight",
              .make = &MakeSprite<OverlayClass>,
              .animations = kSpotlight,
              .actor = 17,
              .opacity = 0.8f,
              .position = {0, 0},
              .zOrder = 1.0f,
              .physics = true},
    SpriteRow{.name = "ceiling0",
              .make = &MakeSprite<RoomClass>,
              .animations = kCeiling,
              .actor = 18,
              .collision = &kRectangle,
              .play = true,
              .position = kAway,
              .loop = true,
              .zOrder = 1.2f,
              .modulation = Rgba{0.2f, 0.2f, 0.2f, 1.0f}},
    SpriteRow{.name = "compass",
              .make = &MakeSprite<CompassClass>,
              .animations = kCompass,
              .actor = 19,
              .play = true,
              .position = kAway,
              .loop = true,
              .scale = {0.75f, 0.75f},
              .zOrder = 2.0f},
    SpriteRow{.name = "fadeOverlay",
              .make = &MakeSprite<Zemira::Sprite>,
              .animations = kFade,
              .actor = 20,
              .position = {0, 0},
              .scale = {1.5f, 1.5f},
              .zOrder = 3.0f},
    ParticleRow{.name = "smoke0",
                .make = &MakeParticleSystem<SmokeClass>,
                .texture = "Particle_Texture.png",
                .maximumParticles = 128,
                .emitter = {.kind = EmitterKind::Disk, .center = {0, 0}, .radius = 128},
                .zOrder = 0.5f,
                .position = kAway,
                .visible = false,
                .emissionRate = {64, 64},
                .sourceBlend = kBlendSourceAlpha,
                .destinationBlend = kBlendOneMinusSourceAlpha,
                .startingColor = {{0.4f, 0.4f, 0.4f, 0.4f}, {0.6f, 0.6f, 0.6f, 0.4f}},
                .endingColor = {{0.4f, 0.4f, 0.4f, 0.1f}, {0.6f, 0.6f, 0.6f, 0.1f}},
                .particleLifeTime = {3, 3},
                // From 16 down to 5: the draw lies between the two either way.
                .particleSpeed = {16, 5},
                .particleRotationSpeed = Pair{15, 20},
                .particleDirection = 1,
                .startingScale = {{3, 3}, {3, 3}},
                .endingScale = {{3, 3}, {3, 3}},
                .useLocalCoordinates = true},
    ParticleRow{.name = "particleSystem0",
                .make = &MakeParticleSystem<Zemira::ParticleSystem>,
                .texture = "120px-Sparkle_sprite2.png",
                .maximumParticles = 1,
                .emitter = kEveryDirection,
                .zOrder = 2.0f,
                .position = kAway,
                .scale = {1.5f, 1.5f},
                .visible = false,
                .emissionRate = {64, 64},
                .sourceBlend = kBlendSourceAlpha,
                .destinationBlend = kBlendOne,
                .startingColor = {{1, 1, 1, 1}, {1, 1, 1, 1}},
                .endingColor = {{0.6f, 0.6f, 0.6f, 0}, {0.6f, 0.6f, 0.6f, 0}},
                .particleLifeTime = {3, 3},
                .particleSpeed = {0, 0},
                .particleDirection = 0,
                .startingScale = {{0.7f, 0.7f}, {0.7f, 0.7f}},
                .endingScale = {{0.5f, 0.5f}, {0.5f, 0.5f}}},
    ParticleRow{.name = "bulletrail",
                .make = &MakeParticleSystem<Zemira::ParticleSystem>,
                .texture = "Particle_Texture.png",
                .maximumParticles = 256,
                .emitter = kEveryDirection,
                .zOrder = 2.0f,
                .position = kAway,
                .visible = false,
                .emissionRate = {64, 64},
                .sourceBlend = kBlendSourceAlpha,
                .destinationBlend = kBlendOneMinusSourceAlpha,
                .startingColor = {{0, 0, 0, 1}, {0, 0, 0, 1}},
                .endingColor = {{1, 1, 1, 0}, {1, 1, 1, 0}},
                .particleLifeTime = {1, 1},
                .particleSpeed = {32, 32},
                .particleRotationSpeed = Pair{0, 0},
                .particleDirection = 1,
                .startingScale = {{0.1f, 0.1f}, {0.1f, 0.1f}},
                .endingScale = {{0.001f, 0.001f}, {0.001f, 0.001f}}},
};
} // namespace
} // namespace MyLevelFactory01Local

// The table holds 28 rows: 8 sounds, 17 sprites and 3 particle systems. With the 12 of the HUD
// layer the play level takes 40 of the 73 object reference slots, so a row added here needs that
// count raised. The trigger templates stand before "player" in the table, which the order rule
// allows, as it concerns their copies. Sprites use actors 10 to 20; "enemy0" and "dummyPlayer"
// share 15, though only "enemy0" has a collision body.
LayerRows Level1Layer1()
{
    using namespace MyLevelFactory01Local;
    // The rows are constants with static storage, so the view stays valid after the return.
    // Changes made to a built object never reach the table, and building the level again starts
    // from the same values.
    return kRows;
}
} // namespace LevelContent
