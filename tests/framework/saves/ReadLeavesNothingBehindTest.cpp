// What the scripts a save game's read runs do to the running game is taken
// back when the read ends, refused or accepted: a refused read leaves the
// running game as it was, whatever its scripts did to it through the game's
// words, and after an accepted load the engines hold the parts of the loaded
// objects and of what the read's scripts made, nothing else, so that saving
// right after a load gives the bytes loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "collision/Collision_Handle.h"
#include "foundation/core/Core_MemoryFile.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/sound/Zemira_Jukebox.h"
#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"
#include "tests/framework/support/SoundFixture.h"

namespace ReadOnceSaveGame
{
namespace
{
// A level script that finds its level through the game: as a save game is
// read that is the running level, whose viewport it makes draw through a
// copy of its camera (which it hands over to its own level).
const char* const kDrawsThroughACopyOfItsCamera = R"lua(
  function Constructor()
    local level = Game:GetCurrentLevel()
    eye = level:GetViewport(0):GetCamera():Clone()
    eye:SetName("eye")
    level:GetViewport(0):SetCamera(eye)
    self:AddManagedObject(eye, "eye")
  end
)lua";
// Level scripts that change the running level they find through the game
// (as a save game is read, the running level), each run otherwise than the
// last: the rectangle and colour of its viewport, its own name and colour,
// its jukebox's settings and music, and the mount links of its objects, with
// a copy of the template they hand over to their own level, and, as a file
// is read, with one they keep to themselves.
const char* const kResizesTheRunningViewport = R"lua(
  function Constructor()
    _G.Runs = (_G.Runs or 0) + 1
    local level = Game:GetCurrentLevel()
    local viewport = level:GetViewport(0)
    viewport:Set(Runs, 8, 90 + Runs, 60)
    viewport:SetClearColor({R = 0.5, G = 0.25, B = Runs / 100, A = 1})
    viewport:SetName("view " .. Runs)
    viewport:SetBackground("backdrop" .. Runs .. ".png")
    level:SetName("renamed " .. Runs)
    level:SetClearColor({R = 0.25, G = 0.5, B = Runs / 100, A = 1})
    level:SetClearBackBuffer(Runs % 2 == 1)
  end
)lua";
const char* const kTakesTheRunningViewport = R"lua(
  function Constructor()
    local level = Game:GetCurrentLevel()
    if level:GetViewportsCount() > 1 then level:RemoveViewport(level:GetViewport(1)) end
  end
)lua";
const char* const kRetunesTheRunningJukeBox = R"lua(
  function Constructor()
    local jukeBox = Game:GetCurrentLevel():GetJukeBox()
    jukeBox:SetRepeat(not jukeBox:GetRepeat())
    jukeBox:SetShuffle(not jukeBox:GetShuffle())
    jukeBox:SetFadeTime(jukeBox:GetFadeTime() + 2)
    jukeBox:StopMusic()
    jukeBox:SetCurrentPlaylist("Default")
    jukeBox:SetMusicVolume(0.25, 0)
    if self:GetJukeBox() then Game:GetCurrentLevel():CreateJukeBox(self:GetJukeBox()) end
  end
)lua";
const char* const kRemountsTheRunningPlayer = R"lua(
  function Constructor()
    local level = Game:GetCurrentLevel()
    local player = level:GetGameObjectsByName("player")[1]
    local rider = level:GetGameObjectsByName("template")[1]:Clone()
    rider:SetName("rider")
    self:AddManagedObject(rider, "rider")
    level:GetGameObjectsByName("holder")[1]:Mount(rider)
    rider:Mount(player)
    if not Starting then
      carrier = level:GetGameObjectsByName("template")[1]:Clone()
      carrier:Mount(level:GetGameObjectsByName("camera")[1])
      level:GetGameObjectsByName("plain spawner")[1]:Mount(carrier)
    end
  end
)lua";
// A level script that hands over a copy of the template and keeps two more
// to itself, in two places.
const char* const kKeepsTwoCopies = R"lua(
  function Constructor()
    local template = Game:GetCurrentLevel():GetGameObjectsByName("template")[1]
    handed = template:Clone()
    self:AddManagedObject(handed, "handed")
    first = template:Clone()
    first:SetPosition(100, 0)
    second = template:Clone()
    second:SetPosition(-100, 50)
  end
)lua";
// A level script that hands the game a copy of the template.
const char* const kHandsTheGameACopy = R"lua(
  function Constructor()
    keeper = Game:GetCurrentLevel():GetGameObjectsByName("template")[1]:Clone()
    keeper:SetName("keeper")
    Game:AddManagedObject(keeper, "keeper")
  end
)lua";
// A level script that keeps a copy of the template in a global shared by
// every script, for the next level.
const char* const kCarriesACopy = R"lua(
  function Constructor()
    _G.carried = Game:GetCurrentLevel():GetGameObjectsByName("template")[1]:Clone()
    carried:SetName("carried")
  end
)lua";
// The spawner level: three enemies added to the level's layer and a guard
// handed over, each a copy of the template.
const char* const kSpawnsEnemiesAndAGuard = R"lua(
  function Constructor()
    local template = Game:GetCurrentLevel():GetGameObjectsByName("template")[1]
    for i = 1, 3 do
      local enemy = template:Clone()
      enemy:SetName("enemy")
      self:GetLayer(0):AddGameObject(enemy)
    end
    guard = template:Clone()
    guard:SetName("guard")
    self:AddManagedObject(guard, "guard")
  end
)lua";
// A level script that starts the script of a copy of one of its templates,
// hands the copy over and mounts it on the player of the level's layer.
const char* const kMountsAScriptedSpawner = R"lua(
  function Constructor()
    spawner = self:GetGameObjectsByName(SpawnerTemplate)[1]:Clone()
    spawner:SetName("spawned")
    spawner:SetScript("spawner.lua")
    spawner:RunScript()
    self:AddManagedObject(spawner, "spawner")
    self:GetGameObjectsByName("player")[1]:Mount(spawner)
  end
)lua";
// A level script that hands the game a copy of the template and keeps it
// nowhere else (found through the game, or among its own objects when
// ItsOwn is set).
const char* const kHandsTheGameOnlyACopy = R"lua(
  function Constructor()
    local level = Game:GetCurrentLevel()
    if ItsOwn then level = self end
    local only = level:GetGameObjectsByName("template")[1]:Clone()
    only:SetName("only")
    only:SetPosition(30, 40)
    Game:AddManagedObject(only, "only")
  end
)lua";
// A level script that makes copies of its own template (as a file is read,
// the file's): two it keeps in globals, moved away, and two it hands the
// game and keeps too.
const char* const kCopiesItsOwnTemplate = R"lua(
  function Constructor()
    local template = self:GetGameObjectsByName("template")[1]
    kept = template:Clone()
    kept:SetName("kept")
    kept:SetPosition(100, -20)
    also = template:Clone()
    also:SetPosition(-100, 20)
    given = template:Clone()
    given:SetName("given")
    Game:AddManagedObject(given, "given")
    other = template:Clone()
    other:SetPosition(0, 70)
    Game:AddManagedObject(other, "other")
  end
)lua";
// A level script that mounts a copy of the template on the player and keeps
// it in a global of its own, or in one every script shares (Shared); the
// template and the player found among its own objects, or through the game
// (ThroughTheGame).
const char* const kMountsAKeptCopyOnThePlayer = R"lua(
  function Constructor()
    local level = self
    if ThroughTheGame then level = Game:GetCurrentLevel() end
    local copy = level:GetGameObjectsByName("template")[1]:Clone()
    copy:SetName("rider")
    level:GetGameObjectsByName("player")[1]:Mount(copy)
    if Shared then _G.rider = copy else rider = copy end
  end
)lua";
// A level script that keeps a copy of the template in a global and adds it
// to its own layer, then a copy of that copy, found among its own objects or
// through the game (ThroughTheGame); the copies renamed, or bearing the
// template's name (SameName).
const char* const kKeepsACopyInItsLayer = R"lua(
  function Constructor()
    local level = self
    if ThroughTheGame then level = Game:GetCurrentLevel() end
    placed = level:GetGameObjectsByName("template")[1]:Clone()
    if not SameName then placed:SetName("placed") end
    placed:SetPosition(-60, 10)
    level:GetLayer(0):AddGameObject(placed)
    later = placed:Clone()
    later:SetPosition(-90, 10)
    level:GetLayer(0):AddGameObject(later)
  end
)lua";
// A level script that hands the game a copy of the template it keeps
// nowhere else, unless NoCopy is set.
const char* const kMaybeHandsTheGameACopy = R"lua(
  function Constructor()
    if NoCopy then return end
    local only = self:GetGameObjectsByName("template")[1]:Clone()
    only:SetName("only")
    Game:AddManagedObject(only, "only")
  end
)lua";
// A level script that changes what the scripts share, in every way a table
// changes: a global the running game may have cleared, fields and entries
// of a shared table and of tables it holds (one that holds itself, one only
// a key reaches, one only a metatable reaches), and a table's metatable.
const char* const kChangesWhatTheScriptsShare = R"lua(
  function Constructor()
    _G.Flag = "set by the script"
    _G.Added = {}
    Roster.count = Roster.count + 1
    Roster.names[#Roster.names + 1] = "made again"
    Roster.byName.first = nil
    Roster.byName.second = 2
    setmetatable(Roster.plain, {__index = function() return "from a metatable" end})
    Roster.loop.self.mark = "changed"
    for key in pairs(Roster.byKey) do key.n = key.n + 1 end
    getmetatable(Roster.dressed).tag = "changed"
    Roster.names = {"a table of its own"}
  end
)lua";
} // namespace

