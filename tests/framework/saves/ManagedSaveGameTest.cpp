// Save games whose scripts hand objects over to their holders (a sprite, the
// level, a particle system's emitter): each holder's "Constructor" runs again
// where its record is read and hands the objects over anew, which then read
// their own records back. Such games come back whole, and a load that fails
// or holds a link only one side names leaves nothing linked to what it freed.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "collision/Collision_Engine.h"
#include "collision/Collision_MainCollisionObject.h"
#include "foundation/core/Core_MemoryFile.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/drawn/Zemira_Text.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "render/scene/Engine_Group.h"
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

// The holder hands over a number, a copy of the level's template sprite
// (found through the game's current level, which while a save game is read
// is the level that runs), or both (for the replay).
#define KEEPS_NUMBER "kept = NewKeepsake() self:AddManagedObject(kept, 'kept')\n"
#define KEEPS_COPY                                                                                           \
    "copy = Game:GetCurrentLevel():GetGameObjectsByName('template')[1]:Clone()\n"                            \
    "self:AddManagedObject(copy, 'copy')\n"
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
        for (const auto& [name, text] : {std::pair{"keeps_number.lua", kKeepsNumber},
                                         {"keeps_copy.lua", kKeepsCopy},
                                         {"keeps_both.lua", kKeepsBoth},
                                         {"keeps_linked.lua", kKeepsLinked},
                                         {"mounts_on_hook.lua", kMountsOnHook},
                                         {"keeps_and_hides.lua", kKeepsAndHides},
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
// short), or that would hold a link only one side names, are refused, and
// leave the objects the scripts made linked to nothing the load freed,
// whichever holder keeps them and whichever of the two goes first. Through
// the save game and through the holder's record alone.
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
                {"whole save game", true, 0},
                {"save game cut short", true, 1},
                {"whole record", false, 0},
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
        }
    }
}
} // namespace ManagedSaveGameTestLocal
