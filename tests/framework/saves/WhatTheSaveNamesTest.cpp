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
// puts it into its layer (unless it keeps it only in the global); in play,
// when told, it ends it.
const char* const kKeepsAnExtraDoor = R"lua(
  function Constructor()
    extra = self:GetGameObjectsByName("door")[1]:Clone()
    extra:SetPosition(0, -30)
    if not _G.OnlyInAGlobal then self:GetLayer(0):AddGameObject(extra) end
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
// A level script that puts a copy of its template into its layer, or of its
// camera when the scripts share CloneTheCamera, and keeps it in a global.
const char* const kCopiesTheTemplateOrTheCamera = R"lua(
  function Constructor()
    local name = "template"
    if _G.CloneTheCamera then name = "camera" end
    made = self:GetGameObjectsByName(name)[1]:Clone()
    made:SetName("made")
    self:GetLayer(0):AddGameObject(made)
  end
)lua";
// A level script that puts PackSize copies of its template (two unless the
// scripts share another number) into its layer, or hands them to the game
// (PackToTheGame), kept in a table.
const char* const kKeepsAPack = R"lua(
  function Constructor()
    local template = self:GetGameObjectsByName("template")[1]
    pack = {}
    for i = 1, (_G.PackSize or 2) do
      pack[i] = template:Clone()
      pack[i]:SetName("wolf")
      pack[i]:SetPosition(10 * i, 30)
      if _G.PackToTheGame then Game:AddManagedObject(pack[i], "wolf")
      else self:GetLayer(0):AddGameObject(pack[i]) end
    end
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
        WriteScript("copies_the_template_or_the_camera.lua", kCopiesTheTemplateOrTheCamera);
        WriteScript("keeps_a_pack.lua", kKeepsAPack);
    }

    void TearDown() override
    {
        Run("_G.SpawnTwoMore = nil _G.DestroyTheFirst = nil _G.EndTheExtra = nil _G.OnlyInAGlobal = nil "
            "_G.CloneTheCamera = nil _G.PackSize = nil _G.PackToTheGame = nil");
        ReadOnceSaveGameFixture::TearDown();
    }

    // The two the level script hands the game, moved and turned, saved.
    std::string MoveTheTwoAndSave()
    {
        LevelGlobal("first")->SetPosition(Math::Point2D(-35.0f, 25.0f));
        LevelGlobal("second")->SetPosition(Math::Point2D(45.0f, -5.0f));
        LevelGlobal("second")->SetRotationAngle(40.0f);
        harness.RunFrames(1);
        return Saved();
    }

    // The record a save carries after its last field, read back (the
    // stream failed where it does not read back).
    static Zemira::MadeObjectsRecord RecordIn(const std::string& saved, bool& readBack)
    {
        Zemira::MadeObjectsRecord record;
        const size_t at = saved.find("ZMADEOBJ");
        readBack = false;
        if (at == std::string::npos)
            return record;
        Core::MemoryFile written(saved.data() + at, static_cast<uint32_t>(saved.size() - at));
        record.Read(written);
        readBack = !written.HasFailed();
        return record;
    }

    // The save with that record after its last field in place of its own,
    // written whole as the game writes one.
    static std::string WithRecord(const std::string& saved, const Zemira::MadeObjectsRecord& record)
    {
        Core::MemoryFile rewritten;
        record.Write(rewritten);
        return saved.substr(0, saved.find("ZMADEOBJ")) +
               std::string(reinterpret_cast<const char*>(rewritten.GetData()), rewritten.GetSize());
    }

    // The objects the game keeps that the save's record lists, read back
    // from the save: "<place> <name>" each, in the record's order; "no
    // record" when the save carries none.
    static std::string KeptTheRecordLists(const std::string& saved)
    {
        if (saved.find("ZMADEOBJ") == std::string::npos)
            return "no record";
        bool readBack = false;
        const Zemira::MadeObjectsRecord record = RecordIn(saved, readBack);
        if (!readBack)
            return "a record that does not read back";
        std::string listed;
        for (const Zemira::MadeObjectsRecord::Kept& kept : record.kept)
            listed += (listed.empty() ? "" : ", ") + std::to_string(kept.place) + " " + kept.name.c_str();
        return listed;
    }

    // The game keeps those two alone, each under its name, whole where it
    // was saved, and the globals name them.
    void ExpectTheTwoWhereSaved()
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