class ReadLeavesNothingBehindTest : public ReadOnceSaveGameFixture
{
protected:
    void SetUp() override
    {
        ReadOnceSaveGameFixture::SetUp();
        for (const auto& [name, text] : {std::pair{"draws_through_a_copy.lua", kDrawsThroughACopyOfItsCamera},
                                         {"resizes_the_running_viewport.lua", kResizesTheRunningViewport},
                                         {"takes_the_running_viewport.lua", kTakesTheRunningViewport},
                                         {"retunes_the_running_jukebox.lua", kRetunesTheRunningJukeBox},
                                         {"remounts_the_running_player.lua", kRemountsTheRunningPlayer},
                                         {"keeps_two_copies.lua", kKeepsTwoCopies},
                                         {"hands_the_game_a_copy.lua", kHandsTheGameACopy},
                                         {"carries_a_copy.lua", kCarriesACopy},
                                         {"spawns_enemies_and_a_guard.lua", kSpawnsEnemiesAndAGuard},
                                         {"mounts_a_scripted_spawner.lua", kMountsAScriptedSpawner},
                                         {"hands_the_game_only_a_copy.lua", kHandsTheGameOnlyACopy},
                                         {"copies_its_own_template.lua", kCopiesItsOwnTemplate},
                                         {"mounts_a_kept_copy.lua", kMountsAKeptCopyOnThePlayer},
                                         {"keeps_a_copy_in_its_layer.lua", kKeepsACopyInItsLayer},
                                         {"maybe_hands_the_game_a_copy.lua", kMaybeHandsTheGameACopy},
                                         {"changes_what_the_scripts_share.lua", kChangesWhatTheScriptsShare}})
            WriteScript(name, text);
    }

