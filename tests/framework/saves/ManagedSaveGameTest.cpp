// Save games whose scripts hand objects over to their holders (a sprite, the
// level, a particle system's emitter): each holder's "Constructor" runs again
// where its record is read and hands the objects over anew, which then read
// their own records back. Such games come back whole, and a load that fails
// or holds a link only one side names leaves nothing linked to what it freed.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_MainCollisionObject.h"
#include "foundation/core/Core_MemoryFile.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "foundation/pal/PAL_Window.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/drawn/Zemira_Text.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "render/scene/Engine_Group.h"
#include "script/Lua_ScriptEngine.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/Keepsake.h"
#include "tests/framework/support/ObjectStreams.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/support/ByteFixture.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SavedGameState.h"

namespace ManagedSaveGameTestLocal
{
using FrameworkTest::Keepsake;

// What the scripts' object makers made, kept past a load that fails.
std::vector<Core::Pointer<Core::Object>> made;

template <class T> int PushNew(lua_State* state)
{
    T* object = new (__FILE__, __LINE__) T();
    made.emplace_back(object);
    object->PushToLua(state);
    return 1;
}

// A game object that only the script holds.
int NewObject(lua_State* state)
{
    (new (__FILE__, __LINE__) Zemira::GameObject())->PushToLua(state);
    return 1;
}

// The collision layer of the level's layer, the same in a save of it.
uint8_t collisionLayer = 0;

// A sprite like the level's template: a collision circle (the game's first
// collision asset) and a body, in the engines the game uses as it is made
// (while a save game is read, those it is read into).
Zemira::Sprite* MakeCopy()
{
    Zemira::Game* game = Zemira::Game::GetInstance();
    auto* copy =
        new (__FILE__, __LINE__) Zemira::Sprite(std::vector<Core::Pointer<Zemira::SpriteAnimation>>());
    copy->SetName("copy");
    auto* shape = new (__FILE__, __LINE__) Collision2D::DynamicObject();
    shape->SetCollisionType(1);
    shape->SetCanCollid(0, true);
    shape->AddCollisionData(game->GetCollisionAssets().front(), 0, 0);
    copy->AddCollision(shape, collisionLayer);
    copy->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
    return copy;
}

int NewCopy(lua_State* state)
{
    MakeCopy()->PushToLua(state);
    return 1;
}

// The same, kept among what the makers made (the test looks at it after its
// script let go of it).
int NewKeptCopy(lua_State* state)
{
    Zemira::Sprite* copy = MakeCopy();
    made.emplace_back(copy);
    copy->PushToLua(state);
    return 1;
}

// The holder hands over a number, a sprite like the level's template, or
// both (for the replay).
#define KEEPS_NUMBER "kept = NewKeepsake() self:AddManagedObject(kept, 'kept')\n"
#define KEEPS_COPY "copy = NewCopy() self:AddManagedObject(copy, 'copy')\n"
const char* const kKeepsNumber = "function Constructor()\n" KEEPS_NUMBER "end\n";
const char* const kKeepsCopy = "function Constructor()\n" KEEPS_COPY "end\n";
const char* const kKeepsBoth = "function Constructor()\n" KEEPS_NUMBER KEEPS_COPY "end\n";
#undef KEEPS_NUMBER
#undef KEEPS_COPY

// A game object and a scene node, each linked (by the test) to an object
// that only its own record names, and an anchor that is not handed over.
const char* const kKeepsLinked = R"lua(
  function Constructor()
    held = NewLinkedObject() self:AddManagedObject(held, "held")
    node = NewLinkedNode() self:AddManagedObject(node, "node")
    anchor = NewLinkedObject()
  end
)lua";
// Two game objects handed over.
const char* const kKeepsTwo = R"lua(
  function Constructor()
    a = NewObject() self:AddManagedObject(a, "a")
    b = NewObject() self:AddManagedObject(b, "b")
  end
)lua";
// A level whose "Constructor" hands the game a number and puts a copy of
// the current level's template into the current level's first layer.
const char* const kCopiesIntoTheLevel = R"lua(
  function Constructor()
    Game:AddManagedObject(NewUnkeptKeepsake(), "given")
    local level = Game:GetCurrentLevel()
    local template = level and level:GetGameObjectsByName("template")[1]
    local layer = level and level:GetLayer(0)
    if template and layer then
      local copy = template:Clone()
      copy:SetName("copy")
      layer:AddGameObject(copy)
    end
  end
)lua";
// Two game objects handed over, which the test keeps too.
const char* const kKeepsTwoLinked = R"lua(
  function Constructor()
    a = NewLinkedObject() self:AddManagedObject(a, "a")
    b = NewLinkedObject() self:AddManagedObject(b, "b")
  end
)lua";
// A number handed over and one the script keeps for itself.
const char* const kKeepsAndHides = R"lua(
  function Constructor()
    kept = NewUnkeptKeepsake() self:AddManagedObject(kept, "kept")
    hidden = NewUnkeptKeepsake()
  end
)lua";
// A game object mounted, as it is made, on the hook of the running level.
const char* const kMountsOnHook = R"lua(
  function Constructor()
    held = NewLinkedObject() self:AddManagedObject(held, "held")
    Game:GetCurrentLevel():GetGameObjectsByName("hook")[1]:Mount(held)
  end
)lua";
// A game object running a script of its own, handed over.
const char* const kHandsOverARunner = R"lua(
  function Constructor()
    runner = NewObject() runner:SetScript("keeps_and_hides.lua") runner:RunScript()
    self:AddManagedObject(runner, "runner")
  end
)lua";
// Starts a script on the object the holder rides on.
const char* const kStartsItsSupport = R"lua(
  function Constructor()
    local support = self:GetMountSupport()
    support:SetScript("keeps_number.lua")
    support:RunScript()
  end
)lua";
// A script that notes in a global of its own that it started.
const char* const kNotesItStarted = "function Constructor() started = true end\n";
// Hands over an object, moves the holder onto it and lets go of the holder's
// rider.
const char* const kUnlinksItsHolder = R"lua(
  function Constructor()
    local rider = self:GetMount(0)
    first = NewObject()
    self:AddManagedObject(first, "first")
    first:Mount(self)
    self:UnMount(rider)
  end
)lua";
// Constructors that set what the class reads after the object's own part.
const char* const kFlips = "function Constructor() self:SetFlipHorizontal(true) end";
const char* const kCaptions = "function Constructor() self:SetText('Score: 0') end";
const char* const kWarmsUp = "function Constructor() self:WarmUp(0.5) end";

enum class Holder
{
    Sprite,
    Level,
    Emitter,
};

const char* HolderName(Holder holder)
{
    switch (holder)
    {
    case Holder::Sprite:
        return "sprite";
    case Holder::Level:
        return "level";
    default:
        return "emitter";
    }
}

class ManagedSaveGameTest : public FrameworkTest::ScriptedTest
{
protected:
    void SetUp() override
    {
        ScriptedTest::SetUp();
        made.clear();
        lua_register(state, "NewKeepsake", &PushNew<Keepsake>);
        lua_register(state, "NewLinkedObject", &PushNew<Zemira::GameObject>);
        lua_register(state, "NewLinkedNode", &PushNew<Engine::Node>);
        lua_register(state, "NewUnkeptKeepsake", &FrameworkTest::NewKeepsake);
        lua_register(state, "NewObject", &NewObject);
        lua_register(state, "NewCopy", &NewCopy);
        lua_register(state, "NewKeptCopy", &NewKeptCopy);
        for (const auto& [name, text] : {std::pair{"keeps_number.lua", kKeepsNumber},
                                         {"keeps_copy.lua", kKeepsCopy},
                                         {"keeps_both.lua", kKeepsBoth},
                                         {"keeps_linked.lua", kKeepsLinked},
                                         {"keeps_two.lua", kKeepsTwo},
                                         {"keeps_two_linked.lua", kKeepsTwoLinked},
                                         {"copies_into_the_level.lua", kCopiesIntoTheLevel},
                                         {"mounts_on_hook.lua", kMountsOnHook},
                                         {"keeps_and_hides.lua", kKeepsAndHides},
                                         {"hands_over_a_runner.lua", kHandsOverARunner},
                                         {"starts_its_support.lua", kStartsItsSupport},
                                         {"notes_it_started.lua", kNotesItStarted},
                                         {"unlinks_its_holder.lua", kUnlinksItsHolder},
                                         {"flips.lua", kFlips},
                                         {"captions.lua", kCaptions},
                                         {"warms_up.lua", kWarmsUp}})
            WriteScript(name, text);
        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel("holders", [this](Zemira::Level& level) { Build(level); });
        game = &harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        game->PushToLua(state);
        SetGlobalFromTop("Game");
        harness.RunFrames(3);
    }

