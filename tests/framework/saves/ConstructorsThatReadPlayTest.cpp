// A "Constructor" that reads what play changed (a shared flag, a difficulty)
// makes other copies as a save is read than it made when it first ran: after
// each load its values name the objects they named all the same, each copy
// standing for the saved object of its name and class (among several of one
// name, the one made as many of them before), and a copy the save has no
// object for leaves nothing behind. A level that hands the game hundreds of
// copies writes a save the game loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "framework/saves/Zemira_ConstructorRuns.h"
#include "tests/framework/saves/EarlierRecordForms.h"
#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"

namespace ReadOnceSaveGame
{
namespace
{
// Put into the level's first layer, or handed to the game when the scripts
// share ToTheGame: the scripts that place what they make begin with it.
const char* const kPlace = R"lua(
  local function place(level, object, name)
    if ToTheGame then Game:AddManagedObject(object, name) else level:GetLayer(0):AddGameObject(object) end
  end
)lua";
// The key and the gate: a key the player takes, unless it was taken before
// the level started; the gate always. Each put into the layer, or handed to
// the game (ToTheGame).
const char* const kKeyAndGate = R"lua(
  function Constructor()
    local t = self:GetGameObjectsByName("template")[1]
    if not _G.KeyTaken then
      key = t:Clone(); key:SetName("key"); key:SetPosition(-20, 30); place(self, key, "key")
    end
    gate = t:Clone(); gate:SetName("gate"); gate:SetPosition(40, 0); place(self, gate, "gate")
  end
  function TakeKey() _G.KeyTaken = true; key:Destroy() end
)lua";
// As many minions as the difficulty says (two when unset), then a boss; put
// into the layer or handed to the game (ToTheGame).
const char* const kMinionsThenABoss = R"lua(
  function Constructor()
    local t = self:GetGameObjectsByName("template")[1]
    minions = {}
    for i = 1, (_G.Difficulty or 2) do
      minions[i] = t:Clone(); minions[i]:SetName("minion"); minions[i]:SetPosition(10 * i, -20)
      place(self, minions[i], "minion")
    end
    boss = t:Clone(); boss:SetName("boss"); boss:SetPosition(0, 40); place(self, boss, "boss")
  end
)lua";
// A sprite named "made", put into the layer or handed to the game, and kept
// in a global; when the scripts share CameraFirst, a copy of the camera of
// that name comes first, kept in another.
const char* const kACameraOfTheSameNameFirst = R"lua(
  function Constructor()
    if _G.CameraFirst then
      eye = self:GetGameObjectsByName("camera")[1]:Clone(); eye:SetName("made"); place(self, eye, "made")
    end
    made = self:GetGameObjectsByName("template")[1]:Clone(); made:SetName("made"); made:SetPosition(25, 25)
    place(self, made, "made")
  end
)lua";
// Five coins of one name in a row, x = -40 to 40, each left out once
// collected (a flag the scripts share): kept by their numbers (coins[i]),
// or, when the scripts share Listed, in a list in the order made. Put into
// the layer or handed to the game (ToTheGame). Collect() collects coin
// ToCollect.
const char* const kCoinsLeftOutOnceCollected = R"lua(
  function Constructor()
    local t = self:GetGameObjectsByName("template")[1]
    coins = {}
    numbers = {}
    for i = 1, 5 do
      if not (_G.Collected and _G.Collected[i]) then
        local coin = t:Clone(); coin:SetName("coin"); coin:SetPosition(20 * i - 60, 0)
        place(self, coin, "coin")
        if _G.Listed then table.insert(coins, coin); table.insert(numbers, i) else coins[i] = coin end
      end
    end
  end
  function Collect()
    local i = _G.ToCollect
    _G.Collected = _G.Collected or {}
    _G.Collected[i] = true
    if not _G.Listed then coins[i]:Destroy() return end
    for k = 1, #numbers do
      if numbers[k] == i then coins[k]:Destroy(); table.remove(coins, k); table.remove(numbers, k); return end
    end
  end
)lua";
// A helper made and thrown away before the boss is made, in the same run.
const char* const kAHelperGoneBeforeTheBoss = R"lua(
  function Constructor()
    local t = self:GetGameObjectsByName("template")[1]
    local helper = t:Clone(); helper:SetName("helper"); helper:Destroy()
    helper = nil
    collectgarbage()
    boss = t:Clone(); boss:SetName("boss"); boss:SetPosition(0, 40); place(self, boss, "boss")
  end
)lua";
// One object of each kind Kinds lists (as found in the level: "camera",
// "template"), each named "made" at (25, 25) and kept in the table made,
// put into the layer or handed to the game (ToTheGame); then a sprite
// "after" at (-25, 25), handed to the game. EndAfter() destroys it.
const char* const kKindsThenAfter = R"lua(
  function Constructor()
    made = {}
    for _, kind in ipairs(Kinds) do
      local object = self:GetGameObjectsByName(kind)[1]:Clone(); object:SetName("made")
      object:SetPosition(25, 25); place(self, object, "made"); table.insert(made, object)
    end
    after = self:GetGameObjectsByName("template")[1]:Clone(); after:SetName("after")
    after:SetPosition(-25, 25); Game:AddManagedObject(after, "after")
  end
  function EndAfter() after:Destroy() end
)lua";
// Two enemies placed by play, beside where the player stands (PlayerX), and
// a guard at a place of its own; put into the layer or handed to the game
// (ToTheGame).
const char* const kEnemiesAtThePlayer = R"lua(
  function Constructor()
    local t = self:GetGameObjectsByName("template")[1]
    enemies = {}
    for i = 1, 2 do
      enemies[i] = t:Clone(); enemies[i]:SetName("enemy"); enemies[i]:SetPosition(PlayerX + 30 * i, 10)
      place(self, enemies[i], "enemy")
    end
    guard = t:Clone(); guard:SetName("enemy"); guard:SetPosition(0, -40); place(self, guard, "enemy")
  end
)lua";
// A horde of HordeSize copies handed to the game, kept in a table.
const char* const kHandsTheGameAHorde = R"lua(
  function Constructor()
    local t = self:GetGameObjectsByName("template")[1]
    horde = {}
    for i = 1, HordeSize do
      local e = t:Clone(); e:SetName("horde"); e:SetPosition(i % 40 * 5, math.floor(i / 40) * 5)
      Game:AddManagedObject(e, "horde")
      horde[i] = e
    end
  end
)lua";
// Three guards at one spawn point, each killed left out as the level starts
// again (a count the scripts share); the guards live kept in a list.
// Walk() sends guard i of the list to x = 60 + 20 i; KillFirst() kills the
// first one listed; Look() counts the guards the level finds by name
// (found). Put into the layer or handed to the game (ToTheGame).
const char* const kGuardsAtOneSpawnPoint = R"lua(
  function Constructor()
    local t = self:GetGameObjectsByName("template")[1]
    guards = {}
    for i = (_G.GuardsKilled or 0) + 1, 3 do
      local g = t:Clone(); g:SetName("guard"); g:SetPosition(60, -60)
      place(self, g, "guard"); table.insert(guards, g)
    end
  end
  function Walk() for i, g in ipairs(guards) do g:SetPosition(60 + 20 * i, -60) end end
  function KillFirst() _G.GuardsKilled = (_G.GuardsKilled or 0) + 1; table.remove(guards, 1):Destroy() end
  function Look() found = #self:GetGameObjectsByName("guard") end
)lua";
// Six crates at places drawn at random as the level starts (each in a
// strip of its own, so that no two touch), each broken left out (a flag the
// scripts share), kept by their numbers (crates[i]). Break() breaks crate
// ToBreak. Put into the layer or handed to the game (ToTheGame).
const char* const kCratesAtRandomPlaces = R"lua(
  function Constructor()
    local t = self:GetGameObjectsByName("template")[1]
    crates = {}
    for i = 1, 6 do
      if not (_G.Broken and _G.Broken[i]) then
        local c = t:Clone(); c:SetName("crate")
        c:SetPosition(100 * i - 380 + math.random() * 60, math.random() * 400 - 200)
        place(self, c, "crate"); crates[i] = c
      end
    end
  end
  function Break()
    _G.Broken = _G.Broken or {}
    _G.Broken[ToBreak] = true
    crates[ToBreak]:Destroy(); crates[ToBreak] = nil
  end
)lua";
} // namespace

