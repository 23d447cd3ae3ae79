// The game's side of network sessions: its message callback and hooks,
// hosting and joining from the game, the sessions it lists, and what a level
// switch does to a session.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/core/Core_Stopwatch.h"
#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_Socket.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "framework/network/Zemira_NetworkObjects.h"
#include "network/Network_Session.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/network/SessionLayerSupport.h"
#include "tests/support/Patience.h"
#include "tests/support/PortClash.h"

namespace
{
using FrameworkTest::Journal;

// A game that notes each network hook; OnDisconnected also notes how many
// networked objects it still had then.
class HookGame : public Zemira::Game
{
public:
    HookGame(Zemira::LevelFactory* factory, Journal* journal)
        : Game(factory, ::Test::GameHarness::Settings(), 0), journal(journal)
    {
    }
    bool OnJoinRequest(Zemira::ZemPlayer* player) override
    {
        Note("JoinRequest " + Name(player));
        return acceptJoins;
    }
    void OnJoinResult(int32_t code) override { Note("JoinResult " + std::to_string(code)); }
    void OnSessionJoined() override { Note("SessionJoined"); }
    void OnSessionHosted() override { Note("SessionHosted"); }
    void OnDisconnected() override
    {
        Note("Disconnected with " + std::to_string(GetNetworkObjects()->GetNetworkObjects().size()) +
             " objects");
    }
    void OnPlayerJoined(Zemira::ZemPlayer* player) override { Note("PlayerJoined " + Name(player)); }
    void OnPlayerLeft(Zemira::ZemPlayer* player) override { Note("PlayerLeft " + Name(player)); }
    void OnTextMessage(Zemira::ZemPlayer* player, const Core::String& text) override
    {
        Note("Text " + Name(player) + " " + text.ToStdString());
    }
    void OnDataMessage(Zemira::ZemPlayer* player, uint32_t value, uint32_t size, const void* data) override
    {
        Note("Data " + Name(player) + " " + std::to_string(value) + " " + std::to_string(size) + " " +
             std::string(static_cast<const char*>(data), size));
    }

    static std::string Name(Zemira::ZemPlayer* player)
    {
        return player ? player->GetName().ToStdString() : "-";
    }
    void Note(const std::string& entry) { journal->push_back(entry); }

