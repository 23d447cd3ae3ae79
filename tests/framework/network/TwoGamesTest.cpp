// Two games on loopback, each in a process of its own: the host plays the
// arena, whose level puts a networked sprite in it; the client starts in the
// lobby, finds the host's session, joins it from the game, follows the host
// to the arena and gets a copy of the sprite. The sprite moves and goes on
// both sides; then the host gives the client a sprite of its own, which the
// client has removed through the host.
//
// The client runs in the test's process and tells the host how far it got
// with text messages; the host runs as a child test and fails when the
// client does not get there, or leaves early.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_Socket.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/network/Zemira_NetworkObjects.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"
#include "tests/network/NetworkTestSupport.h"
#include "tests/support/ChildTest.h"
#include "tests/support/GLFrame.h"
#include "tests/support/GameHarness.h"
#include "tests/support/Patience.h"
#include "tests/support/PortClash.h"

namespace
{
constexpr const char* kPortVariable = "ZEMIRA_TEST_DISCOVERY_PORT";
constexpr const char* kNetworkID = "two-games";
constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

// The game of either side: it notes the texts it is sent.
class DuelGame : public Zemira::Game
{
public:
    explicit DuelGame(Zemira::LevelFactory* factory, uint32_t start)
        : Game(factory, ::Test::GameHarness::Settings(), start)
    {
    }
    void OnTextMessage(Zemira::ZemPlayer*, const Core::String& text) override
    {
        texts.push_back(text.ToStdString());
    }
    bool Heard(const std::string& text) const
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::vector<std::string> texts;
};

// The lobby (level 0) is empty. The arena (level 1) registers the sprite
// "Ball" (frame 0 red, frame 1 green) as its prototype and, on a host, adds
// a networked one of it; a camera shows the arena a pixel a world unit, the
// origin in the middle of the window.
::Test::TestLevelFactory* Levels(const TestImages::TempFolder& folder)
{
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("lobby", [](Zemira::Level& level) { level.AddLayer(new Zemira::Layer(0.0f)); });
    factory->AddLevel("arena",
                      [&folder](Zemira::Level& level)
                      {
                          auto* layer = new Zemira::Layer(0.0f);
                          level.AddLayer(layer);
                          auto* camera = new Zemira::Camera(45.0f);
                          camera->SetZOrder(DrawnTest::PixelExactDistance(kHeight));
                          layer->AddGameObject(camera);
                          auto* viewport = new Zemira::Viewport(0, 0, kWidth, kHeight);
                          viewport->SetCamera(camera);
                          level.AddViewport(viewport);
                          level.SetClearBackBuffer(true);
                          level.SetClearColor(Math::Vector4D(0.0f, 0.0f, 0.0f, 1.0f));
                          const std::string sheet = DrawnTest::WriteSheet(
                              folder, "BALL.png", 16, 16, 2, 1, {DrawnTest::kRed, DrawnTest::kGreen});
                          Core::Pointer<Zemira::SpriteAnimation> roll =
                              new Zemira::SpriteAnimation(sheet.c_str(), 2, 1, {0.1f, 0.1f});
                          roll->SetName("ROLL");
                          auto* ball = new Zemira::Sprite({roll});
                          ball->SetName("ball");
                          ball->SetPosition(-40.0f, 10.0f);
                          Zemira::Game::GetInstance()->GetNetworkObjects()->AddBaseNetObject(ball, "Ball");
                          // Made only where the session is hosted.
                          layer->AddNetworkGameObject("Ball", nullptr);
                      });
    return factory;
}

// Frames of the game on the real clock (the network waits on it) until the
// predicate holds; false when it does not come (a hang).
bool RunUntil(::Test::GameHarness& harness, const std::function<bool()>& predicate)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(::Test::kPatienceMs);
    while (!predicate())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        harness.RunFrame();
        PAL::SleepThread(1, nullptr);
    }
    return true;
}

