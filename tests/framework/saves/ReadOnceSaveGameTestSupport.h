#pragma once

// A running level with a template to copy, a holder sprite, a player, two
// spawner templates and a camera, whose level or holder sprite runs one of
// a set of scripts; loads of its save again and again, and refused loads
// that must leave it as it was.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <set>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_MainCollisionObject.h"
#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_ScriptObject.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/particles/Zemira_ParticleEmitter.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/support/ByteFixture.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SavedGameState.h"

namespace ReadOnceSaveGame
{
inline int spawnerConstructors = 0;

inline int CountSpawnerConstructor(lua_State*)
{
    ++spawnerConstructors;
    return 0;
}

// A script word: a new layer.
inline int NewLayer(lua_State* state)
{
    (new (__FILE__, __LINE__) Zemira::Layer())->PushToLua(state);
    return 1;
}

// A level script that gives the current level a layer more.
inline const char* const kAddsALayer =
    "function Constructor() Game:GetCurrentLevel():AddLayer(NewLayer()) end";
// A level script that puts a copy of the running level's template into the
// current level's first layer (found through the game, or through itself).
inline const char* const kSpawnsThroughTheGame = R"lua(
  function Constructor()
    local level = Game:GetCurrentLevel()
    local copy = level:GetGameObjectsByName("template")[1]:Clone()
    copy:SetName("copy")
    level:GetLayer(0):AddGameObject(copy)
  end
)lua";
inline const char* const kSpawnsThroughItself = R"lua(
  function Constructor()
    local copy = self:GetGameObjectsByName("template")[1]:Clone()
    copy:SetName("copy")
    self:GetLayer(0):AddGameObject(copy)
  end
)lua";
// A level script that adds the object the shared global Spare holds, if
// any, to the current level's first layer (found through the game, or
// through itself).
inline const char* const kAddsTheSpareThroughTheGame =
    "function Constructor() if Spare then Game:GetCurrentLevel():GetLayer(0):AddGameObject(Spare) end end";
inline const char* const kAddsTheSpareThroughItself =
    "function Constructor() if Spare then self:GetLayer(0):AddGameObject(Spare) end end";
// A level script that hands the game the object Spare holds, if any.
inline const char* const kHandsTheGameTheSpare =
    "function Constructor() if Spare then Game:AddManagedObject(Spare, 'spare') end end";
// A holder script that finds the template through the game and hands a copy
// over (the copy has a collision object and a body of its own).
inline const char* const kKeepsACopy = R"lua(
  function Constructor()
    copy = Game:GetCurrentLevel():GetGameObjectsByName("template")[1]:Clone()
    copy:SetName("copy")
    self:AddManagedObject(copy, "copy")
  end
)lua";
// A holder script that keeps a copy of the template to itself (a global).
inline const char* const kHidesACopy = R"lua(
  function Constructor()
    hidden = Game:GetCurrentLevel():GetGameObjectsByName("template")[1]:Clone()
    hidden:SetName("hidden")
  end
)lua";
// A level script that draws through a camera of its own and hears through it.
inline const char* const kKeepsItsCamera = R"lua(
  function Constructor()
    local viewport = self:GetViewport(0)
    eye = viewport:GetCamera():Clone()
    eye:SetName("eye")
    viewport:SetCamera(eye)
    eye:MakeActiveListener()
    self:AddManagedObject(eye, "eye")
  end
)lua";
// A holder script that hands two copies over, the first carrying the second
// (a, or b when the shared global BFirst is set); the test swaps them in
// play.
inline const char* const kFirstCarriesSecond = R"lua(
  function Constructor()
    local template = Game:GetCurrentLevel():GetGameObjectsByName("template")[1]
    a = template:Clone() a:SetName("a")
    b = template:Clone() b:SetName("b")
    local first, second = a, b
    if BFirst then first, second = b, a end
    self:AddManagedObject(first, first:GetName())
    self:AddManagedObject(second, second:GetName())
    first:Mount(second)
  end
)lua";
// A level that hands over a spawner made from one of its templates; the
// spawner's own script hands over a kid riding on it.
inline const char* const kHandsOverASpawnerOf = R"lua(
  function Constructor()
    spawner = self:GetGameObjectsByName(SpawnerTemplate)[1]:Clone()
    spawner:SetName("spawned")
    spawner:SetScript("spawner.lua")
    spawner:RunScript()
    self:AddManagedObject(spawner, "spawner")
  end
)lua";
inline const char* const kSpawner = R"lua(
  function Constructor()
    CountSpawnerConstructor()
    kid = Game:GetCurrentLevel():GetGameObjectsByName("template")[1]:Clone()
    kid:SetName("kid")
    self:AddManagedObject(kid, "kid")
    self:Mount(kid)
  end
)lua";