    void TearDown() override
    {
        made.clear();
        for (const std::string& path : written)
            std::remove(path.c_str());
        ScriptedTest::TearDown();
    }

    // A layer with a template sprite (a collision circle and a body), the
    // holder sprite, a text, a particle system whose emitter may run a
    // script (only a read emitter can have that flag) and an object to
    // hang things on.
    void Build(Zemira::Level& level)
    {
        Zemira::Layer* layer = FrameworkTest::AddGridLayer(level);
        auto* templateSprite = NewSprite("template");
        if (templateCollides)
        {
            FrameworkTest::AddActorCollision(*templateSprite, *layer,
                                             FrameworkTest::MakeCircleActor(*game, 4.0f));
            templateSprite->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)),
                                                  0);
        }
        layer->AddGameObject(templateSprite);
        auto* holder = NewSprite("holder");
        holder->SetScriptEnabled(true);
        layer->AddGameObject(holder);
        auto* caption = new Zemira::Text("", "\\Resources\\Fonts\\none");
        caption->SetName("caption");
        caption->SetScriptEnabled(true);
        layer->AddGameObject(caption);
        auto* smoke = new Zemira::ParticleSystem("\\Resources\\ParticleSystems\\NONE.png", 64, 64.0f,
                                                 Math::Vector2D(0, 0));
        smoke->SetName("smoke");
        smoke->SetScriptEnabled(true);
        smoke->SetEmissionRate(20.0f, 20.0f);
        smoke->SetParticleLifeTime(5.0f, 5.0f);
        const ::Test::ByteFixture scriptable = ::Test::ByteFixture().U8(0).Str("").U8(0).U8(1);
        Core::MemoryFile emitterRecord(scriptable.data.data(), static_cast<uint32_t>(scriptable.data.size()));
        auto* emitter = new Zemira::ParticleEmitter();
        emitter->Load(emitterRecord);
        smoke->SetEmitter(emitter);
        layer->AddGameObject(smoke);
        layer->AddGameObject(NewSprite("hook"));
        // Filed before the holder, where "hook" comes after it.
        layer->AddGameObject(NewSprite("anvil"));
        collisionLayer = layer->GetCollisionId();
    }

    static Zemira::Sprite* NewSprite(const char* name)
    {
        auto* sprite = new Zemira::Sprite(std::vector<Core::Pointer<Zemira::SpriteAnimation>>());
        sprite->SetName(name);
        return sprite;
    }

    // A fresh level with the holder's script started.
    void StartHolder(Holder holder, const char* script)
    {
        game->RestartLevel();
        harness.RunFrames(2);
        switch (holder)
        {
        case Holder::Sprite:
            Named("holder")->SetScriptFileName(script);
            Named("holder")->RunScript(false);
            break;
        case Holder::Level:
            game->GetCurrentLevel()->SetScriptFile(script);
            game->GetCurrentLevel()->RunScript();
            break;
        case Holder::Emitter:
            Smoke()->GetEmitter()->SetScriptName(script);
            Smoke()->GetEmitter()->RunScript();
            break;
        }
        harness.RunFrames(1);
    }

    const Zemira::ManagedObjects& HeldBy(Holder holder)
    {
        switch (holder)
        {
        case Holder::Sprite:
            return Named("holder")->GetManagedObjects();
        case Holder::Level:
            return game->GetCurrentLevel()->GetManagedObjects();
        default:
            return Smoke()->GetEmitter()->GetManagedObjects();
        }
    }

    template <class T> T* Held(Holder holder, size_t index)
    {
        const Zemira::ManagedObjects& held = HeldBy(holder);
        return index < held.GetCount() ? dynamic_cast<T*>(held.GetObject(index)) : nullptr;
    }

    Zemira::GameObject* Named(const char* name) const
    {
        std::vector<Zemira::GameObject*> found;
        game->GetCurrentLevel()->GetGameObjectsByName(name, found);
        return found.empty() ? nullptr : found.front();
    }

    Zemira::ParticleSystem* Smoke() const { return dynamic_cast<Zemira::ParticleSystem*>(Named("smoke")); }

    // The owners of the game's collision objects and the objects of its
    // bodies, one entry per part, sorted.
    std::vector<const void*> PartOwners() const
    {
        std::vector<const void*> owners;
        const Collision2D::CollisionEngine* collision = game->GetCollisionEngine();
        for (int32_t i = 0; i < collision->GetLayerCount(); ++i)
        {
            const Collision2D::CollisionLayer* layer = collision->GetLayer(i);
            for (int32_t slot = 1; slot < layer->GetDynamicObjectSlots().count; ++slot)
            {
                if (const Collision2D::DynamicObject* shape = layer->GetDynamicObject(slot))
                    owners.push_back(shape->GetOwner());
            }
        }
        for (const Core::Pointer<Physics2D::RigidBody>& body : game->GetPhysicsEngine()->GetRigidBodyList())
        {
            if (body)
                owners.push_back(body->GetData());
        }
        std::sort(owners.begin(), owners.end());
        return owners;
    }

    std::string Saved()
    {
        Core::MemoryFile file;
        game->Save(file);
        return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    }

    bool Load(const std::string& bytes)
    {
        Core::MemoryFile file(reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()));
        game->Load(file);
        return !file.HasFailed();
    }

    // A name of the saves folder that no other test process uses.
    std::string SaveName(const std::string& name)
    {
        const std::string unique = "managedsave_" + name + "_" + std::to_string(getpid());
        const std::string folder = std::string(Zemira::Game::GetDirectory().c_str()) + "/Saves/";
        for (const char* suffix : {"", "_gameSaved", "_replayData", ".tmp"})
            written.push_back(folder + unique + suffix);
        return unique;
    }

    ::Test::GameHarness harness;
    Zemira::Game* game = nullptr;
    std::vector<std::string> written;
    // Records read on their own give their objects the running game's
    // collision objects and bodies by number, which they let go of when
    // they go: the levels of such tests have none.
    bool templateCollides = true;
};

// Every holder with each kind of object, its values changed in play: the
// load is accepted and brings back the saved values, not those the
// "Constructor" gives a new object; the loaded game's save loads again into
// the same bytes. A copy of a sprite keeps one collision object and one body,
// tied to it again.
TEST_F(ManagedSaveGameTest, EveryHolderBringsBackWhatItsScriptHeldAsSaved)
{
    for (const Holder holder : {Holder::Sprite, Holder::Level, Holder::Emitter})
    {
        for (const bool copy : {false, true})
        {
            SCOPED_TRACE(std::string(HolderName(holder)) + (copy ? " holding a copy" : " holding a number"));
            StartHolder(holder, copy ? "keeps_copy.lua" : "keeps_number.lua");
            ASSERT_EQ(HeldBy(holder).GetCount(), 1u);
            if (copy)
            {
                Held<Zemira::Sprite>(holder, 0)->SetPosition(Math::Point2D(31, 41));
                Held<Zemira::Sprite>(holder, 0)->SetOpacity(0.25f);
            }
            else
            {
                Held<Keepsake>(holder, 0)->value = 77;
            }
            const std::string first = Saved();
            ASSERT_TRUE(Load(first));

            ASSERT_EQ(HeldBy(holder).GetCount(), 1u);
            if (copy)
            {
                auto* loaded = Held<Zemira::Sprite>(holder, 0);
                ASSERT_NE(loaded, nullptr);
                EXPECT_EQ(loaded->GetPosition(), Math::Point2D(31, 41));
                EXPECT_EQ(loaded->GetOpacity(), 0.25f);
                const auto* shape = game->GetCollisionEngine()->GetCollisionObject(loaded->GetCollisionId());
                ASSERT_NE(shape, nullptr);
                EXPECT_EQ(shape->GetOwner(), loaded);
                const Physics2D::RigidBody* body =
                    game->GetPhysicsEngine()->GetRigidBody(loaded->GetPhysicsId());
                ASSERT_NE(body, nullptr);
                EXPECT_EQ(body->GetData(), loaded);
            }
            else
            {
                ASSERT_NE(Held<Keepsake>(holder, 0), nullptr);
                EXPECT_EQ(Held<Keepsake>(holder, 0)->value, 77u);
            }
            const std::string second = Saved();
            ASSERT_TRUE(Load(second));
            const std::string third = Saved();
            EXPECT_TRUE(third == second) << ::Test::FirstStateDifference(third, second);
            harness.RunFrames(2);
        }
    }
}

