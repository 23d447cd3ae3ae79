// After a save game loads, what a "Constructor" run as the file was read
// made again and keeps in a table is the object it made when it first ran:
// whatever order it put its copies in, wherever it put them, and whichever of
// them ended before the save (that place holds an object that ended, and no
// other). An object the game keeps stands where its parts were saved; a game
// that did not write a save loads it with every part owned and keeps what
// the save's scripts hand it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_ScriptObject.h"
#include "framework/particles/Zemira_ParticleEmitter.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "physics/Physics_JointNail.h"
#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"
#include "tests/support/ByteFixture.h"

namespace ReadOnceSaveGame
{
namespace
{
// A level script that makes three copies of the template, at x 10, 20 and
// 30, keeps them in the table "enemies" and puts them into a layer of its
// level (InLayer, or the first), or hands them to the game (ToTheGame); in
// the order they were made, or backwards (Backwards). The template found
// among its own objects, or through the game (ThroughTheGame); each copy
// made of the one before (CopiesOfCopies); named "enemy", or bearing the
// template's name (SameName).
const char* const kKeepsEnemiesInATable = R"lua(
  function Constructor()
    local level = self
    if ThroughTheGame then level = Game:GetCurrentLevel() end
    local template = level:GetGameObjectsByName("template")[1]
    enemies = {}
    for i = 1, 3 do
      if CopiesOfCopies and i > 1 then enemies[i] = enemies[i - 1]:Clone() else enemies[i] = template:Clone() end
      if not SameName then enemies[i]:SetName("enemy") end
      enemies[i]:SetPosition(10 * i, 5)
    end
    for k = 1, 3 do
      local i = k
      if Backwards then i = 4 - k end
      if ToTheGame then Game:AddManagedObject(enemies[i], "enemy")
      else level:GetLayer(InLayer or 0):AddGameObject(enemies[i]) end
    end
  end
)lua";
// A level script that puts two copies of the template into its layer and
// hands two to the game, keeping each pair in a table, and puts one more of
// another name into its layer, kept in a global.
const char* const kPlacesTwoAndGivesTwo = R"lua(
  function Constructor()
    local template = self:GetGameObjectsByName("template")[1]
    placed = {}
    given = {}
    for i = 1, 2 do
      placed[i] = template:Clone()
      placed[i]:SetName("placed")
      placed[i]:SetPosition(10 * i, 5)
      self:GetLayer(0):AddGameObject(placed[i])
      given[i] = template:Clone()
      given[i]:SetName("given")
      given[i]:SetPosition(-10 * i, 5)
      Game:AddManagedObject(given[i], "given")
    end
    marker = template:Clone()
    marker:SetName("marker")
    marker:SetPosition(0, 40)
    self:GetLayer(0):AddGameObject(marker)
  end
)lua";
// A holder script that puts two copies of the template it finds through the
// game into the first layer, at x -10 and -20, and keeps them in its table
// "mine".
const char* const kHolderKeepsTwoInATable = R"lua(
  function Constructor()
    local level = Game:GetCurrentLevel()
    local template = level:GetGameObjectsByName("template")[1]
    mine = {}
    for i = 1, 2 do
      mine[i] = template:Clone()
      mine[i]:SetName("enemy")
      mine[i]:SetPosition(-10 * i, -5)
      level:GetLayer(0):AddGameObject(mine[i])
    end
  end
)lua";
// A level script that mounts a copy of the template on the player, then on
// the holder, and keeps it in a global.
const char* const kMountsACopyTwice = R"lua(
  function Constructor()
    mover = self:GetGameObjectsByName("template")[1]:Clone()
    mover:SetName("mover")
    mover:SetPosition(15, 5)
    self:GetGameObjectsByName("player")[1]:Mount(mover)
    self:GetGameObjectsByName("holder")[1]:Mount(mover)
  end
)lua";
// A holder script that mounts a copy of the template it finds through the
// game on the player and keeps it in a global.
const char* const kHolderMountsARiderOnThePlayer = R"lua(
  function Constructor()
    local level = Game:GetCurrentLevel()
    ridden = level:GetGameObjectsByName("template")[1]:Clone()
    ridden:SetName("rider")
    level:GetGameObjectsByName("player")[1]:Mount(ridden)
  end
)lua";
// A level script that mounts a copy of the template on the player and
// keeps it in a global.
const char* const kMountsARiderOnThePlayer = R"lua(
  function Constructor()
    rider = self:GetGameObjectsByName("template")[1]:Clone()
    rider:SetName("rider")
    rider:SetPosition(5, 5)
    self:GetGameObjectsByName("player")[1]:Mount(rider)
  end
)lua";
// A level script that mounts a copy of the template on the player, takes
// it off again and lets it go, then keeps another copy of that name in a
// global (where the first was, as the allocator hands out places).
const char* const kLetsARiderGoAndKeepsAnother = R"lua(
  function Constructor()
    local template = self:GetGameObjectsByName("template")[1]
    local player = self:GetGameObjectsByName("player")[1]
    local passing = template:Clone()
    passing:SetName("rider")
    player:Mount(passing)
    player:UnMount(passing)
    passing = nil
    collectgarbage()
    kept = template:Clone()
    kept:SetName("rider")
  end
)lua";
// A level script that puts as many copies of the template into its layer
// as the scripts ask for (Twins, none when unset), or mounts them on the
// template (MountTwins), all of one name, kept in a table.
const char* const kPlacesTwins = R"lua(
  function Constructor()
    local layer = self:GetLayer(0)
    local template = self:GetGameObjectsByName("template")[1]
    twins = {}
    for i = 1, (Twins or 0) do
      twins[i] = template:Clone()
      twins[i]:SetName("twin")
      twins[i]:SetPosition(10 * i, 0)
      if MountTwins then template:Mount(twins[i]) else layer:AddGameObject(twins[i]) end
    end
  end
)lua";
} // namespace