class ReadOnceSaveGameFixture : public FrameworkTest::ScriptedTest
{
protected:
    void SetUp() override
    {
        ScriptedTest::SetUp();
        spawnerConstructors = 0;
        lua_register(state, "CountSpawnerConstructor", &CountSpawnerConstructor);
        lua_register(state, "NewLayer", &NewLayer);
        for (const auto& [name, text] : {std::pair{"spawns_through_the_game.lua", kSpawnsThroughTheGame},
                                         {"spawns_through_itself.lua", kSpawnsThroughItself},
                                         {"keeps_a_copy.lua", kKeepsACopy},
                                         {"hides_a_copy.lua", kHidesACopy},
                                         {"keeps_its_camera.lua", kKeepsItsCamera},
                                         {"first_carries_second.lua", kFirstCarriesSecond},
                                         {"hands_over_a_spawner.lua", kHandsOverASpawnerOf},
                                         {"spawner.lua", kSpawner},
                                         {"adds_a_layer.lua", kAddsALayer},
                                         {"adds_the_spare_through_the_game.lua", kAddsTheSpareThroughTheGame},
                                         {"adds_the_spare_through_itself.lua", kAddsTheSpareThroughItself},
                                         {"hands_the_game_the_spare.lua", kHandsTheGameTheSpare}})
            WriteScript(name, text);
        StartGame();
    }

    // A game of the one level (the harness ends the one before), the
    // scripts' global "Game".
    void StartGame()
    {
        factory = new ::Test::TestLevelFactory();
        factory->AddLevel("play", [this](Zemira::Level& level) { Build(level); });
        game = &harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        game->PushToLua(state);
        SetGlobalFromTop("Game");
        harness.RunFrames(2);
    }

    // One layer: the template (a collision circle and a body), a sprite to
    // hold things, a player, two spawner templates (one whose copies run
    // their scripts as part of the level, one whose copies do not) and the
    // camera the level's one viewport draws through.
    void Build(Zemira::Level& level)
    {
        Zemira::Layer* layer = FrameworkTest::AddGridLayer(level);
        Zemira::Sprite* templateSprite = NewSprite("template");
        FrameworkTest::AddActorCollision(*templateSprite, *layer,
                                         FrameworkTest::MakeCircleActor(*game, 4.0f));
        templateSprite->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
        layer->AddGameObject(templateSprite);
        Zemira::Sprite* holder = NewSprite("holder");
        holder->SetScriptEnabled(true);
        layer->AddGameObject(holder);
        layer->AddGameObject(NewSprite("player"));
        Zemira::Sprite* scripted = NewSprite("scripted spawner");
        scripted->SetScriptEnabled(true);
        layer->AddGameObject(scripted);
        layer->AddGameObject(NewSprite("plain spawner"));
        auto* camera = new Zemira::Camera(45.0f);
        camera->SetName("camera");
        layer->AddGameObject(camera);
        auto* viewport = new Zemira::Viewport(0, 0, 320, 240);
        viewport->SetCamera(camera);
        level.AddViewport(viewport);
    }