// How the two objects a holder's script handed over are linked in play.
enum class Links
{
    OnEachOther,
    OnTheHolder,
    OnLevelObjects,
    CarryingLevelObjects,
    EndedInPlay,
};

const char* LinksName(Links links)
{
    switch (links)
    {
    case Links::OnEachOther:
        return "riding on each other";
    case Links::OnTheHolder:
        return "riding on the holder";
    case Links::OnLevelObjects:
        return "riding on objects of the level";
    case Links::CarryingLevelObjects:
        return "carrying objects of the level";
    default:
        return "one ended in play";
    }
}

// Game objects a holder's script handed over, mounted on each other, on
// their holder (the particle system of an emitter), on objects of the level
// or carrying them (one filed before the holder, one after it), or one that
// ended in play after its own script handed it something: every save of such
// a game loads, each link whole (the rider's support is the very object the
// holder lists, and it lists the rider back), and the loaded game's save
// loads again into the same bytes.
TEST_F(ManagedSaveGameTest, EverySaveOfLinkedOrEndedHeldObjectsLoadsWhole)
{
    templateCollides = false;
    auto expectOnly = [](const Zemira::GameObject* support, const Zemira::GameObject* rider)
    {
        ASSERT_NE(support, nullptr);
        ASSERT_NE(rider, nullptr);
        EXPECT_EQ(rider->GetMountSupport(), support);
        EXPECT_EQ(std::count(support->GetMounts().begin(), support->GetMounts().end(), rider), 1);
    };
    for (const Holder holder : {Holder::Sprite, Holder::Level, Holder::Emitter})
    {
        for (const Links links : {Links::OnEachOther, Links::OnTheHolder, Links::OnLevelObjects,
                                  Links::CarryingLevelObjects, Links::EndedInPlay})
        {
            // The level is no game object: nothing rides on it.
            if (holder == Holder::Level && links == Links::OnTheHolder)
                continue;
            SCOPED_TRACE(std::string(HolderName(holder)) + ", " + LinksName(links));
            StartHolder(holder, "keeps_two.lua");
            auto* a = Held<Zemira::GameObject>(holder, 0);
            auto* b = Held<Zemira::GameObject>(holder, 1);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            Zemira::GameObject* carrier = holder == Holder::Emitter ? Smoke() : Named("holder");
            switch (links)
            {
            case Links::OnEachOther:
                ASSERT_TRUE(b->Mount(a));
                break;
            case Links::OnTheHolder:
                ASSERT_TRUE(carrier->Mount(a));
                ASSERT_TRUE(carrier->Mount(b));
                break;
            case Links::OnLevelObjects:
                ASSERT_TRUE(Named("hook")->Mount(a));
                ASSERT_TRUE(Named("anvil")->Mount(b));
                break;
            case Links::CarryingLevelObjects:
                ASSERT_TRUE(a->Mount(Named("hook")));
                ASSERT_TRUE(b->Mount(Named("anvil")));
                break;
            case Links::EndedInPlay:
                // Its own script hands it a number; it ends in play and
                // lets go of its script, and stays in its holder's list.
                a->SetScriptFileName("keeps_number.lua");
                a->SetScriptEnabled(true);
                a->RunScript(false);
                ASSERT_EQ(a->GetManagedObjects().GetCount(), 1u);
                game->GetCurrentLevel()->GetLayer(0u)->AddGameObject(a);
                harness.RunFrames(1);
                a->Destroy();
                harness.RunFrames(2);
                ASSERT_TRUE(a->IsDetached());
                break;
            }
            const std::string first = Saved();
            ASSERT_TRUE(Load(first));

            a = Held<Zemira::GameObject>(holder, 0);
            b = Held<Zemira::GameObject>(holder, 1);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            carrier = holder == Holder::Emitter ? Smoke() : Named("holder");
            switch (links)
            {
            case Links::OnEachOther:
                expectOnly(b, a);
                break;
            case Links::OnTheHolder:
                expectOnly(carrier, a);
                expectOnly(carrier, b);
                break;
            case Links::OnLevelObjects:
                expectOnly(Named("hook"), a);
                expectOnly(Named("anvil"), b);
                break;
            case Links::CarryingLevelObjects:
                expectOnly(a, Named("hook"));
                expectOnly(b, Named("anvil"));
                break;
            case Links::EndedInPlay:
                EXPECT_TRUE(a->IsDetached());
                EXPECT_FALSE(a->IsScriptRunning());
                EXPECT_EQ(a->GetManagedObjects().GetCount(), 0u);
                break;
            }
            harness.RunFrames(1);
            const std::string second = Saved();
            ASSERT_TRUE(Load(second));
            const std::string third = Saved();
            EXPECT_TRUE(third == second) << ::Test::FirstStateDifference(third, second);
            harness.RunFrames(1);
        }
    }
}

// A sprite whose script hands over a copy and mounts it on the sprite
// itself, saved to a file through the game's requests and loaded from it.
// The holder's record names the copy (its rider) before it carries the
// copy's record, so the loaded copy is the one the file named, which takes
// the place of the copy the "Constructor" made as the file was read: that
// one leaves the world with its collision object and body, and the loaded
// game's engines hold the parts of the template and of the copy the holder
// keeps, of nothing else.
TEST_F(ManagedSaveGameTest, ASavedFileOfASpriteCarryingItsOwnCopyLoads)
{
    WriteScript("carries_copy.lua",
                "function Constructor() copy = NewKeptCopy() self:AddManagedObject(copy, 'copy') "
                "self:Mount(copy) end");
    StartHolder(Holder::Sprite, "carries_copy.lua");
    auto* copy = Held<Zemira::Sprite>(Holder::Sprite, 0);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetMountSupport(), Named("holder"));
    copy->SetOpacity(0.5f);
    const std::string name = SaveName("carried");
    ASSERT_TRUE(game->RequestSave(name.c_str()));
    harness.RunFrames(1);
    Zemira::Level* running = game->GetCurrentLevel();
    ASSERT_TRUE(game->RequestLoad(name.c_str()));
    harness.RunFrames(1);
    ASSERT_NE(game->GetCurrentLevel(), running);
    copy = Held<Zemira::Sprite>(Holder::Sprite, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOpacity(), 0.5f);
    EXPECT_EQ(copy->GetMountSupport(), Named("holder"));
    EXPECT_EQ(Named("holder")->GetMounts(), std::vector<Zemira::GameObject*>{copy});
    Named("holder")->SetPosition(Math::Point2D(3, 4));
    EXPECT_EQ(copy->GetPosition(), Math::Point2D(3, 4));

    // The copy of the first run (it ended with its level) and the one the
    // "Constructor" made as the file was read.
    ASSERT_EQ(made.size(), 2u);
    for (const Core::Pointer<Core::Object>& replaced : made)
    {
        ASSERT_NE(replaced.Get(), copy);
        EXPECT_TRUE(static_cast<Zemira::GameObject*>(replaced.Get())->IsDetached());
    }
    std::vector<const void*> owners = {Named("template"), Named("template"), copy, copy};
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(PartOwners(), owners);
}