class CopiesStandForTheirObjectsTest : public ReadOnceSaveGameFixture
{
protected:
    void SetUp() override
    {
        ReadOnceSaveGameFixture::SetUp();
        WriteScript("keeps_enemies_in_a_table.lua", kKeepsEnemiesInATable);
        WriteScript("places_two_and_gives_two.lua", kPlacesTwoAndGivesTwo);
        WriteScript("holder_keeps_two_in_a_table.lua", kHolderKeepsTwoInATable);
        WriteScript("mounts_a_rider_on_the_player.lua", kMountsARiderOnThePlayer);
        WriteScript("mounts_a_copy_twice.lua", kMountsACopyTwice);
        WriteScript("holder_mounts_a_rider_on_the_player.lua", kHolderMountsARiderOnThePlayer);
        WriteScript("lets_a_rider_go_and_keeps_another.lua", kLetsARiderGoAndKeepsAnother);
        WriteScript("places_twins.lua", kPlacesTwins);
    }

    void TearDown() override
    {
        ClearFlags();
        ReadOnceSaveGameFixture::TearDown();
    }

    void ClearFlags()
    {
        Run("_G.ThroughTheGame = nil _G.CopiesOfCopies = nil _G.SameName = nil _G.Backwards = nil "
            "_G.InLayer = nil _G.ToTheGame = nil _G.Twins = nil _G.MountTwins = nil");
    }

    std::vector<Zemira::GameObject*> HeldAll(const char* table, int count) const
    {
        std::vector<Zemira::GameObject*> held;
        for (int i = 1; i <= count; ++i)
            held.push_back(Held(table, i));
        return held;
    }

    // The game objects the game keeps under that name, in its order.
    std::vector<Zemira::GameObject*> KeptByTheGameAll(const char* name) const
    {
        std::vector<Zemira::GameObject*> found;
        const Zemira::ManagedObjects& kept = game->GetManagedObjects();
        for (size_t i = 0; i < kept.GetCount(); ++i)
            if (kept.GetName(i) == Core::String(name))
                found.push_back(dynamic_cast<Zemira::GameObject*>(kept.GetObject(i)));
        return found;
    }

    // The table "enemies" of three, the second destroyed before the save:
    // the first and third name the live enemies they named (placed at 10
    // and 30), the second the ended one, and the layer holds three enemies.
    void ExpectTheEnemiesOfTheSecondDestroyed()
    {
        for (const int i : {1, 3})
        {
            SCOPED_TRACE("enemies[" + std::to_string(i) + "]");
            const Zemira::GameObject* held = Held("enemies", i);
            ASSERT_NE(held, nullptr);
            EXPECT_FALSE(held->HasLeftTheWorld());
            EXPECT_EQ(held->GetPosition().x, 10.0f * i) << "names another enemy";
        }
        ASSERT_NE(Held("enemies", 2), nullptr);
        EXPECT_TRUE(Held("enemies", 2)->HasLeftTheWorld());
        EXPECT_EQ(AllNamed("enemy").size(), 3u);
    }
};