class ConstructorsThatReadPlayTest : public ReadOnceSaveGameFixture
{
protected:
    void SetUp() override
    {
        ReadOnceSaveGameFixture::SetUp();
        WriteScript("key_and_gate.lua", std::string(kPlace) + kKeyAndGate);
        WriteScript("minions_then_a_boss.lua", std::string(kPlace) + kMinionsThenABoss);
        WriteScript("a_camera_of_the_same_name_first.lua", std::string(kPlace) + kACameraOfTheSameNameFirst);
        WriteScript("hands_the_game_a_horde.lua", kHandsTheGameAHorde);
        WriteScript("coins_left_out_once_collected.lua", std::string(kPlace) + kCoinsLeftOutOnceCollected);
        WriteScript("a_helper_gone_before_the_boss.lua", std::string(kPlace) + kAHelperGoneBeforeTheBoss);
        WriteScript("kinds_then_after.lua", std::string(kPlace) + kKindsThenAfter);
        WriteScript("enemies_at_the_player.lua", std::string(kPlace) + kEnemiesAtThePlayer);
        WriteScript("guards_at_one_spawn_point.lua", std::string(kPlace) + kGuardsAtOneSpawnPoint);
        WriteScript("crates_at_random_places.lua", std::string(kPlace) + kCratesAtRandomPlaces);
    }

    void TearDown() override
    {
        Run("_G.KeyTaken = nil _G.Difficulty = nil _G.ToTheGame = nil _G.CameraFirst = nil _G.HordeSize = "
            "nil _G.Collected = nil _G.Listed = nil _G.ToCollect = nil _G.Kinds = nil _G.PlayerX = nil "
            "_G.GuardsKilled = nil _G.Broken = nil _G.ToBreak = nil");
        ReadOnceSaveGameFixture::TearDown();
    }

    // Where the object stands: in the level's first layer, or kept by the
    // game under that name, once, and nowhere else.
    void ExpectPlacedOnce(Zemira::GameObject* object, const char* name, bool toTheGame)
    {
        ASSERT_NE(object, nullptr) << name;
        EXPECT_FALSE(object->HasLeftTheWorld() || object->IsDestroyRequested()) << name;
        size_t inTheLevel = 0;
        for (const Zemira::GameObject* found : AllNamed(name))
            inTheLevel += found == object ? 1 : 0;
        size_t kept = 0;
        const Zemira::ManagedObjects& list = game->GetManagedObjects();
        for (size_t i = 0; i < list.GetCount(); ++i)
            kept += list.GetObject(i) == object && list.GetName(i) == Core::String(name) ? 1 : 0;
        EXPECT_EQ(inTheLevel, toTheGame ? 0u : 1u) << name;
        EXPECT_EQ(kept, toTheGame ? 1u : 0u) << name;
        ExpectWholeWhereItIs(object);
    }

    static bool IsLive(const Zemira::GameObject* object)
    {
        return object && !object->HasLeftTheWorld() && !object->IsDestroyRequested();
    }

    // How many live objects of that name the level holds or the game keeps.
    size_t LiveNamed(const char* name) const
    {
        size_t live = 0;
        for (const Zemira::GameObject* found : AllNamed(name))
            live += IsLive(found) ? 1 : 0;
        const Zemira::ManagedObjects& list = game->GetManagedObjects();
        for (size_t i = 0; i < list.GetCount(); ++i)
            live += list.GetName(i) == Core::String(name) &&
                            IsLive(dynamic_cast<const Zemira::GameObject*>(list.GetObject(i)))
                        ? 1
                        : 0;
        return live;
    }

    // A global naming no live object (an ended one, or nothing).
    void ExpectNamesNothingLive(const Zemira::GameObject* object, const char* what) const
    {
        EXPECT_FALSE(IsLive(object)) << what << " names a live object at x " << object->GetPosition().x;
    }

    const LuaScript* LevelScript() const { return game->GetCurrentLevel()->GetScript(); }

    // How the save is loaded: by the game that wrote it, after its level
    // started again, or by a new game.
    enum class Loader
    {
        TheSameGame,
        AnotherLevel,
        ANewGame,
    };
    void GetReadyToLoad(Loader loader)
    {
        if (loader == Loader::AnotherLevel)
            StartLevel();
        else if (loader == Loader::ANewGame)
            StartAnotherGame();
    }
    static const char* NameOf(Loader loader)
    {
        return loader == Loader::TheSameGame
                   ? "the same game"
                   : (loader == Loader::AnotherLevel ? "another level" : "a new game");
    }

    // Runs `body` (toTheGame, loader) for objects put into the layer and
    // handed to the game, and for each loader.
    template <class Body>
    static void ForEachPlacingAndLoader(std::initializer_list<Loader> loaders, const Body& body)
    {
        for (const bool toTheGame : {false, true})
        {
            for (const Loader loader : loaders)
            {
                SCOPED_TRACE(std::string(toTheGame ? "kept by the game" : "in the layer") + ", loaded by " +
                             NameOf(loader));
                body(toTheGame, loader);
            }
        }
    }