// A game object's save record at the origin with the given name, id and
// links, without layer (or with the one given), in its default look; then
// its script part. An ended record is one of an object that had left the
// world.
::Test::ByteFixture ObjectRecord(const std::string& name, uint32_t id, uint32_t mountCount,
                                 const ::Test::ByteFixture& mounts, const ::Test::ByteFixture& support,
                                 const ::Test::ByteFixture& script, bool ended = false,
                                 const ::Test::ByteFixture& layer = ::Test::ByteFixture().Null())
{
    ::Test::ByteFixture f;
    f.Floats({0, 0, 0, 0, 0}).U32(mountCount).Then(mounts).Then(support); // position, centre, angle
    f.Then(layer).Str(name);                                              // layer, name
    f.Floats({1, 1, 1, 1, 1, 1, 1}).U8(1);                                // scale, opacity, colour, visible
    f.Floats({0, 0, 0}).U32(id).U32(0).U32(0);                            // life, age, z; id, handle, body
    f.U8(ended).U8(0).U8(1).U8(ended);                                    // the four life flags
    return f.Then(script);
}

// The objects a holder's script handed over take the next places in the
// file's object table, without bytes of their own, before their records:
// a link from one to another is a reference to its place. Pinned both ways:
// written from a holder whose first object rides on its second, and read
// back into the same links.
TEST_F(ManagedSaveGameTest, HeldObjectsTakeTheNextPlacesInTheObjectTable)
{
    const ::Test::ByteFixture noScript = ::Test::ByteFixture().U8(0).Str("").U8(0).U8(0);
    const ::Test::ByteFixture holderScript = ::Test::ByteFixture().U8(1).Str("keeps_two.lua").U8(0).U8(1);
    const ::Test::ByteFixture expected =
        ::Test::ByteFixture()
            .Ref("Zemira::GameObject", 1)
            .Then(ObjectRecord("holder", 40, 0, {}, ::Test::ByteFixture().Null(), holderScript))
            // a (place 2) rides on b (place 3), which lists it.
            .Then(ObjectRecord("", 41, 0, {}, ::Test::ByteFixture().Ref("Zemira::GameObject", 3), noScript))
            .Then(ObjectRecord("", 42, 1, ::Test::ByteFixture().Ref("Zemira::GameObject", 2),
                               ::Test::ByteFixture().Null(), noScript));

    Zemira::GameObject::SetIdCounter(40);
    Core::Pointer<Zemira::GameObject> holder(new Zemira::GameObject());
    holder->SetName("holder");
    holder->SetScriptFileName("keeps_two.lua");
    holder->SetScriptEnabled(true);
    holder->RunScript(false);
    auto* a = dynamic_cast<Zemira::GameObject*>(holder->GetManagedObjects().GetObject(0));
    auto* b = dynamic_cast<Zemira::GameObject*>(holder->GetManagedObjects().GetObject(1));
    ASSERT_TRUE(b->Mount(a));
    const FrameworkTest::Bytes written = FrameworkTest::WriteObjectBytes(holder.Get());
    EXPECT_EQ(written, expected.data);
    holder->Detach();

    bool failed = true;
    Core::Pointer<Zemira::GameObject> read =
        FrameworkTest::ReadObjectBytes<Zemira::GameObject>(expected.data, &failed);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(failed);
    ASSERT_EQ(read->GetManagedObjects().GetCount(), 2u);
    a = dynamic_cast<Zemira::GameObject*>(read->GetManagedObjects().GetObject(0));
    b = dynamic_cast<Zemira::GameObject*>(read->GetManagedObjects().GetObject(1));
    EXPECT_EQ(a->GetID(), 41u);
    EXPECT_EQ(a->GetMountSupport(), b);
    EXPECT_EQ(b->GetMounts(), std::vector<Zemira::GameObject*>{a});
    read->Detach();
}

// A handed-over object named before its holder's record carries it is named
// by its holder: the holder's place, then its own place in the holder's
// list, after the presence byte 2 ("carried later": the holder's record
// carries the object's later) or 3 ("carried here": it does not, and the
// object's id and record follow). Pinned both ways for a holder carrying
// the first object its script handed over: read back, the object the file
// named is the one the holder keeps and the script's global names, linked
// as written; with either of the two places swapped, the file is refused.
TEST_F(ManagedSaveGameTest, AHeldObjectNamedBeforeItsHolderCarriesItIsNamedByItsHolder)
{
    const ::Test::ByteFixture noScript = ::Test::ByteFixture().U8(0).Str("").U8(0).U8(0);
    for (const bool enabled : {true, false})
    {
        SCOPED_TRACE(enabled ? "carried later" : "carried here");
        const ::Test::ByteFixture holderScript =
            ::Test::ByteFixture().U8(enabled ? 1 : 0).Str("keeps_two.lua").U8(0).U8(1);
        // a (place 2) rides on the holder (place 1).
        const ::Test::ByteFixture aRecord =
            ObjectRecord("", 41, 0, {}, ::Test::ByteFixture().Ref("Zemira::GameObject", 1), noScript);
        const ::Test::ByteFixture bRecord =
            ObjectRecord("", 42, 0, {}, ::Test::ByteFixture().Null(), noScript);
        auto stream = [&](uint32_t holderPlace, uint32_t position)
        {
            const ::Test::ByteFixture named =
                enabled ? ::Test::ByteFixture().CarriedLater("Zemira::GameObject", holderPlace, position)
                        : ::Test::ByteFixture()
                              .CarriedHere("Zemira::GameObject", holderPlace, position, 2)
                              .Then(aRecord);
            ::Test::ByteFixture bytes =
                ::Test::ByteFixture()
                    .Ref("Zemira::GameObject", 1)
                    .Then(ObjectRecord("holder", 40, 1, named, ::Test::ByteFixture().Null(), holderScript));
            return enabled ? bytes.Then(aRecord).Then(bRecord) : bytes;
        };

        Zemira::GameObject::SetIdCounter(40);
        Core::Pointer<Zemira::GameObject> holder(new Zemira::GameObject());
        holder->SetName("holder");
        holder->SetScriptFileName("keeps_two.lua");
        holder->SetScriptEnabled(enabled);
        holder->RunScript(false);
        ASSERT_TRUE(
            holder->Mount(dynamic_cast<Zemira::GameObject*>(holder->GetManagedObjects().GetObject(0))));
        EXPECT_EQ(FrameworkTest::WriteObjectBytes(holder.Get()), stream(1, 0).data);
        holder->Detach();

        // Read alone, a holder whose record does not carry the objects its
        // script hands over has none (its script does not start): nothing
        // would keep the object, and the file is refused.
        bool failed = false;
        Core::Pointer<Zemira::GameObject> read =
            FrameworkTest::ReadObjectBytes<Zemira::GameObject>(stream(1, 0).data, &failed);
        EXPECT_EQ(failed, !enabled);
        if (enabled)
        {
            ASSERT_NE(read, nullptr);
            ASSERT_EQ(read->GetManagedObjects().GetCount(), 2u);
            auto* a = dynamic_cast<Zemira::GameObject*>(read->GetManagedObjects().GetObject(0));
            EXPECT_EQ(a->GetID(), 41u);
            EXPECT_EQ(read->GetMounts(), std::vector<Zemira::GameObject*>{a});
            EXPECT_EQ(a->GetMountSupport(), read.Get());
            EXPECT_EQ(GlobalObject(read->GetScript(), "a"), a);
            read->Detach();
        }
        for (const auto& [holderPlace, position] : {std::pair{0u, 1u}, std::pair{1u, 1u}, std::pair{2u, 0u}})
        {
            SCOPED_TRACE("holder " + std::to_string(holderPlace) + ", place " + std::to_string(position));
            failed = false;
            EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::GameObject>(stream(holderPlace, position).data,
                                                                         &failed),
                      nullptr);
            EXPECT_TRUE(failed);
        }
    }
}

