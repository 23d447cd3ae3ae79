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
