#pragma once

// Objects, levels and games that tell the framework tests what the framework
// did to them, in the order it happened.

#include <functional>
#include <string>
#include <vector>

#include "framework/Zemira_Game.h"
#include "framework/Zemira_GameObject.h"
#include "framework/Zemira_Layer.h"
#include "framework/Zemira_Level.h"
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