// The object a file names by its holder's place takes the place of the one
// the holder's "Constructor" hands over there, and must be of its class.
// Where the "Constructor" hands over a number, a file naming a game object
// there (as the holder's rider, followed by that object's record) or a layer
// (as the holder's own layer, which no link check looks at, followed by the
// number's record) is refused. The same file naming a game object where the
// "Constructor" hands over game objects loads (see above).
TEST_F(ManagedSaveGameTest, AnObjectNamedAtAHoldersPlaceMustBeOfTheClassHandedOverThere)
{
    const ::Test::ByteFixture noScript = ::Test::ByteFixture().U8(0).Str("").U8(0).U8(0);
    const ::Test::ByteFixture holderScript = ::Test::ByteFixture().U8(1).Str("keeps_number.lua").U8(0).U8(1);
    const ::Test::ByteFixture none = ::Test::ByteFixture().Null();
    struct Case
    {
        const char* what;
        ::Test::ByteFixture holder;
        // What the holder's record carries after its own.
        ::Test::ByteFixture carried;
    };
    const Case cases[] = {
        {"a game object, named as the holder's rider",
         ObjectRecord("holder", 40, 1, ::Test::ByteFixture().CarriedLater("Zemira::GameObject", 1, 0), none,
                      holderScript),
         ObjectRecord("", 41, 0, {}, ::Test::ByteFixture().Ref("Zemira::GameObject", 1), noScript)},
        {"a layer, named as the holder's own",
         ObjectRecord("holder", 40, 0, {}, none, holderScript, false,
                      ::Test::ByteFixture().CarriedLater("Zemira::Layer", 1, 0)),
         ::Test::ByteFixture().U32(77)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ::Test::ByteFixture stream =
            ::Test::ByteFixture().Ref("Zemira::GameObject", 1).Then(c.holder).Then(c.carried);
        bool failed = false;
        EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::GameObject>(stream.data, &failed), nullptr);
        EXPECT_TRUE(failed);
        made.clear();
        Run("collectgarbage()");
    }
}

// A file whose handed-over object also names a layer (what a game that put
// the object in a layer behind the script words' back writes) would give it
// two keepers; the load is refused and the running game stays as it was. The
// same game saved before the object joined the layer loads.
TEST_F(ManagedSaveGameTest, AHeldObjectsRecordNamingALayerIsRefused)
{
    for (const Holder holder : {Holder::Sprite, Holder::Level, Holder::Emitter})
    {
        SCOPED_TRACE(HolderName(holder));
        StartHolder(holder, "keeps_two.lua");
        auto* a = Held<Zemira::GameObject>(holder, 0);
        ASSERT_NE(a, nullptr);
        const std::string keptOnce = Saved();
        game->GetCurrentLevel()->GetLayer(0u)->AddGameObject(a);
        harness.RunFrames(1);
        ASSERT_EQ(a->GetLayer(), game->GetCurrentLevel()->GetLayer(0u));
        const std::string keptTwice = Saved();
        const std::string before = ::Test::WholeGameState(*game);
        EXPECT_FALSE(Load(keptTwice));
        const std::string after = ::Test::WholeGameState(*game);
        EXPECT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
        // Loaded twice: each time the holder keeps its two, no layer either,
        // and the layer holds what it held.
        std::string save = keptOnce;
        size_t inLayer = 0;
        for (int load = 0; load < 2; ++load)
        {
            SCOPED_TRACE(load);
            ASSERT_TRUE(Load(save));
            const size_t count = game->GetCurrentLevel()->GetLayer(0u)->GetGameObjectCount();
            if (load > 0)
            {
                EXPECT_EQ(count, inLayer);
            }
            inLayer = count;
            ASSERT_EQ(HeldBy(holder).GetCount(), 2u);
            for (size_t i = 0; i < 2; ++i)
            {
                a = Held<Zemira::GameObject>(holder, i);
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(a->GetLayer(), nullptr);
            }
            save = Saved();
        }
        made.clear();
        Run("collectgarbage()");
        harness.RunFrames(1);
    }
}

// Links the reader completes (an object read after a held one names a link
// the held one's record leaves out), then the load refused after all: for a
// link only one side names (b rides on an object of the record that carries
// a, and not b), or for links that, completed on both sides, would close a
// circle (b, read after a, rides on a and lists a as its rider: each would
// be the other's support, and moving either would move it again without
// end). The held objects, which the script keeps, ride on nothing the
// refusal freed, nor on each other.
TEST_F(ManagedSaveGameTest, AHeldObjectRidesOnNothingALoadRefusedAfterItsLinksWereCompletedFreed)
{
    const ::Test::ByteFixture noScript = ::Test::ByteFixture().U8(0).Str("").U8(0).U8(0);
    const ::Test::ByteFixture holderScript =
        ::Test::ByteFixture().U8(1).Str("keeps_two_linked.lua").U8(0).U8(1);
    // An object of the record (place 4) that carries a (place 2).
    const ::Test::ByteFixture carrier =
        ::Test::ByteFixture()
            .Ref("Zemira::GameObject", 4)
            .Then(ObjectRecord("", 4, 1, ::Test::ByteFixture().Ref("Zemira::GameObject", 2),
                               ::Test::ByteFixture().Null(), noScript));
    const ::Test::ByteFixture a = ::Test::ByteFixture().Ref("Zemira::GameObject", 2);
    struct Case
    {
        const char* what;
        ::Test::ByteFixture b;
    };
    const Case cases[] = {
        {"riding on an object that carries the other", ObjectRecord("", 3, 0, {}, carrier, noScript)},
        {"completed into a circle", ObjectRecord("", 3, 1, a, a, noScript)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ::Test::ByteFixture stream =
            ::Test::ByteFixture()
                .Ref("Zemira::GameObject", 1)
                .Then(ObjectRecord("holder", 1, 0, {}, ::Test::ByteFixture().Null(), holderScript))
                .Then(ObjectRecord("", 2, 0, {}, ::Test::ByteFixture().Null(), noScript))
                .Then(c.b);
        bool failed = false;
        EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::GameObject>(stream.data, &failed), nullptr);
        EXPECT_TRUE(failed);
        ASSERT_EQ(made.size(), 2u);
        for (const Core::Pointer<Core::Object>& object : made)
        {
            const auto* held = dynamic_cast<const Zemira::GameObject*>(object.Get());
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(held->GetMountSupport(), nullptr);
            EXPECT_TRUE(held->GetMounts().empty());
        }
        // They go last: one still riding on the freed carrier would reach it.
        made.clear();
        Run("collectgarbage()");
    }
}

