// Save games of scripted holders, through the words a game script uses. A
// read replays one thing of the scripts: each holder's "Constructor" hands
// its objects over again, for their records to fill. Everything else the
// game holds comes from the file, once: what a "Constructor" adds to a layer
// as the file is read does not outlast the read, the links of the file
// replace those a "Constructor" made, every reference to a handed-over
// object comes back as that one object, and what a level's scripts handed
// over ends with that level, in its own engines.
#include <gtest/gtest.h>

#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"

namespace ReadOnceSaveGame
{
class ReadOnceSaveGameTest : public ReadOnceSaveGameFixture
{
};

// What a level's "Constructor" adds to a layer as the file is read does not
// outlast the read: the file holds the one copy the first run made, and it
// comes back alone, with its own collision object and body, whether the
// script reached the layer through the game or through itself.
TEST_F(ReadOnceSaveGameTest, ASpawningConstructorAddsNothingToALoadedGame)
{
    for (const char* script : {"spawns_through_the_game.lua", "spawns_through_itself.lua"})
    {
        SCOPED_TRACE(script);
        StartLevelScript(script);
        ASSERT_EQ(AllNamed("copy").size(), 1u);
        LoadAgainAndAgain(
            [this]
            {
                const std::vector<Zemira::GameObject*> copies = AllNamed("copy");
                ASSERT_EQ(copies.size(), 1u) << "a copy the Constructor added outlasted the read";
                ExpectOwnShapeAndBody(copies.front());
                ExpectOwnShapeAndBody(Named("template"));
            });
        ExpectRefusedLoadsLeaveTheGameAsItWas([this, script] { StartLevelScript(script); });
    }
}

// An object of the running game that no layer holds, kept in a shared
// global, which a level's "Constructor" adds to a layer as the file is read
// (the running level's, found through the game, or the loaded level's,
// through itself) or hands to the game: the read takes the add back and
// leaves the object as it was, in no layer, not ended and not kept by the
// game, for the running game's scripts to go on with, whether the file is
// accepted or refused (a refused file's level ends with what its layers
// hold, after the add was taken back).
TEST_F(ReadOnceSaveGameTest, AnObjectOfTheRunningGameAConstructorAddsLeavesTheLayerUnended)
{
    const struct
    {
        const char* script;
        bool accepted;
    } cases[] = {
        {"adds_the_spare_through_the_game.lua", true},  {"adds_the_spare_through_itself.lua", true},
        {"adds_the_spare_through_the_game.lua", false}, {"adds_the_spare_through_itself.lua", false},
        {"hands_the_game_the_spare.lua", true},         {"hands_the_game_the_spare.lua", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.script) + (c.accepted ? ", accepted" : ", refused"));
        Run("Spare = nil");
        StartLevelScript(c.script);
        const size_t gameKept = game->GetManagedObjects().GetCount();
        const Core::Pointer<Zemira::GameObject> spare =
            static_cast<Zemira::GameObject*>(Named("template")->Clone());
        spare->SetName("spare");
        spare->PushToLua(state);
        SetGlobalFromTop("Spare");
        const std::string save = Saved();

        EXPECT_EQ(Load(c.accepted ? save : save.substr(0, save.size() - 1)), c.accepted);
        EXPECT_EQ(spare->GetLayer(), nullptr);
        EXPECT_FALSE(spare->IsDetached());
        EXPECT_FALSE(spare->IsDestroyed());
        harness.RunFrames(1);
        EXPECT_TRUE(AllNamed("spare").empty());
        EXPECT_EQ(spare->GetLayer(), nullptr);
        EXPECT_FALSE(spare->IsDetached());
        EXPECT_EQ(game->GetManagedObjects().GetCount(), gameKept);
        Run("Spare = nil");
    }
}

// What a level's "Constructor" adds to a level as the file is read does not
// outlast the read: the layer it gives the running level (the current one
// as the file is read) never joins the scene graph the game draws, whether
// the file is refused or accepted; the loaded level has the layers the file
// holds, and the scene graph draws those.
TEST_F(ReadOnceSaveGameTest, ALayerAConstructorAddsJoinsNoSceneGraph)
{
    StartLevelScript("adds_a_layer.lua");
    ASSERT_EQ(game->GetCurrentLevel()->GetLayersCount(), 2u);
    ASSERT_EQ(game->GetSceneGraph()->GetChildren().size(), 2u);
    ExpectRefusedLoadsLeaveTheGameAsItWas([this] { StartLevelScript("adds_a_layer.lua"); });
    LoadAgainAndAgain(
        [this]
        {
            const Zemira::Level* level = game->GetCurrentLevel();
            ASSERT_EQ(level->GetLayersCount(), 2u);
            const auto& drawn = game->GetSceneGraph()->GetChildren();
            ASSERT_EQ(drawn.size(), 2u);
            for (uint32_t i = 0; i < 2; ++i)
                EXPECT_EQ(drawn[i].Get(), level->GetLayer(i)->GetNode().Get());
        });
}