    Journal* journal;
    bool acceptJoins = true;
};

// Each kind of session message reaches its hook with the message's fields;
// a join request is answered with the hook's answer, a join result of a
// player id passes as 0 and a refusal as its code.
TEST(NetworkGlueTest, EachMessageKindReachesItsHook)
{
    Journal journal;
    ::Test::TestLevelFactory* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("one");
    ::Test::GameHarness harness;
    HookGame& game = harness.Start(new HookGame(factory, &journal));
    Core::Pointer<Zemira::ZemPlayer> anna =
        new Zemira::ZemPlayer("Anna", false, false, Network::NetworkAddress());
    const uint8_t five[4] = {5, 0, 0, 0};
    const uint8_t wrongPassword[4] = {0xFE, 0xFF, 0xFF, 0xFF};
    const char bytes[] = "xyz";

    struct Case
    {
        Core::Pointer<Zemira::NetMessage> message;
        std::string hook;
    };
    using Kind = Zemira::NetMessageKind;
    const std::vector<Case> cases = {
        {new Zemira::NetSessionMessage(Kind::SessionHosted, Network::NetworkAddress()), "SessionHosted"},
        {new Zemira::NetSessionMessage(Kind::SessionJoined, Network::NetworkAddress()), "SessionJoined"},
        {new Zemira::NetPlayerMessage(Kind::JoinRequest, anna.Get()), "JoinRequest Anna"},
        {new Zemira::NetDataMessage(Kind::JoinResult, 0, 0, five, nullptr), "JoinResult 0"},
        {new Zemira::NetDataMessage(Kind::JoinResult, 0, 0, wrongPassword, nullptr), "JoinResult -2"},
        {new Zemira::NetPlayerMessage(Kind::PlayerJoined, anna.Get()), "PlayerJoined Anna"},
        {new Zemira::NetPlayerMessage(Kind::PlayerLeft, anna.Get()), "PlayerLeft Anna"},
        {new Zemira::NetTextMessage("hi", anna.Get()), "Text Anna hi"},
        {new Zemira::NetDataMessage(Kind::DataReceived, 7, 3, reinterpret_cast<const uint8_t*>(bytes),
                                    anna.Get()),
         "Data Anna 7 3 xyz"},
        {new Zemira::NetSessionMessage(Kind::SessionEnded, Network::NetworkAddress()),
         "Disconnected with 0 objects"},
    };
    for (const Case& c : cases)
    {
        journal.clear();
        EXPECT_TRUE(Zemira::Game::OnNetworkMessage(c.message.Get())) << c.hook;
        EXPECT_EQ(journal, Journal({c.hook}));
    }
    game.acceptJoins = false;
    Core::Pointer<Zemira::NetMessage> request = new Zemira::NetPlayerMessage(Kind::JoinRequest, anna.Get());
    EXPECT_FALSE(Zemira::Game::OnNetworkMessage(request.Get())) << "the host refuses what the hook refuses";
}

// A game and a host session object in this process on loopback, the host's
// objects in a level of its own; the game finds the host by its
// announcement. Runs on the real clock (the engine's waits do).
class GameAndHost
{
public:
    explicit GameAndHost(const char* networkID = "glue")
        : factory(new ::Test::TestLevelFactory()), hostLevel(new Zemira::Level()),
          hostObjects(host, [this] { return hostLevel.Get(); })
    {
        // The game starts in the lobby; the host plays the arena. Each level
        // registers its own prototypes.
        factory->AddLevel("lobby",
                          [](Zemira::Level& level)
                          {
                              level.AddLayer(new Zemira::Layer(0.0f));
                              Zemira::Game::GetInstance()->GetNetworkObjects()->AddBaseNetObject(
                                  new Zemira::GameObject(), "Ball");
                          });
        factory->AddLevel("arena",
                          [](Zemira::Level& level)
                          {
                              level.AddLayer(new Zemira::Layer(0.0f));
                              Zemira::Game::GetInstance()->GetNetworkObjects()->AddBaseNetObject(
                                  new Zemira::GameObject(), "Crate");
                          });
        game = &harness.Start(new HookGame(factory, &journal));
        Core::SetClockSource(nullptr);
        PAL::SetLocalIPv4Override("127.0.0.1");
        discoveryPort = NetworkTest::FreePort(PAL::SocketKind::Datagram);
        game->SetDiscoveryPort(discoveryPort);
        hostLevel->AddLayer(new Zemira::Layer(0.0f));
        hostLink.level = "arena";
        host.SetGameLink(&hostLink);
        hostStarted =
            host.StartSession(true, SessionLayerTest::CallbackFor(3), "Room", "", 5, 3, 60, discoveryPort, 0);
        host.SetNetworkID(networkID);
        // Kind 3 from 127.0.0.1 announces on 127.255.255.255: this machine only.
        hostStarted = hostStarted &&
                      ::Test::StartWhilePortsClash([&] { return host.HostSession("Host", 4, 3, 0.05f); });
        harness.RunFrames(1);
    }
    ~GameAndHost()
    {
        host.EndSession();
        PAL::SetLocalIPv4Override(nullptr);
    }

    // Game frames and host updates until the predicate holds.
    bool Run(const std::function<bool()>& predicate)
    {
        Core::Stopwatch clock;
        clock.Start();
        while (!predicate())
        {
            if (clock.GetElapsed() > ::Test::kPatienceMs)
                return false;
            harness.RunFrame();
            host.Update(0.002f);
            PAL::SleepThread(1, nullptr);
        }
        return true;
    }
    // The game joins the first session it lists, as a script would.
    bool Join()
    {
        if (!Run([&] { return game->GetOnlineSessionsCount() == 1; }))
            return false;
        const Zemira::ZemBroadcast session = game->GetOnlineSession(0);
        std::atomic<bool> done{false};
        bool joined = false;
        std::thread joining(
            [&]
            {
                joined = game->JoinNetworkGame("Guest", session, "");
                done = true;
            });
        while (!done.load())
        {
            host.Update(0.002f);
            PAL::SleepThread(1, nullptr);
        }
        joining.join();
        return joined;
    }
    bool IsReady() const
    {
        Zemira::ZemPlayer* local = game->GetNetworkEngine()->GetLocalPlayer();
        return local && local->IsReady();
    }