    static Zemira::Sprite* NewSprite(const char* name)
    {
        auto* sprite = new Zemira::Sprite(std::vector<Core::Pointer<Zemira::SpriteAnimation>>());
        sprite->SetName(name);
        return sprite;
    }

    // A fresh level (whose level script, or whose holder sprite's, runs).
    void StartLevel()
    {
        // After a load the game's frame time may be 0 (the save's), and the
        // clock restarts at the load: the first frames may not update. The
        // new level may take the old one's address: the factory tells.
        const size_t made = factory->created.size();
        game->RestartLevel();
        for (int frame = 0; frame < 4 && factory->created.size() == made; ++frame)
            ASSERT_EQ(harness.RunFrames(1), 1);
        ASSERT_EQ(factory->created.size(), made + 1);
        harness.RunFrames(1);
    }

    void StartLevelScript(const char* script)
    {
        StartLevel();
        game->GetCurrentLevel()->SetScriptFile(script);
        game->GetCurrentLevel()->RunScript();
        harness.RunFrames(1);
    }

    void StartHolderScript(const char* script)
    {
        StartLevel();
        Named("holder")->SetScriptFileName(script);
        Named("holder")->RunScript(false);
        harness.RunFrames(1);
    }

    std::vector<Zemira::GameObject*> AllNamed(const char* name) const
    {
        std::vector<Zemira::GameObject*> found;
        game->GetCurrentLevel()->GetGameObjectsByName(name, found);
        return found;
    }

    Zemira::GameObject* Named(const char* name) const
    {
        const std::vector<Zemira::GameObject*> found = AllNamed(name);
        return found.empty() ? nullptr : found.front();
    }

    // The game object a holder handed over at that place.
    static Zemira::GameObject* HeldAt(const Zemira::ManagedObjects& held, size_t index)
    {
        return index < held.GetCount() ? dynamic_cast<Zemira::GameObject*>(held.GetObject(index)) : nullptr;
    }

    std::string Saved() { return ::Test::SaveGameBytes(*game); }
    bool Load(const std::string& bytes) { return ::Test::LoadSaveGameBytes(*game, bytes); }

    // The object's collision object and body are its own, in the game's
    // engines.
    void ExpectOwnShapeAndBody(const Zemira::GameObject* object) const
    {
        ASSERT_NE(object, nullptr);
        const auto* shape = game->GetCollisionEngine()->GetCollisionObject(object->GetCollisionId());
        ASSERT_NE(shape, nullptr) << object->GetName().c_str() << " lost its collision object";
        EXPECT_EQ(shape->GetOwner(), object) << object->GetName().c_str();
        const Physics2D::RigidBody* body = game->GetPhysicsEngine()->GetRigidBody(object->GetPhysicsId());
        ASSERT_NE(body, nullptr) << object->GetName().c_str() << " lost its body";
        EXPECT_EQ(body->GetData(), object) << object->GetName().c_str();
    }

    // Loads the level's save over and over: each load is accepted and
    // brings back what was saved, and from the first load on each save of a
    // loaded game is the save it was loaded from (the first load may leave
    // the collision world other free slots than the running game had).
    template <class Check> void LoadAgainAndAgain(const Check& check)
    {
        std::string saved = Saved();
        for (int load = 1; load <= 3; ++load)
        {
            SCOPED_TRACE("load " + std::to_string(load));
            ASSERT_TRUE(Load(saved));
            harness.RunFrames(1);
            check();
            const std::string again = Saved();
            if (load > 1)
            {
                EXPECT_TRUE(again == saved) << ::Test::FirstStateDifference(again, saved);
            }
            saved = again;
        }
    }

