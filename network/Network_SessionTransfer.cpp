/*
 * Sends frames and reads sockets on the calling thread. Send and Receive both pin a record through
 * AcquireRecord, choose a path from a copy of its fields, do the socket work with the session lock
 * released, and unpin the record at the end. Send either queues the frame for the worker or writes
 * it to a socket under the record's send mutex. Receive cuts incoming bytes into frames and
 * appends them as events to the caller's list, which can then go to DeliverEvents or
 * DiscardEvents.
 */
#include <cstring>

#include "foundation/core/Core_Stopwatch.h"
#include "network/Network_Frame.h"
#include "network/Network_LockRank.h"
#include "network/Network_Session.h"

// Sending frames, and the synchronous reading of sockets the worker does not
// read.
namespace Network
{
namespace
{
double RemainingMs(const Core::Stopwatch& clock, uint32_t limitMs)
{
    double left = static_cast<double>(limitMs) - clock.GetElapsed();
    return left > 0.0 ? left : 0.0;
}

// Reads exactly length bytes into bytes, waiting while the clock allows.
bool ReadExactly(PAL::SocketHandle handle, uint8_t* bytes, uint32_t length, const Core::Stopwatch& clock,
                 uint32_t limitMs)
{
    // The caller starts the clock, so several calls sharing it also share one limit instead of
    // each waiting the full time.
    uint32_t have = 0;
    while (have < length)
    {
        int64_t received = PAL::ReceiveFromSocket(handle, bytes + have, length - have);
        if (received > 0)
        {
            have += static_cast<uint32_t>(received);
            continue;
        }
        if (received == 0)
            return false;
        PAL::SocketError error = PAL::GetLastSocketError();
        if (error != PAL::SocketError::WouldBlock && error != PAL::SocketError::Interrupted)
            return false;
        // The cast drops the fraction, so 0.4 ms left would become a wait of 0; adding 1 makes it
        // a wait of 1.
        double left = RemainingMs(clock, limitMs);
        if (left <= 0.0 || !PAL::WaitReadable(handle, static_cast<int>(left) + 1))
            return false;
    }
    return true;
}
} // namespace

NetworkSocket* Zem_Session::AcquireRecord(int32_t id, RecordView& view)
{
    SessionLock read(lock, SessionLock::Read);
    NetworkSocket* record = read.Locked() ? FindSocket(id) : nullptr;
    if (!record)
        return nullptr;
    // Pinned before the session lock is released, so there is no gap in which the record is found
    // but not yet counted as in use. The copied fields let the caller go on without that lock.
    record->Acquire();
    view.mode = record->mode;
    view.options = record->options;
    view.type = record->type;
    view.connected = record->connected;
    view.peer = record->peerAddress;
    return record;
}

bool Zem_Session::Send(int32_t id, int32_t messageId, const void* payload, uint32_t payloadLength,
                       const NetworkAddress& destination, uint32_t* outSent)
{
    if (outSent)
        *outSent = 0;
    // The header size is taken off the limit rather than added to the length, so a length near the
    // top of uint32_t cannot wrap past the check. A null payload passes only with length 0.
    if (payloadLength > kMaxFrameLength - kFrameHeaderSize || (payloadLength && !payload))
        return false;
    RecordView view;
    NetworkSocket* record = AcquireRecord(id, view);
    if (!record)
        return false;
    bool result = false;
    // This mode is tested before the type, so it applies to streams and datagrams alike. outSent
    // stays 0, since nothing has reached the system yet.
    if (view.mode & SocketMode::QueuedSend)
    {
        uint8_t* frame = MakeFrame(messageId, payload, payloadLength);
        SessionLock write(lock, SessionLock::Write);
        sendCommands.emplace_back(NetworkEventKind::SendCommand, this, handler, id, nullptr, destination,
                                  frame, 0);
        result = true;
    }
    else if (view.type == NetworkSocket::kStream && view.connected)
    {
        // A connected stream only reaches its own peer.
        if (view.peer.SameEndpoint(destination))
            result = SendOnStream(record, messageId, payload, payloadLength, outSent);
    }
    else if (view.type == NetworkSocket::kStream)
    {
        // A listening socket reaches the connection it accepted from the destination.
        NetworkSocket* connection = nullptr;
        {
            // Only the lookup and the pin need the session lock; the send itself runs after it is
            // released.
            SessionLock read(lock, SessionLock::Read);
            if (read.Locked() && (connection = FindConnection(id, destination)))
                connection->Acquire();
        }
        if (connection)
        {
            result = SendOnStream(connection, messageId, payload, payloadLength, outSent);
            connection->Release();
        }
    }
    else if (view.type == NetworkSocket::kDatagram)
    {
        RankedLock send(record->sendMutex, LockRank::Socket);
        uint32_t total = payloadLength + kFrameHeaderSize;
        record->EnsureBuffer(total, NetworkSocket::SendBuffer);
        // Header and payload go into one buffer because each send makes a separate datagram, and
        // the receiver must find both in the same one.
        WriteFrameHeader(record->sendBuffer, messageId, total);
        if (payloadLength)
            std::memcpy(record->sendBuffer + kFrameHeaderSize, payload, payloadLength);
        int64_t sent = PAL::SendToAddress(record->handle, record->sendBuffer, total, destination.address);
        result = sent == static_cast<int64_t>(total);
        if (outSent && sent > 0)
            *outSent = static_cast<uint32_t>(sent);
    }
    record->Release();
    return result;
}

bool Zem_Session::SendOnStream(NetworkSocket* target, int32_t messageId, const void* payload,
                               uint32_t payloadLength, uint32_t* outSent)
{
    int64_t taken;
    {
        RankedLock send(target->sendMutex, LockRank::Socket);
        if (!send.Locked())
            return false;
        uint32_t total = payloadLength + kFrameHeaderSize;
        target->EnsureBuffer(total, NetworkSocket::SendBuffer);
        WriteFrameHeader(target->sendBuffer, messageId, total);
        if (payloadLength)
            std::memcpy(target->sendBuffer + kFrameHeaderSize, payload, payloadLength);
        taken = target->SendStreamFrame(target->sendBuffer, total);
    }
    if (taken < 0)
    {
        // The connection failed, or its peer stopped reading: a stream that
        // lost part of a frame cannot be followed any more.
        CloseRecordLater(target);
        return false;
    }
    // The count can be short although the result is true: of a 1000 byte frame the system may take
    // 300, while SendStreamFrame keeps the other 700 for the worker.
    if (outSent)
        *outSent = static_cast<uint32_t>(taken);
    return true;
}

bool Zem_Session::Receive(int32_t id, std::vector<NetworkEvent>& events)
{
    RecordView view;
    NetworkSocket* record = AcquireRecord(id, view);
    if (!record)
        return false;
    bool result = false;
    // A second reader beside the worker would take bytes out of the middle of its frames, so such
    // sockets are refused.
    if (view.mode & SocketMode::ReadByWorker)
        result = false;
    else if (view.type == NetworkSocket::kStream && view.connected)
        result = ReceiveStream(record, view.peer, (view.options & SocketOption::NonBlocking) != 0, events);
    else if (view.type == NetworkSocket::kStream)
        result = ReceiveConnections(id, (view.options & SocketOption::NonBlocking) != 0, events);
    else if (view.type == NetworkSocket::kDatagram)
        result = ReceiveDatagrams(record, (view.options & SocketOption::NonBlocking) != 0, events);
    record->Release();
    return result;
}

// Takes one read's worth of bytes, cuts it into frames and fetches the missing end of the last one
// from the socket. If a later frame fails the result is false, but events already appended stay in
// the list, so the caller has to deal with the list either way.
bool Zem_Session::ReceiveStream(NetworkSocket* record, const NetworkAddress& peer, bool nonBlocking,
                                std::vector<NetworkEvent>& events)
{
    Core::Stopwatch clock;
    clock.Start();
    // The first wait happens before the mutex is taken, so an idle peer does not keep other
    // readers of the record out.
    if (PAL::GetBytesWaiting(record->handle) <= 0)
    {
        if (nonBlocking || !PAL::WaitReadable(record->handle, static_cast<int>(kPeerWaitMs)))
            return false;
    }
    RankedLock receive(record->receiveMutex, LockRank::Socket);
    if (!receive.Locked())
        return false;
    // Asked again under the mutex, because another reader may have emptied the socket meanwhile.
    // The read is held between 1 byte and 1 MiB: 3000000 waiting bytes give 1048576.
    int64_t waiting = PAL::GetBytesWaiting(record->handle);
    uint32_t want = waiting < 1 ? 1u : (waiting > (1 << 20) ? (1u << 20) : static_cast<uint32_t>(waiting));
    record->EnsureBuffer(want, NetworkSocket::ReceiveBuffer);
    int64_t received = PAL::ReceiveFromSocket(record->handle, record->receiveBuffer, want);
    if (received <= 0)
        return false;

    const uint8_t* bytes = record->receiveBuffer;
    uint32_t count = static_cast<uint32_t>(received);
    uint32_t offset = 0;
    while (offset < count)
    {
        uint8_t header[kFrameHeaderSize];
        uint32_t inHeader = count - offset < kFrameHeaderSize ? count - offset : kFrameHeaderSize;
        std::memcpy(header, bytes + offset, inHeader);
        // A header cut short is completed from the socket.
        if (inHeader < kFrameHeaderSize &&
            !ReadExactly(record->handle, header + inHeader, kFrameHeaderSize - inHeader, clock, kPeerWaitMs))
            return false;
        uint32_t total = ReadFrameTotal(header);
        if (!IsValidFrameTotal(total))
            return false;
        uint8_t* frame = AllocateFrameBlock(total);
        std::memcpy(frame, header, kFrameHeaderSize);
        // With a body of 500 and 200 bytes of it in the buffer, 200 are copied and 300 read from
        // the socket. With 700 in the buffer, present is cut to 500 and the other 200 begin the
        // next frame.
        uint32_t present = count - offset - inHeader;
        uint32_t body = total - kFrameHeaderSize;
        if (present > body)
            present = body;
        std::memcpy(frame + kFrameHeaderSize, bytes + offset + inHeader, present);
        if (present < body && !ReadExactly(record->handle, frame + kFrameHeaderSize + present, body - present,
                                           clock, kPeerWaitMs))
        {
            // No event holds the block yet, so it has to be freed here.
            FreeFrame(frame);
            return false;
        }
        events.emplace_back(NetworkEventKind::DataReceived, this, handler, record->id, record, peer, frame,
                            0);
        offset += inHeader + present;
        if (present < body)
            break;
    }
    return true;
}

bool Zem_Session::ReceiveConnections(int32_t id, bool nonBlocking, std::vector<NetworkEvent>& events)
{
    // Several connections can carry the same id. They are pinned together so that the polling
    // below runs without the session lock.
    std::vector<NetworkSocket*> held;
    {
        SessionLock read(lock, SessionLock::Read);
        if (!read.Locked())
            return false;
        for (NetworkSocket* connection : connections)
        {
            if (connection->id == id && !connection->closing)
            {
                connection->Acquire();
                held.push_back(connection);
            }
        }
    }
    if (held.empty())
        return false;
    Core::Stopwatch clock;
    clock.Start();
    bool any = false;
    for (;;)
    {
        for (NetworkSocket* connection : held)
        {
            if (PAL::GetBytesWaiting(connection->handle) <= 0)
                continue;
            any = true;
            // Passing true only spares the wait for a first byte; a frame that has begun is still
            // waited for, up to kPeerWaitMs.
            ReceiveStream(connection, connection->peerAddress, true, events);
        }
        // At least one full round is made, and a round that found data is the last. Otherwise a
        // blocking call polls about every millisecond until 5000 ms have passed.
        if (any || nonBlocking || clock.GetElapsed() >= kPeerWaitMs)
            break;
        PAL::SleepThread(1, nullptr);
    }
    for (NetworkSocket* connection : held)
        connection->Release();
    return any;
}

bool Zem_Session::ReceiveDatagrams(NetworkSocket* record, bool nonBlocking, std::vector<NetworkEvent>& events)
{
    if (PAL::GetBytesWaiting(record->handle) <= 0 &&
        (nonBlocking || !PAL::WaitReadable(record->handle, static_cast<int>(kPeerWaitMs))))
        return false;
    RankedLock receive(record->receiveMutex, LockRank::Socket);
    if (!receive.Locked())
        return false;
    for (;;)
    {
        int64_t waiting = PAL::GetBytesWaiting(record->handle);
        uint32_t size = waiting < 1 ? 1u : (waiting > 65536 ? 65536u : static_cast<uint32_t>(waiting));
        record->EnsureBuffer(size, NetworkSocket::ReceiveBuffer);
        NetworkAddress sender;
        int64_t received =
            PAL::ReceiveFromAddress(record->handle, record->receiveBuffer, size, sender.address);
        if (received <= 0)
            return false;
        // A datagram that yields no frame is dropped and the loop goes on, so the result can be
        // true with no event added.
        if (uint8_t* frame = CopyDatagramFrame(record->receiveBuffer, static_cast<uint32_t>(received)))
        {
            sender.UpdateText();
            events.emplace_back(NetworkEventKind::DataReceived, this, handler, record->id, record, sender,
                                frame, 0);
        }
        if (PAL::GetBytesWaiting(record->handle) <= 0)
            return true;
    }
}

void Zem_Session::DeliverEvents(std::vector<NetworkEvent>& events)
{
    for (NetworkEvent& event : events)
        NetworkDispatcher::DeliverEvent(event);
}

// For events that will not be delivered: each frame is freed explicitly before the list is
// emptied.
void Zem_Session::DiscardEvents(std::vector<NetworkEvent>& events)
{
    for (NetworkEvent& event : events)
        event.FreeFrame();
    events.clear();
}
} // namespace Network