// A "Constructor" keeps a copy of the level's first door in a global, and
// puts it into its layer beside another door or keeps it only there; the
// script ends the copy in play. After each load the global names an object
// that ended, and both doors of the level are live and are not it.
TEST_F(WhatTheSaveNamesTest, ACopyThatEndedBeforeTheSaveNamesNoLiveObject)
{
    for (const bool onlyInAGlobal : {false, true})
    {
        SCOPED_TRACE(onlyInAGlobal ? "only in a global" : "in the layer");
        Run(onlyInAGlobal ? "_G.OnlyInAGlobal = true" : "_G.OnlyInAGlobal = nil");
        auto start = [this, onlyInAGlobal]
        {
            StartLevel();
            Run("local level = Game:GetCurrentLevel() "
                "for i = 1, 2 do local door = level:GetGameObjectsByName('template')[1]:Clone() "
                "door:SetName('door') door:SetPosition(-50 * i, 0) level:GetLayer(0):AddGameObject(door) "
                "end");
            game->GetCurrentLevel()->SetScriptFile("keeps_an_extra_door.lua");
            game->GetCurrentLevel()->RunScript();
            harness.RunFrames(1);
            ASSERT_EQ(AllNamed("door").size(), onlyInAGlobal ? 2u : 3u);
            Run("_G.EndTheExtra = true");
            harness.RunFrames(2);
        };
        start();
        ASSERT_EQ(AllNamed("door").size(), 2u);
        ASSERT_TRUE(LevelGlobal("extra")->IsDestroyRequested());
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
}

// A grunt the table keeps destroyed in the frame the game is saved (its
// removal still queued): right after each load the table names the layer's
// grunt whose removal is queued, where it was; a frame later it has ended.
TEST_F(WhatTheSaveNamesTest, AGruntDestroyedAsTheGameIsSavedEndsAFrameAfterTheLoad)
{
    StartLevelScript("keeps_two_grunts.lua");
    Held("grunts", 1)->Destroy();
    const std::string saved = Saved();
    for (int load = 1; load <= 2; ++load)
    {
        SCOPED_TRACE(load);
        ASSERT_TRUE(Load(saved));
        Zemira::GameObject* first = Held("grunts", 1);
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->HasLeftTheWorld());
        EXPECT_EQ(first->GetLayer(), game->GetCurrentLevel()->GetLayer(0u));
        EXPECT_EQ(first->GetPosition().x, 10.0f);
        harness.RunFrames(1);
        EXPECT_TRUE(first->HasLeftTheWorld());
        EXPECT_EQ(Held("grunts", 1), first);
        ASSERT_NE(Held("grunts", 2), nullptr);
        EXPECT_EQ(Held("grunts", 2)->GetPosition().x, 20.0f);
        ExpectWholeWhereItIs(Held("grunts", 2));
        ExpectEveryPartOwned();
    }
}