// A holder read first, then, in a later read of the same stream, a record
// carrying the holder's first object, which it names by the holder's place
// ("carried later": the holder carries the object already, and this read
// holds no record of it). The object's side of the link is completed from
// the record, and the read is accepted with the link whole. Refused after
// that (the record also rides on an object only it names, which nothing
// keeps), the read leaves the held object riding on nothing, not on the
// object it freed.
TEST_F(ManagedSaveGameTest, AHeldObjectALaterReadNamesByItsHolderTakesTheLinkOrNone)
{
    const ::Test::ByteFixture noScript = ::Test::ByteFixture().U8(0).Str("").U8(0).U8(0);
    const ::Test::ByteFixture holderScript = ::Test::ByteFixture().U8(1).Str("keeps_two.lua").U8(0).U8(1);
    const ::Test::ByteFixture none = ::Test::ByteFixture().Null();
    // The holder (place 1) and the records of its two objects (2 and 3).
    const ::Test::ByteFixture holder = ::Test::ByteFixture()
                                           .Ref("Zemira::GameObject", 1)
                                           .Then(ObjectRecord("holder", 40, 0, {}, none, holderScript))
                                           .Then(ObjectRecord("", 41, 0, {}, none, noScript))
                                           .Then(ObjectRecord("", 42, 0, {}, none, noScript));
    // An object (place 5) that carries the carrier (place 4) back.
    const ::Test::ByteFixture unkept =
        ::Test::ByteFixture()
            .Ref("Zemira::GameObject", 5)
            .Then(ObjectRecord("unkept", 44, 1, ::Test::ByteFixture().Ref("Zemira::GameObject", 4), none,
                               noScript));
    struct Case
    {
        const char* what;
        ::Test::ByteFixture support;
        bool accepted;
    };
    const Case cases[] = {
        {"carried", none, true},
        {"carried by an object riding on one nothing keeps", unkept, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ::Test::ByteFixture stream =
            ::Test::ByteFixture()
                .Then(holder)
                .Ref("Zemira::GameObject", 4)
                .Then(ObjectRecord("carrier", 43, 1,
                                   ::Test::ByteFixture().CarriedLater("Zemira::GameObject", 1, 0), c.support,
                                   noScript));
        Core::MemoryFile file(stream.data.data(), static_cast<uint32_t>(stream.data.size()));
        const Core::Pointer<Zemira::GameObject> read = file.ReadObjectAs<Zemira::GameObject>();
        ASSERT_NE(read, nullptr);
        ASSERT_FALSE(file.HasFailed());
        ASSERT_EQ(read->GetManagedObjects().GetCount(), 2u);
        const Core::Pointer<Zemira::GameObject> a =
            dynamic_cast<Zemira::GameObject*>(read->GetManagedObjects().GetObject(0));
        ASSERT_NE(a, nullptr);

        const Core::Pointer<Zemira::GameObject> carrier = file.ReadObjectAs<Zemira::GameObject>();
        EXPECT_EQ(carrier != nullptr, c.accepted);
        EXPECT_EQ(file.HasFailed(), !c.accepted);
        if (c.accepted && carrier)
        {
            EXPECT_EQ(a->GetMountSupport(), carrier.Get());
            EXPECT_EQ(carrier->GetMounts(), std::vector<Zemira::GameObject*>{a.Get()});
            carrier->Detach();
        }
        EXPECT_EQ(a->GetMountSupport(), nullptr);
        EXPECT_EQ(read->GetManagedObjects().GetObject(0), a.Get());
        // Its end leaves its support's list (the sanitised build tells one
        // that is freed).
        read->Detach();
        EXPECT_TRUE(a->IsDetached());
    }
}

// A holder whose record rides on and carries the first object its script
// hands over (named before the holder carries it), and whose "Constructor",
// run as the file is read, moves the holder onto an object of its own and
// lets go of the rider; the named object's record, read after that, rides on
// and carries the holder. Once the read ends each object takes its record's
// links again, and the two would carry each other (moving either would move
// it again without end): the load is refused.
TEST_F(ManagedSaveGameTest, RecordsThatLinkAHolderAndItsObjectInACircleAreRefused)
{
    const ::Test::ByteFixture noScript = ::Test::ByteFixture().U8(0).Str("").U8(0).U8(0);
    const ::Test::ByteFixture holderScript =
        ::Test::ByteFixture().U8(1).Str("unlinks_its_holder.lua").U8(0).U8(1);
    const ::Test::ByteFixture stream =
        ::Test::ByteFixture()
            .Ref("Zemira::GameObject", 1)
            .Then(ObjectRecord("holder", 1, 1, ::Test::ByteFixture().CarriedLater("Zemira::GameObject", 1, 0),
                               ::Test::ByteFixture().CarriedLater("Zemira::GameObject", 1, 0), holderScript))
            .Then(ObjectRecord("first", 2, 1, ::Test::ByteFixture().Ref("Zemira::GameObject", 1),
                               ::Test::ByteFixture().Ref("Zemira::GameObject", 1), noScript));
    bool failed = false;
    EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::GameObject>(stream.data, &failed), nullptr);
    EXPECT_TRUE(failed);
    Run("collectgarbage()");
}

// A record whose script cannot start (its file is not there) loads without
// a script: none is made to fail and hold the object as its "self". Its next
// save says the script is not constructed, and that loads back alike.
TEST_F(ManagedSaveGameTest, ARecordWhoseScriptCannotStartLoadsWithoutOne)
{
    const ::Test::ByteFixture record =
        ::Test::ByteFixture()
            .Ref("Zemira::GameObject", 1)
            .Then(ObjectRecord("lost", 5, 0, {}, ::Test::ByteFixture().Null(),
                               ::Test::ByteFixture().U8(1).Str("no_such_script.lua").U8(0).U8(1)));
    bool failed = true;
    Core::Pointer<Zemira::GameObject> read =
        FrameworkTest::ReadObjectBytes<Zemira::GameObject>(record.data, &failed);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(read->GetScript(), nullptr);
    EXPECT_EQ(read->GetReferenceCount(), 1);

    const FrameworkTest::Bytes again = FrameworkTest::WriteObjectBytes(read.Get());
    const ::Test::ByteFixture notConstructed =
        ::Test::ByteFixture()
            .Ref("Zemira::GameObject", 1)
            .Then(ObjectRecord("lost", 5, 0, {}, ::Test::ByteFixture().Null(),
                               ::Test::ByteFixture().U8(1).Str("no_such_script.lua").U8(0).U8(0)));
    EXPECT_EQ(again, notConstructed.data);
}

// Records whose script would start again: one whose object ended, one
// whose file does not compile (the bridge reports it) and one whose file is
// gone while an object of the game still runs its compiled script. The first
// two load without a script, and none is left holding the object as its
// "self"; the third starts from the compiled script.
TEST_F(ManagedSaveGameTest, ARecordsScriptStartsAgainOnlyWhereItRuns)
{
    WriteScript("does_not_compile.lua", "function Constructor(\n");
    WriteScript("runs_from_memory.lua", kNotesItStarted);
    Core::Pointer<Zemira::GameObject> runsIt(new Zemira::GameObject());
    runsIt->SetScriptFileName("runs_from_memory.lua");
    runsIt->RunScript(false);
    ASSERT_TRUE(runsIt->IsScriptRunning());
    written.push_back(std::string(PAL::GetExecutableDirectory()) + "/Resources/Scripts/runs_from_memory.lua");
    ASSERT_EQ(std::remove(written.back().c_str()), 0);

    const struct
    {
        const char* what;
        const char* script;
        bool ended;
        bool runs;
    } cases[] = {
        {"its object ended", "notes_it_started.lua", true, false},
        {"its file does not compile", "does_not_compile.lua", false, false},
        {"its file is gone, its compiled script is not", "runs_from_memory.lua", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ::Test::ByteFixture record =
            ::Test::ByteFixture()
                .Ref("Zemira::GameObject", 1)
                .Then(ObjectRecord("scripted", 5, 0, {}, ::Test::ByteFixture().Null(),
                                   ::Test::ByteFixture().U8(1).Str(c.script).U8(0).U8(1), c.ended));
        bool failed = true;
        Core::Pointer<Zemira::GameObject> read =
            FrameworkTest::ReadObjectBytes<Zemira::GameObject>(record.data, &failed);
        // A script that does not compile asks the program to quit.
        PAL::DiscardPendingMessages();
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(failed);
        EXPECT_EQ(read->IsDetached(), c.ended);
        EXPECT_EQ(read->IsScriptRunning(), c.runs);
        if (c.runs)
        {
            EXPECT_EQ(Global(read->GetScript(), "started"), "true");
            read->Detach();
        }
        else
        {
            EXPECT_EQ(read->GetScript(), nullptr);
            EXPECT_EQ(read->GetReferenceCount(), 1) << "a script holds the object";
        }
    }
}

// An object whose record says it ended, and a record read after it that
// rides on it, whose "Constructor" starts a script on the ended object: the
// load is refused (the ended object lists no rider) and ends every script
// it made, that one too, although its object had ended before.
TEST_F(ManagedSaveGameTest, ARefusedLoadEndsAScriptStartedOnAnObjectThatHadEnded)
{
    const ::Test::ByteFixture noScript = ::Test::ByteFixture().U8(0).Str("").U8(0).U8(0);
    const ::Test::ByteFixture ended =
        ::Test::ByteFixture()
            .Ref("Zemira::GameObject", 2)
            .Then(ObjectRecord("ended", 2, 0, {}, ::Test::ByteFixture().Null(), noScript, true));
    const ::Test::ByteFixture stream =
        ::Test::ByteFixture()
            .Ref("Zemira::GameObject", 1)
            .Then(ObjectRecord("rider", 1, 0, {}, ended,
                               ::Test::ByteFixture().U8(1).Str("starts_its_support.lua").U8(0).U8(1)));
    Run("collectgarbage()");
    const size_t scripts = GetScripts().size();
    bool failed = false;
    EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::GameObject>(stream.data, &failed), nullptr);
    EXPECT_TRUE(failed);
    ASSERT_EQ(made.size(), 1u) << "no script started on the ended object";
    EXPECT_EQ(GetScripts().size(), scripts);
    made.clear();
    Run("collectgarbage()");
    EXPECT_EQ(GetScripts().size(), scripts);
}