Zemira::Sprite* OnlyCopy(Zemira::Game& game)
{
    const auto& copies = game.GetNetworkObjects()->GetNetworkObjects();
    return copies.size() == 1 ? dynamic_cast<Zemira::Sprite*>(copies[0].Get()) : nullptr;
}

TEST(TwoGamesTest, AHostsNetworkedSpriteAppearsMovesAndGoesOnTheClient)
{
    const uint16_t port = NetworkTest::FreePort(PAL::SocketKind::Datagram);
    const int host = ::Test::StartChildTest("TwoGamesHost.DISABLED_HostsTheArena",
                                            {std::string(kPortVariable) + "=" + std::to_string(port)});
    ASSERT_GT(host, 0);

    {
        TestImages::TempFolder folder;
        ::Test::GameHarness harness(::Test::GameHarness::Drawing::FullWindow);
        DuelGame& game = harness.Start(new DuelGame(Levels(folder), 0));
        Core::SetClockSource(nullptr);
        PAL::SetLocalIPv4Override("127.0.0.1");
        game.SetDiscoveryPort(port);
        Zemira::ZemNet& network = *game.GetNetworkEngine();
        harness.RunFrames(2);
        ASSERT_TRUE(game.NetworkStart(kNetworkID));
        ASSERT_TRUE(RunUntil(harness, [&] { return game.GetOnlineSessionsCount() == 1; }))
            << "the host's session is heard of";
        ASSERT_TRUE(game.JoinNetworkGame("Client", game.GetOnlineSession(0), ""));

        // The client follows the host to the arena, asks for its state, and
        // gets a copy of the host's sprite there (its own level made none).
        ASSERT_TRUE(RunUntil(harness, [&] { return OnlyCopy(game) != nullptr; }));
        EXPECT_EQ(game.GetCurrentLevel()->GetName(), "arena");
        Core::Pointer<Zemira::Sprite> copy = OnlyCopy(game);
        EXPECT_EQ(copy->GetNetworkTypeName(), "Ball");
        EXPECT_EQ(copy->GetName(), "ball");
        EXPECT_EQ(copy->GetPosition(), Math::Point2D(-40, 10));
        EXPECT_TRUE(copy->IsRemoteCopy());
        EXPECT_EQ(copy->GetNetworkId()->GetOwnerID(), network.FindPlayerByName("Host")->GetID());
        EXPECT_TRUE(network.SendTextMessage(true, "appeared", false));

        // The host moves it: the copy follows.
        EXPECT_TRUE(RunUntil(harness,
                             [&]
                             {
                                 const Math::Point2D at = copy->GetPosition();
                                 return std::fabs(at.x - 120.0f) < 0.5f && std::fabs(at.y - 45.0f) < 0.5f;
                             }));
        // Drawn there, in the sprite's first frame.
        harness.RunFrame();
        const std::vector<uint8_t> frame = game.GetRenderer()->ReadPixels();
        ::Test::SaveFrameIfAsked(frame, kWidth, kHeight, "ZEMIRA_TWO_GAMES_FRAME");
        EXPECT_EQ(::Test::PixelAt(frame, kWidth, kWidth / 2 + 120, kHeight / 2 + 45),
                  (::Test::RGB{255, 0, 0}));
        EXPECT_EQ(::Test::PixelAt(frame, kWidth, kWidth / 2 - 40, kHeight / 2 + 10), (::Test::RGB{0, 0, 0}))
            << "nothing left where it was";
        EXPECT_TRUE(network.SendTextMessage(true, "moved", false));

        // The host removes it: the copy goes too.
        EXPECT_TRUE(RunUntil(harness, [&] { return copy->IsDestroyed(); }));
        EXPECT_TRUE(game.GetNetworkObjects()->GetNetworkObjects().empty());
        EXPECT_TRUE(network.SendTextMessage(true, "destroyed", false));

        // A sprite of the client's own, which the client has removed through
        // the host: the host relays the removal back.
        ASSERT_TRUE(RunUntil(harness, [&] { return OnlyCopy(game) != nullptr; }));
        Core::Pointer<Zemira::Sprite> own = OnlyCopy(game);
        EXPECT_EQ(own->GetNetworkId()->GetOwnerID(), network.GetLocalPlayer()->GetID());
        EXPECT_FALSE(game.GetNetworkObjects()->DestroyNetworkObject(own.Get())) << "a client only asks";
        EXPECT_TRUE(RunUntil(harness, [&] { return own->IsDestroyed(); }));
        EXPECT_TRUE(network.SendTextMessage(true, "done", false));
        // Leaving before the host has heard that would lose it.
        EXPECT_TRUE(RunUntil(harness, [&] { return game.Heard("bye"); }));
        PAL::SetLocalIPv4Override(nullptr);
    }
    EXPECT_EQ(::Test::WaitChildTest(host), 0) << "the host's side failed";
}

