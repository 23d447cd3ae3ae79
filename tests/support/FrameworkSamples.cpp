#include "tests/support/FrameworkSamples.h"

#include <functional>
#include <lua.hpp>
#include <map>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "framework/Zemira_Camera.h"
#include "framework/Zemira_Game.h"
#include "framework/Zemira_Layer.h"
#include "framework/Zemira_Level.h"
#include "framework/Zemira_Sprite.h"
#include "framework/Zemira_SpriteAnimation.h"
#include "framework/Zemira_Text.h"
#include "framework/Zemira_Viewport.h"

namespace Test
{
namespace
{
using Math::Point2D;

const char* const kLayerName = "samples";

// An actor of one frame with one circle of radius 8 (user id 1), as asset n
// of the game; the game frees it at the next level switch.
int32_t AddCircleActor(Zemira::Game& game)
{
    auto* frame = new Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(Collision2D::ZemRect(8, -8, 8, -8), true);
    frame->AddCircle(Point2D(0, 0), 8.0f, 1, true);
    auto* animation = new Collision2D::CollisionAnimation();
    animation->AddCollisionFrame(frame);
    auto* actor = new Collision2D::CollisionActor();
    actor->AddCollisionAnimation(animation);
    game.AddCollisionAssets(actor);
    return static_cast<int32_t>(game.GetCollisionAssets().size()) - 1;
}

Zemira::Level* SampleLevel()
{
    Zemira::Game* game = Zemira::Game::GetInstance();
    Zemira::Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level && level->GetLayer(Core::String(kLayerName)) ? level : nullptr;
}

Zemira::GameObject* Named(Zemira::Level& level, const char* name)
{
    std::vector<Zemira::GameObject*> found;
    level.GetGameObjectsByName(name, found);
    return found.empty() ? nullptr : found.front();
}

Core::Object* ManagedNamed(Zemira::Level& level, const char* name)
{
    const Zemira::ManagedObjects& managed = level.GetManagedObjects();
    for (size_t i = 0; i < managed.GetCount(); ++i)
        if (managed.GetName(i) == name)
            return managed.GetObject(i);
    return nullptr;
}
} // namespace

const std::vector<std::string>& FrameworkSamples::ClassNames()
{
    static const std::vector<std::string> names = {
        "GameObject", "Sprite", "Text", "Camera", "Viewport", "Level", "Layer", "Game", "SpriteAnimation"};
    return names;
}

void FrameworkSamples::FillLevel(Zemira::Level& level)
{
    Zemira::Game* game = Zemira::Game::GetInstance();
    auto* layer = new Zemira::Layer(0.0f);
    layer->SetName(kLayerName);
    level.AddLayer(layer);
    layer->SetCollisionProperties(Math::Vector2D(-512, -384), 1024, 768, 100);

    auto* camera = new Zemira::Camera(45.0f);
    camera->SetName("camera");
    camera->SetZOrder(300.0f);
    layer->AddGameObject(camera);
    auto* viewport = new Zemira::Viewport(0, 0, 320, 240);
    viewport->SetName("view");
    viewport->SetCamera(camera);
    level.AddViewport(viewport);

    auto* object = new Zemira::GameObject();
    object->SetName("object");
    layer->AddGameObject(object);

    Core::Pointer<Zemira::SpriteAnimation> animation(
        new Zemira::SpriteAnimation("\\Resources\\Animations\\NO SUCH SHEET.png", 2, 1, {0.1f, 0.1f}));
    animation->SetName("IDLE");
    level.AddManagedObject(animation.Get(), "animationSample");
    auto* sprite = new Zemira::Sprite({animation});
    sprite->SetName("sprite");
    sprite->SetPosition(0.0f, 0.0f);
    layer->AddGameObject(sprite);
    if (game)
    {
        auto* body = new Collision2D::DynamicObject();
        const int32_t actor = AddCircleActor(*game);
        body->AddCollisionData(game->GetCollisionAssets()[static_cast<size_t>(actor)], 0, 0);
        body->SetCollisionType(1);
        body->SetZCollision(0);
        body->SetCanCollid(0, true);
        body->SetUpdateOnIdle(true);
        sprite->SetCollisionActorIndex(actor);
        sprite->AddCollision(body, layer->GetCollisionId());
        sprite->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Point2D(0, 0)), 0);
    }
    // A wall the sprite's circle overlaps.
    layer->AddStaticLineSegment(Point2D(-20, -6), Point2D(20, -6), 0, 5);

    auto* text = new Zemira::Text("text", "");
    text->SetName("text");
    layer->AddGameObject(text);
}

bool FrameworkSamples::Push(lua_State* state, const std::string& className)
{
    Zemira::Level* level = SampleLevel();
    if (!level)
        return false;
    const std::map<std::string, std::function<Core::Object*()>> samples = {
        {"Game", [] { return Zemira::Game::GetInstance(); }},
        {"Level", [&] { return level; }},
        {"Layer", [&] { return level->GetLayer(Core::String(kLayerName)); }},
        {"Viewport", [&] { return level->GetViewport(0); }},
        {"GameObject", [&] { return Named(*level, "object"); }},
        {"Sprite", [&] { return Named(*level, "sprite"); }},
        {"Text", [&] { return Named(*level, "text"); }},
        {"Camera", [&] { return Named(*level, "camera"); }},
        {"SpriteAnimation", [&] { return ManagedNamed(*level, "animationSample"); }},
    };
    auto found = samples.find(className);
    Core::Object* sample = found == samples.end() ? nullptr : found->second();
    if (!sample)
        return false;
    sample->PushToLua(state);
    return true;
}

void FrameworkSamples::SetGlobals(lua_State* state)
{
    for (const std::string& name : ClassNames())
        if (Push(state, name))
            lua_setglobal(state, name.c_str());
}
} // namespace Test