    // A new game whose level runs the script, once the scripts share what
    // `globals` sets and whether they hand their objects to the game.
    void StartWith(const char* script, const std::string& globals, bool toTheGame)
    {
        Run(globals + " _G.ToTheGame = " + (toTheGame ? "true" : "nil"));
        StartAnotherGame();
        StartLevelScript(script);
    }

    // The record of what the scripts made that a save ends with.
    static std::string RecordOf(const std::string& saved)
    {
        const size_t record = saved.find("ZMADEOBJ");
        return record == std::string::npos ? std::string() : saved.substr(record);
    }

    // A byte of the save's record of what the scripts made damaged: the save
    // is refused, and the game is as it was.
    void ExpectADamagedRecordRefused(const std::string& saved)
    {
        std::string damaged = saved;
        const size_t record = saved.find("ZMADEOBJ");
        ASSERT_NE(record, std::string::npos);
        damaged[record + (saved.size() - record) / 2] ^= 0x10;
        const std::string before = ::Test::WholeGameState(*game);
        EXPECT_FALSE(Load(damaged));
        EXPECT_TRUE(::Test::WholeGameState(*game) == before);
    }

    // Loads the save and checks the game, then loads it again and again.
    template <class Check> void LoadThenAgainAndAgain(const std::string& saved, const Check& check)
    {
        ASSERT_TRUE(Load(saved));
        harness.RunFrames(1);
        check();
        LoadAgainAndAgain(check);
    }
};

// A key and a gate. The key taken, then the game saved and loaded:
// the gate names the live gate, the key nothing live. Saved with the key,
// then the key taken, and loaded: the gate names the saved gate, and the
// level holds the saved key where it was. In the layer or kept by the game; loaded by
// the game that wrote the save, from another level and by a new game; again
// and again, each save of a loaded game the save it was loaded from.
TEST_F(ConstructorsThatReadPlayTest, AGateIsTheGateWhetherOrNotTheKeyWasTaken)
{
    for (const bool toTheGame : {false, true})
    {
        for (const bool takenBeforeTheSave : {true, false})
        {
            for (const Loader loader : {Loader::TheSameGame, Loader::AnotherLevel, Loader::ANewGame})
            {
                SCOPED_TRACE(std::string(toTheGame ? "kept by the game" : "in the layer") + ", " +
                             (takenBeforeTheSave ? "taken before the save" : "taken after the save") +
                             ", loaded by " + NameOf(loader));
                Run(std::string("_G.KeyTaken = nil _G.ToTheGame = ") + (toTheGame ? "true" : "nil"));
                StartAnotherGame();
                StartLevelScript("key_and_gate.lua");
                if (takenBeforeTheSave)
                {
                    Call(LevelScript(), "TakeKey");
                    harness.RunFrames(2);
                }
                const std::string saved = Saved();
                if (!takenBeforeTheSave)
                {
                    Call(LevelScript(), "TakeKey");
                    harness.RunFrames(2);
                }
                GetReadyToLoad(loader);
                auto expectTheirOwn = [&]
                {
                    ASSERT_NE(LevelGlobal("gate"), nullptr);
                    ExpectPlacedOnce(LevelGlobal("gate"), "gate", toTheGame);
                    EXPECT_EQ(LevelGlobal("gate")->GetPosition().x, 40.0f) << "the gate names another object";
                    EXPECT_EQ(LiveNamed("gate"), 1u);
                    if (takenBeforeTheSave)
                    {
                        ExpectNamesNothingLive(LevelGlobal("key"), "the key");
                        EXPECT_EQ(LiveNamed("key"), 0u);
                        ExpectEveryPartOwned();
                        return;
                    }
                    // The "Constructor" made no key: the key is the save's,
                    // in the layer, which no global names. (The game keeps
                    // no record of the objects it keeps: one that ended
                    // since the save, which nothing made again, is gone.)
                    EXPECT_EQ(LevelGlobal("key"), nullptr);
                    EXPECT_EQ(LiveNamed("key"), toTheGame ? 0u : 1u);
                    if (!toTheGame)
                    {
                        ASSERT_EQ(AllNamed("key").size(), 1u);
                        EXPECT_EQ(AllNamed("key")[0]->GetPosition().x, -20.0f);
                        EXPECT_EQ(AllNamed("key")[0]->GetPosition().y, 30.0f);
                        ExpectWholeWhereItIs(AllNamed("key")[0]);
                    }
                    ExpectEveryPartOwned();
                };
                ASSERT_TRUE(Load(saved));
                harness.RunFrames(1);
                expectTheirOwn();
                LoadAgainAndAgain(expectTheirOwn);
            }
        }
    }
}

// Minions and a boss: saved at difficulty 2, loaded at 3 and at 1
// (and at 2). The boss names the saved boss; the minions the table still
// holds name the saved minions, in order, and one more than the save holds
// names nothing live; the level holds (or the game keeps) the two saved
// minions and no other (a new game, which keeps none, only those made again
// for them). The save of the loaded game says what the save loaded said. A
// refused read leaves the game as it was.
TEST_F(ConstructorsThatReadPlayTest, TheBossIsTheBossWhateverTheDifficultyAtTheLoad)
{
    for (const bool toTheGame : {false, true})
    {
        for (const int difficulty : {3, 1, 2})
        {
            for (const Loader loader : {Loader::TheSameGame, Loader::ANewGame})
            {
                SCOPED_TRACE(std::string(toTheGame ? "kept by the game" : "in the layer") + ", loaded at " +
                             std::to_string(difficulty) + " by " + NameOf(loader));
                Run(std::string("_G.ToTheGame = ") + (toTheGame ? "true" : "nil"));
                auto start = [&]
                {
                    Run("_G.Difficulty = nil");
                    StartAnotherGame();
                    StartLevelScript("minions_then_a_boss.lua");
                    Run("_G.Difficulty = " + std::to_string(difficulty));
                };
                start();
                const std::string saved = Saved();
                GetReadyToLoad(loader);
                auto expectTheirOwn = [&]
                {
                    ASSERT_NE(LevelGlobal("boss"), nullptr);
                    ExpectPlacedOnce(LevelGlobal("boss"), "boss", toTheGame);
                    EXPECT_EQ(LevelGlobal("boss")->GetPosition().y, 40.0f) << "the boss names a minion";
                    EXPECT_EQ(LiveNamed("boss"), 1u);
                    for (int i = 1; i <= 3; ++i)
                    {
                        SCOPED_TRACE("minions[" + std::to_string(i) + "]");
                        Zemira::GameObject* minion = Held("minions", i);
                        if (i > 2)
                        {
                            ExpectNamesNothingLive(minion, "a minion the save holds not");
                            continue;
                        }
                        if (i > difficulty && !minion)
                            continue;
                        ASSERT_NE(minion, nullptr);
                        ExpectPlacedOnce(minion, "minion", toTheGame);
                        EXPECT_EQ(minion->GetPosition().x, 10.0f * i) << "names another minion";
                    }
                    // A new game keeps the copies made for the objects the save
                    // lists (no save carries more of those): one at 1.
                    const bool onlyCopies = toTheGame && loader == Loader::ANewGame;
                    EXPECT_EQ(LiveNamed("minion"), onlyCopies ? size_t(std::min(difficulty, 2)) : 2u);
                    ExpectEveryPartOwned();
                };
                ASSERT_TRUE(Load(saved));
                // The save of the loaded game says of the minions what the
                // save loaded said, but where a new game made no minion again
                // for one the game kept (it has none).
                if (!(toTheGame && loader == Loader::ANewGame && difficulty < 2))
                {
                    EXPECT_EQ(RecordOf(Saved()), RecordOf(saved))
                        << "the save of the loaded game says other things of what its scripts made";
                }
                harness.RunFrames(1);
                expectTheirOwn();
                LoadAgainAndAgain(expectTheirOwn);
                if (loader == Loader::TheSameGame && difficulty != 2)
                {
                    ExpectRefusedLoadsLeaveTheGameAsItWas(
                        [&]
                        {
                            start();
                            ASSERT_TRUE(Load(saved));
                        });
                    LoadAgainAndAgain(expectTheirOwn);
                }
            }
        }
    }
}