    void TearDown() override
    {
        Run("_G.carried = nil _G.Runs = nil _G.Starting = nil _G.ItsOwn = nil _G.Shared = nil _G.rider = nil "
            "_G.ThroughTheGame = nil _G.SameName = nil _G.NoCopy = nil _G.Flag = nil _G.Added = nil "
            "_G.Roster = nil _G.Names = nil");
        ReadOnceSaveGameFixture::TearDown();
    }
};

// A level "Constructor" that reaches its level through the game reaches the
// running level as a save game is read, and makes its viewport draw through
// a copy of its camera: a refused read gives the running viewport its own
// camera back (the one the running level holds), and an accepted one draws
// through the loaded level's own copy, after any number of loads.
TEST_F(ReadLeavesNothingBehindTest, ARefusedReadLeavesTheRunningViewportsCamera)
{
    StartLevelScript("draws_through_a_copy.lua");
    auto heldEye = [this]
    {
        const Zemira::Level* level = game->GetCurrentLevel();
        EXPECT_EQ(level->GetManagedObjects().GetCount(), 1u);
        return dynamic_cast<Zemira::Camera*>(HeldAt(level->GetManagedObjects(), 0));
    };
    ASSERT_NE(heldEye(), nullptr);
    ASSERT_EQ(game->GetCurrentLevel()->GetViewport(0u)->GetCamera(), heldEye());
    ExpectRefusedLoadsLeaveTheGameAsItWas([this] { StartLevelScript("draws_through_a_copy.lua"); });
    EXPECT_EQ(game->GetCurrentLevel()->GetViewport(0u)->GetCamera(), heldEye());
    LoadAgainAndAgain(
        [this, &heldEye]
        {
            Zemira::Camera* eye = heldEye();
            ASSERT_NE(eye, nullptr);
            EXPECT_FALSE(eye->IsDetached());
            EXPECT_EQ(game->GetCurrentLevel()->GetViewport(0u)->GetCamera(), eye);
        });
}

