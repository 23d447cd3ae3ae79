// Collision actors of slots 10 to 19: the play level's world.
#include "game/content/The_Varnok_CollisionActors.h"

namespace CollisionActors
{
namespace CollisionActors1Local
{
namespace
{
// 10 "room0": the walls of the four room layouts. The uneven end points
// (61 against 62, 59 against 60) belong to the layouts.
constexpr Segment kRoomWalls0[] = {
    {{-62, 21}, {-128, 21}},   {{-62, 62}, {-62, 21}},   {{-19, 62}, {-61, 61}},   {{-21, 128}, {-21, 62}},
    {{-128, -21}, {-62, -21}}, {{-62, -21}, {-62, -62}}, {{-62, -62}, {-21, -62}}, {{-21, -62}, {-21, -128}},
    {{21, -128}, {21, -62}},   {{21, -62}, {62, -62}},   {{62, -62}, {62, -21}},   {{62, -21}, {128, -21}},
    {{128, 21}, {62, 21}},     {{62, 20}, {62, 62}},     {{62, 62}, {20, 62}},     {{21, 62}, {21, 128}},
};
constexpr Segment kRoomWalls1[] = {
    {{-62, 22}, {-128, 22}},     {{-62, 61}, {-62, 23}},    {{60, 61}, {-61, 61}},
    {{-128, -17}, {-62, -17}},   {{-63, -17}, {-63, -61}},  {{-64, -62}, {61, -62}},
    {{61, -62}, {61, -17}},      {{61, -17}, {128, -17}},   {{127, 23}, {59, 22}},
    {{59, 22}, {60, 60}},        {{-128, 22}, {-128, 128}}, {{-128, 128}, {128, 128}},
    {{128, 128}, {128, 23}},     {{128, -17}, {128, -128}}, {{-128, -128}, {-128, -17}},
    {{128, -128}, {-128, -128}},
};
constexpr Segment kRoomWalls2[] = {
    {{-24, 62}, {-63, 62}},      {{-23, 128}, {-23, 62}},   {{-63, 61}, {-63, -62}},
    {{-63, -63}, {-24, -63}},    {{-23, -63}, {-23, -128}}, {{23, -128}, {23, -62}},
    {{23, -62}, {61, -62}},      {{61, -62}, {61, 60}},     {{60, 62}, {23, 62}},
    {{23, 61}, {23, 128}},       {{-128, 128}, {-23, 128}}, {{23, 128}, {128, 128}},
    {{128, 128}, {128, -128}},   {{128, -128}, {23, -128}}, {{-23, -128}, {-128, -128}},
    {{-128, -128}, {-128, 128}},
};
constexpr Segment kRoomWalls3[] = {
    {{58, 61}, {-61, 61}},
    {{-61, 61}, {-61, -63}},
    {{58, -63}, {58, 61}},
    {{-61, -63}, {58, -63}},
};
constexpr Rectangle kRoomCell{128, -128, 128, -128};
// Frame 4 has no walls (a room being shot shows it); frames 5 to 8 repeat 0 to 3.
constexpr Frame kRoom[] = {
    {kRoomCell, kRoomWalls0},
    {kRoomCell, kRoomWalls1},
    {kRoomCell, kRoomWalls2},
    {kRoomCell, kRoomWalls3},
    {kRoomCell},
    {kRoomCell, kRoomWalls0},
    {kRoomCell, kRoomWalls1},
    {kRoomCell, kRoomWalls2},
    {kRoomCell, kRoomWalls3},
};
constexpr Animation kRoomAnimation[] = {{9, kRoom}};

// 11 the act and time-attack triggers; also animation 0 of 12.
constexpr Segment kTriggerWalls[] = {
    {{-20, 18}, {19, 18}},
    {{-20, -17}, {-20, 18}},
    {{19, 18}, {19, -17}},
    {{19, -17}, {-20, -17}},
};
constexpr Frame kTrigger[] = {{{32, -32, 32, -32}, kTriggerWalls}};
constexpr Animation kTriggerAnimation[] = {{1, kTrigger}};

// 12 the spawn points: animation 1 is the larger square with the two points
// where enemies appear.
constexpr Segment kSpawnWalls[] = {
    {{-44, 44}, {44, 44}},
    {{-44, -44}, {-44, 44}},
    {{44, 44}, {44, -44}},
    {{44, -44}, {-44, -44}},
};
constexpr Point kSpawnPoints[] = {{-13, 15}, {4, -4}};
constexpr Frame kSpawn[] = {{{64, -64, 64, -64}, kSpawnWalls, {}, kSpawnPoints}};
constexpr Animation kSpawnAnimations[] = {{1, kTrigger}, {1, kSpawn}};

// 13 "bullet0".
constexpr Circle kBulletCircle[] = {{{0, 0}, 4}};
constexpr Frame kBullet[] = {{{4, -4, 4, -4}, {}, kBulletCircle}};
constexpr Animation kBulletAnimation[] = {{1, kBullet}};

// 14 "shadow".
constexpr Frame kShadow[] = {{{16, -16, 16, -16}}};
constexpr Animation kShadowAnimation[] = {{1, kShadow}};

// 15 "dummyPlayer" and "enemy0", 16 "player": one circle in every frame of
// the eight walking directions.
constexpr Circle kCharacterCircle[] = {{{0, 0}, 16}};
constexpr Frame kCharacter[] = {{{16, -16, 16, -16}, {}, kCharacterCircle}};
constexpr Animation kCharacterAnimations[] = {
    {3, kCharacter}, {3, kCharacter}, {2, kCharacter}, {2, kCharacter},
    {3, kCharacter}, {3, kCharacter}, {3, kCharacter}, {3, kCharacter},
};

// 17 "spotlight".
constexpr Frame kSpotlight[] = {{{650, -650, 650, -650}}};
constexpr Animation kSpotlightAnimations[] = {{1, kSpotlight}, {1, kSpotlight}};

// 18 "ceiling0".
constexpr Frame kCeiling[] = {{kRoomCell}};
constexpr Animation kCeilingAnimation[] = {{1, kCeiling}};

// 19 "compass": one unit lower at the top.
constexpr Frame kCompass[] = {{{31, -32, 32, -32}}};
constexpr Animation kCompassAnimation[] = {{1, kCompass}};

constexpr Actor kSlots[] = {
    {kRoomAnimation},       // 10 "room0"
    {kTriggerAnimation},    // 11 "act1" to "act4", "timeAttackTrigger"
    {kSpawnAnimations},     // 12 "trigger", "endTrigger"
    {kBulletAnimation},     // 13 "bullet0"
    {kShadowAnimation},     // 14 "shadow"
    {kCharacterAnimations}, // 15 "dummyPlayer", "enemy0"
    {kCharacterAnimations}, // 16 "player"
    {kSpotlightAnimations}, // 17 "spotlight"
    {kCeilingAnimation},    // 18 "ceiling0"
    {kCompassAnimation},    // 19 "compass"
};
} // namespace
} // namespace CollisionActors1Local

std::span<const Actor> Slots1()
{
    using namespace CollisionActors1Local;
    return kSlots;
}
} // namespace CollisionActors
