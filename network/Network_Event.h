#pragma once

#include <atomic>
#include <cstdint>

#include "network/Network_Address.h"

namespace Network
{
class Zem_Session;
class NetworkSocket;
struct NetworkEvent;

// Receives every event of a session. For DataReceived, false keeps the frame
// with the handler (it frees it with FreeFrame); true lets the engine free it.
using NetworkHandler = bool (*)(NetworkEvent* event);

enum class NetworkEventKind : int32_t
{
    None = -1,
    SessionOpened = 0,
    ConnectionAccepted = 1,
    ConnectResult = 2,
    DataReceived = 3,
    SendResult = 4,
    SocketOpened = 5,
    SocketClosed = 6,
    ConnectionClosed = 7,
    SessionClosed = 8,
    // Commands queued for the worker; never handed to a handler.
    ConnectCommand = 9,
    SendCommand = 10,
    CloseCommand = 11
};

// What the engine reports to its user, and the commands the caller's thread
// queues for the worker. Copies share the frame: whoever holds the event
// last frees it (the queue never does when it removes an event).
struct NetworkEvent
{
    NetworkEvent() = default;
    // Derives the message id and the payload from the frame's header.
    NetworkEvent(NetworkEventKind kind, Zem_Session* session, NetworkHandler handler, int32_t socketId,
                 NetworkSocket* value, const NetworkAddress& address, uint8_t* frame, uint8_t flag);

    void FreeFrame();

    NetworkHandler handler = nullptr;
    uint8_t* frame = nullptr;
    uint32_t frameLength = 0;
    NetworkEventKind kind = NetworkEventKind::None;
    Zem_Session* session = nullptr;
    int32_t socketId = -1;
    // The record concerned; for a close command, the record to close. Valid
    // only while the record is open: the worker frees closed records.
    NetworkSocket* value = nullptr;
    NetworkAddress address;
    int32_t messageId = -1;
    const uint8_t* payload = nullptr;
    uint32_t payloadLength = 0;
    // 1: failed (ConnectionAccepted, ConnectResult, SendResult); in a close
    // command, 1: an accepted connection.
    uint8_t flag = 0;
    // A close command queued by a waiting Close: set to 1 once carried out.
    std::atomic<uint8_t>* completion = nullptr;
};
} // namespace Network