// Level "Constructor"s that change the running level through the game's
// words (its viewport's rectangle, colours, name and background, a
// viewport of its own, its name and clear settings, its jukebox's settings and
// music, the mount links of its objects, which ride on the camera): a
// refused read leaves the running game as it was, and the game loads again
// and again (but for the one whose music plays on: the saves of a game that
// plays music differ from frame to frame).
TEST_F(ReadLeavesNothingBehindTest, ARefusedReadLeavesTheRunningLevelAsItWas)
{
    const std::string music = FrameworkTest::ToneFile("read_leaves_music.wav", 8.0);
    const struct
    {
        const char* script;
        bool settles;
    } cases[] = {
        {"resizes_the_running_viewport.lua", true},
        {"takes_the_running_viewport.lua", true},
        {"retunes_the_running_jukebox.lua", false},
        {"remounts_the_running_player.lua", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        auto start = [this, &c, &music]
        {
            StartLevel();
            auto* jukeBox = new Zemira::JukeBox({Core::String(music.c_str())});
            game->GetCurrentLevel()->SetJukeBox(jukeBox);
            ASSERT_TRUE(Named("camera")->Mount(Named("player")));
            ASSERT_TRUE(Named("camera")->Mount(Named("holder")));
            game->GetCurrentLevel()->SetScriptFile(c.script);
            Run("Starting = true");
            game->GetCurrentLevel()->RunScript();
            Run("Starting = false");
            ASSERT_TRUE(game->GetCurrentLevel()->GetJukeBox()->PlayMusic(0));
            // A second viewport, which the level's own script did not find.
            auto* second = new Zemira::Viewport(10, 20, 30, 40);
            second->SetCamera(dynamic_cast<Zemira::Camera*>(Named("camera")));
            game->GetCurrentLevel()->AddViewport(second);
            harness.RunFrames(1);
        };
        start();
        ExpectRefusedLoadsLeaveTheGameAsItWas(start);
        ASSERT_NE(game->GetCurrentLevel()->GetJukeBox(), nullptr);
        EXPECT_TRUE(game->GetCurrentLevel()->GetJukeBox()->IsMusicOn());
        EXPECT_EQ(game->GetCurrentLevel()->GetViewportsCount(), 2u);
        if (c.settles)
        {
            LoadAgainAndAgain(
                [this, &c]
                {
                    // A copy the read's script keeps links no object of the
                    // level it found.
                    const auto* carrier = dynamic_cast<Zemira::GameObject*>(
                        GlobalObject(game->GetCurrentLevel()->GetScript(), "carrier"));
                    if (std::string(c.script) != "remounts_the_running_player.lua")
                        return;
                    ASSERT_NE(carrier, nullptr);
                    EXPECT_TRUE(carrier->GetMounts().empty());
                    EXPECT_EQ(carrier->GetMountSupport(), nullptr);
                });
        }
    }
}

// A copy a "Constructor" keeps in a global, in no layer and handed to no
// holder: after each accepted load the engines hold its parts and those of
// the loaded objects, nothing else (the parts of the copy the running game
// had come back from the file owned by nobody), whether a sprite's script
// or a level's keeps it; the bodies and the save settle.
TEST_F(ReadLeavesNothingBehindTest, ACopyKeptInAGlobalLeavesNoPartsBehind)
{
    for (const bool level : {false, true})
    {
        SCOPED_TRACE(level ? "a level's script" : "a sprite's script");
        if (level)
            StartLevelScript("hides_a_copy.lua");
        else
            StartHolderScript("hides_a_copy.lua");
        auto hidden = [this, level]
        {
            const LuaScript* script =
                level ? game->GetCurrentLevel()->GetScript() : Named("holder")->GetScript();
            return dynamic_cast<Zemira::GameObject*>(GlobalObject(script, "hidden"));
        };
        ASSERT_NE(hidden(), nullptr);
        const size_t bodies = BodyCount();
        ExpectEveryPartOwned({hidden()});
        ExpectRefusedLoadsLeaveTheGameAsItWas(
            [this, level]
            { level ? StartLevelScript("hides_a_copy.lua") : StartHolderScript("hides_a_copy.lua"); });
        LoadAgainAndAgain(
            [this, &hidden, bodies]
            {
                ASSERT_NE(hidden(), nullptr);
                ExpectOwnShapeAndBody(hidden());
                ExpectEveryPartOwned({hidden()});
                EXPECT_EQ(BodyCount(), bodies);
            });
    }
}

// Two copies a level "Constructor" keeps in globals, after one it hands
// over: after each load they are seated where they were, the first made in
// the first place, whatever the handed-over one took and gave back as the
// file was read, and the save settles.
TEST_F(ReadLeavesNothingBehindTest, CopiesKeptInGlobalsAreSeatedInTheOrderTheyWereMade)
{
    StartLevelScript("keeps_two_copies.lua");
    auto kept = [this](const char* name)
    { return dynamic_cast<Zemira::GameObject*>(GlobalObject(game->GetCurrentLevel()->GetScript(), name)); };
    auto slotOf = [](const Zemira::GameObject* object)
    {
        uint32_t index = 0;
        uint8_t layer = 0, z = 0;
        Collision2D::DecodeCollisionHandle(object->GetCollisionId(), index, layer, z);
        return index;
    };
    ASSERT_NE(kept("first"), nullptr);
    ASSERT_LT(slotOf(kept("first")), slotOf(kept("second")));
    LoadAgainAndAgain(
        [&]
        {
            const Zemira::GameObject* first = kept("first");
            const Zemira::GameObject* second = kept("second");
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            ExpectOwnShapeAndBody(first);
            ExpectOwnShapeAndBody(second);
            EXPECT_LT(slotOf(first), slotOf(second)) << "the copies swapped places";
            ExpectEveryPartOwned({kept("first"), kept("second")});
        });
}

// A level "Constructor" that hands the game a copy: the game keeps what it
// kept after any number of loads, refused or accepted, and the engines hold
// no part that no object owns.
TEST_F(ReadLeavesNothingBehindTest, TheGameKeepsWhatItKeptAfterAnyNumberOfLoads)
{
    StartLevelScript("hands_the_game_a_copy.lua");
    ASSERT_GE(game->GetManagedObjects().GetCount(), 1u);
    // A damaged file the game accepts starts the level again, whose script
    // hands the game one more.
    ExpectRefusedLoadsLeaveTheGameAsItWas([this] { StartLevelScript("hands_the_game_a_copy.lua"); });
    const size_t kept = game->GetManagedObjects().GetCount();
    const size_t bodies = BodyCount();
    LoadAgainAndAgain(
        [this, kept, bodies]
        {
            EXPECT_EQ(game->GetManagedObjects().GetCount(), kept);
            auto* keeper = dynamic_cast<Zemira::GameObject*>(
                GlobalObject(game->GetCurrentLevel()->GetScript(), "keeper"));
            ASSERT_NE(keeper, nullptr);
            ExpectOwnShapeAndBody(keeper);
            ExpectEveryPartOwned({keeper});
            EXPECT_EQ(BodyCount(), bodies);
        });
}

// An object a script kept from an ended level has no parts in the engines
// of the level it is offered to, whose parts take the same numbers: adding it
// to a layer is refused with a script error naming it, and nothing changes;
// its record names no parts. The copy the new level made keeps its own
// collision object and body, in play and after loads.
TEST_F(ReadLeavesNothingBehindTest, AnObjectOfAnEndedLevelTakesNoOtherObjectsParts)
{
    StartLevelScript("carries_a_copy.lua");
    StartLevel();
    Run("local level = Game:GetCurrentLevel() "
        "local fresh = level:GetGameObjectsByName('template')[1]:Clone() "
        "fresh:SetName('fresh') level:GetLayer(0):AddGameObject(fresh)");
    const std::string message = Error("Game:GetCurrentLevel():GetLayer(0):AddGameObject(carried)");
    EXPECT_NE(message.find("carried"), std::string::npos) << "no error naming the object: " << message;
    lua_getglobal(state, "carried");
    const Core::Pointer<Zemira::GameObject> carried =
        Zemira::ScriptWords::ToCounted<Zemira::GameObject>(state, -1);
    lua_pop(state, 1);
    ASSERT_NE(carried, nullptr);
    game->GetCurrentLevel()->GetLayer(0u)->AddGameObject(carried.Get());
    EXPECT_EQ(carried->GetLayer(), nullptr) << "the game's own code added it";
    harness.RunFrames(1);
    EXPECT_TRUE(AllNamed("carried").empty());
    ASSERT_EQ(AllNamed("fresh").size(), 1u);
    ExpectOwnShapeAndBody(Named("fresh"));
    ExpectEveryPartOwned();

    ASSERT_NE(carried->GetCollisionId(), 0u);
    Core::MemoryFile written;
    written.WriteObject(carried.Get());
    Core::MemoryFile read(written.GetData(), written.GetSize());
    const Core::Pointer<Core::Object> copy = read.ReadObject();
    auto* record = dynamic_cast<Zemira::GameObject*>(copy.Get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetCollisionId(), 0u) << "the record names the parts of another object";
    EXPECT_EQ(record->GetPhysicsId(), 0u) << "the record names the parts of another object";
    ExpectOwnShapeAndBody(Named("fresh"));

    LoadAgainAndAgain(
        [this]
        {
            EXPECT_TRUE(AllNamed("carried").empty());
            ASSERT_EQ(AllNamed("fresh").size(), 1u);
            ExpectOwnShapeAndBody(Named("fresh"));
            ExpectEveryPartOwned();
        });
}

// The spawner level (three enemies added by its "Constructor", one of them
// destroyed before saving, and a guard handed over): from the second load
// on, saving right after a load gives the bytes loaded.
TEST_F(ReadLeavesNothingBehindTest, ASpawnerLevelsSaveSettles)
{
    StartLevelScript("spawns_enemies_and_a_guard.lua");
    ASSERT_EQ(AllNamed("enemy").size(), 3u);
    AllNamed("enemy")[1]->Destroy();
    harness.RunFrames(1);
    ASSERT_EQ(AllNamed("enemy").size(), 2u);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        LoadAgainAndAgain(
            [this]
            {
                const std::vector<Zemira::GameObject*> enemies = AllNamed("enemy");
                ASSERT_EQ(enemies.size(), 2u);
                for (const Zemira::GameObject* enemy : enemies)
                    ExpectOwnShapeAndBody(enemy);
                ExpectOwnShapeAndBody(HeldAt(game->GetCurrentLevel()->GetManagedObjects(), 0));
                ExpectEveryPartOwned();
            });
    }
}

