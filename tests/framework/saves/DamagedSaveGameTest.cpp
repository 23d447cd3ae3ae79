// Saves of ordinary scripted levels, damaged one byte at a time over the
// first half (the collision world, the level's layers and the records of its
// objects), loaded into the running game: each is refused or taken whole.
// A refused one leaves the running game as it was (what a save writes, the
// ties of parts to objects, the scene graph, the scripts' globals); after an
// accepted one every collision object and body belongs to an object that
// names it, and the game plays on.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "collision/Collision_EngineState.h"
#include "foundation/core/Core_ScriptObject.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/saves/Zemira_MadeObjectsRecord.h"
#include "render/scene/Engine_SceneGraph.h"
#include "tests/framework/saves/EarlierRecordForms.h"
#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"
#include "tests/support/ScriptedSaveLevels.h"

namespace ReadOnceSaveGame
{
namespace
{
// What a script's globals hold, written out: numbers, strings and booleans
// as they are, tables and functions by their identity and (tables, to the
// depth given) what they hold, engine objects by identity and name; and the
// game objects among them.
struct GlobalsSeen
{
    std::unordered_set<const void*> seen;
    std::string text;
    std::vector<Zemira::GameObject*> objects;
};

void DescribeValue(lua_State* state, int index, int depth, GlobalsSeen& values, std::string& out)
{
    if (index < 0)
        index = lua_gettop(state) + 1 + index;
    switch (lua_type(state, index))
    {
    case LUA_TTABLE:
    {
        const void* table = lua_topointer(state, index);
        out += "table " + std::to_string(reinterpret_cast<uintptr_t>(table));
        if (depth == 0 || !values.seen.insert(table).second)
            return;
        std::vector<std::string> entries;
        lua_pushnil(state);
        while (lua_next(state, index) != 0)
        {
            std::string entry;
            DescribeValue(state, -2, depth - 1, values, entry);
            entry += "=";
            DescribeValue(state, -1, depth - 1, values, entry);
            entries.push_back(entry);
            lua_pop(state, 1);
        }
        std::sort(entries.begin(), entries.end());
        out += "{";
        for (const std::string& entry : entries)
            out += entry + ";";
        out += "}";
        return;
    }
    case LUA_TUSERDATA:
        if (const Core::ScriptUserdata* block = Core::ToScriptUserdata(state, index); block && block->counted)
        {
            auto* object = dynamic_cast<Zemira::GameObject*>(block->counted);
            if (object)
                values.objects.push_back(object);
            out += "object " + std::to_string(reinterpret_cast<uintptr_t>(block->counted)) + " " +
                   (object ? object->GetName().c_str() : block->counted->GetClassName());
            return;
        }
        out += "userdata " + std::to_string(reinterpret_cast<uintptr_t>(lua_topointer(state, index)));
        return;
    case LUA_TFUNCTION:
    case LUA_TTHREAD:
        out += std::string(lua_typename(state, lua_type(state, index))) + " " +
               std::to_string(reinterpret_cast<uintptr_t>(lua_topointer(state, index)));
        return;
    default:
        out += Describe(state, index);
        return;
    }
}
} // namespace

class DamagedSaveGameTest : public ReadOnceSaveGameFixture
{
protected:
    static constexpr int kScriptDepth = 8;

    void SetUp() override
    {
        ReadOnceSaveGameFixture::SetUp();
        for (const ::Test::ScriptedSaveLevels::Script& script : ::Test::ScriptedSaveLevels::kAll)
            WriteScript(script.file, script.text);
    }

    enum class Scripted
    {
        Doors,
        Spawner,
        Lift,
    };

    // A fresh level of that kind, on a grid of a few cells, played a frame:
    // the doors' level script; the spawner, the holder's script; the lift's
    // level script, the lift (the holder) moved in play.
    void StartScriptedLevel(Scripted kind)
    {
        StartLevel();
        game->GetCurrentLevel()->GetLayer(0u)->SetCollisionProperties(Math::Vector2D(-100, -100), 200, 200,
                                                                      100);
        if (kind == Scripted::Spawner)
        {
            Named("holder")->SetScriptFileName(::Test::ScriptedSaveLevels::kSpawner.file);
            Named("holder")->RunScript(false);
        }
        else
        {
            game->GetCurrentLevel()->SetScriptFile(kind == Scripted::Doors
                                                       ? ::Test::ScriptedSaveLevels::kDoors.file
                                                       : ::Test::ScriptedSaveLevels::kLift.file);
            game->GetCurrentLevel()->RunScript();
        }
        harness.RunFrames(1);
        if (kind == Scripted::Lift)
        {
            Named("holder")->SetPosition(Math::Point2D(12.0f, -4.0f));
            harness.RunFrames(1);
        }
    }

