/*
 * Brings the running play level to a known state, then lets tests look up, add, move and aim at
 * things in it. Objects are found by name afresh on each call instead of being kept, so a returned
 * reference is good only while that object lives. Changes of input and position show their effect
 * once frames run, so a test sets things up first and then runs frames.
 */
#include "tests/game/support/PlayLevelSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/core/Core_Time.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"

namespace GameTest
{
namespace
{
// The caller gets a reference, so a missing object cannot be passed on as null: the failure is
// recorded with its name and the throw then ends the helper.
template <class T> T& Find(const char* name)
{
    T* object = FindObject<T>(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object)
        throw std::runtime_error(std::string("the play level holds no ") + name);
    return *object;
}
} // namespace

Math::Vector2D VelocityOf(const Zemira::GameObject& object)
{
    Math::Vector2D velocity;
    object.GetVelocity(velocity);
    return velocity;
}

PlayLevel::PlayLevel(bool bare)
{
    // Frame 1 builds and starts the level, frame 2 has no time to update,
    // frame 3 is the first update (which lays out the first act).
    running.harness.RunFrames(3);
    if (!bare)
        return;
    // Named hands back its own list, so objects can be destroyed while it is walked.
    for (const char* name : {"room", "ceiling", "ActEnclosedRoom", "ConversationObject"})
    {
        for (Zemira::GameObject* object : Named(name))
            object->Destroy();
    }
    running.harness.RunFrames(1);
}

PlayerClass& PlayLevel::Player()
{
    return Find<PlayerClass>("player");
}

CameraClass& PlayLevel::Camera()
{
    return Find<CameraClass>("camera0");
}

DamageIndicatorClass& PlayLevel::RedGlow()
{
    return Find<DamageIndicatorClass>("redglow");
}

Zemira::Layer& PlayLevel::PlayLayer()
{
    return *running.game->GetCurrentLevel()->GetLayer(1);
}

std::vector<Zemira::GameObject*> PlayLevel::Named(const char* name) const
{
    std::vector<Zemira::GameObject*> objects;
    running.game->GetCurrentLevel()->GetGameObjectsByName(name, objects);
    return objects;
}

void PlayLevel::Teleport(Zemira::GameObject& object, const Math::Point2D& where)
{
    object.SetPosition(where);
    object.SetOldPosition(where);
}

EnemyClass& PlayLevel::AddEnemy(const Math::Point2D& where)
{
    // The copy is renamed, shown and placed before it joins the layer, so it does not enter under
    // the template's name or at its waiting place.
    EnemyClass& enemy = *static_cast<EnemyClass*>(Find<EnemyClass>("enemy0").Clone());
    enemy.SetName("enemy");
    enemy.SetVisible(true);
    enemy.SetPosition(where);
    PlayLayer().AddGameObject(&enemy);
    return enemy;
}

uint32_t PlayLevel::NextFrameMilliseconds()
{
    return Core::GetMilliseconds();
}

void PlayLevel::AimAt(int32_t dx, int32_t dy)
{
    // In a window of 1024 by 768, AimAt(100, 50) puts the mouse at (612, 434).
    running.harness.MoveMouse(running.game->GetWidth() / 2 + dx, running.game->GetHeight() / 2 + dy);
}

void PlayLevel::Click()
{
    running.harness.PressButton(Input::Mouse::kLeft);
    running.harness.RunFrames(1);
    // The release comes after the frame, so the next frame is the first that can see it.
    running.harness.ReleaseButton(Input::Mouse::kLeft);
}

void PlayLevel::AllowFire()
{
    running.game->conversationIndex = 2;
    running.game->mayShoot = 1;
}
} // namespace GameTest