// Three copies a level "Constructor" keeps in a table and puts into a layer,
// one of them (or none) destroyed before the save: after each load each
// place of the table holds the object of the layer it held when saved, live,
// once in the layer and whole where it is, and the destroyed one's place an
// object that ended, none of the layer; whatever order the copies were put
// in, whatever their names, whether each was made of the one before, which
// layer they went into, and whether the layer held an object of their name
// before. The save settles, and a refused read leaves the game as it was.
TEST_F(CopiesStandForTheirObjectsTest, CopiesKeptInATableAreTheObjectsTheyWereAfterLoads)
{
    const struct
    {
        const char* name;
        const char* flags;
        int destroyed;
        bool secondLayer;
        bool namesakeBefore;
    } cases[] = {
        {"in the order made", "", 0, false, false},
        {"the first destroyed", "", 1, false, false},
        {"the second destroyed", "", 2, false, false},
        {"the last destroyed", "", 3, false, false},
        {"put in backwards", "Backwards = true", 0, false, false},
        {"put in backwards, the template's name, through the game",
         "Backwards = true SameName = true ThroughTheGame = true", 1, false, false},
        {"copies of copies", "CopiesOfCopies = true", 2, false, false},
        {"copies of copies bearing the template's name", "CopiesOfCopies = true SameName = true", 1, false,
         false},
        {"in a second layer", "InLayer = 1", 1, true, false},
        {"after an object of their name", "", 0, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearFlags();
        Run(c.flags);
        auto start = [this, &c]
        {
            StartLevel();
            Zemira::Level* level = game->GetCurrentLevel();
            if (c.secondLayer)
                FrameworkTest::AddGridLayer(*level);
            if (c.namesakeBefore)
                Run("local level = Game:GetCurrentLevel() "
                    "local other = level:GetGameObjectsByName('template')[1]:Clone() "
                    "other:SetName('enemy') other:SetPosition(-40, 0) "
                    "level:GetLayer(0):AddGameObject(other)");
            level->SetScriptFile("keeps_enemies_in_a_table.lua");
            level->RunScript();
            harness.RunFrames(1);
            if (c.destroyed)
            {
                Held("enemies", c.destroyed)->Destroy();
                harness.RunFrames(1);
            }
        };
        start();
        const Zemira::Layer* layer = game->GetCurrentLevel()->GetLayer(c.secondLayer ? 1u : 0u);
        const std::string name = Held("enemies", 1)->GetName().c_str();
        const size_t named = AllNamed(name.c_str()).size();
        const size_t bodies = BodyCount();
        auto expectTheirObjects = [this, &c, &name, named, bodies]
        {
            const Zemira::Layer* layer = game->GetCurrentLevel()->GetLayer(c.secondLayer ? 1u : 0u);
            const std::vector<Zemira::GameObject*> inLevel = AllNamed(name.c_str());
            EXPECT_EQ(inLevel.size(), named);
            for (int i = 1; i <= 3; ++i)
            {
                SCOPED_TRACE("enemies[" + std::to_string(i) + "]");
                Zemira::GameObject* held = Held("enemies", i);
                ASSERT_NE(held, nullptr);
                const long inTheLevel = std::count(inLevel.begin(), inLevel.end(), held);
                if (i == c.destroyed)
                {
                    EXPECT_TRUE(held->HasLeftTheWorld())
                        << "names a live object: x " << held->GetPosition().x;
                    EXPECT_EQ(inTheLevel, 0);
                    continue;
                }
                EXPECT_FALSE(held->HasLeftTheWorld());
                EXPECT_EQ(inTheLevel, 1);
                EXPECT_EQ(held->GetLayer(), layer);
                EXPECT_EQ(held->GetPosition().x, 10.0f * i) << "names another enemy";
                ExpectWholeWhereItIs(held);
            }
            ExpectEveryPartOwned();
            EXPECT_EQ(BodyCount(), bodies);
        };
        expectTheirObjects();
        ASSERT_EQ(layer, Held("enemies", c.destroyed == 1 ? 2 : 1)->GetLayer());
        ExpectRefusedLoadsLeaveTheGameAsItWas(start);
        LoadAgainAndAgain(expectTheirObjects);
    }
}

// A copy a level "Constructor" mounted on one object and then on another:
// after each load its global names the rider of the second, the only one of
// its name, which the first carries not.
TEST_F(CopiesStandForTheirObjectsTest, ACopyMountedTwiceIsTheRiderOfTheLast)
{
    StartLevelScript("mounts_a_copy_twice.lua");
    ASSERT_NE(LevelGlobal("mover"), nullptr);
    ASSERT_EQ(Named("holder")->GetMounts().size(), 1u);
    ASSERT_TRUE(Named("player")->GetMounts().empty());
    auto expectTheOne = [this]
    {
        const Zemira::GameObject* mover = LevelGlobal("mover");
        ASSERT_NE(mover, nullptr);
        EXPECT_FALSE(mover->HasLeftTheWorld());
        ASSERT_EQ(Named("holder")->GetMounts().size(), 1u);
        EXPECT_EQ(Named("holder")->GetMounts()[0], mover) << "names a copy no rider stood for";
        EXPECT_TRUE(Named("player")->GetMounts().empty());
    };
    LoadAgainAndAgain(expectTheOne);
}

// The second of three copies a level "Constructor" keeps in a table
// destroyed, then an object handed to the game and another enemy put into
// the layer before the save: whatever id the game gives out next when the
// save is loaded (the copies made again may bear the ids of the file's
// objects, or that of the one destroyed, which no object of the file bears),
// each place of the table names the object it named when saved.
TEST_F(CopiesStandForTheirObjectsTest, CopiesAreTheirObjectsWhateverIdTheGameGivesOutNext)
{
    StartAnotherGame();
    ClearFlags();
    StartLevelScript("keeps_enemies_in_a_table.lua");
    Held("enemies", 2)->Destroy();
    harness.RunFrames(1);
    Run("local level = Game:GetCurrentLevel() "
        "local kept = level:GetGameObjectsByName('template')[1]:Clone() "
        "kept:SetName('kept') Game:AddManagedObject(kept, 'kept') "
        "local other = level:GetGameObjectsByName('template')[1]:Clone() "
        "other:SetName('enemy') other:SetPosition(-40, 0) level:GetLayer(0):AddGameObject(other)");
    harness.RunFrames(1);
    const uint32_t first = Held("enemies", 1)->GetID();
    const std::string saved = Saved();
    for (uint32_t next = 1; next <= first + 6; ++next)
    {
        SCOPED_TRACE("next id " + std::to_string(next));
        Zemira::GameObject::SetIdCounter(next);
        ASSERT_TRUE(Load(saved));
        harness.RunFrames(1);
        ExpectTheEnemiesOfTheSecondDestroyed();
    }
}

// Three copies a level "Constructor" keeps in a table and puts into its
// layer, the second destroyed, then an object that is not of the layer (a
// rider of the player, or one the game keeps) and another of the copies'
// name put into the layer: the ids of the last copy, that object and the
// other enemy could be those of the three copies too, but that object is
// none of them. After each load the table names the objects it named when
// saved.
TEST_F(CopiesStandForTheirObjectsTest, AnObjectOutsideTheLayerBearsNoIdOfTheCopies)
{
    const struct
    {
        const char* name;
        const char* between;
    } cases[] = {
        {"an object the game keeps",
         "between = Game:GetCurrentLevel():GetGameObjectsByName('template')[1]:Clone() "
         "between:SetName('kept') Game:AddManagedObject(between, 'kept')"},
        {"a rider of the player, a holder's copy", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartAnotherGame();
        ClearFlags();
        StartLevelScript("keeps_enemies_in_a_table.lua");
        Held("enemies", 2)->Destroy();
        harness.RunFrames(1);
        if (c.between)
        {
            Run(c.between);
        }
        else
        {
            Named("holder")->SetScriptFileName("holder_mounts_a_rider_on_the_player.lua");
            Named("holder")->RunScript(false);
        }
        Run("local level = Game:GetCurrentLevel() "
            "local other = level:GetGameObjectsByName('template')[1]:Clone() "
            "other:SetName('enemy') other:SetPosition(-40, 0) level:GetLayer(0):AddGameObject(other)");
        harness.RunFrames(1);
        const uint32_t first = Held("enemies", 1)->GetID();
        ASSERT_EQ(Held("enemies", 3)->GetID(), first + 2);
        const Zemira::GameObject* between =
            c.between ? LevelGlobal("between") : Named("player")->GetMounts().at(0);
        ASSERT_NE(between, nullptr);
        ASSERT_EQ(between->GetID(), first + 3);
        ASSERT_EQ(AllNamed("enemy").size(), 3u);
        auto expectTheirs = [this, &c]
        {
            ExpectTheEnemiesOfTheSecondDestroyed();
            // (A rider a script mounted stands in no layer: its parts are
            // owned by no object the level lists.)
            if (c.between)
                ExpectEveryPartOwned();
        };
        LoadAgainAndAgain(expectTheirs);
    }
}

// Three copies a level "Constructor" keeps in a table and hands to the game
// under one name, put in the order made or backwards; one moved and turned
// in play, and all three moved after the save (one without a body): after
// each load each place of the table holds the object the game keeps that it
// held when saved, which stands where its parts were saved, whole.
TEST_F(CopiesStandForTheirObjectsTest, ObjectsTheGameKeepsAreTheScriptsAndStandWhereTheyWereSaved)
{
    for (const char* flags : {"ToTheGame = true", "ToTheGame = true Backwards = true"})
    {
        SCOPED_TRACE(flags);
        // A game of its own: the game keeps what it was handed from level
        // to level.
        StartAnotherGame();
        ClearFlags();
        Run(flags);
        StartLevelScript("keeps_enemies_in_a_table.lua");
        const std::vector<Zemira::GameObject*> kept = KeptByTheGameAll("enemy");
        const std::vector<Zemira::GameObject*> held = HeldAll("enemies", 3);
        ASSERT_EQ(kept.size(), 3u);
        ASSERT_TRUE(held[2]->RemovePhysicalProperties());
        held[1]->SetPosition(Math::Point2D(25.0f, -15.0f));
        held[1]->SetRotationAngle(30.0f);
        harness.RunFrames(1);
        const std::string saved = Saved();
        for (Zemira::GameObject* object : held)
        {
            object->SetPosition(Math::Point2D(-70.0f, 70.0f));
            object->SetRotationAngle(-45.0f);
        }
        harness.RunFrames(1);
        auto expectWhereSaved = [this, &held]
        {
            EXPECT_EQ(KeptByTheGameAll("enemy").size(), 3u);
            const struct
            {
                float x, y, angle;
            } saved[] = {{10.0f, 5.0f, 0.0f}, {25.0f, -15.0f, 30.0f}, {30.0f, 5.0f, 0.0f}};
            for (int i = 1; i <= 3; ++i)
            {
                SCOPED_TRACE("enemies[" + std::to_string(i) + "]");
                const Zemira::GameObject* object = Held("enemies", i);
                EXPECT_EQ(object, held[i - 1]) << "names another object the game keeps";
                ASSERT_NE(object, nullptr);
                EXPECT_EQ(object->GetPosition().x, saved[i - 1].x);
                EXPECT_EQ(object->GetPosition().y, saved[i - 1].y);
                EXPECT_FLOAT_EQ(object->GetRotationAngle(), saved[i - 1].angle);
                const auto* shape = object->GetCollisionObject();
                ASSERT_NE(shape, nullptr);
                EXPECT_EQ(shape->GetOwner(), object);
                EXPECT_EQ(shape->GetPosition().x, saved[i - 1].x);
                EXPECT_FLOAT_EQ(shape->GetOrientation(), saved[i - 1].angle);
                if (i < 3)
                    ExpectWholeWhereItIs(object);
            }
            ExpectEveryPartOwned();
        };
        ASSERT_TRUE(Load(saved));
        expectWhereSaved();
        harness.RunFrames(1);
        expectWhereSaved();
        LoadAgainAndAgain(expectWhereSaved);
    }
}

// A save of a level whose "Constructor" puts two copies into its layer and
// hands two to the game, each pair kept in a table, loaded by a game that did
// not write it: every collision object and body is owned by an object that
// names it (the parts the save carries for the objects the game that wrote
// it kept go), the game keeps the two it was handed, the tables name those
// and the layer's, whole; the save settles and a refused read leaves that
// game as it was.
TEST_F(CopiesStandForTheirObjectsTest, AGameThatDidNotWriteASaveLoadsItWhole)
{
    StartLevelScript("places_two_and_gives_two.lua");
    ASSERT_EQ(KeptByTheGameAll("given").size(), 2u);
    const std::string written = Saved();
    StartAnotherGame();
    ASSERT_TRUE(game->GetManagedObjects().GetCount() == 0u);
    auto expectWhole = [this]
    {
        const std::vector<Zemira::GameObject*> kept = KeptByTheGameAll("given");
        ASSERT_EQ(kept.size(), 2u) << "the game keeps what the save's scripts handed it";
        for (int i = 1; i <= 2; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(Held("given", i), kept[i - 1]);
            ExpectWholeWhereItIs(kept[i - 1]);
            EXPECT_EQ(kept[i - 1]->GetPosition().x, -10.0f * i);
            Zemira::GameObject* placed = Held("placed", i);
            ASSERT_NE(placed, nullptr);
            const std::vector<Zemira::GameObject*> inLevel = AllNamed("placed");
            EXPECT_EQ(std::count(inLevel.begin(), inLevel.end(), placed), 1);
            ExpectWholeWhereItIs(placed);
            EXPECT_EQ(placed->GetPosition().x, 10.0f * i);
        }
        Zemira::GameObject* marker = LevelGlobal("marker");
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker, Named("marker"));
        ExpectWholeWhereItIs(marker);
        ExpectEveryPartOwned();
    };
    ASSERT_TRUE(Load(written));
    harness.RunFrames(1);
    expectWhole();
    ExpectRefusedLoadsLeaveTheGameAsItWas(
        [this, &written]
        {
            StartAnotherGame();
            ASSERT_TRUE(Load(written));
        });
    LoadAgainAndAgain(expectWhole);
}

// An object the game that wrote a save kept, handed over by no "Constructor"
// and the only one of its collision layer (its collision object the layer's
// first, its body the file's last): a game that keeps nothing of it loads the
// save with every collision object and body owned, those of that object gone.
TEST_F(CopiesStandForTheirObjectsTest, AGameThatDidNotWriteASaveTakesNoneOfItsKeptObjectsParts)
{
    StartLevel();
    Zemira::Layer* second = FrameworkTest::AddGridLayer(*game->GetCurrentLevel());
    Zemira::Sprite* late = NewSprite("late");
    FrameworkTest::AddActorCollision(*late, *second, FrameworkTest::MakeCircleActor(*game, 4.0f));
    ASSERT_TRUE(late->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0));
    game->AddManagedObject(late, "late");
    harness.RunFrames(1);
    ASSERT_NE(late->GetCollisionObject(), nullptr);
    const size_t bodies = BodyCount();
    const std::string written = Saved();
    StartAnotherGame();
    for (int load = 1; load <= 2; ++load)
    {
        SCOPED_TRACE(load);
        ASSERT_TRUE(Load(written));
        harness.RunFrames(1);
        EXPECT_EQ(game->GetManagedObjects().GetCount(), 0u);
        ExpectEveryPartOwned();
        EXPECT_EQ(BodyCount(), bodies - 1);
    }
}