// A minion renamed in play ("wounded") is still the first minion its run
// made: saved at 2 and loaded at 3, the table's first minion names it, the
// second the second, and the third nothing live.
TEST_F(ConstructorsThatReadPlayTest, AnObjectRenamedInPlayIsTheOneItsRunMade)
{
    for (const bool toTheGame : {false, true})
    {
        SCOPED_TRACE(toTheGame ? "kept by the game" : "in the layer");
        Run(std::string("_G.Difficulty = nil _G.ToTheGame = ") + (toTheGame ? "true" : "nil"));
        StartAnotherGame();
        StartLevelScript("minions_then_a_boss.lua");
        Held("minions", 1)->SetName("wounded");
        harness.RunFrames(1);
        const std::string saved = Saved();
        Run("_G.Difficulty = 3");
        auto expectTheirOwn = [&]
        {
            ASSERT_NE(Held("minions", 1), nullptr);
            // (The game keeps it under the name it was handed over under.)
            ExpectPlacedOnce(Held("minions", 1), toTheGame ? "minion" : "wounded", toTheGame);
            EXPECT_EQ(Held("minions", 1)->GetName(), Core::String("wounded"));
            EXPECT_EQ(Held("minions", 1)->GetPosition().x, 10.0f);
            ASSERT_NE(Held("minions", 2), nullptr);
            ExpectPlacedOnce(Held("minions", 2), "minion", toTheGame);
            EXPECT_EQ(Held("minions", 2)->GetPosition().x, 20.0f);
            ExpectNamesNothingLive(Held("minions", 3), "a minion the save holds not");
            ASSERT_NE(LevelGlobal("boss"), nullptr);
            EXPECT_EQ(LevelGlobal("boss")->GetPosition().y, 40.0f);
            ExpectEveryPartOwned();
        };
        ASSERT_TRUE(Load(saved));
        harness.RunFrames(1);
        expectTheirOwn();
        LoadAgainAndAgain(expectTheirOwn);
    }
}

// A save whose record is of the first form, which carries no names or
// classes, is matched by the places of the copies in their runs, as before:
// the minions and the boss, put into the layer or handed to the game, name
// theirs at the difficulty they were saved at, and so again after each load
// of a save of the loaded game; loaded at 3, the third
// minion made again stands for the boss the run made third.
TEST_F(ConstructorsThatReadPlayTest, ASaveOfTheFirstFormIsMatchedByPlaces)
{
    for (const bool toTheGame : {false, true})
    {
        SCOPED_TRACE(toTheGame ? "kept by the game" : "in the layer");
        Run(std::string("_G.Difficulty = nil _G.ToTheGame = ") + (toTheGame ? "true" : "nil"));
        StartAnotherGame();
        StartLevelScript("minions_then_a_boss.lua");
        const std::string saved = WithTheRecordOfVersion(Saved(), 1);
        ASSERT_NE(saved.find(std::string("ZMADEOBJ\x01\0\0\0", 12)), std::string::npos);
        auto expectTheirOwn = [&]
        {
            ASSERT_NE(LevelGlobal("boss"), nullptr);
            ExpectPlacedOnce(LevelGlobal("boss"), "boss", toTheGame);
            EXPECT_EQ(LevelGlobal("boss")->GetPosition().y, 40.0f);
            for (int i = 1; i <= 2; ++i)
            {
                ASSERT_NE(Held("minions", i), nullptr);
                ExpectPlacedOnce(Held("minions", i), "minion", toTheGame);
                EXPECT_EQ(Held("minions", i)->GetPosition().x, 10.0f * i);
            }
            ExpectEveryPartOwned();
        };
        for (int load = 1; load <= 2; ++load)
        {
            SCOPED_TRACE(load);
            ASSERT_TRUE(Load(saved));
            harness.RunFrames(1);
            expectTheirOwn();
        }
        // The loaded game's own save (of the present form) loads again and
        // again.
        LoadAgainAndAgain(expectTheirOwn);
        Run("_G.Difficulty = 3");
        ASSERT_TRUE(Load(saved));
        harness.RunFrames(1);
        ASSERT_NE(Held("minions", 3), nullptr);
        EXPECT_EQ(Held("minions", 3)->GetPosition().y, 40.0f) << "the third minion is not the saved boss";
        EXPECT_EQ(Held("minions", 3)->GetName(), Core::String("boss"));
        // The boss made again, beyond what the run made, stands for no
        // object of the run's.
        ASSERT_NE(LevelGlobal("boss"), nullptr);
        EXPECT_NE(LevelGlobal("boss"), Held("minions", 3));
        EXPECT_FALSE(IsLive(LevelGlobal("boss")));
        EXPECT_EQ(LiveNamed("boss"), 1u);
        ExpectEveryPartOwned();
    }
}