// A level "Constructor" that starts the script of a copy, hands it over and
// mounts it on a layer object (whose record names it before the level's
// carries it, so the file's object takes the place of the one the
// "Constructor" made): each "Constructor" runs once per read, and the
// spawner comes back once, riding on the player, with its one kid, whether
// the copy runs its script as part of the level or not.
TEST_F(ReadLeavesNothingBehindTest, AMountedScriptedSpawnersConstructorRunsOncePerRead)
{
    for (const char* spawnerTemplate : {"scripted spawner", "plain spawner"})
    {
        SCOPED_TRACE(spawnerTemplate);
        Run(std::string("SpawnerTemplate = '") + spawnerTemplate + "'");
        spawnerConstructors = 0;
        StartLevelScript("mounts_a_scripted_spawner.lua");
        ASSERT_EQ(spawnerConstructors, 1);
        ExpectRefusedLoadsLeaveTheGameAsItWas([this] { StartLevelScript("mounts_a_scripted_spawner.lua"); });
        LoadAgainAndAgain(
            [this]
            {
                Zemira::GameObject* spawner = HeldAt(game->GetCurrentLevel()->GetManagedObjects(), 0);
                ASSERT_NE(spawner, nullptr);
                EXPECT_EQ(spawner->GetMountSupport(), Named("player"));
                ASSERT_EQ(spawner->GetManagedObjects().GetCount(), 1u)
                    << "the spawner's Constructor ran twice";
                EXPECT_EQ(HeldAt(spawner->GetManagedObjects(), 0)->GetMountSupport(), spawner);
                EXPECT_EQ(Zemira::ManagedObjects::HolderOf(HeldAt(spawner->GetManagedObjects(), 0)), spawner);
                EXPECT_EQ(GlobalObject(spawner->GetScript(), "self"), spawner);
                ExpectEveryPartOwned();
            });
        spawnerConstructors = 0;
        ASSERT_TRUE(Load(Saved()));
        EXPECT_EQ(spawnerConstructors, 1) << "a read runs each Constructor once";
    }
}

