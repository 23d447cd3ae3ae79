#include <gtest/gtest.h>

#include <memory>

#include "foundation/core/Core_MemoryFile.h"

#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/LoopbackSession.h"

using FrameworkTest::Journal;
using FrameworkTest::Only;
using FrameworkTest::ProbeObject;

namespace
{
using FrameworkTest::LoopbackSession;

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

// The level on a client of a loopback session, one frame in.
class NetworkCopyClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game = &harness.Start(new Zemira::Game(CopyAndLocal(&journal), ::Test::GameHarness::Settings(), 0));
        session = std::make_unique<LoopbackSession>(*game->GetNetworkEngine(), false);
        ASSERT_TRUE(session->started);
        harness.RunFrames(1);
    }

    Zemira::GameObject& Named(const char* name)
    {
        std::vector<Zemira::GameObject*> found;
        game->GetCurrentLevel()->GetGameObjectsByName(name, found);
        EXPECT_EQ(found.size(), 1u);
        return *found.at(0);
    }

    // Frames until one has updated (the first steps measure no time).
    void RunUntilAnUpdate()
    {
        journal.clear();
        while (Only(journal, "local:Update").empty())
            harness.RunFrame();
    }

    Journal journal;
    ::Test::GameHarness harness;
    Zemira::Game* game = nullptr;
    std::unique_ptr<LoopbackSession> session;
};

// On a client a networked object is the host's: it moves half the way to its
// last received pose each frame, neither ages nor runs its own update, and
// the post-update and pre-physics passes leave it out.
TEST_F(NetworkCopyClientTest, AClientsCopyFollowsTheReceivedPoseHalfWayPerFrame)
{
    Zemira::GameObject& copy = Named("copy");
    EXPECT_TRUE(copy.IsRemoteCopy());
    copy.SetRotationAngle(350.0f);
    copy.SetPosition(0, 0);
    copy.SetLastReceivedAngle(10.0f);
    copy.SetLastReceivedPosition(Math::Point2D(8, -4));

    RunUntilAnUpdate();
    EXPECT_EQ(copy.GetRotationAngle(), 180.0f) << "half of the plain difference, no wrap at 360";
    EXPECT_EQ(copy.GetPosition(), Math::Point2D(4, -2));
    EXPECT_EQ(Only(journal, "copy:"), Journal({"copy:OnStart", "copy:Appearance"}));
    EXPECT_EQ(Only(journal, "local:"), Journal({"local:OnStart", "local:Update", "local:Appearance",
                                                "local:PostUpdate", "local:PrePhysics"}));
    EXPECT_FALSE(copy.IsDestroyRequested()) << "a copy does not age";
}

// What rides on a copy is moved by records of its own: neither the snap to
// the first update record nor the smoothing after it hands the copy's change
// to its mounts.
TEST_F(NetworkCopyClientTest, ObjectsMountedOnACopyStayWhereTheyAre)
{
    Zemira::GameObject& copy = Named("copy");
    Zemira::GameObject& rider = Named("local");
    ASSERT_TRUE(copy.IsRemoteCopy());
    ASSERT_FALSE(rider.IsRemoteCopy());

    // The host's object, as its full record and then an update record tell it.
    Zemira::GameObject host;
    host.SetName("copy");
    host.SetNetworkId(new Zemira::NetObjectID(1, 7));
    host.SetPosition(Math::Point2D(0, 0));
    Core::MemoryFile full;
    host.NetworkSave(full);
    Core::MemoryFile fullIn(full.GetData(), full.GetSize());
    copy.NetworkLoad(fullIn);
    ASSERT_FALSE(fullIn.HasFailed());
    copy.Mount(&rider);
    rider.SetPosition(Math::Point2D(10, 0));
    rider.SetRotationAngle(5.0f);

    host.SetPosition(Math::Point2D(30, -20));
    host.SetRotationAngle(90.0f);
    Core::MemoryFile update;
    host.NetworkSyncSend(update);
    Core::MemoryFile updateIn(update.GetData(), update.GetSize());
    copy.NetworkSyncReceive(updateIn);
    ASSERT_FALSE(updateIn.HasFailed());
    EXPECT_EQ(copy.GetPosition(), Math::Point2D(30, -20)) << "the first update record puts the copy there";
    EXPECT_EQ(copy.GetRotationAngle(), 90.0f);
    EXPECT_EQ(rider.GetPosition(), Math::Point2D(10, 0));
    EXPECT_EQ(rider.GetRotationAngle(), 5.0f);

    copy.SetLastReceivedPosition(Math::Point2D(50, -20));
    copy.SetLastReceivedAngle(180.0f);
    RunUntilAnUpdate();
    EXPECT_EQ(copy.GetPosition(), Math::Point2D(40, -20)) << "half the way";
    EXPECT_EQ(copy.GetRotationAngle(), 135.0f);
    EXPECT_EQ(rider.GetPosition(), Math::Point2D(10, 0));
    EXPECT_EQ(rider.GetRotationAngle(), 5.0f);
    ASSERT_EQ(copy.GetMounts(), std::vector<Zemira::GameObject*>{&rider}) << "still riding";
    copy.UnMount(&rider);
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