// Two scripts that put copies of one name into one layer, one that ran
// first (a sprite's or a particle emitter's) and the level's, each keeping
// them in a table: after each load each table names the objects its script
// made, though the two scripts made theirs again with other numbers between
// them than when they first ran.
TEST_F(CopiesStandForTheirObjectsTest, EachScriptsCopiesAreItsOwnAfterLoads)
{
    for (const bool emitter : {false, true})
    {
        SCOPED_TRACE(emitter ? "an emitter's script first" : "a sprite's script first");
        StartLevel();
        if (emitter)
        {
            Zemira::ParticleEmitter* own = AddScriptableEmitter();
            own->SetScriptName("holder_keeps_two_in_a_table.lua");
            own->RunScript();
        }
        else
        {
            Named("holder")->SetScriptFileName("holder_keeps_two_in_a_table.lua");
            Named("holder")->RunScript(false);
        }
        Run("local filler = {} for i = 1, 4 do "
            "filler[i] = Game:GetCurrentLevel():GetGameObjectsByName('player')[1]:Clone() end");
        game->GetCurrentLevel()->SetScriptFile("keeps_enemies_in_a_table.lua");
        game->GetCurrentLevel()->RunScript();
        harness.RunFrames(1);
        auto firstScript = [this, emitter]
        {
            if (!emitter)
                return Named("holder")->GetScript();
            auto* smoke = dynamic_cast<Zemira::ParticleSystem*>(Named("smoke"));
            return smoke && smoke->GetEmitter() ? smoke->GetEmitter()->GetScript() : nullptr;
        };
        auto expectTheirs = [this, &firstScript]
        {
            ASSERT_NE(firstScript(), nullptr);
            for (int i = 1; i <= 2; ++i)
            {
                SCOPED_TRACE("mine[" + std::to_string(i) + "]");
                Zemira::GameObject* object = Held("mine", i, firstScript());
                ASSERT_NE(object, nullptr);
                EXPECT_FALSE(object->HasLeftTheWorld());
                EXPECT_EQ(object->GetPosition().x, -10.0f * i);
                ExpectWholeWhereItIs(object);
            }
            for (int i = 1; i <= 3; ++i)
            {
                SCOPED_TRACE("enemies[" + std::to_string(i) + "]");
                Zemira::GameObject* object = Held("enemies", i);
                ASSERT_NE(object, nullptr);
                EXPECT_FALSE(object->HasLeftTheWorld());
                EXPECT_EQ(object->GetPosition().x, 10.0f * i);
                ExpectWholeWhereItIs(object);
            }
            EXPECT_EQ(AllNamed("enemy").size(), 5u);
            ExpectEveryPartOwned();
        };
        expectTheirs();
        LoadAgainAndAgain(expectTheirs);
    }
}