// A copy a level "Constructor" hands the game and keeps nowhere else, made
// from the template it finds through the game or among its own objects: the
// game keeps that one object over any number of loads, with the collision
// object and body it had when saved (the file's), owned by it; nothing else
// is left in the engines, and the save settles. (A damaged file the game
// accepts starts the level again, which hands the game one more; the save
// loaded after it lists the one it kept when saved, and the later one has
// no parts in the loaded game.)
TEST_F(ReadLeavesNothingBehindTest, AnObjectOnlyTheGameKeepsKeepsItsPartsOverLoads)
{
    auto keptObjects = [this]
    {
        std::vector<const Core::Object*> objects;
        for (size_t i = 0; i < game->GetManagedObjects().GetCount(); ++i)
            objects.push_back(game->GetManagedObjects().GetObject(i));
        return objects;
    };
    for (const bool itsOwn : {false, true})
    {
        SCOPED_TRACE(itsOwn ? "its own template" : "the template found through the game");
        Run(itsOwn ? "ItsOwn = true" : "ItsOwn = nil");
        StartLevelScript("hands_the_game_only_a_copy.lua");
        ASSERT_NE(KeptLastByTheGame(), nullptr);
        ExpectWholeWhereItIs(KeptLastByTheGame());
        ExpectRefusedLoadsLeaveTheGameAsItWas([this] { StartLevelScript("hands_the_game_only_a_copy.lua"); });
        const std::vector<const Core::Object*> kept = keptObjects();
        const size_t bodies = BodyCount();
        // The one of them with parts.
        const Zemira::GameObject* only = nullptr;
        for (const Core::Object* object : kept)
        {
            const auto* candidate = dynamic_cast<const Zemira::GameObject*>(object);
            if (candidate && candidate->GetName() == Core::String("only") && candidate->GetCollisionObject())
            {
                ASSERT_EQ(only, nullptr) << "two objects the game keeps have parts";
                only = candidate;
            }
        }
        ASSERT_NE(only, nullptr);
        LoadAgainAndAgain(
            [this, &kept, &keptObjects, bodies, only]
            {
                EXPECT_EQ(keptObjects(), kept);
                ExpectWholeWhereItIs(only);
                EXPECT_EQ(only->GetPosition().x, 30.0f);
                ExpectEveryPartOwned();
                EXPECT_EQ(BodyCount(), bodies);
            });
    }
}