    Journal journal;
    ::Test::TestLevelFactory* factory;
    ::Test::GameHarness harness;
    HookGame* game = nullptr;
    uint16_t discoveryPort = 0;
    SessionLayerTest::FakeGame hostLink;
    Zemira::ZemNet host;
    Core::Pointer<Zemira::Level> hostLevel;
    Zemira::NetworkObjects hostObjects;
    bool hostStarted = false;
};

// Joining from the game: the game lists the host's session, joins it,
// follows the host to its level (which registers its own prototypes in
// place of the old level's), asks for the state of that level's objects and
// gets copies of them. When the host goes, the copies leave before the game
// hears of it, and the game listens for sessions again afterwards.
TEST(NetworkGlueTest, AGameJoinsFollowsTheHostsLevelAndLetsGoWhenTheHostGoes)
{
    GameAndHost peers;
    ASSERT_TRUE(peers.hostStarted);
    ASSERT_TRUE(peers.game->NetworkStart("glue"));
    Zemira::GameObject* crate = new Zemira::GameObject();
    crate->SetNetworkTypeName("Crate");
    ASSERT_TRUE(peers.hostObjects.CreateNetworkObject(crate, 0));
    peers.hostLevel->GetLayer(0)->InsertGameObject(crate);

    ASSERT_TRUE(peers.Join());
    EXPECT_TRUE(peers.game->IsNetworkGame());
    EXPECT_FALSE(peers.game->IsServer());
    ASSERT_TRUE(peers.Run([&] { return peers.IsReady(); }));
    EXPECT_EQ(peers.game->GetCurrentLevel()->GetName(), "arena");
    Zemira::NetworkObjects& objects = *peers.game->GetNetworkObjects();
    ASSERT_EQ(objects.GetBaseNetObjects().size(), 1u);
    EXPECT_EQ(objects.GetBaseNetObjects()[0]->GetNetworkTypeName(), "Crate");
    ASSERT_EQ(objects.GetNetworkObjects().size(), 1u);
    Core::Pointer<Zemira::GameObject> copy = objects.GetNetworkObjects()[0];
    EXPECT_EQ(*copy->GetNetworkId(), *crate->GetNetworkId());
    EXPECT_EQ(copy->GetLayer(), peers.game->GetCurrentLevel()->GetLayer(0));
    const auto at = [&](const char* entry)
    { return std::find(peers.journal.begin(), peers.journal.end(), entry) - peers.journal.begin(); };
    EXPECT_EQ(peers.journal.front(), "PlayerJoined Guest");
    EXPECT_LT(at("JoinResult 0"), at("SessionJoined"));
    EXPECT_LT(at("PlayerJoined Host"), static_cast<long>(peers.journal.size()));

    peers.journal.clear();
    peers.host.EndSession();
    ASSERT_TRUE(
        peers.Run([&] { return !peers.journal.empty() && peers.journal.back().rfind("Disc", 0) == 0; }));
    EXPECT_EQ(peers.journal.back(), "Disconnected with 0 objects");
    EXPECT_TRUE(copy->IsDestroyed() || copy->GetLayer()->GetPendingRemovalCount() == 1);
    Network::NetworkAddress discovery;
    EXPECT_TRUE(peers.game->GetNetworkEngine()->GetSession()->GetLocalAddress(1, discovery))
        << "listening for sessions again";
}

// Hosting replaces a running session only; the host's player joins its own
// session, and a level switch on the host drops the old level's prototypes.
TEST(NetworkGlueTest, HostingReplacesTheRunningSession)
{
    Journal journal;
    ::Test::TestLevelFactory* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("one", [](Zemira::Level& level) { level.AddLayer(new Zemira::Layer(0.0f)); });
    factory->AddLevel("two");
    ::Test::GameHarness harness;
    HookGame& game = harness.Start(new HookGame(factory, &journal));
    harness.RunFrames(1);
    Core::SetClockSource(nullptr);
    PAL::SetLocalIPv4Override("127.0.0.1");
    game.SetDiscoveryPort(NetworkTest::FreePort(PAL::SocketKind::Datagram));

    EXPECT_FALSE(game.HostNetworkGame("Room", "Host", "", 4));
    EXPECT_EQ(game.GetNetworkEngine()->GetSession(), nullptr);
    EXPECT_TRUE(journal.empty());

    ASSERT_TRUE(game.NetworkStart("glue"));
    ASSERT_TRUE(
        ::Test::StartWhilePortsClash([&] { return game.HostNetworkGame("Room", "Host", "secret", 4); }));
    EXPECT_TRUE(game.IsServer());
    EXPECT_TRUE(game.IsNetworkGame());
    EXPECT_EQ(game.GetNetworkEngine()->GetNetworkID(), "glue");
    EXPECT_EQ(journal, Journal({"SessionHosted", "PlayerJoined Host"}));

    // A networked object made by the level's own layer.
    Zemira::NetworkObjects& objects = *game.GetNetworkObjects();
    objects.AddBaseNetObject(new Zemira::GameObject(), "Ball");
    Zemira::GameObject* ball = new Zemira::GameObject();
    ball->SetNetworkTypeName("Ball");
    game.GetCurrentLevel()->GetLayer(0)->AddGameObject(ball, true);
    EXPECT_TRUE(ball->IsNetworkObject());
    EXPECT_EQ(objects.GetNetworkObjects().size(), 1u);
    // A player's objects go from every peer at once.
    Zemira::GameObject* other = new Zemira::GameObject();
    game.GetCurrentLevel()->GetLayer(0)->AddGameObject(other, true);
    Zemira::ZemPlayer stranger("Nobody", false, false, Network::NetworkAddress());
    stranger.SetID(999);
    game.GetNetworkEngine()->RemoveNetObjectsControlledBy(&stranger);
    EXPECT_EQ(objects.GetNetworkObjects().size(), 2u);
    game.GetNetworkEngine()->RemoveNetObjectsControlledBy(game.GetNetworkEngine()->GetLocalPlayer());
    EXPECT_TRUE(objects.GetNetworkObjects().empty());
    EXPECT_EQ(game.GetCurrentLevel()->GetLayer(0)->GetPendingRemovalCount(), 2u);

    game.GoToLevel(Core::String("two"));
    harness.RunFrames(2);
    EXPECT_EQ(game.GetCurrentLevel()->GetName(), "two");
    EXPECT_TRUE(objects.GetBaseNetObjects().empty());
    EXPECT_TRUE(game.NetworkShutdown());
    EXPECT_FALSE(game.IsNetworkGame());
    PAL::SetLocalIPv4Override(nullptr);
}

// Only the sessions announcing this game's network identifier are listed.
TEST(NetworkGlueTest, OnlyThisGamesSessionsAreListed)
{
    GameAndHost peers("another game");
    ASSERT_TRUE(peers.hostStarted);
    Zemira::ZemNet mine;
    ASSERT_TRUE(mine.StartSession(true, nullptr, "Mine", "", 5, 3, 60, peers.discoveryPort, 0));
    mine.SetNetworkID("glue");
    ASSERT_TRUE(::Test::StartWhilePortsClash([&] { return mine.HostSession("Me", 4, 3, 0.05f); }));
    ASSERT_TRUE(peers.game->NetworkStart("glue"));
    ASSERT_TRUE(peers.Run(
        [&]
        {
            mine.Update(0.002f);
            return peers.game->GetNetworkEngine()->GetDiscoveredSessions().size() == 2;
        }));
    peers.harness.RunFrame();
    ASSERT_EQ(peers.game->GetOnlineSessionsCount(), 1u);
    EXPECT_EQ(peers.game->GetOnlineSession(0).GetSessionName(), "Mine");
    EXPECT_EQ(peers.game->GetOnlineSession(1).GetSessionName(), "") << "out of range: an empty record";
    mine.EndSession();
}
} // namespace
