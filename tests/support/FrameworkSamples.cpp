/*
 * Builds a level of sample objects and later finds them again by name to hand them to Lua.
 * FillLevel writes the names; Push looks them up in the running game's current level, which is
 * accepted when it has the "samples" layer. No pointers are kept between the two, so Push follows
 * whichever sample level is current. SetGlobals runs Push over ClassNames, so a new class needs an
 * entry in that list and an object that Push can find.
 */
#include "tests/support/FrameworkSamples.h"

#include <functional>
#include <lua.hpp>
#include <map>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/drawn/Zemira_Text.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/particles/Zemira_ShapeEmitters.h"
#include "framework/sound/Zemira_Jukebox.h"
#include "framework/sound/Zemira_Sound.h"

namespace Test
{
namespace
{
using Math::Point2D;

// FillLevel names its layer with this and SampleLevel recognises the level by it, so a level built
// elsewhere without such a layer is refused.
const char* const kLayerName = "samples";

Zemira::Level* SampleLevel()
{
    // No game, no current level and a level without the layer all give null, which Push turns into
    // false.
    Zemira::Game* game = Zemira::Game::GetInstance();
    Zemira::Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level && level->GetLayer(Core::String(kLayerName)) ? level : nullptr;
}

// Takes the first match when several objects share the name, and gives null when there is none.
Zemira::GameObject* Named(Zemira::Level& level, const char* name)
{
    std::vector<Zemira::GameObject*> found;
    level.GetGameObjectsByName(name, found);
    return found.empty() ? nullptr : found.front();
}

// Managed objects are searched by the name they were added under, which can differ from the
// object's own: the animation calls itself "IDLE" but is kept as "animationSample".
Core::Object* ManagedNamed(Zemira::Level& level, const char* name)
{
    const Zemira::ManagedObjects& managed = level.GetManagedObjects();
    for (size_t i = 0; i < managed.GetCount(); ++i)
        if (managed.GetName(i) == name)
            return managed.GetObject(i);
    return nullptr;
}
} // namespace

void FrameworkSamples::GiveCircleBody(Zemira::Sprite& sprite, Zemira::Layer& layer, float radius,
                                      int32_t userId)
{
    // Without a running game there is no asset list to register the actor in, so the sprite is
    // left without a body.
    Zemira::Game* game = Zemira::Game::GetInstance();
    if (!game)
        return;
    // The circle is wrapped in three layers: a frame inside an animation inside an actor. The
    // actor goes both to the game's assets and to the body, and the sprite refers to it by its
    // index among those assets.
    auto* frame = new Collision2D::CollisionFrame();
    // The rectangle just encloses the circle: radius 8 passes 8, -8, 8, -8.
    frame->SetBoundingRectangle(Collision2D::ZemRect(radius, -radius, radius, -radius), true);
    frame->AddCircle(Point2D(0, 0), radius, userId, true);
    auto* animation = new Collision2D::CollisionAnimation();
    animation->AddCollisionFrame(frame);
    auto* actor = new Collision2D::CollisionActor();
    actor->AddCollisionAnimation(animation);
    game->AddCollisionAssets(actor);
    auto* body = new Collision2D::DynamicObject();
    body->AddCollisionData(actor, 0, 0);
    body->SetCollisionType(1);
    body->SetZCollision(0);
    body->SetCanCollid(0, true);
    body->SetUpdateOnIdle(true);
    // The actor was added last, so its index is the size minus one: with two assets there before,
    // the size is now 3 and the index 2. Adding another actor before this line would make the
    // sprite point at the wrong one.
    sprite.SetCollisionActorIndex(static_cast<int32_t>(game->GetCollisionAssets().size()) - 1);
    sprite.AddCollision(body, layer.GetCollisionId());
}

const std::vector<std::string>& FrameworkSamples::ClassNames()
{
    // The first twelve names have a lookup of their own in Push; the seven emitter classes are
    // found as managed objects under these same names.
    static const std::vector<std::string> names = {"GameObject",
                                                   "Sprite",
                                                   "Text",
                                                   "Camera",
                                                   "Viewport",
                                                   "Level",
                                                   "Layer",
                                                   "Game",
                                                   "SpriteAnimation",
                                                   "Sound",
                                                   "ParticleSystem",
                                                   "JukeBox",
                                                   "ParticleEmitter",
                                                   "PointEmitter",
                                                   "LineEmitter",
                                                   "CircleEmitter",
                                                   "DiskEmitter",
                                                   "RectangleEmitter",
                                                   "FilledRectangleEmitter"};
    return names;
}

// The names and keys given here are the ones Push searches for. Changing one here alone makes Push
// return false for that class, and SetGlobals then skips it silently.
void FrameworkSamples::FillLevel(Zemira::Level& level)
{
    auto* layer = new Zemira::Layer(0.0f);
    layer->SetName(kLayerName);
    level.AddLayer(layer);
    // An area 1024 by 768 starting at (-512, -384) is centred on the origin, where the sprite and
    // its wall are placed. This comes before GiveCircleBody, which reads the layer's collision id.
    layer->SetCollisionProperties(Math::Vector2D(-512, -384), 1024, 768, 100);

    auto* camera = new Zemira::Camera(45.0f);
    camera->SetName("camera");
    camera->SetZOrder(300.0f);
    layer->AddGameObject(camera);
    auto* viewport = new Zemira::Viewport(0, 0, 320, 240);
    viewport->SetName("view");
    viewport->SetCamera(camera);
    // Push takes viewport 0, so this one has to stay the first in the level.
    level.AddViewport(viewport);

    auto* object = new Zemira::GameObject();
    object->SetName("object");
    layer->AddGameObject(object);

    // One animation serves twice: the level keeps it as a managed object, where Push finds it, and
    // the sprite is built with it.
    Core::Pointer<Zemira::SpriteAnimation> animation(
        new Zemira::SpriteAnimation("\\Resources\\Animations\\NO SUCH SHEET.png", 2, 1, {0.1f, 0.1f}));
    animation->SetName("IDLE");
    level.AddManagedObject(animation.Get(), "animationSample");
    auto* sprite = new Zemira::Sprite({animation});
    sprite->SetName("sprite");
    sprite->SetPosition(0.0f, 0.0f);
    layer->AddGameObject(sprite);
    // Radius 8 about the origin reaches down to y = -8, while the wall added below lies at y = -6
    // from x = -20 to 20. They overlap by 2, so a collision is there from the start.
    GiveCircleBody(*sprite, *layer, 8.0f, 1);
    sprite->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Point2D(0, 0)), 0);
    // A wall the sprite's circle overlaps.
    layer->AddStaticLineSegment(Point2D(-20, -6), Point2D(20, -6), 0, 5);

    auto* text = new Zemira::Text("text", "");
    text->SetName("text");
    layer->AddGameObject(text);

    auto* sound = new Zemira::Sound("\\Resources\\Sounds\\NO SUCH SOUND.wav", Zemira::Sound::kRelative, 10.0f,
                                    false, 0.0f, false);
    sound->SetName("sound");
    layer->AddGameObject(sound);
    auto* particles = new Zemira::ParticleSystem("\\Resources\\ParticleSystems\\NO SUCH IMAGE.png", 16, 64.0f,
                                                 {0.0f, -10.0f});
    particles->SetName("particles");
    layer->AddGameObject(particles);
    level.SetJukeBox(new Zemira::JukeBox({"\\Resources\\JukeBoxes\\NO SUCH TRACK.ogg"}));

    // One emitter of each class, kept by the level under its class's name.
    const std::pair<const char*, Zemira::ParticleEmitter*> emitters[] = {
        {"ParticleEmitter", new Zemira::ParticleEmitter()},
        {"PointEmitter", new Zemira::PointEmitter(Point2D(1, 2))},
        {"LineEmitter", new Zemira::LineEmitter(Point2D(0, 0), Point2D(10, 0))},
        {"CircleEmitter", new Zemira::CircleEmitter(Point2D(0, 0), 5.0f)},
        {"DiskEmitter", new Zemira::DiskEmitter(Point2D(0, 0), 5.0f)},
        {"RectangleEmitter", new Zemira::RectangleEmitter(0, 0, 10, 5)},
        {"FilledRectangleEmitter", new Zemira::FilledRectangleEmitter(0, 0, 10, 5)},
    };
    // The key is the class name itself, because Push searches with the bare class name for classes
    // outside its map.
    for (const auto& [name, emitter] : emitters)
        level.AddManagedObject(emitter, name);
}

bool FrameworkSamples::Push(lua_State* state, const std::string& className)
{
    Zemira::Level* level = SampleLevel();
    if (!level)
        return false;
    // The map holds lookups and not objects, so just the one for the requested class runs. The
    // lambdas capture the local level by reference, which is fine as the map does not outlive this
    // call.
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
        {"Sound", [&] { return Named(*level, "sound"); }},
        {"ParticleSystem", [&] { return Named(*level, "particles"); }},
        {"JukeBox", [&] { return level->GetJukeBox(); }},
    };
    auto found = samples.find(className);
    // "PointEmitter" is not in the map, so it is searched for among the managed objects and found
    // under that key. A name found in neither place gives null, and false with the stack
    // untouched.
    Core::Object* sample = found == samples.end() ? ManagedNamed(*level, className.c_str()) : found->second();
    if (!sample)
        return false;
    sample->PushToLua(state);
    return true;
}

void FrameworkSamples::SetGlobals(lua_State* state)
{
    // lua_setglobal pops the value Push left, so the stack ends as it began. When Push returns
    // false there is nothing to pop, and the call has to be skipped.
    for (const std::string& name : ClassNames())
        if (Push(state, name))
            lua_setglobal(state, name.c_str());
}
} // namespace Test