// The coins of one name a "Constructor" leaves out once collected. Coin 3
// collected, then the game saved and loaded: each coins[i] names the live
// coin at its own x, and coins[3] nothing. Saved with every coin, then coin
// 3 collected, and loaded: the same (the flag stays set, the scripts'
// values being no part of a save), and the level holds the saved coin at x
// = 0, which nothing names (the game, which keeps no record of its objects,
// no longer keeps it). Kept in a list, the second collected, then saved and
// loaded: the list names the coins at -40, 0, 20 and 40, in that order. In
// the layer or kept by the game; loaded by the game that wrote the save,
// from another level and by a new game; again and again. A damaged record
// is refused, the game as it was, and the save loads again after it.
TEST_F(ConstructorsThatReadPlayTest, EachCoinIsTheCoinAtItsPlaceWhicheverWereCollected)
{
    const struct
    {
        const char* name;
        bool listed;
        int collect;
        bool collectedBeforeTheSave;
    } rows[] = {
        {"coin 3 collected, then saved", false, 3, true},
        {"saved, then coin 3 collected", false, 3, false},
        {"in a list, the second collected, then saved", true, 2, true},
    };
    for (const auto& row : rows)
    {
        for (const bool toTheGame : {false, true})
        {
            for (const Loader loader : {Loader::TheSameGame, Loader::AnotherLevel, Loader::ANewGame})
            {
                SCOPED_TRACE(std::string(row.name) + ", " +
                             (toTheGame ? "kept by the game" : "in the layer") + ", loaded by " +
                             NameOf(loader));
                StartWith("coins_left_out_once_collected.lua",
                          std::string("_G.Collected = nil _G.Listed = ") + (row.listed ? "true" : "nil"),
                          toTheGame);
                auto collect = [&]
                {
                    Run("_G.ToCollect = " + std::to_string(row.collect));
                    Call(LevelScript(), "Collect");
                    harness.RunFrames(2);
                };
                if (row.collectedBeforeTheSave)
                    collect();
                const std::string saved = Saved();
                if (!row.collectedBeforeTheSave)
                    collect();
                GetReadyToLoad(loader);
                // The x of the coin coins[1] to coins[5] name (NaN: none).
                const float none = std::nanf("");
                std::vector<float> expected = {-40.0f, -20.0f, 0.0f, 20.0f, 40.0f};
                if (row.listed)
                    expected = {-40.0f, 0.0f, 20.0f, 40.0f, none};
                else
                    expected[size_t(row.collect - 1)] = none;
                auto expectTheirOwn = [&]
                {
                    std::set<const Zemira::GameObject*> coins;
                    for (int i = 1; i <= 5; ++i)
                    {
                        SCOPED_TRACE("coins[" + std::to_string(i) + "]");
                        Zemira::GameObject* coin = Held("coins", i);
                        if (std::isnan(expected[size_t(i - 1)]))
                        {
                            EXPECT_EQ(coin, nullptr);
                            continue;
                        }
                        ASSERT_NE(coin, nullptr);
                        ExpectPlacedOnce(coin, "coin", toTheGame);
                        // (Coins the game keeps that touch push each other
                        // a little apart in play; they lie 20 apart.)
                        EXPECT_NEAR(coin->GetPosition().x, expected[size_t(i - 1)], 5.0f)
                            << "names another coin";
                        EXPECT_NEAR(coin->GetPosition().y, 0.0f, 5.0f);
                        coins.insert(coin);
                    }
                    EXPECT_EQ(coins.size(), 4u);
                    // The coin collected after the save, which the level
                    // holds again where it was saved.
                    const bool savedCoinBack = !row.collectedBeforeTheSave && !toTheGame;
                    EXPECT_EQ(LiveNamed("coin"), savedCoinBack ? 5u : 4u);
                    if (savedCoinBack)
                    {
                        size_t atItsPlace = 0;
                        for (const Zemira::GameObject* coin : AllNamed("coin"))
                            atItsPlace +=
                                IsLive(coin) && !coins.count(coin) && std::fabs(coin->GetPosition().x) < 5.0f;
                        EXPECT_EQ(atItsPlace, 1u);
                    }
                    ExpectEveryPartOwned();
                };
                LoadThenAgainAndAgain(saved, expectTheirOwn);
                if (loader != Loader::TheSameGame)
                    continue;
                // The save whole loads again after a damaged one.
                ExpectADamagedRecordRefused(saved);
                LoadThenAgainAndAgain(saved, expectTheirOwn);
            }
        }
    }
}

// Enemies of one name placed by play (beside the player, who stands
// elsewhere as the save is read) are told apart by the order they are made
// in: each names the saved enemy made as many before it at the player; the
// guard of the same name, at its own place, is the saved guard though it is
// made after them. In the layer or kept by the game, loaded by the game
// that wrote the save and by a new game, again and again.
TEST_F(ConstructorsThatReadPlayTest, EnemiesPlacedByPlayAreToldApartByTheirOrder)
{
    ForEachPlacingAndLoader({Loader::TheSameGame, Loader::ANewGame},
                            [&](bool toTheGame, Loader loader)
                            {
                                StartWith("enemies_at_the_player.lua", "_G.PlayerX = 100", toTheGame);
                                const std::string saved = Saved();
                                Run("_G.PlayerX = -200");
                                GetReadyToLoad(loader);
                                auto expectTheirOwn = [&]
                                {
                                    for (int i = 1; i <= 2; ++i)
                                    {
                                        SCOPED_TRACE("enemies[" + std::to_string(i) + "]");
                                        ASSERT_NE(Held("enemies", i), nullptr);
                                        ExpectPlacedOnce(Held("enemies", i), "enemy", toTheGame);
                                        EXPECT_NEAR(Held("enemies", i)->GetPosition().x,
                                                    100.0f + 30.0f * float(i), 5.0f);
                                    }
                                    ASSERT_NE(LevelGlobal("guard"), nullptr);
                                    ExpectPlacedOnce(LevelGlobal("guard"), "enemy", toTheGame);
                                    EXPECT_NEAR(LevelGlobal("guard")->GetPosition().y, -40.0f, 5.0f);
                                    EXPECT_EQ(LiveNamed("enemy"), 3u);
                                    ExpectEveryPartOwned();
                                };
                                LoadThenAgainAndAgain(saved, expectTheirOwn);
                            });
}

