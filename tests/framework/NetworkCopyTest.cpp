#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_Socket.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/network/NetworkTestSupport.h"

using FrameworkTest::Journal;
using FrameworkTest::Only;
using FrameworkTest::ProbeObject;

namespace
{
bool AcceptEverything(Zemira::NetMessage*)
{
    return true;
}

// A session on loopback between the game's session object and a second one
// in this process: `gameHosts` picks which side hosts. The network engine
// waits on the real clock, so the test runs on it.
class LoopbackSession
{
public:
    LoopbackSession(Zemira::ZemNet& game, bool gameHosts)
        : game(game), host(gameHosts ? game : other), client(gameHosts ? other : game)
    {
        Core::SetClockSource(nullptr);
        PAL::SetLocalIPv4Override("127.0.0.1");
        const uint16_t discovery = NetworkTest::FreePort(PAL::SocketKind::Datagram);
        started = host.StartSession(true, &AcceptEverything, "Room", "", 5, 3, 60, discovery, 0) &&
                  host.HostSession("Host", 4, 3, 0.05f) &&
                  client.StartSession(false, &AcceptEverything, "", "", 5, 0, 60, discovery, 0);
        if (!started)
            return;
        // The join waits for the host's answer, which the host gives from
        // its update: the join runs on a thread of its own meanwhile.
        std::atomic<bool> done{false};
        bool joined = false;
        std::thread joining(
            [&]
            {
                joined = client.JoinSession("Guest", host.GetHostAddress(), "");
                done = true;
            });
        while (!done.load())
        {
            host.Update(0.001f);
            PAL::SleepThread(1, nullptr);
        }
        joining.join();
        // Both sides see the player list.
        for (int i = 0; i < 2000 && joined && (!client.IsConnected() || PlayerCount(host) < 2); ++i)
        {
            host.Update(0.001f);
            client.Update(0.001f);
            PAL::SleepThread(1, nullptr);
        }
        started = joined && client.IsConnected() && host.IsConnected();
    }
    ~LoopbackSession()
    {
        other.EndSession();
        game.EndSession();
        PAL::SetLocalIPv4Override(nullptr);
    }

    static size_t PlayerCount(Zemira::ZemNet& peer) { return peer.GetAllPlayers()->GetPlayers().size(); }

    bool started = false;
    Zemira::ZemNet other;
    Zemira::ZemNet& game;
    Zemira::ZemNet& host;
    Zemira::ZemNet& client;
};

// A level of one layer holding a networked copy and a local object.
Test::TestLevelFactory* CopyAndLocal(Journal* journal)
{
    auto* factory = new Test::TestLevelFactory();
    factory->AddLevel("net",
                      [journal](Zemira::Level& level)
                      {
                          auto* layer = new Zemira::Layer(0.0f);
                          level.AddLayer(layer);
                          auto* copy = new ProbeObject(journal, "copy");
                          copy->SetNetworkId(new Zemira::NetObjectID(1, 7));
                          copy->SetLifeTime(0.001f);
                          layer->AddGameObject(copy);
                          layer->AddGameObject(new ProbeObject(journal, "local"));
                      });
    return factory;
}

// On a client a networked object is the host's: it moves half the way to its
// last received pose each frame, neither ages nor runs its own update, and
// the post-update and pre-physics passes leave it out.
TEST(NetworkCopyTest, AClientsCopyFollowsTheReceivedPoseHalfWayPerFrame)
{
    Journal journal;
    ::Test::GameHarness harness;
    Zemira::Game& game =
        harness.Start(new Zemira::Game(CopyAndLocal(&journal), ::Test::GameHarness::Settings(), 0));
    LoopbackSession session(*game.GetNetworkEngine(), false);
    ASSERT_TRUE(session.started);
    harness.RunFrames(1);
    std::vector<Zemira::GameObject*> found;
    game.GetCurrentLevel()->GetGameObjectsByName("copy", found);
    ASSERT_EQ(found.size(), 1u);
    Zemira::GameObject& copy = *found[0];
    EXPECT_TRUE(copy.IsRemoteCopy());
    copy.SetRotationAngle(350.0f);
    copy.SetPosition(0, 0);
    copy.SetLastReceivedAngle(10.0f);
    copy.SetLastReceivedPosition(Math::Point2D(8, -4));

    journal.clear();
    // Frames until one has updated (the first steps measure no time).
    while (Only(journal, "local:Update").empty())
        harness.RunFrame();
    EXPECT_EQ(copy.GetRotationAngle(), 180.0f) << "half of the plain difference, no wrap at 360";
    EXPECT_EQ(copy.GetPosition(), Math::Point2D(4, -2));
    EXPECT_EQ(Only(journal, "copy:"), Journal({"copy:OnStart", "copy:Appearance"}));
    EXPECT_EQ(Only(journal, "local:"), Journal({"local:OnStart", "local:Update", "local:Appearance",
                                                "local:PostUpdate", "local:PrePhysics"}));
    EXPECT_FALSE(copy.IsDestroyRequested()) << "a copy does not age";
}

// On the host, a networked object owned by another player reads that
// player's keyboard and mouse; the host's own objects read the local ones.
TEST(NetworkCopyTest, TheHostReadsTheOwningPlayersInput)
{
    Journal journal;
    ::Test::GameHarness harness;
    Zemira::Game& game =
        harness.Start(new Zemira::Game(CopyAndLocal(&journal), ::Test::GameHarness::Settings(), 0));
    Zemira::ZemNet& network = *game.GetNetworkEngine();
    LoopbackSession session(network, true);
    ASSERT_TRUE(session.started);
    Zemira::ZemPlayer* guest = session.other.GetLocalPlayer();
    ASSERT_NE(guest, nullptr);
    Zemira::ZemPlayer* guestOnHost = network.FindPlayerByID(guest->GetID());
    ASSERT_NE(guestOnHost, nullptr);

    Zemira::GameObject owned;
    owned.SetNetworkId(new Zemira::NetObjectID(guest->GetID(), 3));
    EXPECT_FALSE(owned.IsRemoteCopy());
    EXPECT_EQ(owned.GetNetworkKeyboard(), guestOnHost->GetKeyboard());
    EXPECT_EQ(owned.GetNetworkMouse(), guestOnHost->GetMouse());
    EXPECT_NE(owned.GetNetworkKeyboard(), Input::Keyboard::GetInstance());

    // Owned by the host itself: ChangeNetworkOwner without a player takes the local one.
    EXPECT_TRUE(owned.ChangeNetworkOwner());
    EXPECT_EQ(owned.GetNetworkId()->GetOwnerID(), network.GetLocalPlayer()->GetID());
    EXPECT_EQ(owned.GetNetworkId()->GetObjectID(), 3u);

    Zemira::GameObject plain;
    EXPECT_EQ(plain.GetNetworkKeyboard(), Input::Keyboard::GetInstance());
    EXPECT_TRUE(plain.CreateComponentManager()) << "this peer hosts";
}
} // namespace