// A "Constructor" hands the game two copies under names of their own, which
// are moved and turned in play; the save is loaded from another level,
// where they had lost their collision objects and bodies: after each load
// they are the game's objects the globals name, whole, where they were saved.
// (A damaged save the game takes may give it an object more to keep, the
// read's copy under a name with a damaged letter, which no later load takes
// away: the game that wrote the save is made again after one.)
TEST_F(WhatTheSaveNamesTest, TheObjectsTheGameKeepsComeBackWholeWhereSavedFromAnotherLevel)
{
    Zemira::GameObject* first = nullptr;
    Zemira::GameObject* second = nullptr;
    std::string saved;
    auto start = [this, &first, &second, &saved]
    {
        StartAnotherGame();
        StartLevelScript("hands_the_game_two.lua");
        first = LevelGlobal("first");
        second = LevelGlobal("second");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        saved = MoveTheTwoAndSave();
        StartLevel();
        ASSERT_EQ(first->GetCollisionObject(), nullptr);
    };
    start();
    auto expectTheirOwn = [this, &first, &second]
    {
        ExpectTheTwoWhereSaved();
        EXPECT_EQ(KeptByTheGame("first"), first);
        EXPECT_EQ(KeptByTheGame("second"), second);
    };
    ASSERT_TRUE(Load(saved));
    harness.RunFrames(1);
    expectTheirOwn();
    ExpectRefusedLoadsLeaveTheGameAsItWas(
        [this, &start, &saved]
        {
            start();
            ASSERT_TRUE(Load(saved));
        });
    LoadAgainAndAgain(expectTheirOwn);
}

// The same save loaded by a new game, which keeps nothing: the game keeps
// the read's copies, each under its name, whole and where its object was
// saved (not where the "Constructor" put it), the globals naming them.
TEST_F(WhatTheSaveNamesTest, ANewGameKeepsTheReadsCopiesWholeWhereTheirObjectsWereSaved)
{
    StartLevelScript("hands_the_game_two.lua");
    const std::string saved = MoveTheTwoAndSave();
    StartAnotherGame();
    ASSERT_TRUE(Load(saved));
    harness.RunFrames(1);
    ExpectTheTwoWhereSaved();
    ExpectRefusedLoadsLeaveTheGameAsItWas(
        [this, &saved]
        {
            StartAnotherGame();
            ASSERT_TRUE(Load(saved));
        });
    LoadAgainAndAgain([this] { ExpectTheTwoWhereSaved(); });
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
// made), an object that is no game object, or one of another class than the
// run made: the file is refused, and the running game stays as it was.
TEST_F(WhatTheSaveNamesTest, WhatASaveCarriesNamingNoObjectOfItRefusesIt)
{
    StartLevelScript("keeps_two_grunts.lua");
    const std::string saved = Saved();
    bool readBack = false;
    const Zemira::MadeObjectsRecord record = RecordIn(saved, readBack);
    ASSERT_TRUE(readBack);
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
        {"an object made of another class than the save's object at its place",
         [&](auto& damaged) { damaged.runs[0].made[0].className = "Zemira::Camera"; }},
    };
    const std::string before = ::Test::WholeGameState(*game);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zemira::MadeObjectsRecord damaged = record;
        c.damage(damaged);
        const std::string bytes = WithRecord(saved, damaged);
        EXPECT_FALSE(Load(bytes));
        EXPECT_TRUE(::Test::WholeGameState(*game) == before);
    }
}