// A "Constructor" that makes a helper and throws it away before it makes
// the boss: the run's record keeps the helper's place, empty, so the boss
// made again is the saved boss, in the layer or kept by the game, loaded by
// the game that wrote the save and by a new game, again and again.
TEST_F(ConstructorsThatReadPlayTest, AHelperGoneWithinTheRunLeavesTheBossItsOwn)
{
    ForEachPlacingAndLoader({Loader::TheSameGame, Loader::ANewGame},
                            [&](bool toTheGame, Loader loader)
                            {
                                StartWith("a_helper_gone_before_the_boss.lua", "", toTheGame);
                                Run("collectgarbage()");
                                const Zemira::ConstructorRun* run =
                                    Zemira::ConstructorRuns::LastRunOf(game->GetCurrentLevel());
                                ASSERT_NE(run, nullptr);
                                ASSERT_EQ(run->made.size(), 2u);
                                ASSERT_EQ(run->made[0], nullptr) << "the helper outlived the run";
                                const std::string saved = Saved();
                                GetReadyToLoad(loader);
                                auto expectTheBoss = [&]
                                {
                                    ASSERT_NE(LevelGlobal("boss"), nullptr);
                                    ExpectPlacedOnce(LevelGlobal("boss"), "boss", toTheGame);
                                    EXPECT_EQ(LevelGlobal("boss")->GetPosition().y, 40.0f);
                                    EXPECT_EQ(LiveNamed("boss"), 1u);
                                    EXPECT_EQ(LiveNamed("helper"), 0u);
                                    ExpectEveryPartOwned();
                                };
                                LoadThenAgainAndAgain(saved, expectTheBoss);
                            });
}

// A copy of the camera named as the sprite the run made, made before it as
// the save is read: the sprite made again is the saved sprite, in the layer
// or kept by the game, and the camera stands for nothing and ends. With a
// record of the first form the camera takes the sprite's place in the run:
// it ends all the same; the sprite, beyond what the run made, is matched as
// saves that say nothing are (the layer's sprite), or, handed to the game,
// whose sprite the camera claimed, ends.
TEST_F(ConstructorsThatReadPlayTest, ACopyOfAnotherClassOfTheSameNameIsNotTheSavedObject)
{
    for (const bool toTheGame : {false, true})
    {
        for (const bool firstForm : {false, true})
        {
            for (const Loader loader : {Loader::TheSameGame, Loader::ANewGame})
            {
                SCOPED_TRACE(std::string(toTheGame ? "kept by the game" : "in the layer") +
                             (firstForm ? ", the first form" : "") + ", loaded by " + NameOf(loader));
                Run(std::string("_G.CameraFirst = nil _G.ToTheGame = ") + (toTheGame ? "true" : "nil"));
                StartAnotherGame();
                StartLevelScript("a_camera_of_the_same_name_first.lua");
                const Zemira::GameObject* savedSprite = LevelGlobal("made");
                std::string saved = Saved();
                if (firstForm)
                    saved = WithTheRecordOfVersion(saved, 1);
                Run("_G.CameraFirst = true");
                GetReadyToLoad(loader);
                for (int load = 1; load <= 2; ++load)
                {
                    SCOPED_TRACE(load);
                    ASSERT_TRUE(Load(saved));
                    harness.RunFrames(1);
                    ASSERT_NE(LevelGlobal("eye"), nullptr);
                    EXPECT_STREQ(LevelGlobal("eye")->GetClassName(), "Zemira::Camera");
                    EXPECT_FALSE(IsLive(LevelGlobal("eye"))) << "the camera made again lives on";
                    EXPECT_EQ(LiveNamed("made"), 1u);
                    ASSERT_NE(LevelGlobal("made"), nullptr);
                    // (A new game, which keeps no sprite, keeps the copy at
                    // the first load, and that one from then on.)
                    const bool keepsTheSprite = loader == Loader::TheSameGame || load > 1;
                    if (firstForm && toTheGame && keepsTheSprite)
                    {
                        EXPECT_FALSE(IsLive(LevelGlobal("made")));
                    }
                    else
                    {
                        ExpectPlacedOnce(LevelGlobal("made"), "made", toTheGame);
                        EXPECT_EQ(LevelGlobal("made")->GetPosition().x, 25.0f);
                        if (toTheGame && loader == Loader::TheSameGame)
                        {
                            EXPECT_EQ(LevelGlobal("made"), savedSprite);
                        }
                    }
                    ExpectEveryPartOwned();
                }
            }
        }
    }
}

// The other way about, with a record of the first form, which pairs by
// places: the run saved made a camera "made" first, the run at the load a
// sprite "made", each followed by a sprite "after", handed to the game,
// that ended before the save. The sprite made again stands for none of the
// run's objects (its place held a camera) and ends, its parts with it,
// whether it was put into the layer (which the file fills) or handed to the
// game that keeps the camera, or to a new game, which keeps nothing; the
// scripts do not name the camera through it. The sprite "after" made again, which
// follows it, ends as the saved one had (a new game does not keep it); the
// camera the game kept is the camera it keeps.
TEST_F(ConstructorsThatReadPlayTest, ACopyOfAnotherClassThanItsPlaceHeldStandsForNoneAndTheRestGoOn)
{
    ForEachPlacingAndLoader(
        {Loader::TheSameGame, Loader::ANewGame},
        [&](bool toTheGame, Loader loader)
        {
            StartWith("kinds_then_after.lua", "_G.Kinds = {'camera'}", toTheGame);
            const Zemira::GameObject* savedCamera = Held("made", 1);
            ASSERT_NE(savedCamera, nullptr);
            ASSERT_STREQ(savedCamera->GetClassName(), "Zemira::Camera");
            Call(LevelScript(), "EndAfter");
            harness.RunFrames(2);
            const std::string saved = WithTheRecordOfVersion(Saved(), 1);
            Run("_G.Kinds = {'template'}");
            GetReadyToLoad(loader);
            for (int load = 1; load <= 2; ++load)
            {
                SCOPED_TRACE(load);
                ASSERT_TRUE(Load(saved));
                harness.RunFrames(1);
                Zemira::GameObject* sprite = Held("made", 1);
                ASSERT_NE(sprite, nullptr);
                EXPECT_STREQ(sprite->GetClassName(), "Zemira::Sprite") << "names the saved camera";
                EXPECT_FALSE(IsLive(sprite)) << "the sprite made again lives on";
                EXPECT_EQ(sprite->GetCollisionObject(), nullptr);
                EXPECT_EQ(sprite->GetPhysicsId(), 0u);
                EXPECT_EQ(LiveNamed("made"), toTheGame && loader == Loader::ANewGame ? 0u : 1u);
                ASSERT_NE(LevelGlobal("after"), nullptr);
                EXPECT_FALSE(IsLive(LevelGlobal("after"))) << "the sprite after it lives on";
                EXPECT_EQ(LiveNamed("after"), 0u);
                if (toTheGame && loader == Loader::TheSameGame)
                {
                    EXPECT_EQ(KeptByTheGame("made"), savedCamera);
                }
                ExpectEveryPartOwned();
            }
        });
}