    // The globals of every script of the running level (its own and those
    // of its objects, riders and what they handed over) and the shared ones.
    GlobalsSeen ScriptGlobals() const
    {
        std::vector<const LuaScript*> scripts{game->GetCurrentLevel()->GetScript()};
        for (Zemira::GameObject* object : LevelObjects())
            scripts.push_back(object->GetScript());
        // The shared globals by what each names (the libraries' tables are
        // not walked), each script's own whole.
        GlobalsSeen values;
        lua_pushvalue(state, LUA_GLOBALSINDEX);
        DescribeValue(state, -1, 1, values, values.text);
        lua_pop(state, 1);
        for (const LuaScript* script : scripts)
        {
            lua_State* thread = script ? script->GetThread() : nullptr;
            if (!thread)
                continue;
            lua_pushvalue(thread, LUA_GLOBALSINDEX);
            values.text += "|";
            DescribeValue(thread, -1, kScriptDepth, values, values.text);
            lua_pop(thread, 1);
        }
        return values;
    }

    // The level's objects at any depth (riders too) and those the game keeps.
    std::vector<Zemira::GameObject*> LevelObjects() const
    {
        std::vector<Zemira::GameObject*> objects;
        game->GetCurrentLevel()->GetEveryGameObject(objects);
        const Zemira::ManagedObjects& kept = game->GetManagedObjects();
        for (size_t i = 0; i < kept.GetCount(); ++i)
            if (auto* object = dynamic_cast<Zemira::GameObject*>(kept.GetObject(i)))
                objects.push_back(object);
        return WithTheirRiders(objects);
    }

    static std::vector<Zemira::GameObject*> WithTheirRiders(std::vector<Zemira::GameObject*> objects)
    {
        std::unordered_set<const Zemira::GameObject*> seen;
        std::vector<Zemira::GameObject*> all;
        for (size_t i = 0; i < objects.size(); ++i)
        {
            if (!seen.insert(objects[i]).second)
                continue;
            all.push_back(objects[i]);
            for (Zemira::GameObject* mounted : objects[i]->GetMounts())
                objects.push_back(mounted);
        }
        return all;
    }

    // Every collision object and body belongs to one of the objects the
    // game keeps (the level's and its own, riders too, and those the
    // scripts' values hold), which names it; no object of the game's
    // engines names another's (one kept from an ended level has no parts).
    void ExpectEveryPartOwnedOnce()
    {
        std::vector<Zemira::GameObject*> objects = LevelObjects();
        const std::vector<Zemira::GameObject*> held = ScriptGlobals().objects;
        objects.insert(objects.end(), held.begin(), held.end());
        objects = WithTheirRiders(objects);
        ExpectEveryPartOwned(objects);
        for (const Zemira::GameObject* object : objects)
        {
            if (object->GetOwnCollisionEngine() == game->GetCollisionEngine())
            {
                const auto* shape = game->GetCollisionEngine()->GetCollisionObject(object->GetCollisionId());
                EXPECT_TRUE(!shape || shape->GetOwner() == object)
                    << object->GetName().c_str() << " names the collision object of another";
            }
            if (object->GetOwnPhysicsEngine() == game->GetPhysicsEngine())
            {
                const Physics2D::RigidBody* body =
                    game->GetPhysicsEngine()->GetRigidBody(object->GetPhysicsId());
                EXPECT_TRUE(!body || body->GetData() == object)
                    << object->GetName().c_str() << " names the body of another";
            }
        }
    }

    std::string RunningState() { return ::Test::WholeGameState(*game) + "|globals " + ScriptGlobals().text; }

    // The game draws the running level: its layers' nodes, in order, and
    // nothing else. (A refused read compared with a game that draws nothing
    // would leave any change to the scene unseen.)
    void ExpectTheSceneDrawsTheLevel() const
    {
        const Zemira::Level* level = game->GetCurrentLevel();
        std::vector<const Engine::Node*> layers;
        for (uint32_t i = 0; i < level->GetLayersCount(); ++i)
            layers.push_back(level->GetLayer(i)->GetNode().Get());
        std::vector<const Engine::Node*> drawn;
        for (const Core::Pointer<Engine::Node>& node : game->GetSceneGraph()->GetChildren())
            drawn.push_back(node.Get());
        EXPECT_EQ(drawn, layers);
    }