// Copies a level "Constructor" makes of its own template (the file's, as a
// file is read, whose body comes after the level): two kept in globals and
// moved away, two handed to the game and kept too. After each load each has
// its collision object and body where it is, owned by it (the bodies in the
// order their objects were made), the global names what the game keeps, and
// the save settles; a refused read leaves the running game as it was.
TEST_F(ReadLeavesNothingBehindTest, CopiesOfALevelsOwnObjectsKeepTheirBodiesOverLoads)
{
    StartLevelScript("copies_its_own_template.lua");
    ASSERT_NE(LevelGlobal("kept"), nullptr);
    ExpectWholeWhereItIs(LevelGlobal("kept"));
    const size_t bodies = BodyCount();
    ExpectRefusedLoadsLeaveTheGameAsItWas([this] { StartLevelScript("copies_its_own_template.lua"); });
    // What the game keeps that the globals name when saved (a damaged file
    // the game accepts starts the level again, which hands it two more).
    const std::map<std::string, Zemira::GameObject*> handed = {{"given", LevelGlobal("given")},
                                                               {"other", LevelGlobal("other")}};
    LoadAgainAndAgain(
        [this, bodies, &handed]
        {
            Zemira::GameObject* kept = LevelGlobal("kept");
            ASSERT_NE(kept, nullptr);
            ExpectWholeWhereItIs(kept);
            EXPECT_EQ(kept->GetPosition().x, 100.0f);
            ExpectWholeWhereItIs(LevelGlobal("also"));
            ASSERT_NE(LevelGlobal("also"), nullptr);
            EXPECT_LT(kept->GetPhysicsId(), LevelGlobal("also")->GetPhysicsId())
                << "the bodies are not in the order their objects were made";
            for (const char* name : {"given", "other"})
            {
                SCOPED_TRACE(name);
                Zemira::GameObject* global = LevelGlobal(name);
                ASSERT_NE(global, nullptr);
                EXPECT_EQ(global, handed.at(name)) << "the global names another object";
                ExpectWholeWhereItIs(global);
            }
            ExpectEveryPartOwned({kept, LevelGlobal("also")});
            EXPECT_EQ(BodyCount(), bodies);
        });
}

// A copy a level "Constructor" mounts on the player and keeps in a global of
// its own, or in a shared one, the template and the player found among its
// own objects or through the game: every save loads, again and again, the
// global naming the rider the loaded player carries, whole; a refused read
// leaves the running game as it was, its player's rider included.
TEST_F(ReadLeavesNothingBehindTest, ACopyKeptInAGlobalAndMountedOnThePlayerComesBackRiding)
{
    for (const bool shared : {false, true})
    {
        for (const bool throughTheGame : {false, true})
        {
            SCOPED_TRACE(std::string(shared ? "a shared global" : "the level's own global") +
                         (throughTheGame ? ", through the game" : ", among its own objects"));
            Run(std::string("Shared = ") + (shared ? "true" : "nil") +
                " ThroughTheGame = " + (throughTheGame ? "true" : "nil"));
            StartLevelScript("mounts_a_kept_copy.lua");
            const size_t bodies = BodyCount();
            auto expectRiding = [this, bodies]
            {
                Zemira::GameObject* rider = LevelGlobal("rider");
                ASSERT_NE(rider, nullptr);
                EXPECT_FALSE(rider->HasLeftTheWorld());
                EXPECT_EQ(rider->GetMountSupport(), Named("player"));
                ASSERT_EQ(Named("player")->GetMounts().size(), 1u);
                EXPECT_EQ(Named("player")->GetMounts()[0], rider);
                ExpectWholeWhereItIs(rider);
                ExpectEveryPartOwned({rider});
                EXPECT_EQ(BodyCount(), bodies);
            };
            expectRiding();
            ExpectRefusedLoadsLeaveTheGameAsItWas([this] { StartLevelScript("mounts_a_kept_copy.lua"); });
            expectRiding();
            LoadAgainAndAgain(expectRiding);
        }
    }
}

// Two copies a level "Constructor" keeps in globals and adds to its own
// layer (found among its own objects or through the game), renamed or
// bearing their template's name: after each load each global names its
// object of the layer, the file's, live and whole, and no other; the save settles and a refused read
// leaves the running game as it was.
TEST_F(ReadLeavesNothingBehindTest, ACopyKeptInAGlobalAndInItsLayerIsTheLayersAfterLoads)
{
    for (const bool throughTheGame : {false, true})
    {
        for (const bool sameName : {false, true})
        {
            SCOPED_TRACE(std::string(throughTheGame ? "through the game" : "among its own objects") +
                         (sameName ? ", the template's name" : ", renamed"));
            Run(std::string("ThroughTheGame = ") + (throughTheGame ? "true" : "nil") +
                " SameName = " + (sameName ? "true" : "nil"));
            const char* name = sameName ? "template" : "placed";
            auto start = [this]
            {
                StartLevelScript("keeps_a_copy_in_its_layer.lua");
                harness.RunFrames(1);
            };
            start();
            const size_t bodies = BodyCount();
            auto expectPlaced = [this, bodies, name]
            {
                for (const auto& [global, x] : {std::pair{"placed", -60.0f}, {"later", -90.0f}})
                {
                    SCOPED_TRACE(global);
                    Zemira::GameObject* placed = LevelGlobal(global);
                    ASSERT_NE(placed, nullptr);
                    EXPECT_FALSE(placed->HasLeftTheWorld()) << "the global names an object that ended";
                    const std::vector<Zemira::GameObject*> named = AllNamed(name);
                    EXPECT_EQ(std::count(named.begin(), named.end(), placed), 1);
                    EXPECT_EQ(placed->GetLayer(), game->GetCurrentLevel()->GetLayer(0u));
                    ExpectWholeWhereItIs(placed);
                    EXPECT_EQ(placed->GetPosition().x, x);
                }
                ExpectEveryPartOwned();
                EXPECT_EQ(BodyCount(), bodies);
            };
            expectPlaced();
            ExpectRefusedLoadsLeaveTheGameAsItWas(start);
            LoadAgainAndAgain(expectPlaced);
        }
    }
}