// A level that hands the game a horde of copies writes a save that the game
// that wrote it, and a new game, loads again and again: the table names the
// horde, each where it was saved, whole.
TEST_F(ConstructorsThatReadPlayTest, AHordeHandedToTheGameLoads)
{
    for (const int size : {600})
    {
        SCOPED_TRACE(std::to_string(size) + " handed to the game");
        Run("_G.HordeSize = " + std::to_string(size));
        StartAnotherGame();
        StartLevelScript("hands_the_game_a_horde.lua");
        Held("horde", 7)->SetPosition(Math::Point2D(-60.0f, -60.0f));
        harness.RunFrames(1);
        const Math::Point2D moved = Held("horde", 7)->GetPosition();
        ASSERT_LT(moved.x, -30.0f);
        const std::string saved = Saved();
        auto expectTheHorde = [&]
        {
            ASSERT_EQ(game->GetManagedObjects().GetCount(), size_t(size));
            for (int i = 1; i <= size; i += size / 10)
            {
                SCOPED_TRACE("horde[" + std::to_string(i) + "]");
                Zemira::GameObject* e = Held("horde", i);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(game->GetManagedObjects().GetObject(size_t(i - 1)), e);
                ExpectWholeWhereItIs(e);
            }
            EXPECT_EQ(Held("horde", 7)->GetPosition().x, moved.x);
            EXPECT_EQ(Held("horde", 7)->GetPosition().y, moved.y);
            ExpectEveryPartOwned();
        };
        for (const bool newGame : {false, true})
        {
            SCOPED_TRACE(newGame ? "a new game" : "the same game");
            if (newGame)
                StartAnotherGame();
            ASSERT_TRUE(Load(saved)) << "the save of a game is refused";
            harness.RunFrames(1);
            expectTheHorde();
            LoadAgainAndAgain(expectTheHorde);
        }
    }
}

// A save of the second form (names and classes, no places) pairs each copy
// with the saved object of its name and class, by order among those alike,
// and a copy its run made no saved object for ends. The key taken before
// the save or after it: the "Constructor" makes only the gate, which is the
// saved gate, not the key its run made first. Saved at difficulty 2 and
// loaded at 3: the minions name the saved minions and the third, which the
// save holds no minion for, nothing live (nor does a new game keep it). In
// the layer or kept by the game, loaded by the game that wrote the save and
// by a new game; and held by the scripts alone, where nothing but the
// record tells the third it stands for none.
TEST_F(ConstructorsThatReadPlayTest, ASaveOfTheSecondFormPairsByNameAndClassThenOrder)
{
    ForEachPlacingAndLoader(
        {Loader::TheSameGame, Loader::ANewGame},
        [&](bool toTheGame, Loader loader)
        {
            for (const bool takenBeforeTheSave : {true, false})
            {
                SCOPED_TRACE(takenBeforeTheSave ? "the key taken before the save" : "taken after the save");
                StartWith("key_and_gate.lua", "_G.KeyTaken = nil", toTheGame);
                if (takenBeforeTheSave)
                {
                    Call(LevelScript(), "TakeKey");
                    harness.RunFrames(2);
                }
                const std::string saved = WithTheRecordOfVersion(Saved(), 2);
                if (!takenBeforeTheSave)
                {
                    Call(LevelScript(), "TakeKey");
                    harness.RunFrames(2);
                }
                GetReadyToLoad(loader);
                ASSERT_TRUE(Load(saved));
                harness.RunFrames(1);
                ASSERT_NE(LevelGlobal("gate"), nullptr);
                ExpectPlacedOnce(LevelGlobal("gate"), "gate", toTheGame);
                EXPECT_EQ(LevelGlobal("gate")->GetPosition().x, 40.0f) << "the gate names the key";
                EXPECT_EQ(LiveNamed("gate"), 1u);
                ExpectEveryPartOwned();
            }
            SCOPED_TRACE("the minions saved at 2, loaded at 3");
            StartWith("minions_then_a_boss.lua", "_G.Difficulty = nil", toTheGame);
            const std::string saved = WithTheRecordOfVersion(Saved(), 2);
            Run("_G.Difficulty = 3");
            GetReadyToLoad(loader);
            ASSERT_TRUE(Load(saved));
            harness.RunFrames(1);
            for (int i = 1; i <= 2; ++i)
            {
                ASSERT_NE(Held("minions", i), nullptr);
                ExpectPlacedOnce(Held("minions", i), "minion", toTheGame);
                EXPECT_EQ(Held("minions", i)->GetPosition().x, 10.0f * i) << "minions[" << i << "]";
            }
            ExpectNamesNothingLive(Held("minions", 3), "a minion the save holds not");
            EXPECT_EQ(LiveNamed("minion"), 2u);
            ASSERT_NE(LevelGlobal("boss"), nullptr);
            ExpectPlacedOnce(LevelGlobal("boss"), "boss", toTheGame);
            EXPECT_EQ(LevelGlobal("boss")->GetPosition().y, 40.0f);
            ExpectEveryPartOwned();
        });

    // As many copies as the difficulty says (two when unset), which only
    // the scripts hold.
    WriteScript("held_by_scripts_alone.lua", R"lua(
      function Constructor()
        local t = self:GetGameObjectsByName("template")[1]
        held = {}
        for i = 1, (_G.Difficulty or 2) do
          held[i] = t:Clone(); held[i]:SetName("held"); held[i]:SetPosition(10 * i, 60)
        end
      end
    )lua");
    StartWith("held_by_scripts_alone.lua", "_G.Difficulty = nil", false);
    const std::string saved = WithTheRecordOfVersion(Saved(), 2);
    Run("_G.Difficulty = 3");
    ASSERT_TRUE(Load(saved));
    harness.RunFrames(1);
    for (int i = 1; i <= 2; ++i)
    {
        ASSERT_NE(Held("held", i), nullptr);
        EXPECT_TRUE(IsLive(Held("held", i))) << "held[" << i << "]";
    }
    ASSERT_NE(Held("held", 3), nullptr);
    ExpectNamesNothingLive(Held("held", 3), "a copy the save holds not");
}

// A save of the second form whose record names, for an object of the save
// its run made, another class than the object the save holds there (a
// camera for the key, a sprite) is refused, the game as it was.
TEST_F(ConstructorsThatReadPlayTest, ASaveOfTheSecondFormNamingAnotherClassForItsObjectIsRefused)
{
    StartWith("key_and_gate.lua", "_G.KeyTaken = nil", false);
    const std::string saved = WithTheRecordOfVersion(Saved(), 2);
    // The key's name and class in the record (both classes' names are of
    // one length).
    const std::string key = std::string("\x03\0\0\0key\x0e\0\0\0", 11) + "Zemira::Sprite";
    const size_t at = saved.find(key, saved.find("ZMADEOBJ"));
    ASSERT_NE(at, std::string::npos);
    std::string otherClass = saved;
    otherClass.replace(at + 11, 14, "Zemira::Camera");
    const std::string before = ::Test::WholeGameState(*game);
    EXPECT_FALSE(Load(otherClass));
    EXPECT_TRUE(::Test::WholeGameState(*game) == before);
    EXPECT_TRUE(Load(saved));
}