// Parts the file carries that no object owns once it is taken go, but not
// those a record of the file names (the collision object and body of a
// camera only a viewport holds) nor a body a joint links (that of a copy kept in a global, which
// the save writes for the joint's sake).
TEST_F(CopiesStandForTheirObjectsTest, APartARecordNamesOrAJointLinksStays)
{
    StartLevelScript("hides_a_copy.lua");
    auto* camera = new Zemira::Camera(45.0f);
    camera->SetName("side camera");
    camera->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
    FrameworkTest::AddActorCollision(*camera, *game->GetCurrentLevel()->GetLayer(0u),
                                     FrameworkTest::MakeCircleActor(*game, 3.0f));
    auto* viewport = new Zemira::Viewport(0, 0, 32, 24);
    viewport->SetCamera(camera);
    game->GetCurrentLevel()->AddViewport(viewport);
    auto* hidden =
        dynamic_cast<Zemira::GameObject*>(GlobalObject(game->GetCurrentLevel()->GetScript(), "hidden"));
    ASSERT_NE(hidden, nullptr);
    Physics2D::PhysicsEngine* physics = game->GetPhysicsEngine();
    auto* nail = new Physics2D::JointNail();
    ASSERT_NE(physics->AddJoint(hidden->GetPhysicsId(), Named("template")->GetPhysicsId(), nail), nullptr);
    harness.RunFrames(1);
    const std::string saved = Saved();
    for (int load = 1; load <= 2; ++load)
    {
        SCOPED_TRACE(load);
        ASSERT_TRUE(Load(saved));
        const Zemira::Viewport* side = game->GetCurrentLevel()->GetViewport(1u);
        ASSERT_NE(side, nullptr);
        ASSERT_NE(side->GetCamera(), nullptr);
        EXPECT_NE(game->GetPhysicsEngine()->GetRigidBody(side->GetCamera()->GetPhysicsId()), nullptr)
            << "the body of the camera went";
        EXPECT_NE(side->GetCamera()->GetCollisionObject(), nullptr)
            << "the collision object of the camera went";
        const auto& joints = game->GetPhysicsEngine()->GetJointList();
        ASSERT_EQ(joints.size(), 1u);
        const Physics2D::RigidBody* anchor = game->GetPhysicsEngine()->GetOwnStaticBody();
        EXPECT_NE(joints[0]->GetBody1(), anchor) << "the body the joint links went";
        EXPECT_NE(joints[0]->GetBody2(), anchor);
    }
}