// A holder's "Constructor" hands over an object that runs a script of its
// own, which ended in play: read back, the object the "Constructor" makes
// again ends as its record says, with its script and what that handed over.
TEST_F(ManagedSaveGameTest, AnEndedRecordEndsTheObjectItsConstructorStarted)
{
    for (const Holder holder : {Holder::Sprite, Holder::Level, Holder::Emitter})
    {
        SCOPED_TRACE(HolderName(holder));
        StartHolder(holder, "hands_over_a_runner.lua");
        auto* runner = Held<Zemira::GameObject>(holder, 0);
        ASSERT_NE(runner, nullptr);
        ASSERT_TRUE(runner->IsScriptRunning());
        ASSERT_EQ(runner->GetManagedObjects().GetCount(), 1u);
        runner->Detach();
        const std::string save = Saved();
        Run("collectgarbage()");
        const int keepsakes = Keepsake::alive;

        ASSERT_TRUE(Load(save));
        runner = Held<Zemira::GameObject>(holder, 0);
        ASSERT_NE(runner, nullptr);
        EXPECT_TRUE(runner->IsDetached());
        EXPECT_EQ(runner->GetScript(), nullptr);
        EXPECT_EQ(runner->GetManagedObjects().GetCount(), 0u);
        Run("collectgarbage()");
        EXPECT_EQ(Keepsake::alive, keepsakes);
    }
}

// A record that says its object ended, with the script part of one that
// ran, cut short: the load fails and leaves nothing of it alive, neither the
// object nor a script nor what a script would hand over.
TEST_F(ManagedSaveGameTest, AFailedRecordOfAnEndedObjectLeavesNothingOfItAlive)
{
    auto* sprite = NewSprite("ended");
    Core::Pointer<Zemira::GameObject> kept(sprite);
    sprite->SetScriptFileName("keeps_number.lua");
    sprite->SetScriptEnabled(true);
    sprite->RunScript(false);
    ASSERT_EQ(sprite->GetManagedObjects().GetCount(), 1u);
    sprite->Detach();
    const FrameworkTest::Bytes record = FrameworkTest::WriteObjectBytes(sprite);
    kept = nullptr;
    Run("collectgarbage()");
    const size_t scripts = GetScripts().size();
    const int keepsakes = Keepsake::alive;

    for (const size_t cut : {size_t{1}, size_t{9}, record.size() / 2})
    {
        SCOPED_TRACE(cut);
        bool failed = false;
        const FrameworkTest::Bytes bytes(record.begin(), record.end() - cut);
        EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::GameObject>(bytes, &failed), nullptr);
        EXPECT_TRUE(failed);
        EXPECT_EQ(GetScripts().size(), scripts);
        EXPECT_EQ(Keepsake::alive, keepsakes);
        Run("collectgarbage()");
        EXPECT_EQ(GetScripts().size(), scripts);
        EXPECT_EQ(Keepsake::alive, keepsakes);
    }
}

// A level whose "Constructor" copies the current level's template into the
// current level and hands the game a number, read from its save cut short:
// the "Constructor" copies the running level's template into the running
// level, and the read takes the copy back; the number goes with the file.
// The running level keeps its objects, its scene graph and its save, the
// game what it held, and an object the running game makes next keeps its
// collision object when the level's copies go.
TEST_F(ManagedSaveGameTest, ARefusedSavesConstructorLeavesTheRunningGameAsItWas)
{
    StartHolder(Holder::Level, "copies_into_the_level.lua");
    harness.RunFrames(1);
    std::vector<Zemira::GameObject*> copies;
    game->GetCurrentLevel()->GetGameObjectsByName("copy", copies);
    ASSERT_EQ(copies.size(), 1u);
    const std::string save = Saved();
    for (const size_t cut : {size_t{1}, save.size() / 2})
    {
        SCOPED_TRACE(cut);
        const std::string before = ::Test::WholeGameState(*game);
        const size_t given = game->GetManagedObjects().GetCount();
        Run("collectgarbage()");
        const int keepsakes = Keepsake::alive;
        EXPECT_FALSE(Load(save.substr(0, save.size() - cut)));
        const std::string after = ::Test::WholeGameState(*game);
        EXPECT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
        EXPECT_EQ(game->GetManagedObjects().GetCount(), given);
        Run("collectgarbage()");
        EXPECT_EQ(Keepsake::alive, keepsakes);
        harness.RunFrames(2);
        game->GetCurrentLevel()->GetGameObjectsByName("copy", copies);
        EXPECT_EQ(copies.size(), 1u);
    }

    auto* newcomer = dynamic_cast<Zemira::GameObject*>(Named("template")->Clone());
    newcomer->SetName("newcomer");
    game->GetCurrentLevel()->GetLayer(0u)->AddGameObject(newcomer);
    harness.RunFrames(1);
    game->GetCurrentLevel()->GetGameObjectsByName("copy", copies);
    for (Zemira::GameObject* copy : copies)
        copy->Destroy();
    harness.RunFrames(2);
    const auto* shape = game->GetCollisionEngine()->GetCollisionObject(newcomer->GetCollisionId());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetOwner(), newcomer);
}

// A level whose "Constructor" hands the game a number, read from its save:
// what the read's "Constructor" hands the game is taken back with the read,
// accepted or not, so the game keeps what it kept, under the names it kept
// them by, and the number made as the file was read goes once nothing holds
// it.
TEST_F(ManagedSaveGameTest, AnAcceptedSaveLeavesTheGameKeepingWhatItKept)
{
    StartHolder(Holder::Level, "copies_into_the_level.lua");
    const std::string save = Saved();
    const Zemira::ManagedObjects& kept = game->GetManagedObjects();
    const size_t given = kept.GetCount();
    ASSERT_GE(given, 1u);
    const Core::Object* first = kept.GetObject(0);
    Run("collectgarbage()");
    const int keepsakes = Keepsake::alive;

    for (int load = 1; load <= 2; ++load)
    {
        SCOPED_TRACE("load " + std::to_string(load));
        ASSERT_TRUE(Load(save));
        ASSERT_EQ(kept.GetCount(), given);
        EXPECT_EQ(kept.GetObject(0), first);
        EXPECT_EQ(kept.GetName(0), "given");
        EXPECT_EQ(Zemira::ManagedObjects::HolderOf(first), game);
        Run("collectgarbage()");
        EXPECT_EQ(Keepsake::alive, keepsakes);
    }
}

// What a class reads after its object's own part wins over what the
// "Constructor" set: a sprite's flip, a text's string, a particle system's
// particles (its "Constructor" warms it up).
TEST_F(ManagedSaveGameTest, FieldsReadAfterTheConstructorKeepTheirSavedValues)
{
    auto particleAges = [this]
    {
        std::vector<float> ages;
        for (const Zemira::Particle& particle : Smoke()->GetParticles())
            ages.push_back(particle.alive ? particle.age : -1.0f);
        return ages;
    };
    Zemira::GameObject* sprite = Named("hook");
    sprite->SetScriptEnabled(true);
    sprite->SetScriptFileName("flips.lua");
    sprite->RunScript(false);
    Named("caption")->SetScriptFileName("captions.lua");
    Named("caption")->RunScript(false);
    Smoke()->SetScriptFileName("warms_up.lua");
    Smoke()->RunScript(false);
    ASSERT_TRUE(dynamic_cast<Zemira::Sprite*>(sprite)->GetFlipHorizontal());
    dynamic_cast<Zemira::Sprite*>(sprite)->SetFlipHorizontal(false);
    dynamic_cast<Zemira::Text*>(Named("caption"))->SetText("Score: 12");
    harness.RunFrames(3);
    const std::vector<float> ages = particleAges();

    ASSERT_TRUE(Load(Saved()));
    EXPECT_FALSE(dynamic_cast<Zemira::Sprite*>(Named("hook"))->GetFlipHorizontal());
    EXPECT_EQ(dynamic_cast<Zemira::Text*>(Named("caption"))->GetText(), "Score: 12");
    EXPECT_EQ(particleAges(), ages);
}