    // Cut short, the save is refused and the running game is as it was;
    // damaged at bytes of its second half (where the scripted records are),
    // it is refused and leaves the game so, or is accepted as a whole. Such
    // a game may lack what the scripts look for as the file is read (its
    // template renamed): `start` makes the game the save was made in again.
    template <class Start> void ExpectRefusedLoadsLeaveTheGameAsItWas(const Start& start)
    {
        const std::string whole = Saved();
        std::string before = ::Test::WholeGameState(*game);
        const Zemira::Camera* listener = Zemira::Camera::GetActiveListener();
        for (const size_t cut : {whole.size() - 1, whole.size() / 2, whole.size() / 3})
        {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            EXPECT_FALSE(Load(whole.substr(0, cut)));
            const std::string after = ::Test::WholeGameState(*game);
            ASSERT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
            ASSERT_EQ(Zemira::Camera::GetActiveListener(), listener);
        }
        for (size_t at = whole.size() / 2; at < whole.size(); at += 53)
        {
            SCOPED_TRACE("damaged at " + std::to_string(at));
            std::string damaged = whole;
            damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
            if (Load(damaged))
            {
                start();
                ASSERT_TRUE(Load(whole));
                before = ::Test::WholeGameState(*game);
                listener = Zemira::Camera::GetActiveListener();
                continue;
            }
            const std::string after = ::Test::WholeGameState(*game);
            ASSERT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
            ASSERT_EQ(Zemira::Camera::GetActiveListener(), listener);
        }
    }

    // Every collision object and body of the game's engines belongs to one
    // of the objects the game keeps (its level's, at any depth, and the
    // game's own) or of `others`, and that object names it.
    void ExpectEveryPartOwned(const std::vector<Zemira::GameObject*>& others = {}) const
    {
        std::vector<Zemira::GameObject*> objects;
        game->GetCurrentLevel()->GetEveryGameObject(objects);
        objects.insert(objects.end(), others.begin(), others.end());
        const Zemira::ManagedObjects& kept = game->GetManagedObjects();
        for (size_t i = 0; i < kept.GetCount(); ++i)
            if (auto* object = dynamic_cast<Zemira::GameObject*>(kept.GetObject(i)))
                objects.push_back(object);
        std::set<const Collision2D::MainCollisionObject*> shapesOwned;
        std::set<const Physics2D::RigidBody*> bodiesOwned;
        for (Zemira::GameObject* object : objects)
        {
            if (const auto* shape = game->GetCollisionEngine()->GetCollisionObject(object->GetCollisionId()))
                if (shape->GetOwner() == object)
                    shapesOwned.insert(shape);
            if (const auto* body = game->GetPhysicsEngine()->GetRigidBody(object->GetPhysicsId()))
                if (body->GetData() == object)
                    bodiesOwned.insert(body);
        }
        size_t shapes = 0;
        for (int32_t index = 0; index < Collision2D::CollisionEngine::kMaxLayers; ++index)
        {
            const Collision2D::CollisionLayer* layer = game->GetCollisionEngine()->GetLayer(index);
            if (!layer)
                continue;
            const auto& slots = layer->GetDynamicObjectSlots();
            for (int32_t slot = 1; slot < slots.count; ++slot)
            {
                if (const Collision2D::MainCollisionObject* shape = slots.Get(slot))
                {
                    ++shapes;
                    EXPECT_TRUE(shapesOwned.count(shape))
                        << "a collision object no object owns, slot " << slot;
                }
            }
        }
        EXPECT_EQ(shapes, shapesOwned.size());
        size_t bodies = 0;
        for (const Core::Pointer<Physics2D::RigidBody>& body : game->GetPhysicsEngine()->GetRigidBodyList())
        {
            if (!body)
                continue;
            ++bodies;
            EXPECT_TRUE(bodiesOwned.count(body.Get())) << "a body no object owns";
        }
        EXPECT_EQ(bodies, bodiesOwned.size());
    }

    size_t BodyCount() const
    {
        size_t bodies = 0;
        for (const Core::Pointer<Physics2D::RigidBody>& body : game->GetPhysicsEngine()->GetRigidBodyList())
            bodies += body ? 1 : 0;
        return bodies;
    }