// A sprite's "Constructor" finds the template through the game as it is
// read: the lookup names the running game, the copy it hands over comes back
// from the file with a collision object and a body in the loaded game's
// engines, and a refused file leaves the running game as it was.
TEST_F(ReadOnceSaveGameTest, AConstructorFindsItsTemplateInTheRunningGame)
{
    StartHolderScript("keeps_a_copy.lua");
    Zemira::GameObject* copy = HeldAt(Named("holder")->GetManagedObjects(), 0);
    ASSERT_NE(copy, nullptr);
    copy->SetPosition(Math::Point2D(12, 34));
    ExpectRefusedLoadsLeaveTheGameAsItWas([this] { StartHolderScript("keeps_a_copy.lua"); });
    LoadAgainAndAgain(
        [this]
        {
            ASSERT_EQ(Named("holder")->GetManagedObjects().GetCount(), 1u);
            Zemira::GameObject* loaded = HeldAt(Named("holder")->GetManagedObjects(), 0);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->GetPosition(), Math::Point2D(12, 34));
            ExpectOwnShapeAndBody(loaded);
            ExpectOwnShapeAndBody(Named("template"));
        });
}

// A copy a sprite's "Constructor" makes from the running game's template as
// the file is read, and keeps to itself: after the load its collision object
// (bound to the loaded game's collision asset) and its body are its own, in
// the loaded game's engines, and no other object's.
TEST_F(ReadOnceSaveGameTest, ACopyAConstructorKeepsToItselfLivesInTheLoadedEngines)
{
    StartHolderScript("hides_a_copy.lua");
    ASSERT_TRUE(Load(Saved()));
    auto* hidden = dynamic_cast<Zemira::GameObject*>(GlobalObject(Named("holder")->GetScript(), "hidden"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsDetached());
    ExpectOwnShapeAndBody(hidden);
    ExpectOwnShapeAndBody(Named("template"));
    const Collision2D::DynamicObject* shape = hidden->GetCollisionObject();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetCollisionActor(), game->GetCollisionAssets().front());
    harness.RunFrames(2);
    ExpectOwnShapeAndBody(hidden);
    ExpectOwnShapeAndBody(Named("template"));
}