// A refused load lets go at once of all it read and all its scripts made:
// the holders (which their own scripts hold), the objects they handed over
// and those a "Constructor" kept for itself.
TEST_F(ManagedSaveGameTest, ARefusedLoadLetsGoOfWhatItsScriptsMade)
{
    for (const Holder holder : {Holder::Sprite, Holder::Level, Holder::Emitter})
    {
        SCOPED_TRACE(HolderName(holder));
        StartHolder(holder, "keeps_and_hides.lua");
        // What the level before left to the scripts' collector goes first.
        Run("collectgarbage()");
        const int alive = Keepsake::alive;
        const std::string save = Saved();
        EXPECT_FALSE(Load(save.substr(0, save.size() - 1)));
        EXPECT_EQ(Keepsake::alive, alive);
    }
}

// A "Constructor" run as the file is read may link what it makes to the
// running game: here it mounts its object on the running level's hook. The
// object's record takes the place of all of that, links on both sides
// included, so a refused load leaves the hook carrying nothing it freed, and
// an accepted one takes the saved links.
TEST_F(ManagedSaveGameTest, AHeldObjectsRecordReplacesTheLinksItsConstructorGaveIt)
{
    StartHolder(Holder::Sprite, "mounts_on_hook.lua");
    Zemira::GameObject* hook = Named("hook");
    auto* held = Held<Zemira::GameObject>(Holder::Sprite, 0);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->GetMountSupport(), hook);
    hook->UnMount(held);
    const std::string save = Saved();

    EXPECT_FALSE(Load(save.substr(0, save.size() - 1)));
    EXPECT_TRUE(hook->GetMounts().empty());
    made.clear();
    Run("collectgarbage()");
    harness.RunFrames(1);

    ASSERT_TRUE(Load(save));
    EXPECT_EQ(Held<Zemira::GameObject>(Holder::Sprite, 0)->GetMountSupport(), nullptr);
    EXPECT_TRUE(Named("hook")->GetMounts().empty());
    made.clear();
    harness.RunFrames(2);
}

// The replay of such a game starts from its saved start, plays its frames
// through and gives the interrupted game back.
TEST_F(ManagedSaveGameTest, AReplayOfAGameWhoseScriptsHoldObjectsStartsAndPlays)
{
    StartHolder(Holder::Sprite, "keeps_both.lua");
    Held<Keepsake>(Holder::Sprite, 0)->value = 9;
    const std::string name = SaveName("replay");
    game->ReplayRecordingStart(name.c_str());
    harness.RunFrames(1);
    Held<Keepsake>(Holder::Sprite, 0)->value = 10;
    harness.RunFrames(5);
    game->ReplayRecordingStop();
    harness.RunFrames(1);

    game->ReplayStart(name.c_str());
    harness.RunFrames(1);
    ASSERT_TRUE(game->IsPlaying());
    EXPECT_EQ(Held<Keepsake>(Holder::Sprite, 0)->value, 9u);
    for (int frame = 0; frame < 20 && game->IsPlaying(); ++frame)
        harness.RunFrames(1);
    EXPECT_FALSE(game->IsPlaying());
    harness.RunFrames(1);
    ASSERT_EQ(HeldBy(Holder::Sprite).GetCount(), 2u);
    EXPECT_EQ(Held<Keepsake>(Holder::Sprite, 0)->value, 10u);
}

// Objects a script handed over read links from their records: a game object
// riding on an object of the level or on one only its record names, a node
// in a group only its record names. Loads of such games that fail (cut
// short) are refused, and leave the objects the scripts made linked to
// nothing the load freed, whichever holder keeps them and whichever of the
// two goes first, through the save game and through the holder's record
// alone. The whole save loads, whichever the other object is.
TEST_F(ManagedSaveGameTest, ARefusedLoadLeavesNoHeldObjectLinkedToWhatItFreed)
{
    templateCollides = false;
    for (const Holder holder : {Holder::Sprite, Holder::Level, Holder::Emitter})
    {
        for (const bool onTheLevel : {true, false})
        {
            SCOPED_TRACE(std::string(HolderName(holder)) +
                         (onTheLevel ? ", riding on an object of the level" : ", riding on an anchor"));
            StartHolder(holder, "keeps_linked.lua");
            ASSERT_EQ(made.size(), 3u);
            auto* held = dynamic_cast<Zemira::GameObject*>(made[0].Get());
            auto* node = dynamic_cast<Engine::Node*>(made[1].Get());
            auto* anchor = dynamic_cast<Zemira::GameObject*>(made[2].Get());
            (onTheLevel ? Named("hook") : anchor)->Mount(held);
            Core::Pointer<Engine::Group> group(new Engine::Group());
            group->AddChild(node);
            made.clear();

            Core::Object* root = holder == Holder::Sprite ? static_cast<Core::Object*>(Named("holder"))
                                 : holder == Holder::Level
                                     ? static_cast<Core::Object*>(game->GetCurrentLevel())
                                     : static_cast<Core::Object*>(Smoke());
            const FrameworkTest::Bytes record = FrameworkTest::WriteObjectBytes(root);
            const std::string save = Saved();
            const std::string before = ::Test::WholeGameState(*game);
            Zemira::Level* running = game->GetCurrentLevel();
            const struct
            {
                const char* what;
                bool saveGame;
                size_t cut;
            } loads[] = {
                {"save game cut short", true, 1},
                {"save game cut in the middle", true, save.size() / 2},
                {"record cut short", false, 1},
            };
            for (const auto& load : loads)
            {
                SCOPED_TRACE(load.what);
                if (load.saveGame)
                {
                    EXPECT_FALSE(Load(save.substr(0, save.size() - load.cut)));
                    EXPECT_EQ(game->GetCurrentLevel(), running);
                    const std::string after = ::Test::WholeGameState(*game);
                    EXPECT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
                }
                else
                {
                    bool failed = false;
                    const FrameworkTest::Bytes bytes(record.begin(), record.end() - load.cut);
                    EXPECT_EQ(FrameworkTest::ReadObjectBytes<Core::Object>(bytes, &failed), nullptr);
                    EXPECT_TRUE(failed);
                }
                for (const Core::Pointer<Core::Object>& object : made)
                {
                    if (const auto* madeObject = dynamic_cast<const Zemira::GameObject*>(object.Get()))
                    {
                        EXPECT_EQ(madeObject->GetMountSupport(), nullptr);
                        EXPECT_TRUE(madeObject->GetMounts().empty());
                    }
                    if (const auto* madeNode = dynamic_cast<const Engine::Node*>(object.Get()))
                    {
                        EXPECT_EQ(madeNode->parent, nullptr);
                    }
                }
                // The objects go last: one still linked to a freed object
                // would reach it now (the sanitised build tells).
                made.clear();
                Run("collectgarbage()");
            }
            group->RemoveAllChildren();
            (onTheLevel ? Named("hook") : anchor)->UnMount(held);

            // The whole save loads (the object the holder keeps is the one
            // the file names, which, where the file named it before the
            // holder's script handed it over, takes the place of the one the
            // script made): the held object rides on the level's object, or
            // on the anchor the script keeps in its global, which the save
            // says its "Constructor" made (the one made again stands for it).
            ASSERT_TRUE(Load(save));
            EXPECT_NE(game->GetCurrentLevel(), running);
            ASSERT_EQ(made.size(), 3u);
            held = Held<Zemira::GameObject>(holder, 0);
            ASSERT_NE(held, nullptr);
            Zemira::GameObject* support = Named("hook");
            if (!onTheLevel)
            {
                const LuaScript* script = holder == Holder::Sprite  ? Named("holder")->GetScript()
                                          : holder == Holder::Level ? game->GetCurrentLevel()->GetScript()
                                                                    : Smoke()->GetEmitter()->GetScript();
                support = dynamic_cast<Zemira::GameObject*>(GlobalObject(script, "anchor"));
                ASSERT_NE(support, nullptr);
                EXPECT_NE(support, made[2].Get()) << "the anchor made again carries nothing";
            }
            EXPECT_EQ(held->GetMountSupport(), support);
            EXPECT_EQ(support->GetMounts(), std::vector<Zemira::GameObject*>{held});
            made.clear();
            Run("collectgarbage()");
            harness.RunFrames(1);
        }
    }
}
} // namespace ManagedSaveGameTestLocal
