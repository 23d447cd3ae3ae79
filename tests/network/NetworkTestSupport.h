#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/pal/PAL_Socket.h"
#include "network/Network_Manager.h"
#include "network/Network_Session.h"
#include "tests/support/Patience.h"

namespace NetworkTest
{
// One event as a handler saw it, with its payload copied.
struct SeenEvent
{
    Network::Zem_Session* session = nullptr;
    Network::NetworkEventKind kind = Network::NetworkEventKind::None;
    int32_t socketId = -1;
    uint8_t flag = 0;
    int32_t messageId = -1;
    std::vector<uint8_t> payload;
    Network::NetworkAddress address;
};

// Records every event of every session made with Handler, from any thread.
class EventLog
{
public:
    static EventLog& Instance();
    static bool Handler(Network::NetworkEvent* event);

    void Clear();
    std::vector<SeenEvent> Of(const Network::Zem_Session* session);
    std::vector<SeenEvent> Of(const Network::Zem_Session* session, Network::NetworkEventKind kind);
    size_t Count(const Network::Zem_Session* session, Network::NetworkEventKind kind);
    // Called for every event after it is recorded (on the delivering thread).
    void SetHook(std::function<bool(Network::NetworkEvent*)> hook);

private:
    std::mutex guard;
    std::vector<SeenEvent> events;
    std::function<bool(Network::NetworkEvent*)> hook;
};

// A manager and its sessions on loopback (the local address is 127.0.0.1),
// polled delivery, select time-out 1 ms.
class Loopback
{
public:
    Loopback();
    ~Loopback();

    Network::Zem_Session* MakeSession(Network::NetworkHandler handler = &EventLog::Handler);
    // Dispatches every session until the predicate holds or timeoutMs pass.
    bool PumpUntil(const std::function<bool()>& predicate, uint32_t timeoutMs = Test::kPatienceMs);
    // Dispatches every session for about the given time.
    void Pump(uint32_t milliseconds);

    Network::Zem_Network_Manager manager;
};

// Runs step until the predicate holds or timeoutMs pass.
bool RepeatUntil(const std::function<bool()>& predicate, const std::function<void()>& step,
                 uint32_t timeoutMs);

Network::NetworkAddress LoopbackAddress(uint16_t port);
// A port that was free a moment ago (for datagram and refused-connect tests).
uint16_t FreePort(PAL::SocketKind kind);
std::vector<uint8_t> Frame(int32_t messageId, const std::vector<uint8_t>& payload);
std::vector<uint8_t> Bytes(const std::string& text);

// The open stream socket of this process bound to local and connected to
// peer (ports and IPv4 addresses), or kNoSocket.
PAL::SocketHandle FindStreamSocket(const Network::NetworkAddress& local, const Network::NetworkAddress& peer);
// Whether the stream socket sends small writes at once (Nagle's algorithm off).
bool SendsWithoutDelay(PAL::SocketHandle handle);

// A plain blocking TCP client on loopback, for the far side of a test.
class RawClient
{
public:
    explicit RawClient(uint16_t port);
    ~RawClient();
    bool IsConnected() const { return connected; }
    bool Write(const std::vector<uint8_t>& bytes);
    // Reads exactly count bytes, waiting at most timeoutMs.
    bool Read(std::vector<uint8_t>& bytes, size_t count, int timeoutMs = Test::kPatienceMs);
    // Closes with a reset instead of an orderly shutdown.
    void Reset();
    void Close();
    uint16_t GetLocalPort() const;
    PAL::SocketHandle GetHandle() const { return handle; }

private:
    PAL::SocketHandle handle = PAL::kNoSocket;
    bool connected = false;
};
} // namespace NetworkTest
