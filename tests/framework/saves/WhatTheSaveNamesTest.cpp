// After a save game loads, what a script's values name is what the save
// says: an object a "Constructor" made again stands for the object the same
// run made when it first ran (however many more of its name came later, and
// whichever of them ended), one whose object had ended before the save names
// no live object, and the objects the game keeps come back whole and where
// they were saved, whichever level or game loads the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/saves/Zemira_MadeObjectsRecord.h"
#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"

namespace ReadOnceSaveGame
{
namespace
{
// A level script that copies its template twice (x 10 and 20) into its
// layer and keeps the grunts in a table; in play, when told, it spawns two
// more of their name (x 30 and 40) that it keeps nowhere, or destroys the
// first it keeps.
const char* const kKeepsTwoGrunts = R"lua(
  function Constructor()
    local template = self:GetGameObjectsByName("template")[1]
    grunts = {}
    for i = 1, 2 do
      grunts[i] = template:Clone()
      grunts[i]:SetName("grunt")
      grunts[i]:SetPosition(10 * i, 5)
      self:GetLayer(0):AddGameObject(grunts[i])
    end
  end
  function Update()
    if _G.SpawnTwoMore then
      _G.SpawnTwoMore = nil
      local template = self:GetGameObjectsByName("template")[1]
      for i = 3, 4 do
        local grunt = template:Clone()
        grunt:SetName("grunt")
        grunt:SetPosition(10 * i, 5)
        self:GetLayer(0):AddGameObject(grunt)
      end
    end
    if _G.DestroyTheFirst then
      _G.DestroyTheFirst = nil
      grunts[1]:Destroy()
    end
  end
)lua";
// A level script that keeps a copy of the level's first door in a global and
// puts it into its layer; in play, when told, it ends it.
const char* const kKeepsAnExtraDoor = R"lua(
  function Constructor()
    extra = self:GetGameObjectsByName("door")[1]:Clone()
    extra:SetPosition(0, -30)
    self:GetLayer(0):AddGameObject(extra)
  end
  function Update()
    if _G.EndTheExtra then
      _G.EndTheExtra = nil
      extra:Destroy()
    end
  end
)lua";
// A level script that hands the game two copies of its template, each under
// a name of its own, and keeps them in globals.
const char* const kHandsTheGameTwo = R"lua(
  function Constructor()
    local template = self:GetGameObjectsByName("template")[1]
    first = template:Clone()
    first:SetName("first")
    first:SetPosition(-20, 10)
    Game:AddManagedObject(first, "first")
    second = template:Clone()
    second:SetName("second")
    second:SetPosition(20, 10)
    Game:AddManagedObject(second, "second")
  end
)lua";
} // namespace

class WhatTheSaveNamesTest : public ReadOnceSaveGameFixture
{
protected:
    void SetUp() override
    {
        ReadOnceSaveGameFixture::SetUp();
        WriteScript("keeps_two_grunts.lua", kKeepsTwoGrunts);
        WriteScript("keeps_an_extra_door.lua", kKeepsAnExtraDoor);
        WriteScript("hands_the_game_two.lua", kHandsTheGameTwo);
    }

    void TearDown() override
    {
        Run("_G.SpawnTwoMore = nil _G.DestroyTheFirst = nil _G.EndTheExtra = nil");
        ReadOnceSaveGameFixture::TearDown();
    }