// An object the game keeps names a collision object and a body by numbers
// that, in a save made before it was, name a level object's parts: loading
// that save gives the level object its own, and the kept object none.
TEST_F(ReadLeavesNothingBehindTest, AnObjectTheGameKeepsTakesNoOtherObjectsPartsFromASave)
{
    Run("NoCopy = true");
    StartLevelScript("maybe_hands_the_game_a_copy.lua");
    Run("local level = Game:GetCurrentLevel() "
        "local other = level:GetGameObjectsByName('template')[1]:Clone() "
        "other:SetName('other') level:GetLayer(0):AddGameObject(other)");
    harness.RunFrames(1);
    const std::string withOther = Saved();
    Named("other")->Destroy();
    harness.RunFrames(1);
    Run("NoCopy = nil");
    game->GetCurrentLevel()->RunScript();
    Zemira::GameObject* only = KeptLastByTheGame();
    ASSERT_NE(only, nullptr);
    ExpectWholeWhereItIs(only);
    ASSERT_TRUE(Load(withOther));
    harness.RunFrames(1);
    ASSERT_EQ(AllNamed("other").size(), 1u);
    ExpectOwnShapeAndBody(Named("other"));
    EXPECT_EQ(only->GetCollisionId(), 0u);
    EXPECT_EQ(only->GetPhysicsId(), 0u);
    ExpectEveryPartOwned();
}

// A level "Constructor" that changes what the scripts share (a global the
// running game had cleared, which it sets again; fields, entries and a
// metatable of shared tables, in place, one of them holding itself, one only
// a key reaches and one only a metatable reaches): a refused read puts every
// table back as it was, the same tables; an accepted read keeps what its
// "Constructor" did.
TEST_F(ReadLeavesNothingBehindTest, ARefusedReadPutsBackWhatTheScriptsShare)
{
    Run("Roster = {count = 1, names = {'first'}, byName = {first = 1}, plain = {}, loop = {}, byKey = {}, "
        "dressed = setmetatable({}, {tag = 'plain'})} "
        "Roster.loop.self = Roster.loop Roster.byKey[{n = 1}] = true");
    StartLevelScript("changes_what_the_scripts_share.lua");
    // The running game clears the flag and puts the roster back as it began.
    Run("Flag = nil Added = nil Roster.count = 1 Roster.names = {'first'} Roster.byName = {first = 1} "
        "setmetatable(Roster.plain, nil) Roster.loop.mark = nil getmetatable(Roster.dressed).tag = 'plain' "
        "for key in pairs(Roster.byKey) do key.n = 1 end Names = Roster.names");
    const std::string state =
        "local n for key in pairs(Roster.byKey) do n = key.n end "
        "return Flag, Added, Roster.count, #Roster.names, Roster.names[1], Roster.names[2], "
        "rawequal(Roster.names, Names), Roster.byName.first, Roster.byName.second, "
        "Roster.plain.anything, rawequal(Roster.loop.self, Roster.loop), Roster.loop.mark, n, "
        "getmetatable(Roster.dressed).tag";
    const std::vector<std::string> before = Values(state);
    ASSERT_EQ(before, (std::vector<std::string>{"nil", "nil", "1", "1", "first", "nil", "true", "1", "nil",
                                                "nil", "true", "nil", "1", "plain"}));
    const std::string saved = Saved();
    for (const size_t cut : {size_t(1), saved.size() / 4})
    {
        SCOPED_TRACE("cut short by " + std::to_string(cut));
        ASSERT_FALSE(Load(saved.substr(0, saved.size() - cut)));
        EXPECT_EQ(Values(state), before);
    }
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(Values(state), (std::vector<std::string>{
                                 "set by the script", "table", "2", "1", "a table of its own", "nil", "false",
                                 "nil", "2", "from a metatable", "true", "changed", "2", "changed"}));
}
} // namespace ReadOnceSaveGame
