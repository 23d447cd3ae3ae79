#pragma once

// Objects, levels and games that tell the framework tests what the framework
// did to them, in the order it happened.

#include <functional>
#include <string>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Frame.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/objects/Zemira_GameObject.h"
#include "tests/support/GameHarness.h"

namespace FrameworkTest
{
// One shared list of "who:what" entries.
using Journal = std::vector<std::string>;

// A game object that writes every call the framework makes on it into the
// journal, and runs an optional action in OnStart, Update and OnEnd.
class ProbeObject : public Zemira::GameObject
{
public:
    ProbeObject(Journal* journal, const char* probeName) : journal(journal) { SetName(probeName); }

    void OnStart() override
    {
        Note("OnStart");
        if (onStart)
            onStart(*this);
    }
    void OnEnd() override
    {
        Note("OnEnd");
        if (onEnd)
            onEnd(*this);
    }
    void Update(float dt) override
    {
        Note("Update");
        lastDt = dt;
        ++updates;
        if (onUpdate)
            onUpdate(*this);
    }
    void PostUpdate(float) override { Note("PostUpdate"); }
    void PrePhysicsUpdate(float) override { Note("PrePhysics"); }
    void ApplyAppearance(float) override { Note("Appearance"); }
    void Detach() override
    {
        if (!IsDetached())
            Note("Detach");
        GameObject::Detach();
    }

    void Note(const char* what)
    {
        if (journal)
            journal->push_back(std::string(GetName().c_str()) + ":" + what);
    }

    Journal* journal;
    std::function<void(ProbeObject&)> onStart;
    std::function<void(ProbeObject&)> onUpdate;
    std::function<void(ProbeObject&)> onEnd;
    float lastDt = 0.0f;
    int updates = 0;
};

// A level that notes its hooks.
class ProbeLevel : public Zemira::Level
{
public:
    explicit ProbeLevel(Journal* journal) : journal(journal) {}
    void OnStart() override { Note("OnStart"); }
    void OnEnd() override { Note("OnEnd"); }
    void Update(float) override { Note("Update"); }
    void Note(const char* what)
    {
        if (journal)
            journal->push_back(std::string("level ") + GetName().c_str() + ":" + what);
    }
    Journal* journal;
};

// A game that notes its hooks and can filter contacts through a function.
class ProbeGame : public Zemira::Game
{
public:
    ProbeGame(Zemira::LevelFactory* factory, Journal* journal, uint32_t startLevel = 0,
              const Engine::ApplicationSettings& settings = Test::GameHarness::Settings())
        : Zemira::Game(factory, settings, startLevel), journal(journal)
    {
    }
    void OnStart() override { Note("game:OnStart"); }
    void OnEnd() override { Note("game:OnEnd"); }
    void PreUpdate(float) override { Note("game:PreUpdate"); }
    void PostCollision(float) override { Note("game:PostCollision"); }
    bool FilterContact(Zemira::GameObject* a, Zemira::GameObject* b, float* restitution,
                       float* friction) override
    {
        ++filterCalls;
        Note("game:FilterContact");
        const bool accepted = Zemira::Game::FilterContact(a, b, restitution, friction);
        return filter ? filter(a, b, restitution, friction) : accepted;
    }
    void Note(const char* what)
    {
        if (journal)
            journal->push_back(what);
    }

    Journal* journal;
    std::function<bool(Zemira::GameObject*, Zemira::GameObject*, float*, float*)> filter;
    int filterCalls = 0;
};

// A factory of three levels named "first", "second" and "third", each made
// as a ProbeLevel with one layer named "main" that holds one probe named
// after the level; `fill` may add more.
inline Test::TestLevelFactory* MakeThreeLevels(Journal* journal,
                                               std::function<void(Zemira::Level&)> fill = nullptr)
{
    auto* factory = new Test::TestLevelFactory();
    for (const char* name : {"first", "second", "third"})
    {
        factory->AddLevel(
            name,
            [journal, name, fill](Zemira::Level& level)
            {
                auto* layer = new Zemira::Layer(0.0f);
                layer->SetName("main");
                level.AddLayer(layer);
                layer->AddGameObject(new ProbeObject(journal, name));
                if (fill)
                    fill(level);
            },
            [journal] { return new ProbeLevel(journal); });
    }
    return factory;
}

// A collision actor of one frame holding one circle (user id 1) at the
// origin; the game owns it as a collision asset.
inline Collision2D::CollisionActor* MakeCircleActor(Zemira::Game& game, float radius)
{
    auto* actor = new Collision2D::CollisionActor();
    auto* animation = new Collision2D::CollisionAnimation();
    auto* frame = new Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(Collision2D::ZemRect(radius, -radius, radius, -radius), false);
    frame->AddCircle(Math::Point2D(0, 0), radius, 1, false);
    animation->AddCollisionFrame(frame);
    actor->AddCollisionAnimation(animation);
    game.AddCollisionAssets(actor);
    return actor;
}

// Gives the object a dynamic collision object of the actor in the layer,
// tested by geometry against every z; `idle`: tested at rest too.
inline void AddActorCollision(Zemira::GameObject& object, Zemira::Layer& layer,
                              Collision2D::CollisionActor* actor, bool idle = false)
{
    auto* body = new Collision2D::DynamicObject();
    body->SetCollisionType(1);
    body->SetZCollision(0);
    body->SetCanCollid(0, true);
    body->SetUpdateOnIdle(idle);
    body->AddCollisionData(actor, 0, 0);
    object.AddCollision(body, layer.GetCollisionId());
}

// A layer whose collision grid covers the default window (1024 x 768 about
// the origin), added to the level.
inline Zemira::Layer* AddGridLayer(Zemira::Level& level)
{
    auto* layer = new Zemira::Layer(0.0f);
    level.AddLayer(layer);
    layer->SetCollisionProperties(Math::Vector2D(-512, -384), 1024, 768, 100);
    return layer;
}

// The names under which the layer's by-name index files the object, in
// name order (none once it has left the layer).
inline std::vector<std::string> NamesFiling(const Zemira::Layer& layer, const Zemira::GameObject* object)
{
    std::vector<std::string> names;
    for (const auto& [name, list] : layer.GetObjectsByName())
    {
        for (const Core::Pointer<Zemira::GameObject>& filed : list)
        {
            if (filed.Get() == object)
                names.push_back(name.ToStdString());
        }
    }
    return names;
}

// Entries of the journal that start with a prefix, in order.
inline std::vector<std::string> Only(const Journal& journal, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& entry : journal)
    {
        if (entry.rfind(prefix, 0) == 0)
            out.push_back(entry);
    }
    return out;
}
} // namespace FrameworkTest