    // Damages every byte of the first half of the running game's save in
    // turn (the collision world and the level's first records) and loads it
    // into the running game: the game the last accepted load left, checked
    // whole, which the next byte's load finds running.
    void DamageEveryByteOfTheFirstHalf()
    {
        const std::string whole = Saved();
        ASSERT_TRUE(Load(whole)) << "the save itself is refused";
        harness.RunFrames(1);
        ExpectTheSceneDrawsTheLevel();
        std::string before = RunningState();
        size_t refused = 0;
        size_t accepted = 0;
        for (size_t at = 0; at < whole.size() / 2; ++at)
        {
            SCOPED_TRACE("damaged at " + std::to_string(at) + " of " + std::to_string(whole.size()));
            std::string damaged = whole;
            damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
            if (!Load(damaged))
            {
                ++refused;
                const std::string after = RunningState();
                ASSERT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
                continue;
            }
            ++accepted;
            ExpectEveryPartOwnedOnce();
            ExpectTheSceneDrawsTheLevel();
            ASSERT_FALSE(HasFailure());
            harness.RunFrames(1);
            before = RunningState();
        }
        EXPECT_GT(refused, 0u);
        EXPECT_GT(accepted, 0u);
    }

    static bool HasEnded(const Zemira::GameObject* object)
    {
        return object->HasLeftTheWorld() || object->IsDestroyRequested();
    }

    // The live objects the scripts' values hold that are neither in the
    // level nor kept by the game, by name.
    std::multiset<std::string> HeldOnlyByScripts() const
    {
        const std::vector<Zemira::GameObject*> placed = LevelObjects();
        const std::unordered_set<const Zemira::GameObject*> inTheGame(placed.begin(), placed.end());
        std::multiset<std::string> names;
        std::unordered_set<const Zemira::GameObject*> seen;
        for (const Zemira::GameObject* held : ScriptGlobals().objects)
        {
            if (seen.insert(held).second && !HasEnded(held) && !inTheGame.count(held))
                names.insert(held->GetName().c_str());
        }
        return names;
    }

    // Where the names of the objects the game keeps lie in the save whose
    // record begins at `at` (the length and the bytes of each, and where the
    // class after it ends), by their places in the game's list. Their list
    // ends the record, before the checksum of the present form.
    struct KeptName
    {
        size_t place;
        size_t from;
        size_t to;
        size_t classTo;
    };
    static std::vector<KeptName> KeptNamesIn(const std::string& save, size_t at)
    {
        Core::MemoryFile file(reinterpret_cast<const uint8_t*>(save.data()) + at,
                              static_cast<uint32_t>(save.size() - at));
        Zemira::MadeObjectsRecord record;
        record.Read(file);
        EXPECT_FALSE(file.HasFailed());
        size_t next = save.size() - (record.version >= 3 ? 4 : 0);
        for (const Zemira::MadeObjectsRecord::Kept& object : record.kept)
            next -= 4 + 4 + object.name.length() + 4 + object.className.length() + 8;
        std::vector<KeptName> names;
        for (const Zemira::MadeObjectsRecord::Kept& object : record.kept)
        {
            names.push_back({object.place, next + 4, next + 8 + object.name.length(),
                             next + 12 + object.name.length() + object.className.length()});
            next += 8 + object.name.length() + 4 + object.className.length() + 8;
        }
        return names;
    }

