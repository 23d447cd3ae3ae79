/*
 * Fills an event's message fields from its frame's header and releases the frame, after which the
 * event points at nothing.
 */
#include "network/Network_Event.h"

#include "network/Network_Frame.h"

namespace Network
{
NetworkEvent::NetworkEvent(NetworkEventKind kind, Zem_Session* session, NetworkHandler handler,
                           int32_t socketId, NetworkSocket* value, const NetworkAddress& address,
                           uint8_t* frame, uint8_t flag)
    : handler(handler), frame(frame), kind(kind), session(session), socketId(socketId), value(value),
      address(address), flag(flag)
{
    if (frame)
    {
        frameLength = ReadFrameTotal(frame);
        messageId = ReadFrameMessageId(frame);
        payload = frame + kFrameHeaderSize;
        // The header must already be valid: a total of 20 gives a 12-byte payload, but one below 8
        // would wrap around.
        payloadLength = frameLength - kFrameHeaderSize;
    }
}

void NetworkEvent::FreeFrame()
{
    Network::FreeFrame(frame);
    // Clearing the pointer makes a second call harmless; copies of the event still hold the old
    // one.
    frame = nullptr;
    frameLength = 0;
    payload = nullptr;
    payloadLength = 0;
}
} // namespace Network