    // The game object at that place of a table the level script keeps.
    Zemira::GameObject* Held(const char* table, int index) const
    {
        lua_State* thread = game->GetCurrentLevel()->GetScript()->GetThread();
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

    // Another game, which did not write the saves made so far.
    void StartAnotherGame()
    {
        harness.Adopt(nullptr);
        StartGame();
    }
};

// A "Constructor" copies the template twice into its layer and keeps the
// grunts in a table; in play two more of their name come (kept nowhere),
// and the first kept may be destroyed, before or after them. After each load
// the table names the grunts it named, at x 10 and 20, live and whole (the
// first, when destroyed, an object that ended); the save settles, and a
// refused read leaves the game as it was.
TEST_F(WhatTheSaveNamesTest, ATablesGruntsAreItsOwnThoughMoreOfTheirNameCameLater)
{
    const struct
    {
        const char* name;
        const char* before;
        const char* after;
    } cases[] = {
        {"two more", "_G.SpawnTwoMore = true", nullptr},
        {"the first destroyed, then two more", "_G.DestroyTheFirst = true", "_G.SpawnTwoMore = true"},
        {"two more, then the first destroyed", "_G.SpawnTwoMore = true", "_G.DestroyTheFirst = true"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool destroyed = std::string(c.name).find("destroyed") != std::string::npos;
        auto start = [this, &c]
        {
            StartLevelScript("keeps_two_grunts.lua");
            for (const char* step : {c.before, c.after})
            {
                if (!step)
                    continue;
                Run(step);
                harness.RunFrames(2);
            }
        };
        start();
        ASSERT_EQ(AllNamed("grunt").size(), destroyed ? 3u : 4u);
        const size_t bodies = BodyCount();
        auto expectTheirGrunts = [this, destroyed, bodies]
        {
            EXPECT_EQ(AllNamed("grunt").size(), destroyed ? 3u : 4u);
            for (int i = 1; i <= 2; ++i)
            {
                SCOPED_TRACE("grunts[" + std::to_string(i) + "]");
                Zemira::GameObject* grunt = Held("grunts", i);
                ASSERT_NE(grunt, nullptr);
                const std::vector<Zemira::GameObject*> inLevel = AllNamed("grunt");
                const long inTheLevel = std::count(inLevel.begin(), inLevel.end(), grunt);
                if (i == 1 && destroyed)
                {
                    EXPECT_TRUE(grunt->HasLeftTheWorld())
                        << "names a live grunt at x " << grunt->GetPosition().x;
                    EXPECT_EQ(inTheLevel, 0);
                    continue;
                }
                EXPECT_FALSE(grunt->HasLeftTheWorld());
                EXPECT_EQ(inTheLevel, 1);
                EXPECT_EQ(grunt->GetPosition().x, 10.0f * i) << "names another grunt";
                ExpectWholeWhereItIs(grunt);
            }
            ExpectEveryPartOwned();
            EXPECT_EQ(BodyCount(), bodies);
        };
        LoadAgainAndAgain(expectTheirGrunts);
        ExpectRefusedLoadsLeaveTheGameAsItWas(start);
        LoadAgainAndAgain(expectTheirGrunts);
    }
}

// A "Constructor" keeps a copy of the level's first door in a global and
// puts it into its layer, beside another door; the script ends the copy in
// play. After each load the global names an object that ended, and both
// doors of the level are live and are not it.
TEST_F(WhatTheSaveNamesTest, ACopyThatEndedBeforeTheSaveNamesNoLiveObject)
{
    auto start = [this]
    {
        StartLevel();
        Run("local level = Game:GetCurrentLevel() "
            "for i = 1, 2 do local door = level:GetGameObjectsByName('template')[1]:Clone() "
            "door:SetName('door') door:SetPosition(-50 * i, 0) level:GetLayer(0):AddGameObject(door) end");
        game->GetCurrentLevel()->SetScriptFile("keeps_an_extra_door.lua");
        game->GetCurrentLevel()->RunScript();
        harness.RunFrames(1);
        ASSERT_EQ(AllNamed("door").size(), 3u);
        Run("_G.EndTheExtra = true");
        harness.RunFrames(2);
    };
    start();
    ASSERT_EQ(AllNamed("door").size(), 2u);
    ASSERT_TRUE(LevelGlobal("extra")->HasLeftTheWorld());
    auto expectEnded = [this]
    {
        const Zemira::GameObject* extra = LevelGlobal("extra");
        ASSERT_NE(extra, nullptr);
        EXPECT_TRUE(extra->HasLeftTheWorld()) << "names a live door at x " << extra->GetPosition().x;
        const std::vector<Zemira::GameObject*> doors = AllNamed("door");
        ASSERT_EQ(doors.size(), 2u);
        for (const Zemira::GameObject* door : doors)
        {
            EXPECT_NE(door, extra);
            EXPECT_FALSE(door->HasLeftTheWorld());
            ExpectWholeWhereItIs(door);
        }
        ExpectEveryPartOwned();
    };
    LoadAgainAndAgain(expectEnded);
    ExpectRefusedLoadsLeaveTheGameAsItWas(start);
    LoadAgainAndAgain(expectEnded);
}

// A "Constructor" hands the game two copies under names of their own, which
// are moved and turned in play; the save is loaded from another level,
// where they had lost their collision objects and bodies: after each load
// they are the game's objects the globals name, whole, where they were saved.
TEST_F(WhatTheSaveNamesTest, TheObjectsTheGameKeepsComeBackWholeWhereSavedFromAnotherLevel)
{
    StartAnotherGame();
    StartLevelScript("hands_the_game_two.lua");
    Zemira::GameObject* first = LevelGlobal("first");
    Zemira::GameObject* second = LevelGlobal("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->SetPosition(Math::Point2D(-35.0f, 25.0f));
    second->SetPosition(Math::Point2D(45.0f, -5.0f));
    second->SetRotationAngle(40.0f);
    harness.RunFrames(1);
    const std::string saved = Saved();
    StartLevel();
    ASSERT_EQ(first->GetCollisionObject(), nullptr);
    auto expectWhereSaved = [this, first, second]
    {
        EXPECT_EQ(LevelGlobal("first"), first);
        EXPECT_EQ(LevelGlobal("second"), second);
        EXPECT_EQ(KeptByTheGame("first"), first);
        EXPECT_EQ(KeptByTheGame("second"), second);
        EXPECT_EQ(game->GetManagedObjects().GetCount(), 2u);
        ExpectWholeWhereItIs(first);
        ExpectWholeWhereItIs(second);
        EXPECT_EQ(first->GetPosition().x, -35.0f);
        EXPECT_EQ(first->GetPosition().y, 25.0f);
        EXPECT_EQ(second->GetPosition().x, 45.0f);
        EXPECT_FLOAT_EQ(second->GetRotationAngle(), 40.0f);
        ExpectEveryPartOwned();
    };
    ASSERT_TRUE(Load(saved));
    harness.RunFrames(1);
    expectWhereSaved();
    ExpectRefusedLoadsLeaveTheGameAsItWas(
        [this, &saved]
        {
            StartLevel();
            ASSERT_TRUE(Load(saved));
        });
    LoadAgainAndAgain(expectWhereSaved);
}

// The same save loaded by a new game, which keeps nothing: the game keeps
// the read's copies, each under its name, whole and where its object was
// saved (not where the "Constructor" put it), the globals naming them.
TEST_F(WhatTheSaveNamesTest, ANewGameKeepsTheReadsCopiesWholeWhereTheirObjectsWereSaved)
{
    StartLevelScript("hands_the_game_two.lua");
    LevelGlobal("first")->SetPosition(Math::Point2D(-35.0f, 25.0f));
    LevelGlobal("second")->SetPosition(Math::Point2D(45.0f, -5.0f));
    LevelGlobal("second")->SetRotationAngle(40.0f);
    harness.RunFrames(1);
    const std::string saved = Saved();
    StartAnotherGame();
    auto expectWhereSaved = [this]
    {
        ASSERT_EQ(game->GetManagedObjects().GetCount(), 2u);
        Zemira::GameObject* first = KeptByTheGame("first");
        Zemira::GameObject* second = KeptByTheGame("second");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(LevelGlobal("first"), first);
        EXPECT_EQ(LevelGlobal("second"), second);
        ExpectWholeWhereItIs(first);
        ExpectWholeWhereItIs(second);
        EXPECT_EQ(first->GetPosition().x, -35.0f) << "stands where the Constructor put it";
        EXPECT_EQ(first->GetPosition().y, 25.0f);
        EXPECT_EQ(second->GetPosition().x, 45.0f);
        EXPECT_FLOAT_EQ(second->GetRotationAngle(), 40.0f);
        ExpectEveryPartOwned();
    };
    ASSERT_TRUE(Load(saved));
    harness.RunFrames(1);
    expectWhereSaved();
    ExpectRefusedLoadsLeaveTheGameAsItWas(
        [this, &saved]
        {
            StartAnotherGame();
            ASSERT_TRUE(Load(saved));
        });
    LoadAgainAndAgain(expectWhereSaved);
}

// What a save carries after its last field is read where it follows: from a
// file of its own, which must end where the save does (other bytes after it
// refuse the file, as after a save that carries none), and from a stream
// that goes on after the save, whose other bytes are left alone.
TEST_F(WhatTheSaveNamesTest, WhatASaveCarriesAfterItsLastFieldIsReadWhereItFollows)
{
    StartLevelScript("keeps_two_grunts.lua");
    Run("_G.SpawnTwoMore = true");
    harness.RunFrames(2);
    // As a loaded game saves it (which each load below saves again).
    ASSERT_TRUE(Load(Saved()));
    harness.RunFrames(1);
    const std::string withRecord = Saved();
    const size_t record = withRecord.find("ZMADEOBJ");
    ASSERT_NE(record, std::string::npos);
    const std::string without = withRecord.substr(0, record);
    auto expectTheGrunts = [this]
    {
        for (int i = 1; i <= 2; ++i)
        {
            const Zemira::GameObject* grunt = Held("grunts", i);
            ASSERT_NE(grunt, nullptr);
            EXPECT_FALSE(grunt->HasLeftTheWorld());
            EXPECT_EQ(grunt->GetPosition().x, 10.0f * i) << "names another grunt";
        }
    };
    const std::string path = ::testing::TempDir() + "what_a_save_carries.save";
    const struct
    {
        const char* name;
        std::string bytes;
        bool fromAFile;
    } loads[] = {
        {"a file", withRecord, true},
        {"a file without the record", without, true},
        {"a stream going on after the record", withRecord + "more of the stream", false},
        {"a stream going on after a save without the record", without + "more of the stream", false},
    };
    for (const auto& load : loads)
    {
        SCOPED_TRACE(load.name);
        bool loaded = false;
        if (load.fromAFile)
        {
            std::ofstream(path, std::ios::binary) << load.bytes;
            loaded = game->LoadFromFile(path.c_str());
        }
        else
        {
            loaded = Load(load.bytes);
        }
        ASSERT_TRUE(loaded);
        harness.RunFrames(1);
        ExpectEveryPartOwned();
        // (A save without it is matched as saves were before.)
        if (load.bytes.find("ZMADEOBJ") == std::string::npos)
            continue;
        expectTheGrunts();
        EXPECT_TRUE(Saved() == withRecord) << ::Test::FirstStateDifference(Saved(), withRecord);
    }
    const std::string before = ::Test::WholeGameState(*game);
    for (const std::string& bytes : {withRecord + "more", without + "more"})
    {
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_FALSE(game->LoadFromFile(path.c_str()));
        EXPECT_TRUE(::Test::WholeGameState(*game) == before);
    }
    std::remove(path.c_str());
}

// What a save carries after its last field naming a place of its object
// table that holds no object read (for a holder, or for an object a run
// made), or an object that is no game object: the file is refused, and the
// running game stays as it was.
TEST_F(WhatTheSaveNamesTest, WhatASaveCarriesNamingNoObjectOfItRefusesIt)
{
    StartLevelScript("keeps_two_grunts.lua");
    const std::string saved = Saved();
    const size_t at = saved.find("ZMADEOBJ");
    ASSERT_NE(at, std::string::npos);
    Core::MemoryFile written(saved.data() + at, static_cast<uint32_t>(saved.size() - at));
    Zemira::MadeObjectsRecord record;
    record.Read(written);
    ASSERT_FALSE(written.HasFailed());
    ASSERT_EQ(record.runs.size(), 1u);
    ASSERT_EQ(record.runs[0].made.size(), 2u);
    ASSERT_EQ(record.runs[0].made[0].fate, Zemira::MadeObjectsRecord::Fate::OfTheSave);
    const uint32_t nowhere = 1u << 30;
    const struct
    {
        const char* name;
        std::function<void(Zemira::MadeObjectsRecord&)> damage;
    } cases[] = {
        {"a holder at a place that holds nothing",
         [&](auto& damaged) { damaged.runs[0].holderPlace = nowhere; }},
        {"an object made at a place that holds nothing",
         [&](auto& damaged) { damaged.runs[0].made[0].place = nowhere; }},
        {"an object made at the level's place",
         [&](auto& damaged) { damaged.runs[0].made[0].place = damaged.runs[0].holderPlace; }},
    };
    const std::string before = ::Test::WholeGameState(*game);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zemira::MadeObjectsRecord damaged = record;
        c.damage(damaged);
        Core::MemoryFile rewritten;
        damaged.Write(rewritten);
        const std::string bytes =
            saved.substr(0, at) +
            std::string(reinterpret_cast<const char*>(rewritten.GetData()), rewritten.GetSize());
        EXPECT_FALSE(Load(bytes));
        EXPECT_TRUE(::Test::WholeGameState(*game) == before);
    }
}
} // namespace ReadOnceSaveGame
