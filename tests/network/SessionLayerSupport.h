#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "network/Zemira_ZemNet.h"
#include "tests/network/NetworkTestSupport.h"
#include "tests/support/Patience.h"

namespace SessionLayerTest
{
// One message as a peer's callback saw it.
struct SeenMessage
{
    Zemira::NetMessageKind kind;
    std::string player; // name of the player the message names or comes from
    uint32_t playerId = 0;
    bool playerIsHost = false;
    std::string text;
    int32_t code = 0; // join result
    uint32_t value = 0;
    std::vector<uint8_t> data;
};

// What one peer's callback saw, and how it answers join requests.
struct PeerLog
{
    std::vector<SeenMessage> messages;
    bool acceptJoins = true;
    size_t Count(Zemira::NetMessageKind kind) const;
    std::vector<SeenMessage> Of(Zemira::NetMessageKind kind) const;
};

// Callbacks are plain functions: each peer of a test gets one of these.
Zemira::NetMessageCallback CallbackFor(int peer);
PeerLog& LogOf(int peer);
void ClearLogs();

// A game link with a level name a test sets, recording the switches asked for.
struct FakeGame : Zemira::NetworkGameLink
{
    Core::String GetCurrentLevelName() override { return level; }
    void GoToLevel(const Core::String& name) override { requested.push_back(name.ToStdString()); }
    Core::String level = "Level1";
    std::vector<std::string> requested;
};

// Joins the client to the host's session as `name`. JoinSession blocks
// until the host answers, and the host answers from its update: in one
// process the join runs on a thread of its own while `pump` keeps the host
// (and any other peer but the client) going.
bool JoinOnce(Zemira::ZemNet& host, Zemira::ZemNet& client, const char* name, const char* password,
              const std::function<void()>& pump);
// The same for a join the test needs, not one it checks. A join can fail
// for want of time or of a port: the engine gives it a few seconds for the
// host's answer, and a loaded machine can keep the host's threads waiting
// longer; its datagram socket takes the number of its stream socket's port,
// which another program (a parallel test) may hold. A join that fails is
// let go on both sides (the client's sockets of it closed, the host back to
// the players it had) and made again, until one is answered or the patience
// runs out.
bool JoinWhenAnswered(Zemira::ZemNet& host, Zemira::ZemNet& client, const char* name,
                      const std::function<void()>& pump);

// A host and two clients in one process on loopback: the local address is
// 127.0.0.1, the discovery port a free one, and the host announces to the
// loopback broadcast 127.255.255.255.
class Trio
{
public:
    explicit Trio(const char* password = "", uint32_t maxPlayers = 4);
    ~Trio();

    bool StartHost();
    bool StartClient(Zemira::ZemNet& client, int peer);
    // Updates every peer with the frame time until the predicate holds.
    bool PumpUntil(const std::function<bool()>& predicate, uint32_t timeoutMs = Test::kPatienceMs,
                   float dt = 0.001f);
    void Pump(uint32_t milliseconds);
    // Updates the one peer alone until the predicate holds: the others send
    // nothing meanwhile (no input, no ping answers), so its queue can empty
    // however late their earlier frames arrive.
    bool PumpOneUntil(Zemira::ZemNet& peer, const std::function<bool()>& predicate,
                      uint32_t timeoutMs = Test::kPatienceMs, float dt = 0.001f);
    // The host's address as its announcement gives it.
    Network::NetworkAddress HostAddress() const { return host.GetHostAddress(); }
    bool Join(Zemira::ZemNet& client, const char* name, const char* password = "");
    // A join that must succeed (JoinWhenAnswered).
    bool JoinWhenAnswered(Zemira::ZemNet& client, const char* name);

    // Updates every peer but the client once, then sleeps a millisecond.
    void PumpOthers(Zemira::ZemNet& client);

    std::string password;
    uint32_t maxPlayers;
    // The callback each peer starts with (0 host, 1 and 2 the clients); by
    // default the logging ones of CallbackFor.
    Zemira::NetMessageCallback callbacks[3];
    uint16_t discoveryPort;
    Zemira::ZemNet host;
    Zemira::ZemNet clientA;
    Zemira::ZemNet clientB;
    std::vector<Zemira::ZemNet*> peers;
};
} // namespace SessionLayerTest