// The parts a save gives the objects the game keeps naming no part of its
// worlds, the parts of an object of its level (the template's, the
// camera's, which is no sprite and binds no collision actor), or the
// parts it gives another kept object, or a collision object of a copy the
// read's "Constructor" made: the file is refused, and the running game
// stays as it was; the same save as written loads.
TEST_F(WhatTheSaveNamesTest, ThePartsASaveGivesTheKeptObjectsAreTheirsAlone)
{
    StartLevelScript("hands_the_game_two.lua");
    // An object of the level that is no sprite, with a collision object.
    FrameworkTest::AddActorCollision(*Named("camera"), *game->GetCurrentLevel()->GetLayer(0u),
                                     FrameworkTest::MakeCircleActor(*game, 3.0f));
    ASSERT_NE(Named("camera")->GetCollisionId(), 0u);
    harness.RunFrames(1);
    ASSERT_TRUE(Load(Saved()));
    harness.RunFrames(1);
    const std::string saved = Saved();
    bool readBack = false;
    const Zemira::MadeObjectsRecord record = RecordIn(saved, readBack);
    ASSERT_TRUE(readBack);
    ASSERT_EQ(record.kept.size(), 2u);
    const uint32_t levelShape = Named("template")->GetCollisionId();
    const uint32_t cameraShape = Named("camera")->GetCollisionId();
    ASSERT_NE(cameraShape, 0u);
    const uint32_t levelBody = Named("template")->GetPhysicsId();
    ASSERT_NE(levelShape, 0u);
    ASSERT_NE(levelBody, 0u);
    // The next free collision slot of the kept objects' layer, where the
    // read's "Constructor" puts its first copy.
    uint32_t index = 0;
    uint8_t layer = 0, z = 0;
    Collision2D::DecodeCollisionHandle(record.kept[1].collisionHandle, index, layer, z);
    const uint32_t slots =
        static_cast<uint32_t>(game->GetCollisionEngine()->GetLayer(layer)->GetDynamicObjectSlots().count);
    const uint32_t firstCopy =
        Collision2D::EncodeCollisionHandle(Collision2D::kDynamicObjectBase + slots, layer, z);
    const uint32_t none =
        Collision2D::EncodeCollisionHandle(Collision2D::kDynamicObjectBase + slots + 40, layer, z);
    const struct
    {
        const char* name;
        std::function<void(Zemira::MadeObjectsRecord::Kept&, const Zemira::MadeObjectsRecord::Kept&)> give;
        bool whole;
    } cases[] = {
        {"as written", [](auto&, auto&) {}, true},
        {"a collision object that is none", [&](auto& kept, auto&) { kept.collisionHandle = none; }, false},
        {"a body that is none", [](auto& kept, auto&) { kept.bodyId = 999; }, false},
        {"the level's collision object", [&](auto& kept, auto&) { kept.collisionHandle = levelShape; },
         false},
        {"the level's body", [&](auto& kept, auto&) { kept.bodyId = levelBody; }, false},
        {"the level camera's collision object",
         [&](auto& kept, auto&) { kept.collisionHandle = cameraShape; }, false},
        {"the other's collision object",
         [](auto& kept, auto& other) { kept.collisionHandle = other.collisionHandle; }, false},
        {"the other's body", [](auto& kept, auto& other) { kept.bodyId = other.bodyId; }, false},
        {"a copy's collision object", [&](auto& kept, auto&) { kept.collisionHandle = firstCopy; }, false},
    };
    std::string before;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zemira::MadeObjectsRecord damaged = record;
        c.give(damaged.kept[1], damaged.kept[0]);
        const std::string bytes = WithRecord(saved, damaged);
        EXPECT_EQ(Load(bytes), c.whole);
        if (c.whole)
        {
            harness.RunFrames(1);
            for (const char* name : {"first", "second"})
            {
                EXPECT_EQ(LevelGlobal(name), KeptByTheGame(name));
                ExpectWholeWhereItIs(KeptByTheGame(name));
            }
            ExpectEveryPartOwned();
            before = ::Test::WholeGameState(*game);
            continue;
        }
        const std::string after = ::Test::WholeGameState(*game);
        EXPECT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
    }
}

