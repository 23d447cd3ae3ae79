#include "tests/framework/support/LoopbackSession.h"

#include "foundation/core/Core_Stopwatch.h"
#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_Socket.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "tests/network/NetworkTestSupport.h"
#include "tests/network/SessionLayerSupport.h"
#include "tests/support/Patience.h"

namespace FrameworkTest
{
namespace
{
bool AcceptEverything(Zemira::NetMessage*)
{
    return true;
}

// Starts the host's session and the client's, both on loopback.
bool StartBoth(Zemira::ZemNet& host, Zemira::ZemNet& client)
{
    const uint16_t discovery = NetworkTest::FreePort(PAL::SocketKind::Datagram);
    return host.StartSession(true, &AcceptEverything, "Room", "", 5, 3, 60, discovery, 0) &&
           host.HostSession("Host", 4, 3, 0.05f) &&
           client.StartSession(false, &AcceptEverything, "", "", 5, 0, 60, discovery, 0);
}
} // namespace

LoopbackSession::LoopbackSession(Zemira::ZemNet& game, bool gameHosts)
    : game(game), host(gameHosts ? game : other), client(gameHosts ? other : game)
{
    Core::SetClockSource(nullptr);
    PAL::SetLocalIPv4Override("127.0.0.1");
    // The sessions bind ports the system hands out, and a datagram socket on
    // the number of a stream socket's port (as the protocol has it) is
    // refused while another program holds that number, as parallel tests
    // do: a start refused is undone and made again on other ports.
    Core::Stopwatch clock;
    clock.Start();
    while (!(started = StartBoth(host, client)) && clock.GetElapsed() < ::Test::kPatienceMs)
    {
        host.EndSession();
        client.EndSession();
    }
    if (!started)
        return;
    auto pumpHost = [&]
    {
        host.Update(0.001f);
        PAL::SleepThread(1, nullptr);
    };
    const bool joined = SessionLayerTest::JoinWhenAnswered(host, client, "Guest", pumpHost);
    // Both sides see the player list.
    while (joined && (!client.IsConnected() || PlayerCount(host) < 2) &&
           clock.GetElapsed() < ::Test::kPatienceMs)
    {
        host.Update(0.001f);
        client.Update(0.001f);
        PAL::SleepThread(1, nullptr);
    }
    started = joined && client.IsConnected() && host.IsConnected();
}

LoopbackSession::~LoopbackSession()
{
    other.EndSession();
    game.EndSession();
    PAL::SetLocalIPv4Override(nullptr);
}
} // namespace FrameworkTest