// A copy a level "Constructor" keeps in a global and mounts on the player,
// saved while the player's body carries it and its own body moves it too:
// each load gives it back riding the player, whole, where it was saved and
// as fast; two loads of that save move on alike, and the save settles.
TEST_F(CopiesStandForTheirObjectsTest, ARiderOfAMovingPlayerComesBackWhereItWasSaved)
{
    StartLevel();
    ASSERT_TRUE(Named("player")->AddPhysicalProperties(
        Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0));
    game->GetCurrentLevel()->SetScriptFile("mounts_a_rider_on_the_player.lua");
    game->GetCurrentLevel()->RunScript();
    harness.RunFrames(1);
    ASSERT_NE(LevelGlobal("rider"), nullptr);
    ASSERT_TRUE(Named("player")->SetVelocity(Math::Vector2D(30.0f, 12.0f)));
    ASSERT_TRUE(LevelGlobal("rider")->SetVelocity(Math::Vector2D(-5.0f, 3.0f)));
    harness.RunFrames(3);
    const Math::Point2D riderAt = LevelGlobal("rider")->GetPosition();
    const Math::Point2D playerAt = Named("player")->GetPosition();
    ASSERT_NE(riderAt.x, 5.0f) << "the rider did not move";
    auto expectRiding = [this]
    {
        Zemira::GameObject* rider = LevelGlobal("rider");
        ASSERT_NE(rider, nullptr);
        EXPECT_EQ(rider->GetMountSupport(), Named("player"));
        ExpectWholeWhereItIs(rider);
        const Physics2D::RigidBody* body =
            game->GetPhysicsEngine()->GetRigidBody(Named("player")->GetPhysicsId());
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetPosition().x, Named("player")->GetPosition().x);
        ExpectEveryPartOwned({rider});
    };
    const std::string saved = Saved();
    std::vector<std::string> movedOn;
    for (int load = 1; load <= 2; ++load)
    {
        SCOPED_TRACE("load " + std::to_string(load));
        ASSERT_TRUE(Load(saved));
        expectRiding();
        EXPECT_EQ(LevelGlobal("rider")->GetPosition().x, riderAt.x);
        EXPECT_EQ(LevelGlobal("rider")->GetPosition().y, riderAt.y);
        EXPECT_EQ(Named("player")->GetPosition().x, playerAt.x);
        Math::Vector2D velocity;
        ASSERT_TRUE(LevelGlobal("rider")->GetVelocity(velocity));
        EXPECT_EQ(velocity.x, -5.0f);
        ASSERT_TRUE(Named("player")->GetVelocity(velocity));
        EXPECT_EQ(velocity.x, 30.0f);
        harness.RunFrames(4);
        movedOn.push_back(Saved());
        EXPECT_NE(LevelGlobal("rider")->GetPosition().x, riderAt.x) << "the rider stands still";
        expectRiding();
    }
    EXPECT_TRUE(movedOn[0] == movedOn[1]) << ::Test::FirstStateDifference(movedOn[0], movedOn[1]);
    LoadAgainAndAgain(expectRiding);
}