// The objects the game keeps of a save, loaded by the game that wrote it
// after one of them was destroyed, or after its level ended and the level
// handed it two more (whose parts bear the numbers the first two had), or
// from a save that carries nothing of them: after each load the globals name
// live objects the game keeps under their names, whole and where they were
// saved; objects the save does not list have no parts. One destroyed before
// the save is listed not: the global names an object that ended, and the
// one the game still keeps has no parts.
TEST_F(WhatTheSaveNamesTest, TheObjectsTheGameKeepsAreTheOnesTheSaveLists)
{
    const struct
    {
        const char* name;
        bool destroyFirst;
        bool levelAgain;
        bool withoutTheRecord;
        bool secondDestroyedBefore;
    } cases[] = {
        {"the first destroyed after the save", true, false, false, false},
        {"two more from the level started again before the save", false, true, false, false},
        {"a save that carries nothing of them", false, false, true, false},
        {"the second destroyed before the save", false, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartAnotherGame();
        StartLevelScript("hands_the_game_two.lua");
        if (c.levelAgain)
            StartLevelScript("hands_the_game_two.lua");
        LevelGlobal("first")->SetPosition(Math::Point2D(-35.0f, 25.0f));
        Zemira::GameObject* destroyed = c.secondDestroyedBefore ? LevelGlobal("second") : nullptr;
        if (destroyed)
            destroyed->Destroy();
        harness.RunFrames(1);
        std::string saved = Saved();
        if (c.withoutTheRecord)
            saved = saved.substr(0, saved.find("ZMADEOBJ"));
        Zemira::GameObject* savedFirst = LevelGlobal("first");
        if (c.destroyFirst)
            savedFirst->Destroy();
        std::vector<const Zemira::GameObject*> unlisted;
        for (size_t i = 0; c.levelAgain && i < 2; ++i)
            unlisted.push_back(HeldAt(game->GetManagedObjects(), i));
        if (destroyed)
            unlisted.push_back(destroyed);
        auto expectTheListed = [this, &c, savedFirst, &unlisted]
        {
            for (const char* name : {"first", "second"})
            {
                SCOPED_TRACE(name);
                if (c.secondDestroyedBefore && name == std::string("second"))
                {
                    ASSERT_NE(LevelGlobal(name), nullptr);
                    EXPECT_TRUE(LevelGlobal(name)->HasLeftTheWorld());
                    continue;
                }
                Zemira::GameObject* global = LevelGlobal(name);
                ASSERT_NE(global, nullptr);
                EXPECT_FALSE(global->HasLeftTheWorld() || global->IsDestroyRequested());
                bool kept = false;
                for (size_t i = 0; i < game->GetManagedObjects().GetCount(); ++i)
                    kept = kept || (game->GetManagedObjects().GetObject(i) == global &&
                                    game->GetManagedObjects().GetName(i) == Core::String(name));
                EXPECT_TRUE(kept) << "names no object the game keeps under its name";
                ExpectWholeWhereItIs(global);
            }
            EXPECT_EQ(LevelGlobal("first")->GetPosition().x, -35.0f);
            if (!c.destroyFirst)
            {
                EXPECT_EQ(LevelGlobal("first"), savedFirst);
            }
            for (const Zemira::GameObject* object : unlisted)
            {
                EXPECT_EQ(object->GetCollisionId(), 0u);
                EXPECT_EQ(object->GetPhysicsId(), 0u);
            }
            ExpectEveryPartOwned();
        };
        ASSERT_TRUE(Load(saved));
        harness.RunFrames(1);
        expectTheListed();
        LoadAgainAndAgain(expectTheListed);
    }
}

// The record of the objects the game keeps lists each that is live as the
// game is saved, at its place in the game's list, and none that has ended
// (destroyed, its removal queued, or gone from the world), whichever of them
// ended. A game whose only kept objects ended, and whose scripts'
// "Constructor"s made nothing, carries no record at all.
TEST_F(WhatTheSaveNamesTest, TheRecordListsNoObjectTheGameKeepsThatHasEnded)
{
    const struct
    {
        const char* name;
        std::function<void(Zemira::GameObject& first, Zemira::GameObject& second)> end;
        const char* listed;
    } cases[] = {
        {"none ended", [](auto&, auto&) {}, "0 first, 1 second"},
        {"the first destroyed", [](auto& first, auto&) { first.Destroy(); }, "1 second"},
        {"the second gone from the world", [](auto&, auto& second) { second.Detach(); }, "0 first"},
        {"both destroyed",
         [](auto& first, auto& second)
         {
             first.Destroy();
             second.Destroy();
         },
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartAnotherGame();
        StartLevelScript("hands_the_game_two.lua");
        ASSERT_EQ(game->GetManagedObjects().GetCount(), 2u);
        c.end(*LevelGlobal("first"), *LevelGlobal("second"));
        harness.RunFrames(1);
        ASSERT_EQ(game->GetManagedObjects().GetCount(), 2u) << "the game still keeps what ended";
        EXPECT_EQ(KeptTheRecordLists(Saved()), c.listed);
    }
    // Handed to the game by a chunk of script, not by a "Constructor".
    for (const bool ended : {false, true})
    {
        SCOPED_TRACE(ended ? "the one kept destroyed" : "the one kept live");
        StartAnotherGame();
        Run(std::string("local other = Game:GetCurrentLevel():GetGameObjectsByName('template')[1]:Clone() "
                        "Game:AddManagedObject(other, 'other') ") +
            (ended ? "other:Destroy()" : ""));
        harness.RunFrames(1);
        ASSERT_EQ(game->GetManagedObjects().GetCount(), 1u);
        EXPECT_EQ(KeptTheRecordLists(Saved()), ended ? "no record" : "0 other");
    }
}

// A new game that keeps, at the place the save lists "first" at, an object
// of another name, or one of that name of another class, or that loads a
// save whose second object was destroyed before it was saved: the game
// keeps the read's copy of each object the save lists, whole where it was
// saved, and none of the second; the other object it keeps stays its own.
TEST_F(WhatTheSaveNamesTest, ANewGameKeepsCopiesOfWhatTheSaveListsAndNothingElse)
{
    const struct
    {
        const char* name;
        const char* keptBefore;
        bool destroySecond;
    } cases[] = {
        {"an object of another name kept first",
         "local other = Game:GetCurrentLevel():GetGameObjectsByName('template')[1]:Clone() "
         "Game:AddManagedObject(other, 'other')",
         false},
        {"a camera named first kept first",
         "local other = Game:GetCurrentLevel():GetGameObjectsByName('camera')[1]:Clone() "
         "Game:AddManagedObject(other, 'first')",
         false},
        {"the second destroyed before the save", nullptr, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartAnotherGame();
        StartLevelScript("hands_the_game_two.lua");
        LevelGlobal("first")->SetPosition(Math::Point2D(-35.0f, 25.0f));
        if (c.destroySecond)
            LevelGlobal("second")->Destroy();
        harness.RunFrames(1);
        const std::string saved = Saved();
        StartAnotherGame();
        if (c.keptBefore)
            Run(c.keptBefore);
        const Core::Object* other = c.keptBefore ? game->GetManagedObjects().GetObject(0) : nullptr;
        auto expectCopies = [this, &c, other]
        {
            const Zemira::ManagedObjects& kept = game->GetManagedObjects();
            const size_t copies = c.destroySecond ? 1 : 2;
            ASSERT_EQ(kept.GetCount(), copies + (other ? 1 : 0));
            if (other)
            {
                EXPECT_EQ(kept.GetObject(0), other);
            }
            Zemira::GameObject* first = LevelGlobal("first");
            ASSERT_NE(first, nullptr);
            EXPECT_STREQ(first->GetClassName(), "Zemira::Sprite");
            EXPECT_EQ(first, kept.GetObject(other ? 1 : 0));
            EXPECT_EQ(kept.GetName(other ? 1 : 0), Core::String("first"));
            ExpectWholeWhereItIs(first);
            EXPECT_EQ(first->GetPosition().x, -35.0f);
            if (c.destroySecond)
            {
                EXPECT_TRUE(LevelGlobal("second")->HasLeftTheWorld());
            }
            ExpectEveryPartOwned();
        };
        ASSERT_TRUE(Load(saved));
        harness.RunFrames(1);
        expectCopies();
        LoadAgainAndAgain(expectCopies);
    }
}

// A new game keeps the read's copy of an object the save lists at the place
// the save lists it at, empty places before it (the first destroyed before
// the save; or the save rewritten to list it at the farthest place a list
// takes so, 65536), so a save of it lists what the save loaded did, and a
// second load of that save finds the object there. A place past the
// farthest, which no game's list reaches, is taken for damage: the copy goes
// at the end, and the list takes no empty places.
TEST_F(WhatTheSaveNamesTest, ANewGameKeepsEachCopyAtThePlaceTheSaveListsItAt)
{
    StartAnotherGame();
    StartLevelScript("hands_the_game_two.lua");
    LevelGlobal("first")->Destroy();
    harness.RunFrames(1);
    const std::string saved = Saved();
    ASSERT_EQ(KeptTheRecordLists(saved), "1 second");
    // The save with the second listed at that place of the game's list.
    auto listedAt = [&saved](uint32_t place)
    {
        bool readBack = false;
        Zemira::MadeObjectsRecord record = RecordIn(saved, readBack);
        EXPECT_TRUE(readBack);
        for (Zemira::MadeObjectsRecord::Run& run : record.runs)
            for (Zemira::MadeObjectsRecord::Made& made : run.made)
                if (made.fate == Zemira::MadeObjectsRecord::Fate::KeptByTheGame)
                    made.place = place;
        record.kept.at(0).place = place;
        return WithRecord(saved, record);
    };
    const struct
    {
        const char* name;
        std::string bytes;
        // Where the game keeps it (0: at the end of its empty list).
        size_t at;
    } cases[] = {
        {"as saved", saved, 1},
        {"listed at the farthest place", listedAt(65536), 65536},
        {"listed one past it", listedAt(65537), 0},
        {"listed a million places on", listedAt(1000000), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartAnotherGame();
        auto expectTheSecondAtItsPlace = [&]
        {
            const Zemira::ManagedObjects& kept = game->GetManagedObjects();
            ASSERT_EQ(kept.GetCount(), c.at + 1);
            if (c.at != 0)
            {
                EXPECT_EQ(kept.GetObject(0), nullptr);
                EXPECT_EQ(kept.GetObject(c.at - 1), nullptr);
            }
            EXPECT_EQ(kept.GetObject(c.at), LevelGlobal("second"));
            EXPECT_EQ(kept.GetName(c.at), Core::String("second"));
            ExpectWholeWhereItIs(LevelGlobal("second"));
            ExpectEveryPartOwned();
        };
        // (A place taken for damage finds no object a second time.)
        for (int load = 1; load <= (c.at != 0 ? 2 : 1); ++load)
        {
            SCOPED_TRACE("load " + std::to_string(load));
            ASSERT_TRUE(Load(c.bytes));
            harness.RunFrames(1);
            expectTheSecondAtItsPlace();
        }
        EXPECT_EQ(KeptTheRecordLists(Saved()), std::to_string(c.at) + " second");
        LoadAgainAndAgain(expectTheSecondAtItsPlace);
    }
}

// A "Constructor" that makes, as the save is read, an object of another
// class than it made when it first ran (a copy of the camera, not of the
// template): the copy stands for no object of the template's class.
TEST_F(WhatTheSaveNamesTest, ACopyOfAnotherClassThanTheRunMadeStandsForNone)
{
    StartLevelScript("copies_the_template_or_the_camera.lua");
    ASSERT_STREQ(LevelGlobal("made")->GetClassName(), "Zemira::Sprite");
    const std::string saved = Saved();
    Run("_G.CloneTheCamera = true");
    ASSERT_TRUE(Load(saved));
    harness.RunFrames(1);
    ASSERT_NE(LevelGlobal("made"), nullptr);
    EXPECT_STREQ(LevelGlobal("made")->GetClassName(), "Zemira::Camera");
    ExpectEveryPartOwned();
}

// A "Constructor" that makes, as the save is read, more copies than it made
// when it first ran (the layer holding more objects of their name that came
// later, or none; or all of them handed to the game under one name): the
// first copies are the objects its run made, and the others stand for none
// of those.
TEST_F(WhatTheSaveNamesTest, CopiesTheRunDidNotMakeStandForNoneOfItsObjects)
{
    const struct
    {
        const char* name;
        bool moreLater;
        bool toTheGame;
    } cases[] = {{"none more of their name", false, false},
                 {"two more of their name later", true, false},
                 {"handed to the game", false, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        Run("_G.PackSize = nil");
        Run(row.toTheGame ? "_G.PackToTheGame = true" : "_G.PackToTheGame = nil");
        StartLevelScript("keeps_a_pack.lua");
        if (row.moreLater)
            Run("local level = Game:GetCurrentLevel() for i = 3, 4 do "
                "local wolf = level:GetGameObjectsByName('template')[1]:Clone() wolf:SetName('wolf') "
                "wolf:SetPosition(10 * i, 30) level:GetLayer(0):AddGameObject(wolf) end");
        harness.RunFrames(1);
        const std::string saved = Saved();
        Run("_G.PackSize = 4");
        for (int load = 1; load <= 2; ++load)
        {
            SCOPED_TRACE(load);
            ASSERT_TRUE(Load(saved));
            harness.RunFrames(1);
            std::vector<Zemira::GameObject*> pack;
            for (int i = 1; i <= 4; ++i)
                pack.push_back(Held("pack", i));
            for (int i = 0; i < 2; ++i)
            {
                ASSERT_NE(pack[i], nullptr);
                EXPECT_FALSE(pack[i]->HasLeftTheWorld());
                EXPECT_EQ(pack[i]->GetPosition().x, 10.0f * (i + 1));
                for (int k = 2; k < 4; ++k)
                    EXPECT_NE(pack[k], pack[i])
                        << "pack[" << k + 1 << "] names the run's object pack[" << i + 1 << "]";
            }
            if (!row.toTheGame)
            {
                EXPECT_EQ(AllNamed("wolf").size(), row.moreLater ? 4u : 2u);
            }
            ExpectEveryPartOwned({pack[2], pack[3]});
        }
        Run("_G.PackToTheGame = nil");
    }
}

// A copy a "Constructor" kept only in a global when it first ran, put into
// its layer beside two doors as the save is read (the save lists it as kept
// by scripts alone): it stays itself, no door of the layer.
TEST_F(WhatTheSaveNamesTest, ACopyOnlyScriptsKeptStandsForNoObjectItIsPutBeside)
{
    Run("_G.OnlyInAGlobal = true");
    StartLevel();
    Run("local level = Game:GetCurrentLevel() "
        "for i = 1, 2 do local door = level:GetGameObjectsByName('template')[1]:Clone() "
        "door:SetName('door') door:SetPosition(-50 * i, 0) level:GetLayer(0):AddGameObject(door) end");
    game->GetCurrentLevel()->SetScriptFile("keeps_an_extra_door.lua");
    game->GetCurrentLevel()->RunScript();
    harness.RunFrames(1);
    Run("_G.OnlyInAGlobal = nil");
    const std::string saved = Saved();
    for (int load = 1; load <= 2; ++load)
    {
        SCOPED_TRACE(load);
        ASSERT_TRUE(Load(saved));
        harness.RunFrames(1);
        Zemira::GameObject* extra = LevelGlobal("extra");
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(extra->GetPosition().y, -30.0f) << "names a door";
        const std::vector<Zemira::GameObject*> doors = AllNamed("door");
        ASSERT_EQ(doors.size(), 2u);
        for (const Zemira::GameObject* door : doors)
        {
            EXPECT_NE(door, extra);
            ExpectWholeWhereItIs(door);
        }
        ExpectEveryPartOwned({extra});
    }
}
} // namespace ReadOnceSaveGame
