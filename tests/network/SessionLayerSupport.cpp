/*
 * Runs up to three peers of the session layer in one process over the loopback address and records
 * what each is told. Each peer's callback copies its messages into a file-wide log chosen by peer
 * number, which tests read back through LogOf. Nothing moves unless a test pumps: the Trio methods
 * call Update on the peers in turn until a condition holds or time runs out. Joining blocks, so it
 * runs on a thread of its own while the caller pumps the other peers. The logs are shared, so only
 * one Trio should exist at a time.
 */
#include "tests/network/SessionLayerSupport.h"

#include <atomic>
#include <thread>

#include "foundation/core/Core_Stopwatch.h"
#include "foundation/pal/PAL_Socket.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "tests/support/PortClash.h"

namespace SessionLayerTest
{
namespace
{
PeerLog logs[4];

// A callback receives nothing but the message, so the peer number is built in as a template
// argument. Values are copied out rather than pointers kept, so an entry stays readable once the
// message or player is gone.
template <int Peer> bool Record(Zemira::NetMessage* message)
{
    SeenMessage seen{message->GetType(), "", 0, false, "", 0, 0, {}};
    Zemira::ZemPlayer* player = nullptr;
    if (auto* playerMessage = dynamic_cast<Zemira::NetPlayerMessage*>(message))
        player = playerMessage->GetPlayer();
    if (auto* text = dynamic_cast<Zemira::NetTextMessage*>(message))
    {
        player = text->GetPlayer();
        seen.text = text->GetText().ToStdString();
    }
    if (auto* data = dynamic_cast<Zemira::NetDataMessage*>(message))
    {
        player = data->GetPlayer();
        seen.value = data->GetValue();
        if (data->GetData())
        {
            seen.data.assign(data->GetData(), data->GetData() + data->GetDataSize());
            // A join result carries its code low byte first: 01 02 00 00 gives 0x0201, or 513.
            if (message->GetType() == Zemira::NetMessageKind::JoinResult)
                seen.code = static_cast<int32_t>(data->GetData()[0] | data->GetData()[1] << 8 |
                                                 data->GetData()[2] << 16 | data->GetData()[3] << 24);
        }
    }
    if (player)
    {
        seen.player = player->GetName().ToStdString();
        seen.playerId = player->GetID();
        seen.playerIsHost = player->IsHost();
    }
    logs[Peer].messages.push_back(seen);
    // Only a join request can be turned down, and only when the test has cleared acceptJoins in
    // this peer's log.
    return message->GetType() != Zemira::NetMessageKind::JoinRequest || logs[Peer].acceptJoins;
}
} // namespace

bool JoinOnce(Zemira::ZemNet& host, Zemira::ZemNet& client, const char* name, const char* password,
              const std::function<void()>& pump)
{
    // The joining thread writes joined before it sets done, and joined is read only after join(),
    // so a plain bool is enough. The pump must not touch the client, which that thread is using.
    std::atomic<bool> done{false};
    bool joined = false;
    std::thread joining(
        [&]
        {
            joined = client.JoinSession(name, host.GetHostAddress(), password);
            done = true;
        });
    while (!done.load())
        pump();
    joining.join();
    return joined;
}

bool JoinWhenAnswered(Zemira::ZemNet& host, Zemira::ZemNet& client, const char* name,
                      const std::function<void()>& pump)
{
    // Counted before the first try, so a player left over from a failed join shows up as a
    // difference.
    const size_t players = host.GetAllPlayers()->GetSize();
    // What a failed join leaves once both sides let it go.
    auto letGo = [&]
    {
        Network::NetworkAddress address;
        return !client.GetSession()->GetLocalAddress(3, address) &&
               !client.GetSession()->GetLocalAddress(5, address) &&
               host.GetAllPlayers()->GetSize() == players;
    };
    Core::Stopwatch clock;
    clock.Start();
    bool joined = JoinOnce(host, client, name, "", pump);
    // Tries again only once both sides have dropped the failed attempt. The client may be updated
    // here because JoinOnce has already ended its thread. The time limit is checked between tries,
    // so a running try can exceed it.
    while (!joined && clock.GetElapsed() < Test::kPatienceMs)
    {
        pump();
        client.Update(0.001f);
        if (letGo())
            joined = JoinOnce(host, client, name, "", pump);
    }
    return joined;
}

size_t PeerLog::Count(Zemira::NetMessageKind kind) const
{
    return Of(kind).size();
}

std::vector<SeenMessage> PeerLog::Of(Zemira::NetMessageKind kind) const
{
    std::vector<SeenMessage> found;
    for (const SeenMessage& message : messages)
        if (message.kind == kind)
            found.push_back(message);
    return found;
}

Zemira::NetMessageCallback CallbackFor(int peer)
{
    // Template arguments must be constants, hence the switch. Any number other than 0 to 2 shares
    // the fourth log.
    switch (peer)
    {
    case 0:
        return &Record<0>;
    case 1:
        return &Record<1>;
    case 2:
        return &Record<2>;
    default:
        return &Record<3>;
    }
}

// The peer number must be 0 to 3; it is used as an index directly.
PeerLog& LogOf(int peer)
{
    return logs[peer];
}

void ClearLogs()
{
    // Assigning a new PeerLog resets acceptJoins along with the messages.
    for (PeerLog& log : logs)
        log = PeerLog();
}

Trio::Trio(const char* password, uint32_t maxPlayers)
    : password(password), maxPlayers(maxPlayers), callbacks{CallbackFor(0), CallbackFor(1), CallbackFor(2)},
      discoveryPort(NetworkTest::FreePort(PAL::SocketKind::Datagram))
{
    PAL::SetLocalIPv4Override("127.0.0.1");
    ClearLogs();
    peers = {&host, &clientA, &clientB};
}

Trio::~Trio()
{
    // Sessions end before the logs are cleared, so anything recorded while closing does not reach
    // the next test.
    for (Zemira::ZemNet* peer : peers)
        peer->EndSession();
    PAL::SetLocalIPv4Override(nullptr);
    ClearLogs();
}

bool Trio::StartHost()
{
    if (!host.StartSession(true, callbacks[0], "Game Room", password.c_str(), 5, 3, 60, discoveryPort, 0))
        return false;
    host.SetNetworkID("the-varnok");
    // Kind 3 from 127.0.0.1 is 127.255.255.255: every discovery socket of
    // the machine, and nothing beyond it.
    return ::Test::StartWhilePortsClash([&] { return host.HostSession("Hoster", maxPlayers, 3, 0.05f); });
}

bool Trio::StartClient(Zemira::ZemNet& client, int peer)
{
    // Peers 1 and 2 use the trio's stored callbacks; another number, such as 3 for an extra
    // client, gets its callback from CallbackFor. The password is left empty here and given when
    // joining.
    return client.StartSession(false, peer >= 1 && peer <= 2 ? callbacks[peer] : CallbackFor(peer), "", "", 5,
                               0, 60, discoveryPort, 0);
}

bool Trio::PumpUntil(const std::function<bool()>& predicate, uint32_t timeoutMs, float dt)
{
    // Each round advances the peers by dt however long it really took, so session time and the
    // timeout run independently.
    return NetworkTest::RepeatUntil(
        predicate,
        [&]
        {
            for (Zemira::ZemNet* peer : peers)
            {
                peer->UpdatePlayerKeyboards(dt);
                peer->Update(dt);
            }
            PAL::SleepThread(1, nullptr);
        },
        timeoutMs);
}

bool Trio::PumpOneUntil(Zemira::ZemNet& peer, const std::function<bool()>& predicate, uint32_t timeoutMs,
                        float dt)
{
    return NetworkTest::RepeatUntil(
        predicate,
        [&]
        {
            peer.UpdatePlayerKeyboards(dt);
            peer.Update(dt);
            PAL::SleepThread(1, nullptr);
        },
        timeoutMs);
}

void Trio::Pump(uint32_t milliseconds)
{
    // The condition never holds, so this pumps for the whole time.
    PumpUntil([] { return false; }, milliseconds);
}

bool Trio::Join(Zemira::ZemNet& client, const char* name, const char* joinPassword)
{
    return JoinOnce(host, client, name, joinPassword, [&] { PumpOthers(client); });
}

bool Trio::JoinWhenAnswered(Zemira::ZemNet& client, const char* name)
{
    // The qualified name is needed because the member function hides the free one.
    return SessionLayerTest::JoinWhenAnswered(host, client, name, [&] { PumpOthers(client); });
}

void Trio::PumpOthers(Zemira::ZemNet& client)
{
    // Skips the joining client, which belongs to the joining thread, but keeps the third peer
    // running as well as the host.
    for (Zemira::ZemNet* peer : peers)
        if (peer != &client)
            peer->Update(0.001f);
    PAL::SleepThread(1, nullptr);
}
} // namespace SessionLayerTest