// Saves the engine wrote before a save carried what became of the objects
// scripts made load as they did: the copies a "Constructor" keeps in a table
// and puts into its layer (the second destroyed before the save) are the
// layer's objects, the second one an object that ended; copies it handed to
// the game, loaded by a game that did not write the save, are the game's,
// where the "Constructor" put them. From the first load on, the save carries
// that record, and settles.
TEST_F(CopiesStandForTheirObjectsTest, SavesWrittenBeforeRunsWereCarriedLoadAsBefore)
{
    auto readSave = [](const char* name)
    {
        std::ifstream in(std::string(FRAMEWORK_SAVES_DATA_DIR "/") + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string enemies = readSave("enemies_in_a_table_before_runs.save");
    ASSERT_FALSE(enemies.empty());
    ASSERT_EQ(enemies.find("ZMADEOBJ"), std::string::npos);
    ClearFlags();
    auto expectTheEnemies = [this]
    {
        EXPECT_EQ(AllNamed("enemy").size(), 2u);
        for (const int i : {1, 3})
        {
            SCOPED_TRACE("enemies[" + std::to_string(i) + "]");
            Zemira::GameObject* held = Held("enemies", i);
            ASSERT_NE(held, nullptr);
            EXPECT_FALSE(held->HasLeftTheWorld());
            EXPECT_EQ(held->GetPosition().x, 10.0f * i) << "names another enemy";
            ExpectWholeWhereItIs(held);
        }
        ASSERT_NE(Held("enemies", 2), nullptr);
        EXPECT_TRUE(Held("enemies", 2)->HasLeftTheWorld());
        ExpectEveryPartOwned();
    };
    ASSERT_TRUE(Load(enemies));
    harness.RunFrames(1);
    expectTheEnemies();
    EXPECT_NE(Saved().find("ZMADEOBJ"), std::string::npos);
    LoadAgainAndAgain(expectTheEnemies);

    const std::string given = readSave("two_placed_two_given_before_runs.save");
    ASSERT_FALSE(given.empty());
    ASSERT_EQ(given.find("ZMADEOBJ"), std::string::npos);
    StartAnotherGame();
    auto expectTheGiven = [this]
    {
        const std::vector<Zemira::GameObject*> kept = KeptByTheGameAll("given");
        ASSERT_EQ(kept.size(), 2u);
        for (int i = 1; i <= 2; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(Held("given", i), kept[i - 1]);
            EXPECT_EQ(kept[i - 1]->GetPosition().x, -10.0f * i);
            ExpectWholeWhereItIs(kept[i - 1]);
            ASSERT_NE(Held("placed", i), nullptr);
            EXPECT_EQ(Held("placed", i)->GetPosition().x, 10.0f * i);
            ExpectWholeWhereItIs(Held("placed", i));
        }
        ExpectEveryPartOwned();
    };
    ASSERT_TRUE(Load(given));
    harness.RunFrames(1);
    expectTheGiven();
    LoadAgainAndAgain(expectTheGiven);
}

// A copy a "Constructor" mounted on the player and let go of as a save that
// carries nothing of its runs is read (the player carrying a rider of that
// name, of its layer): the copy it keeps afterwards, made where the first
// was, is put nowhere, and stands for no rider.
TEST_F(CopiesStandForTheirObjectsTest, ACopyLetGoOfAsTheFileIsReadLeavesNoPlaceToTheNext)
{
    StartLevelScript("lets_a_rider_go_and_keeps_another.lua");
    Run("local level = Game:GetCurrentLevel() "
        "local rider = level:GetGameObjectsByName('template')[1]:Clone() rider:SetName('rider') "
        "level:GetLayer(0):AddGameObject(rider) level:GetGameObjectsByName('player')[1]:Mount(rider)");
    harness.RunFrames(1);
    const std::string saved = Saved();
    const std::string before = saved.substr(0, saved.find("ZMADEOBJ"));
    for (int load = 1; load <= 3; ++load)
    {
        SCOPED_TRACE(load);
        ASSERT_TRUE(Load(before));
        harness.RunFrames(1);
        const Zemira::GameObject* kept = LevelGlobal("kept");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->GetMountSupport(), nullptr) << "the copy kept stands for the player's rider";
        ASSERT_EQ(Named("player")->GetMounts().size(), 1u);
        EXPECT_NE(Named("player")->GetMounts()[0], kept);
    }
}

// Copies of one name a level "Constructor" puts into its layer, or mounts
// on an object of the file, as the file is read, where the file has no
// object of that name there (its run made none when it first ran, so the
// save says nothing of them; the mounted ones still ride as the copies are
// matched): the file's layer holds none of them, and each stays itself,
// none standing for another, its parts its own.
TEST_F(CopiesStandForTheirObjectsTest, CopiesOfOneNameTheSaveSaysNothingOfStandForNoneOfEachOther)
{
    for (const bool mount : {false, true})
    {
        SCOPED_TRACE(mount ? "mounted" : "placed");
        ClearFlags();
        if (mount)
            Run("_G.MountTwins = true");
        StartLevelScript("places_twins.lua");
        ASSERT_TRUE(AllNamed("twin").empty());
        Run("_G.Twins = 3");
        const std::string saved = Saved();
        for (int load = 1; load <= 2; ++load)
        {
            SCOPED_TRACE(load);
            ASSERT_TRUE(Load(saved));
            harness.RunFrames(1);
            EXPECT_TRUE(AllNamed("twin").empty());
            EXPECT_TRUE(Named("template")->GetMounts().empty());
            std::vector<Zemira::GameObject*> twins;
            for (int i = 1; i <= 3; ++i)
            {
                SCOPED_TRACE("twins[" + std::to_string(i) + "]");
                Zemira::GameObject* twin = Held("twins", i);
                ASSERT_NE(twin, nullptr);
                twins.push_back(twin);
                EXPECT_EQ(twin->GetPosition().x, 10.0f * i) << "names another twin";
            }
            EXPECT_EQ(std::set<Zemira::GameObject*>(twins.begin(), twins.end()).size(), 3u)
                << "a twin stands for another";
            ExpectEveryPartOwned(twins);
        }
    }
}
} // namespace ReadOnceSaveGame
