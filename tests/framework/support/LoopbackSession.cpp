#include "tests/framework/support/LoopbackSession.h"

#include <atomic>
#include <thread>

#include "foundation/core/Core_Stopwatch.h"
#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_Socket.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "tests/network/NetworkTestSupport.h"
#include "tests/support/Patience.h"

namespace FrameworkTest
{
namespace
{
bool AcceptEverything(Zemira::NetMessage*)
{
    return true;
}
} // namespace

LoopbackSession::LoopbackSession(Zemira::ZemNet& game, bool gameHosts)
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
    Core::Stopwatch clock;
    clock.Start();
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

void LoopbackSession::PumpOther(uint32_t milliseconds)
{
    Core::Stopwatch clock;
    clock.Start();
    while (clock.GetElapsed() < milliseconds)
    {
        other.Update(0.001f);
        PAL::SleepThread(1, nullptr);
    }
}
} // namespace FrameworkTest