// The host's side, run by the test above in a process of its own.
TEST(TwoGamesHost, DISABLED_HostsTheArena)
{
    const char* portText = std::getenv(kPortVariable);
    if (!portText)
        GTEST_SKIP() << "run by TwoGamesTest";
    TestImages::TempFolder folder;
    ::Test::GameHarness harness;
    DuelGame& game = harness.Start(new DuelGame(Levels(folder), 1));
    Core::SetClockSource(nullptr);
    PAL::SetLocalIPv4Override("127.0.0.1");
    game.SetDiscoveryPort(static_cast<uint16_t>(std::atoi(portText)));
    Zemira::ZemNet& network = *game.GetNetworkEngine();
    ASSERT_TRUE(game.NetworkStart(kNetworkID));
    ASSERT_TRUE(::Test::StartWhilePortsClash([&] { return game.HostNetworkGame("Arena", "Host", "", 2); }));
    harness.RunFrames(1);

    // The arena's sprite was made networked when the level was built.
    Zemira::NetworkObjects& objects = *game.GetNetworkObjects();
    ASSERT_EQ(objects.GetNetworkObjects().size(), 1u);
    Core::Pointer<Zemira::GameObject> ball = objects.GetNetworkObjects()[0];
    ASSERT_NE(dynamic_cast<Zemira::Sprite*>(ball.Get()), nullptr);

    bool joined = false;
    const auto progress = [&](const char* text)
    {
        return [&, text]
        {
            joined = joined || network.GetAllPlayers()->GetSize() == 2;
            const bool left = joined && network.GetAllPlayers()->GetSize() < 2;
            return game.Heard(text) || left;
        };
    };
    ASSERT_TRUE(RunUntil(harness, progress("appeared")));
    ASSERT_TRUE(game.Heard("appeared")) << "the client left";

    ball->SetPosition(120.0f, 45.0f);
    ASSERT_TRUE(RunUntil(harness, progress("moved")));
    ASSERT_TRUE(game.Heard("moved"));

    ball->Destroy();
    ASSERT_TRUE(RunUntil(harness, progress("destroyed")));
    ASSERT_TRUE(game.Heard("destroyed"));
    EXPECT_TRUE(ball->IsDestroyed());

    Zemira::ZemPlayer* client = network.FindPlayerByName("Client");
    ASSERT_NE(client, nullptr);
    Core::Pointer<Zemira::GameObject> own = game.GetCurrentLevel()->GetLayer(0)->AddNetworkGameObject(
        "Ball", new Zemira::NetObjectID(client->GetID(), 0));
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(RunUntil(harness, progress("done")));
    ASSERT_TRUE(game.Heard("done"));
    EXPECT_TRUE(own->IsDestroyed()) << "removed at the client's request";
    EXPECT_TRUE(objects.GetNetworkObjects().empty());
    // Until the client has gone.
    EXPECT_TRUE(network.SendTextMessage(true, "bye", false));
    EXPECT_TRUE(RunUntil(harness, [&] { return network.GetAllPlayers()->GetSize() < 2; }));
    PAL::SetLocalIPv4Override(nullptr);
}
} // namespace