// Three guards at one spawn point, the first killed, then the game saved
// and loaded. Each guard the list names is a live guard, the second and the
// third (those that walked to 100 and 120, or that stood where they were
// made), and no live guard is named by nothing, nor found by name but
// those; the save of the loaded game says what the save loaded said of
// them; a damaged save is refused, the game as it was, and the save loads
// again after it. The second then killed too, saved and loaded: the list
// names the third alone. In the layer or kept by the game; loaded by the
// game that wrote the save, from another level and by a new game; again and
// again.
TEST_F(ConstructorsThatReadPlayTest, GuardsAtOneSpawnPointAreTheLiveOnesWhicheverWereKilled)
{
    for (const bool walked : {true, false})
    {
        ForEachPlacingAndLoader(
            {Loader::TheSameGame, Loader::AnotherLevel, Loader::ANewGame},
            [&](bool toTheGame, Loader loader)
            {
                SCOPED_TRACE(walked ? "walked apart" : "stood at the spawn point");
                StartWith("guards_at_one_spawn_point.lua", "_G.GuardsKilled = nil", toTheGame);
                if (walked)
                {
                    Call(LevelScript(), "Walk");
                    harness.RunFrames(1);
                }
                // Each kill leaves the guards after it, which walked to
                // these x.
                for (const std::vector<float>& left : {std::vector<float>{100.0f, 120.0f}, {120.0f}})
                {
                    SCOPED_TRACE(std::to_string(3 - left.size()) + " killed");
                    Call(LevelScript(), "KillFirst");
                    harness.RunFrames(2);
                    const std::string saved = Saved();
                    GetReadyToLoad(loader);
                    auto expectTheLiveOnes = [&]
                    {
                        std::set<const Zemira::GameObject*> named;
                        for (int i = 1; i <= 3; ++i)
                        {
                            SCOPED_TRACE("guards[" + std::to_string(i) + "]");
                            Zemira::GameObject* guard = Held("guards", i);
                            if (size_t(i) > left.size())
                            {
                                EXPECT_EQ(guard, nullptr);
                                continue;
                            }
                            ASSERT_NE(guard, nullptr);
                            ExpectPlacedOnce(guard, "guard", toTheGame);
                            if (walked)
                            {
                                EXPECT_NEAR(guard->GetPosition().x, left[size_t(i - 1)], 5.0f)
                                    << "names another guard";
                            }
                            named.insert(guard);
                        }
                        EXPECT_EQ(named.size(), left.size());
                        EXPECT_EQ(LiveNamed("guard"), left.size()) << "a live guard is named by nothing";
                        // The level's script finds the live ones alone.
                        Call(LevelScript(), "Look");
                        EXPECT_EQ(Global(LevelScript(), "found"),
                                  std::to_string(toTheGame ? 0 : left.size()));
                        ExpectEveryPartOwned();
                    };
                    ASSERT_TRUE(Load(saved));
                    EXPECT_EQ(RecordOf(Saved()), RecordOf(saved))
                        << "the save of the loaded game says other things of what its scripts made";
                    LoadThenAgainAndAgain(saved, expectTheLiveOnes);
                    if (loader == Loader::TheSameGame)
                    {
                        ExpectADamagedRecordRefused(saved);
                        LoadThenAgainAndAgain(saved, expectTheLiveOnes);
                    }
                }
            });
    }
}

// Six crates at places drawn at random, which differ at every start, the
// broken left out. Some broken, then the game saved and loaded: each
// crates[i] names the live crate i where it was saved, and each broken one
// nothing; the save of the loaded game says what the save loaded said of
// them, though the places drawn at the load are others. In the layer or
// kept by the game; loaded by the game that wrote the save, from another
// level and by a new game; again and again.
TEST_F(ConstructorsThatReadPlayTest, CratesAtRandomPlacesAreTheirOwnWhicheverWereBroken)
{
    const struct
    {
        const char* name;
        std::vector<int> broken;
    } rows[] = {
        {"the second broken", {2}},
        {"the second and the fifth broken", {2, 5}},
        {"all but the third broken", {1, 2, 4, 5, 6}},
        {"none broken", {}},
    };
    for (const auto& row : rows)
    {
        ForEachPlacingAndLoader(
            {Loader::TheSameGame, Loader::AnotherLevel, Loader::ANewGame},
            [&](bool toTheGame, Loader loader)
            {
                SCOPED_TRACE(row.name);
                StartWith("crates_at_random_places.lua", "_G.Broken = nil math.randomseed(1108)", toTheGame);
                for (const int crate : row.broken)
                {
                    Run("_G.ToBreak = " + std::to_string(crate));
                    Call(LevelScript(), "Break");
                }
                harness.RunFrames(2);
                // Where each crate was saved (NaN: broken, none).
                std::vector<Math::Point2D> at(6, Math::Point2D(std::nanf(""), 0.0f));
                for (int i = 1; i <= 6; ++i)
                {
                    if (const Zemira::GameObject* crate = Held("crates", i))
                        at[size_t(i - 1)] = crate->GetPosition();
                }
                const std::string saved = Saved();
                GetReadyToLoad(loader);
                auto expectTheirOwn = [&]
                {
                    std::set<const Zemira::GameObject*> named;
                    for (int i = 1; i <= 6; ++i)
                    {
                        SCOPED_TRACE("crates[" + std::to_string(i) + "]");
                        Zemira::GameObject* crate = Held("crates", i);
                        if (std::isnan(at[size_t(i - 1)].x))
                        {
                            EXPECT_EQ(crate, nullptr);
                            continue;
                        }
                        ASSERT_NE(crate, nullptr);
                        ExpectPlacedOnce(crate, "crate", toTheGame);
                        EXPECT_NEAR(crate->GetPosition().x, at[size_t(i - 1)].x, 5.0f)
                            << "names another crate";
                        EXPECT_NEAR(crate->GetPosition().y, at[size_t(i - 1)].y, 5.0f)
                            << "names another crate";
                        named.insert(crate);
                    }
                    EXPECT_EQ(LiveNamed("crate"), named.size()) << "a live crate is named by nothing";
                    ExpectEveryPartOwned();
                };
                ASSERT_TRUE(Load(saved));
                EXPECT_EQ(RecordOf(Saved()), RecordOf(saved))
                    << "the save of the loaded game says other things of what its scripts made";
                LoadThenAgainAndAgain(saved, expectTheirOwn);
            });
    }
}
} // namespace ReadOnceSaveGame
