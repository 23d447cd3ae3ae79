#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "framework/objects/Zemira_GameObject.h"
#include "game/actors/The_Varnok_CameraClass.h"
#include "game/actors/The_Varnok_DamageIndicatorClass.h"
#include "game/actors/The_Varnok_EnemyClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "tests/game/support/GameTestSupport.h"

namespace GameTest
{
// The velocity of the object's rigid body; (0, 0) without one.
Math::Vector2D VelocityOf(const Zemira::GameObject& object);

// The play level (level 1) on the harness, past its first update: the
// player stands at the origin under "camera0", the templates wait at
// (10000, 10000), and the story has not begun (the conversation index is 1).
// The state the story would write (the conversation index, the may-shoot
// flag, the act) is set by the tests directly.
//
// A bare level (the default) is an open floor: the first act's rooms,
// ceilings and cage and the conversation text are taken away after the
// first update, so nothing but the tests moves the story or stops a shot.
class PlayLevel
{
public:
    explicit PlayLevel(bool bare = true);

    MyGame& Game() { return *running.game; }
    ::Test::GameHarness& Harness() { return running.harness; }
    void RunFrames(int32_t n) { running.harness.RunFrames(n); }

    PlayerClass& Player();
    CameraClass& Camera();
    DamageIndicatorClass& RedGlow();
    Zemira::Layer& PlayLayer();

    // The objects of that name in every layer, waiting ones included, in the
    // order they were filed.
    std::vector<Zemira::GameObject*> Named(const char* name) const;
    size_t Count(const char* name) const { return Named(name).size(); }

    // Puts an object somewhere without sweeping its collision shape across
    // the way there.
    static void Teleport(Zemira::GameObject& object, const Math::Point2D& where);
    // A copy of the enemy template, named "enemy", at that place in layer 1
    // (it joins the layer in the next frame).
    EnemyClass& AddEnemy(const Math::Point2D& where);
    // The millisecond clock the next frame's update reads.
    static uint32_t NextFrameMilliseconds();

    // The mouse at an offset from the middle of the window, y up.
    void AimAt(int32_t dx, int32_t dy);
    // A left click: the button goes down for one frame, then up.
    void Click();
    // The player may fire: the second conversation is on and no room holds
    // the shot back.
    void AllowFire();

    RunningGame running{0};
};
} // namespace GameTest