    // The object's collision object and body are its own, where it is.
    void ExpectWholeWhereItIs(const Zemira::GameObject* object) const
    {
        ExpectOwnShapeAndBody(object);
        if (!object)
            return;
        const Math::Point2D at = object->GetPosition();
        if (const Physics2D::RigidBody* body = game->GetPhysicsEngine()->GetRigidBody(object->GetPhysicsId()))
        {
            EXPECT_EQ(body->GetPosition().x, at.x) << object->GetName().c_str();
            EXPECT_EQ(body->GetPosition().y, at.y) << object->GetName().c_str();
        }
        if (const Collision2D::DynamicObject* shape = object->GetCollisionObject())
        {
            EXPECT_EQ(shape->GetPosition().x, at.x) << object->GetName().c_str();
            EXPECT_EQ(shape->GetPosition().y, at.y) << object->GetName().c_str();
        }
    }

    // The game object at that place of a table the level script keeps (or
    // `script`).
    Zemira::GameObject* Held(const char* table, int index, const LuaScript* script = nullptr) const
    {
        lua_State* thread = (script ? script : game->GetCurrentLevel()->GetScript())->GetThread();
        lua_getfield(thread, LUA_GLOBALSINDEX, table);
        Core::Object* object = nullptr;
        if (lua_istable(thread, -1))
        {
            lua_rawgeti(thread, -1, index);
            const Core::ScriptUserdata* block = Core::ToScriptUserdata(thread, -1);
            object = block ? block->counted : nullptr;
            lua_pop(thread, 1);
        }
        lua_pop(thread, 1);
        return dynamic_cast<Zemira::GameObject*>(object);
    }

    // A particle system named "smoke" in the first layer, whose emitter's
    // record lets it run a script.
    Zemira::ParticleEmitter* AddScriptableEmitter()
    {
        auto* smoke = new Zemira::ParticleSystem("\\Resources\\ParticleSystems\\NONE.png", 64, 64.0f,
                                                 Math::Vector2D(0, 0));
        smoke->SetName("smoke");
        const ::Test::ByteFixture scriptable = ::Test::ByteFixture().U8(0).Str("").U8(0).U8(1);
        Core::MemoryFile record(scriptable.data.data(), static_cast<uint32_t>(scriptable.data.size()));
        auto* emitter = new Zemira::ParticleEmitter();
        emitter->Load(record);
        smoke->SetEmitter(emitter);
        game->GetCurrentLevel()->GetLayer(0u)->AddGameObject(smoke);
        harness.RunFrames(1);
        return emitter;
    }

    // Another game, which did not write the saves made so far (the one
    // before ends first).
    void StartAnotherGame()
    {
        harness.Adopt(nullptr);
        StartGame();
    }

    // The game object a global of the current level's script names (its own
    // or a shared one).
    Zemira::GameObject* LevelGlobal(const char* name) const
    {
        return dynamic_cast<Zemira::GameObject*>(GlobalObject(game->GetCurrentLevel()->GetScript(), name));
    }

    // The last game object the game keeps under that name.
    Zemira::GameObject* KeptByTheGame(const char* name) const
    {
        const Zemira::ManagedObjects& kept = game->GetManagedObjects();
        for (size_t i = kept.GetCount(); i-- > 0;)
            if (kept.GetName(i) == Core::String(name))
                return dynamic_cast<Zemira::GameObject*>(kept.GetObject(i));
        return nullptr;
    }

    // The game object the game keeps last.
    Zemira::GameObject* KeptLastByTheGame() const
    {
        const Zemira::ManagedObjects& kept = game->GetManagedObjects();
        return kept.GetCount() ? dynamic_cast<Zemira::GameObject*>(kept.GetObject(kept.GetCount() - 1))
                               : nullptr;
    }

    ::Test::GameHarness harness;
    // The game's; it records the levels it made.
    ::Test::TestLevelFactory* factory = nullptr;
    Zemira::Game* game = nullptr;
};
} // namespace ReadOnceSaveGame