    // Damages every byte of what the running game's save carries after its
    // last field (the record of what its scripts made and of what the game
    // keeps), as the game writes it or in the form of `version` that saves
    // written before carry, in turn and loads it into the game that wrote it
    // (`start` makes that game again, whatever an accepted load left it
    // keeping). A refused load leaves it as it was. The record as the game
    // writes it is refused wherever it is damaged (a damaged beginning is
    // not taken for the record: the save is one without it, in a stream
    // that goes on). Of an earlier form an accepted one is whole: every
    // part belongs to one object; every object the scripts hold has ended,
    // is in the level or kept by the game, or is one the scripts alone held
    // after the save was loaded whole; and every object the game keeps has
    // its own collision object and body, but where the damaged byte names
    // an object it keeps by another name, or of version 1 (which says not
    // of what class a run made its objects) by another class (as a save of
    // another game would, the game keeps a copy under that name, and takes
    // nothing of the save for its own object of that place).
    template <class Start> void DamageEveryByteOfTheRecord(const Start& start, uint32_t version = 0)
    {
        start();
        std::string whole = Saved();
        ASSERT_TRUE(Load(whole)) << "the save itself is refused";
        harness.RunFrames(1);
        whole = Saved();
        if (version != 0)
            whole = WithTheRecordOfVersion(whole, version);
        const size_t record = whole.find("ZMADEOBJ");
        ASSERT_NE(record, std::string::npos);
        const std::vector<KeptName> keptNames = KeptNamesIn(whole, record);
        ASSERT_TRUE(Load(whole));
        const std::multiset<std::string> onlyScripts = HeldOnlyByScripts();
        std::string before = RunningState();
        size_t refused = 0;
        size_t accepted = 0;
        for (size_t at = record; at < whole.size(); ++at)
        {
            SCOPED_TRACE("damaged at " + std::to_string(at - record) + " of the record's " +
                         std::to_string(whole.size() - record));
            std::string damaged = whole;
            damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
            if (!Load(damaged))
            {
                ++refused;
                const std::string after = RunningState();
                ASSERT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
                continue;
            }
            ++accepted;
            if (version == 0)
            {
                EXPECT_LT(at, record + 8) << "a damaged record is taken";
            }
            ExpectEveryPartOwnedOnce();
            ExpectTheSceneDrawsTheLevel();
            for (const std::string& name : HeldOnlyByScripts())
                EXPECT_TRUE(onlyScripts.count(name))
                    << "a script holds " << name << ", which nothing else does";
            // The place of the object whose name is damaged, if one is.
            size_t renamed = SIZE_MAX;
            for (const KeptName& name : keptNames)
                renamed =
                    at >= name.from && at < (version == 1 ? name.classTo : name.to) ? name.place : renamed;
            const Zemira::ManagedObjects& kept = game->GetManagedObjects();
            for (size_t i = 0; i < kept.GetCount(); ++i)
            {
                const auto* object = dynamic_cast<const Zemira::GameObject*>(kept.GetObject(i));
                if (!object || HasEnded(object) || i == renamed)
                    continue;
                SCOPED_TRACE("kept at " + std::to_string(i));
                ExpectOwnShapeAndBody(object);
            }
            if (HasFailure())
                return;
            start();
            ASSERT_TRUE(Load(whole));
            before = RunningState();
        }
        EXPECT_GT(refused, 0u);
        if (version != 0)
        {
            EXPECT_GT(accepted, 0u);
        }
    }
};

// The cap on collision sub-steps and the bodies' cap on angular speed are
// the whole process's, and every collision object's or body's record
// carries its own: a save made under other caps gives its own to the game
// that takes it, and a refused read of it leaves the running game's as they
// were (the collision world and bodies it read had set the file's).
TEST_F(DamagedSaveGameTest, ARefusedReadLeavesTheCapsEveryRecordCarries)
{
    const struct
    {
        const char* cap;
        std::function<float()> get;
        std::function<void(float)> set;
    } caps[] = {
        {"collision sub-steps",
         [] { return float(Collision2D::EngineState::GetMaximumInterpolationValue()); },
         [](float value) { Collision2D::EngineState::SetMaximumInterpolationValue(int32_t(value)); }},
        {"angular speed", [] { return Physics2D::RigidBody::GetMaximumAngularSpeed(); },
         [](float value) { Physics2D::RigidBody::SetMaximumAngularSpeed(value); }},
    };
    StartScriptedLevel(Scripted::Doors);
    for (const auto& cap : caps)
    {
        SCOPED_TRACE(cap.cap);
        const float running = cap.get();
        cap.set(running + 13.0f);
        const std::string other = Saved();
        cap.set(running);
        const std::string before = RunningState();
        EXPECT_FALSE(Load(other.substr(0, other.size() - 1)));
        EXPECT_EQ(cap.get(), running);
        const std::string after = RunningState();
        EXPECT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
        ASSERT_TRUE(Load(other));
        EXPECT_EQ(cap.get(), running + 13.0f);
        cap.set(running);
    }
}

// The save-game fuzz target starts from saves of these levels, which this
// test writes into its corpus when SAVE_GAME_FUZZ_SEEDS is set: each,
// written by an earlier build, loads whole again and again.
TEST_F(DamagedSaveGameTest, TheFuzzTargetsSeedsOfTheseLevelsLoad)
{
    const struct
    {
        const char* seed;
        Scripted kind;
    } levels[] = {
        {"doors-in-a-table", Scripted::Doors},
        {"spawner-of-enemies", Scripted::Spawner},
        {"lift-with-riders", Scripted::Lift},
        // Written since saves carry the names and classes of what runs made.
        {"doors-in-a-table-named-runs", Scripted::Doors},
        // Written since the record carries where runs left what they made,
        // with a checksum.
        {"doors-in-a-table-placed-runs", Scripted::Doors},
    };
    for (const auto& level : levels)
    {
        SCOPED_TRACE(level.seed);
        StartScriptedLevel(level.kind);
        const std::string path = std::string(FUZZ_CORPUS_DIR) + "/SaveGame/" + level.seed;
        if (std::getenv("SAVE_GAME_FUZZ_SEEDS"))
            std::ofstream(path, std::ios::binary | std::ios::trunc) << Saved();
        std::ifstream in(path, std::ios::binary);
        const std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(seed.empty());
        for (int load = 0; load < 2; ++load)
        {
            ASSERT_TRUE(Load(seed));
            ExpectEveryPartOwnedOnce();
            harness.RunFrames(1);
        }
    }
}

// What the save of each level carries after its last field, damaged byte by
// byte: refused as the game writes it; of the forms saves written before
// carry (which have no checksum), refused or read whole.
TEST_F(DamagedSaveGameTest, EachByteOfTheRecordOfWhatScriptsMadeIsRefusedOrReadWhole)
{
    const struct
    {
        const char* name;
        Scripted kind;
    } levels[] = {{"doors", Scripted::Doors}, {"spawner", Scripted::Spawner}, {"lift", Scripted::Lift}};
    for (const auto& level : levels)
    {
        for (const uint32_t version : {0u, 2u, 1u})
        {
            SCOPED_TRACE(std::string(level.name) + (version ? ", version " + std::to_string(version) : ""));
            DamageEveryByteOfTheRecord(
                [this, &level]
                {
                    StartAnotherGame();
                    StartScriptedLevel(level.kind);
                },
                version);
        }
    }
}

// A save whose record names an object the game keeps by a name one byte
// off, read from its file: refused, the game as it was (of the form saves
// written before carry, which has no checksum, it is the save of another
// game, whose object of that name the game takes on). The record's
// beginning damaged: refused, the file not ending where the save read does.
TEST_F(DamagedSaveGameTest, ADamagedNameOfAnObjectTheGameKeepsIsRefused)
{
    StartScriptedLevel(Scripted::Doors);
    std::string whole = Saved();
    ASSERT_TRUE(Load(whole));
    harness.RunFrames(1);
    whole = Saved();
    const size_t record = whole.find("ZMADEOBJ");
    ASSERT_NE(record, std::string::npos);
    const std::vector<KeptName> keptNames = KeptNamesIn(whole, record);
    ASSERT_FALSE(keptNames.empty()) << "the game keeps nothing";
    const std::string path = ::testing::TempDir() + "damaged_kept_name.save";
    for (const size_t at : {keptNames[0].to - 1, record, record + 7})
    {
        SCOPED_TRACE("damaged at " + std::to_string(at - record));
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        const std::string before = RunningState();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_FALSE(game->LoadFromFile(path.c_str()));
        const std::string after = RunningState();
        EXPECT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
    }
    const std::string earlier = WithTheRecordOfVersion(whole, 2);
    const std::vector<KeptName> earlierNames = KeptNamesIn(earlier, earlier.find("ZMADEOBJ"));
    std::string damaged = earlier;
    damaged[earlierNames[0].to - 1] = static_cast<char>(damaged[earlierNames[0].to - 1] ^ 0x01);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_TRUE(game->LoadFromFile(path.c_str()));
    std::remove(path.c_str());
}

// One suite for each level, so that they run side by side.
class DamagedDoorsSaveTest : public DamagedSaveGameTest
{
};
class DamagedSpawnerSaveTest : public DamagedSaveGameTest
{
};
class DamagedLiftSaveTest : public DamagedSaveGameTest
{
};

// Two doors, copies kept in a table and put into the layer, and a key
// handed to the game.
TEST_F(DamagedDoorsSaveTest, EachByteOfTheFirstHalfIsRefusedOrReadWhole)
{
    StartScriptedLevel(Scripted::Doors);
    DamageEveryByteOfTheFirstHalf();
}

// A spawner whose prototype, a copy of the running level's template kept in
// a global, is made again by every read, and whose enemies, copies of it put
// into the running level's layer, stand for the file's.
TEST_F(DamagedSpawnerSaveTest, EachByteOfTheFirstHalfIsRefusedOrReadWhole)
{
    StartScriptedLevel(Scripted::Spawner);
    DamageEveryByteOfTheFirstHalf();
}

// A lift, moved in play, carrying two riders kept in a table, and a
// passenger kept in a global riding the player.
TEST_F(DamagedLiftSaveTest, EachByteOfTheFirstHalfIsRefusedOrReadWhole)
{
    StartScriptedLevel(Scripted::Lift);
    DamageEveryByteOfTheFirstHalf();
}
} // namespace ReadOnceSaveGame