// A handed-over object is its holder's alone: a script may not also put it
// in a layer, nor hand over an object a layer holds or another holder keeps.
// The word raises a script error naming the object and changes nothing, and
// the game saves and loads one object where there was one.
TEST_F(ReadOnceSaveGameTest, AnObjectIsKeptByALayerOrByAHolderNeverBoth)
{
    struct Case
    {
        const char* what;
        const char* code;
        bool inLayer;
        size_t held;
    };
    const char* const make = "local level = Game:GetCurrentLevel() "
                             "local copy = level:GetGameObjectsByName('template')[1]:Clone() "
                             "copy:SetName('double') "
                             "local holder = level:GetGameObjectsByName('holder')[1] ";
    const Case cases[] = {
        {"added, then handed to the level",
         "level:GetLayer(0):AddGameObject(copy) level:AddManagedObject(copy, 'double')", true, 0},
        {"added, then handed to a sprite",
         "level:GetLayer(0):AddGameObject(copy) holder:AddManagedObject(copy, 'double')", true, 0},
        {"added, then handed to the game",
         "level:GetLayer(0):AddGameObject(copy) Game:AddManagedObject(copy, 'double')", true, 0},
        {"handed to the level, then added",
         "level:AddManagedObject(copy, 'double') level:GetLayer(0):AddGameObject(copy)", false, 1},
        {"handed to the level, then to a sprite",
         "level:AddManagedObject(copy, 'double') holder:AddManagedObject(copy, 'double')", false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartLevel();
        const size_t gameHeld = game->GetManagedObjects().GetCount();
        const std::string message = Error(std::string(make) + c.code);
        EXPECT_NE(message.find("double"), std::string::npos) << "no error naming the object: " << message;
        harness.RunFrames(1);
        EXPECT_EQ(AllNamed("double").size(), c.inLayer ? 1u : 0u);
        EXPECT_EQ(Named("holder")->GetManagedObjects().GetCount(), 0u);
        EXPECT_EQ(game->GetManagedObjects().GetCount(), gameHeld);
        EXPECT_EQ(game->GetCurrentLevel()->GetManagedObjects().GetCount(), c.held);
        ExpectRefusedLoadsLeaveTheGameAsItWas([this] { StartLevel(); });
        LoadAgainAndAgain([this, &c] { EXPECT_EQ(AllNamed("double").size(), c.inLayer ? 1u : 0u); });
    }
}

// An object a level's script handed over ends with the level, and is no
// holder's any more: a script that kept it may hand it over again.
TEST_F(ReadOnceSaveGameTest, AnObjectWhoseHolderEndedIsNoHoldersAnyMore)
{
    StartLevelScript("keeps_a_copy.lua");
    const Zemira::Level* first = game->GetCurrentLevel();
    const Core::Pointer<Zemira::GameObject> copy = HeldAt(first->GetManagedObjects(), 0);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(Zemira::ManagedObjects::HolderOf(copy.Get()), first);
    ASSERT_TRUE(copy->IsHeldByAScript());
    StartLevel();
    ASSERT_TRUE(copy->IsDetached());
    EXPECT_EQ(Zemira::ManagedObjects::HolderOf(copy.Get()), nullptr);
    EXPECT_FALSE(copy->IsHeldByAScript());

    copy->PushToLua(state);
    SetGlobalFromTop("kept");
    EXPECT_EQ(Error("Game:GetCurrentLevel():AddManagedObject(kept, 'kept')"), "");
    EXPECT_EQ(Zemira::ManagedObjects::HolderOf(copy.Get()), game->GetCurrentLevel());
    Run("kept = nil");
}

// A level that draws through a camera of its own and hears through it: the
// viewport's camera, the active camera and the one the script holds are one
// camera after any number of loads, also when it rides on the player.
TEST_F(ReadOnceSaveGameTest, ALevelsOwnCameraComesBackAsOneCamera)
{
    for (const bool riding : {false, true})
    {
        SCOPED_TRACE(riding ? "riding on the player" : "on its own");
        StartLevelScript("keeps_its_camera.lua");
        Zemira::Level* level = game->GetCurrentLevel();
        ASSERT_EQ(level->GetManagedObjects().GetCount(), 1u);
        if (riding)
        {
            ASSERT_TRUE(Named("player")->Mount(HeldAt(level->GetManagedObjects(), 0)));
        }
        HeldAt(level->GetManagedObjects(), 0)->SetPositionX(77.0f);
        ExpectRefusedLoadsLeaveTheGameAsItWas([this] { StartLevelScript("keeps_its_camera.lua"); });
        LoadAgainAndAgain(
            [this, riding]
            {
                Zemira::Level* loaded = game->GetCurrentLevel();
                ASSERT_EQ(loaded->GetManagedObjects().GetCount(), 1u);
                auto* eye = dynamic_cast<Zemira::Camera*>(HeldAt(loaded->GetManagedObjects(), 0));
                ASSERT_NE(eye, nullptr);
                EXPECT_EQ(eye->GetPositionX(), 77.0f);
                EXPECT_EQ(loaded->GetViewport(0u)->GetCamera(), eye) << "the viewport draws through another";
                EXPECT_EQ(Zemira::Camera::GetActiveListener(), eye) << "the game hears through another";
                EXPECT_EQ(GlobalObject(loaded->GetScript(), "eye"), eye);
                if (riding)
                {
                    EXPECT_EQ(eye->GetMountSupport(), Named("player"));
                    EXPECT_EQ(Named("player")->GetMounts(), std::vector<Zemira::GameObject*>{eye});
                }
            });
    }
}

// Two handed-over objects that changed places in play (the "Constructor"
// makes the first carry the second, the game swaps them): the links of the
// file replace those the "Constructor" makes as it is read, whichever order
// the holder lists them in.
TEST_F(ReadOnceSaveGameTest, HeldObjectsThatSwappedInPlayComeBackSwapped)
{
    const char* const script = "first_carries_second.lua";
    for (const bool bFirst : {false, true})
    {
        Run(bFirst ? "BFirst = true" : "BFirst = false");
        for (const bool level : {true, false})
        {
            SCOPED_TRACE(std::string(bFirst ? "b handed over first" : "a handed over first") +
                         (level ? ", on the level" : ", on a sprite"));
            if (level)
                StartLevelScript(script);
            else
                StartHolderScript(script);
            const Zemira::ManagedObjects& held =
                level ? game->GetCurrentLevel()->GetManagedObjects() : Named("holder")->GetManagedObjects();
            ASSERT_EQ(held.GetCount(), 2u);
            Zemira::GameObject* first = HeldAt(held, 0);
            Zemira::GameObject* second = HeldAt(held, 1);
            first->UnMount(second);
            second->UnMount(first);
            ASSERT_TRUE(second->Mount(first));
            ExpectRefusedLoadsLeaveTheGameAsItWas(
                [this, level, script] { level ? StartLevelScript(script) : StartHolderScript(script); });
            LoadAgainAndAgain(
                [this, level]
                {
                    const Zemira::ManagedObjects& loaded = level
                                                               ? game->GetCurrentLevel()->GetManagedObjects()
                                                               : Named("holder")->GetManagedObjects();
                    ASSERT_EQ(loaded.GetCount(), 2u);
                    EXPECT_EQ(HeldAt(loaded, 0)->GetMountSupport(), HeldAt(loaded, 1));
                    EXPECT_EQ(HeldAt(loaded, 1)->GetMounts(),
                              std::vector<Zemira::GameObject*>{HeldAt(loaded, 0)});
                    EXPECT_EQ(HeldAt(loaded, 1)->GetMountSupport(), nullptr);
                    EXPECT_TRUE(HeldAt(loaded, 0)->GetMounts().empty());
                });
        }
    }
}

// A level hands over a spawner whose own script hands over a kid riding on
// it, the spawner running its script as part of the level or not: each
// "Constructor" runs once per read, and the kid rides on the spawner again.
TEST_F(ReadOnceSaveGameTest, AChainOfHoldersComesBackOnceAndLinked)
{
    for (const char* spawnerTemplate : {"scripted spawner", "plain spawner"})
    {
        SCOPED_TRACE(spawnerTemplate);
        Run(std::string("SpawnerTemplate = '") + spawnerTemplate + "'");
        spawnerConstructors = 0;
        StartLevelScript("hands_over_a_spawner.lua");
        ASSERT_EQ(spawnerConstructors, 1);
        ExpectRefusedLoadsLeaveTheGameAsItWas([this] { StartLevelScript("hands_over_a_spawner.lua"); });
        LoadAgainAndAgain(
            [this]
            {
                Zemira::GameObject* spawner = HeldAt(game->GetCurrentLevel()->GetManagedObjects(), 0);
                ASSERT_NE(spawner, nullptr);
                ASSERT_EQ(spawner->GetManagedObjects().GetCount(), 1u)
                    << "the spawner's Constructor ran twice";
                Zemira::GameObject* kid = HeldAt(spawner->GetManagedObjects(), 0);
                ASSERT_NE(kid, nullptr);
                EXPECT_EQ(kid->GetMountSupport(), spawner);
                EXPECT_EQ(spawner->GetMounts(), std::vector<Zemira::GameObject*>{kid});
                ExpectOwnShapeAndBody(kid);
            });
        spawnerConstructors = 0;
        ASSERT_TRUE(Load(Saved()));
        EXPECT_EQ(spawnerConstructors, 1) << "a read runs each Constructor once";
    }
}

// What a level's script made ends with the level, in its own engines: when
// the script's global that still holds the old level's copy is collected,
// after a load or a switch, the copy the new level's script made keeps its
// collision object and body (the same numbers the old one had), whether the
// script handed its copy over (the copy ended with the old level) or kept
// it to itself (it reaches the engines of no level after its own).
TEST_F(ReadOnceSaveGameTest, WhatALevelHandedOverEndsWithItAndTouchesNoOtherLevel)
{
    for (const bool handedOver : {true, false})
    {
        for (const bool load : {true, false})
        {
            SCOPED_TRACE(std::string(handedOver ? "handed over" : "kept to itself") +
                         (load ? ", after a load" : ", after a switch"));
            const char* const script = handedOver ? "keeps_a_copy.lua" : "hides_a_copy.lua";
            auto copyOf = [handedOver](const Zemira::Level* level)
            {
                return handedOver
                           ? HeldAt(level->GetManagedObjects(), 0)
                           : dynamic_cast<Zemira::GameObject*>(GlobalObject(level->GetScript(), "hidden"));
            };
            StartLevelScript(script);
            Zemira::GameObject* old = copyOf(game->GetCurrentLevel());
            ASSERT_NE(old, nullptr);
            const Core::Pointer<Zemira::GameObject> keptByTheTest = old;
            if (load)
            {
                ASSERT_TRUE(Load(Saved()));
            }
            else
            {
                StartLevelScript(script);
            }
            EXPECT_EQ(old->IsDetached(), handedOver) << "the old level's copy did not end with it";
            Zemira::GameObject* copy = copyOf(game->GetCurrentLevel());
            ASSERT_NE(copy, nullptr);
            ASSERT_NE(copy, old);
            Zemira::ScriptCalls::CollectGarbage();
            ExpectOwnShapeAndBody(copy);
            ExpectOwnShapeAndBody(Named("template"));
            harness.RunFrames(2);
            ExpectOwnShapeAndBody(copy);
            // Ended with the test's hold: it reaches no engine of today.
            old->Detach();
            ExpectOwnShapeAndBody(copy);
            ExpectOwnShapeAndBody(Named("template"));
        }
    }
}
} // namespace ReadOnceSaveGame
