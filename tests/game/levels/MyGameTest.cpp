/*
 * Checks how the game object is created, what its start hook resets, how the lookup helpers find
 * objects by name and class, and how contacts between named objects are filtered. Each test drives
 * a real game through a harness, and frames have to be run before the current level and its
 * objects are inspected. The filter tests go through Decide, which turns the filter's return value
 * and the game's static one-way flag into a single Contact. Level 0 is held to a table of name
 * pairs, while the remaining levels must treat such a pair as ordinary.
 */
#include <gtest/gtest.h>

#include "foundation/app/Engine_RunApplication.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/actors/The_Varnok_CameraClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "game/actors/The_Varnok_SmokeClass.h"
#include "game/levels/The_Varnok_ConversationEngine.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/game/support/GameTestSupport.h"

namespace
{
TEST(MyGameTest, CreateGameMakesTheGameWithItsSettingsAndOpensOnTheIntro)
{
    const Engine::ApplicationSettings settings = MyGame::GetSettings();
    EXPECT_EQ(settings.width, 1024);
    EXPECT_EQ(settings.height, 768);
    EXPECT_EQ(settings.refreshRate, 85);
    EXPECT_EQ(settings.multisampleCount, 0);
    EXPECT_TRUE(settings.fullScreen);
    EXPECT_TRUE(settings.verticalSync);

    ::Test::GameHarness harness;
    // The argument asks for level 0, yet the starting index checked below is 4 and the first level
    // is the intro, so the command line has no say here.
    Core::Pointer<Engine::Application> application = CreateGame("ignored --level 0");
    ASSERT_TRUE(application);
    // The harness must adopt the application before the local pointer is cleared, because the rest
    // of the test goes on using the raw game pointer.
    harness.Adopt(application.Get());
    MyGame* game = GetGame();
    ASSERT_EQ(game, application.Get());
    application = nullptr;

    EXPECT_EQ(game->GetTitle(), "The_Varnok");
    EXPECT_EQ(game->GetIcon(), Zemira::Game::GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
    EXPECT_EQ(game->GetDesiredFrameRate(), 60.0);
    EXPECT_TRUE(game->IsFrameRateLocked());
    EXPECT_EQ(game->GetMasterVolume(), 1.0f);
    EXPECT_EQ(Physics2D::PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(game->GetPhysicsEngine()->GetAccuracy(), 150u);
    EXPECT_EQ(game->GetStartingLevelIndex(), 4u);
    EXPECT_EQ(game->GetWidth(), 1024);
    EXPECT_EQ(game->GetHeight(), 768);
    // The cast yields null for a factory of an unrelated class, so this checks the runtime type
    // and not merely that a factory is set.
    EXPECT_NE(dynamic_cast<MyLevelFactory*>(game->GetLevelFactory()), nullptr);

    // One frame has to run first, since the checks below need a current level.
    harness.RunFrames(1);
    ASSERT_NE(game->GetCurrentLevel(), nullptr);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), "intro");
    // GetClassName is compared as a C string, so the characters count and not the address.
    EXPECT_STREQ(game->GetCurrentLevel()->GetClassName(), "Intro");
}

TEST(MyGameTest, TheGameStartPutsEverySharedValueToItsStartingValue)
{
    // No frame has been run at this point, so the values written below are in place before the
    // start hook runs.
    GameTest::RunningGame running(2);
    MyGame& game = *running.game;
    // Whatever came before, the first frame's start hook sets them all.
    game.enemiesAlive = 7;
    // Each field gets a value different from the one expected afterwards; a field the hook skipped
    // would keep it and fail its check.
    game.act1BuildPending = game.act2BuildPending = game.act3BuildPending = 1;
    game.act4BuildPending = game.finalActBuildPending = 1;
    game.actIndex = 4;
    game.conversationIndex = 6;
    game.mayShoot = game.objectiveFound = game.timeAttack = game.paused = 1;
    game.objectiveCount = 9;
    running.harness.RunFrames(1);

    EXPECT_EQ(game.enemiesAlive, 0);
    EXPECT_EQ(game.act1BuildPending, 0);
    EXPECT_EQ(game.act2BuildPending, 0);
    EXPECT_EQ(game.act3BuildPending, 0);
    EXPECT_EQ(game.act4BuildPending, 0);
    EXPECT_EQ(game.finalActBuildPending, 0);
    // The act index, the conversation index and the objective count restart at 1, unlike the flags
    // and the enemy count, which restart at 0.
    EXPECT_EQ(game.actIndex, 1);
    EXPECT_EQ(game.conversationIndex, 1);
    EXPECT_EQ(game.mayShoot, 0);
    EXPECT_EQ(game.objectiveFound, 0);
    EXPECT_EQ(game.timeAttack, 0);
    EXPECT_EQ(game.objectiveCount, 1);
    EXPECT_EQ(game.paused, 0);
}

TEST(MyGameTest, GetGameIsNullForAGameOfAnotherClass)
{
    // This must come before the harness starts a game, as it covers the case where no instance
    // exists.
    EXPECT_EQ(GetGame(), nullptr) << "no game at all";
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("only");
    ::Test::GameHarness harness;
    harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    // Shows that an instance does exist, so the null from GetGame on the next line comes from its
    // class and not from its absence.
    EXPECT_NE(Zemira::Game::GetInstance(), nullptr);
    EXPECT_EQ(GetGame(), nullptr);
}

TEST(MyGameTest, ThePlayLevelsPartnersAreFoundByNameAndClass)
{
    GameTest::RunningGame running(0);
    running.harness.RunFrames(3);
    const MyLevelFactory& factory = *running.factory;
    // Compares with the factory's own camera pointer, so finding some other camera of the same
    // name would fail.
    EXPECT_EQ(FindObject<CameraClass>("camera0"), factory.GetCamera(0));
    EXPECT_NE(FindObject<PlayerClass>("player"), nullptr);
    // The ceiling template is looked up as a sprite and is a room.
    EXPECT_NE(dynamic_cast<RoomClass*>(FindObject<Zemira::Sprite>("ceiling0")), nullptr);
    EXPECT_NE(FindObject<Zemira::Sound>("spawn"), nullptr);
    EXPECT_NE(dynamic_cast<SmokeClass*>(FindObject<Zemira::ParticleSystem>("smoke0")), nullptr);
    EXPECT_NE(FindObject<ConversationEngine>("ConversationObject"), nullptr);
    // Another class, another case, or a name nobody has: nothing.
    EXPECT_EQ(FindObject<PlayerClass>("shadow"), nullptr);
    EXPECT_EQ(FindObject<SmokeClass>("particleSystem0"), nullptr);
    EXPECT_EQ(FindObject<PlayerClass>("Player"), nullptr);
    EXPECT_EQ(FindObject<RoomClass>("rooms"), nullptr);
}

// Makes a bare object with nothing but a name set. The caller has to keep the returned pointer for
// as long as it passes the raw object to the filter.
Core::Pointer<Zemira::GameObject> Named(const char* name)
{
    Core::Pointer<Zemira::GameObject> object = new Zemira::GameObject();
    object->SetName(name);
    return object;
}

// The three outcomes Decide can report: the pair is refused, accepted with the one-way flag set,
// or accepted without it.
enum class Contact
{
    None,
    OneWay,
    Ordinary,
};

// Lets a failed comparison print the outcome as a word.
std::ostream& operator<<(std::ostream& out, Contact contact)
{
    return out << (contact == Contact::None ? "none" : contact == Contact::OneWay ? "one-way" : "ordinary");
}

// What the filter made of a pair, with the coefficients it was handed.
Contact Decide(MyGame& game, Zemira::GameObject* first, Zemira::GameObject* second, float& restitution,
               float& friction)
{
    // The framework clears the flag before every question.
    Zemira::Game::SetOneWayCollision(false);
    // The coefficients go in by address, so the filter could change them; callers compare them
    // afterwards. When the filter refuses the pair, the one-way flag is not looked at.
    if (!game.FilterContact(first, second, &restitution, &friction))
        return Contact::None;
    return Zemira::Game::IsOneWayCollision() ? Contact::OneWay : Contact::Ordinary;
}

// Order matters: "act3" then "player" is refused, while "player" then "act3" is one-way. That is
// why many pairs are listed in both orders.
TEST(CollisionFilterTest, ThePlayLevelDecidesEachPairByTheTwoNamesInTheirOrder)
{
    struct Case
    {
        const char* first;
        const char* second;
        Contact contact;
    };
    // Each row gives the first name, the second name and the expected outcome.
    const Case cases[] = {
        {"act2", "player", Contact::None},
        {"player", "act2", Contact::None},
        {"act1", "player", Contact::None},
        {"player", "act1", Contact::None},
        {"act3", "player", Contact::None},
        {"player", "act3", Contact::OneWay},
        {"act4", "player", Contact::None},
        {"player", "act4", Contact::OneWay},
        {"trigger", "player", Contact::None},
        {"player", "trigger", Contact::None},
        {"endTrigger", "player", Contact::None},
        {"player", "endTrigger", Contact::None},
        {"bullet0", "act1", Contact::None},
        {"act1", "bullet0", Contact::OneWay},
        {"bullet0", "player", Contact::None},
        {"player", "bullet0", Contact::OneWay},
        {"bullet0", "trigger", Contact::None},
        {"trigger", "bullet0", Contact::OneWay},
        {"bullet0", "act2", Contact::None},
        {"act2", "bullet0", Contact::OneWay},
        {"dummyPlayer", "act1", Contact::None},
        {"act1", "dummyPlayer", Contact::OneWay},
        {"dummyPlayer", "trigger", Contact::None},
        {"trigger", "dummyPlayer", Contact::OneWay},
        {"dummyPlayer", "act2", Contact::None},
        {"act2", "dummyPlayer", Contact::OneWay},
        {"player", "timeAttackTrigger", Contact::None},
        {"timeAttackTrigger", "player", Contact::OneWay},
        // Names compare exactly, case included, and only as listed.
        {"Player", "act2", Contact::Ordinary},
        {"player", "Act3", Contact::Ordinary},
        {"act3 ", "player", Contact::Ordinary},
        {"player", "player", Contact::Ordinary},
        {"act1", "act2", Contact::Ordinary},
        {"bullet0", "dummyPlayer", Contact::Ordinary},
        // The level's copies go by other names.
        {"player", "triggerAct", Contact::Ordinary},
        {"endTrigger1", "player", Contact::Ordinary},
        {"bullet", "act1", Contact::Ordinary},
        {"trail", "trigger", Contact::Ordinary},
        {"player", "enemy", Contact::Ordinary},
    };
    GameTest::RunningGame running(0);
    running.harness.RunFrames(1);
    // Stops the test if another level is running, since the table holds for level 0 alone.
    ASSERT_EQ(running.game->GetCurrentLevelIndex(), 0u);
    for (const Case& c : cases)
    {
        // Both pointers stay in scope until the checks are done, keeping the objects alive while
        // Decide uses them raw.
        Core::Pointer<Zemira::GameObject> first = Named(c.first);
        Core::Pointer<Zemira::GameObject> second = Named(c.second);
        // The coefficients are set afresh for each pair, so a change made for one row cannot carry
        // over into the next. Exact comparison works because untouched floats keep their value.
        float restitution = 0.3f;
        float friction = 0.5f;
        EXPECT_EQ(Decide(*running.game, first.Get(), second.Get(), restitution, friction), c.contact)
            << '"' << c.first << "\" against \"" << c.second << '"';
        EXPECT_EQ(restitution, 0.3f);
        EXPECT_EQ(friction, 0.5f);
    }

    // Static geometry (no second object) always pushes.
    Core::Pointer<Zemira::GameObject> player = Named("player");
    float restitution = 0.3f;
    float friction = 0.5f;
    // The first object is named "player", a name the table does list, so the missing second object
    // is what makes this contact ordinary.
    EXPECT_EQ(Decide(*running.game, player.Get(), nullptr, restitution, friction), Contact::Ordinary);
}

// Uses the act3 and player pair because level 0 refuses it in one order and makes it one-way in
// the other; a level wrongly applying those rules would show up in either call.
TEST(CollisionFilterTest, EveryOtherLevelMakesOrdinaryContactsWithTheProposedCoefficients)
{
    // Starts at 1 to leave out the play level, and kLevelCount itself is not a valid index here.
    for (uint32_t level = 1; level < MyLevelFactory::kLevelCount; ++level)
    {
        // A new game is started for each level and goes away at the end of the pass, so no level
        // inherits state from the one before.
        GameTest::RunningGame running(level);
        running.harness.RunFrames(1);
        Core::Pointer<Zemira::GameObject> player = Named("player");
        Core::Pointer<Zemira::GameObject> act3 = Named("act3");
        float restitution = 0.25f;
        float friction = 0.75f;
        EXPECT_EQ(Decide(*running.game, act3.Get(), player.Get(), restitution, friction), Contact::Ordinary)
            << "level " << level;
        EXPECT_EQ(Decide(*running.game, player.Get(), act3.Get(), restitution, friction), Contact::Ordinary)
            << "level " << level;
        // Checked once after both calls, which share the same two variables, so a change made by
        // either one is caught.
        EXPECT_EQ(restitution, 0.25f);
        EXPECT_EQ(friction, 0.75f);
    }
}
} // namespace
