/*
 * Announces a session by sending one frame to a broadcast address at a fixed interval, and opens
 * the socket that listens for such announcements. StartBroadcast opens socket 0, builds the frame
 * and hands both to a thread through a Zem_Broadcast_Data record. SetBroadcastPacket later changes
 * the payload under that record's mutex, which the thread also holds while sending. Discovery uses
 * socket 1 and is independent of the announcing thread.
 */
#include <cstring>

#include "network/Network_BroadcastData.h"
#include "network/Network_Frame.h"
#include "network/Network_LockRank.h"
#include "network/Network_Session.h"

namespace Network
{
Zem_Broadcast_Data::~Zem_Broadcast_Data()
{
    FreeFrame(frame);
}

void Zem_Broadcast_Data::Free(PAL::ThreadManager& manager)
{
    // The thread locks this mutex and sends from this frame, so it must have ended before Free
    // runs. The frame itself goes in the destructor, through the delete below.
    manager.DestroyMutex(mutex);
    mutex = nullptr;
    if (socket)
        socket->Release();
    socket = nullptr;
    delete this;
}

NetworkAddress Zem_Session::MakeBroadcastDestination(const NetworkAddress& host, int32_t kind, int32_t port)
{
    NetworkAddress destination;
    uint8_t octets[4];
    uint32_t address = host.address.addressNetworkOrder;
    for (int i = 0; i < 4; ++i)
        octets[i] = static_cast<uint8_t>(address >> (8 * i));
    int keep = (kind >= 1 && kind <= 3) ? 4 - kind : 0;
    for (int i = keep; i < 4; ++i)
        octets[i] = 255;
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i)
        result |= static_cast<uint32_t>(octets[i]) << (8 * i);
    destination.address.addressNetworkOrder = result;
    // The port is cut to 16 bits and its bytes are swapped: 8080, or 0x1F90, becomes 0x901F.
    uint16_t low = static_cast<uint16_t>(port & 0xFFFF);
    destination.address.portNetworkOrder = static_cast<uint16_t>((low >> 8) | (low << 8));
    destination.UpdateText();
    return destination;
}

bool Zem_Session::StartBroadcast(int32_t port, int32_t kind, uint32_t intervalMs, int32_t messageId,
                                 const void* payload, uint32_t payloadLength, int threadPriority)
{
    // One announcement runs at a time, and the session must have been started.
    if (broadcastThread || !started)
        return false;
    NetworkSocket* announcer =
        OpenSocket(0, NetworkSocket::kDatagram, NetworkAddress(), SocketMode::None,
                   SocketOption::Broadcast | SocketOption::ReuseAddress | SocketOption::NonBlocking);
    if (!announcer)
        return false;
    uint8_t* frame = MakeFrame(messageId, payload, payloadLength);
    if (!frame)
    {
        Close(0, false);
        return false;
    }
    NetworkAddress destination = MakeBroadcastDestination(hostAddress, kind, port);
    {
        SessionLock write(lock, SessionLock::Write);
        announcer->peerAddress = destination;
        // Pinned for the thread's life: the worker never frees it meanwhile.
        announcer->Acquire();
    }
    auto* data = new (__FILE__, __LINE__) Zem_Broadcast_Data();
    data->socket = announcer;
    data->mutex = threadManager->CreateMutex(0);
    // From here the record owns the frame, so the failure path below frees it through Free.
    data->frame = frame;
    data->intervalMs = intervalMs;
    data->handle = announcer->handle;
    data->destination = destination;
    if (data->mutex)
        broadcastThread =
            threadManager->CreateThread(&Zem_Session::BroadcastThread, nullptr, data, threadPriority, false);
    if (!broadcastThread)
    {
        // Free gives back the reference taken above; Close then shuts the socket that OpenSocket
        // made.
        data->Free(*threadManager);
        Close(0, false);
        return false;
    }
    broadcastData = data;
    return true;
}

void Zem_Session::BroadcastThread(PAL::Thread* thread)
{
    auto* data = static_cast<Zem_Broadcast_Data*>(thread->GetArgument());
    for (;;)
    {
        {
            // The mutex is held across the send so that SetBroadcastPacket cannot free or rewrite
            // the frame meanwhile. The block ends before the sleep, which leaves the mutex free
            // between sends.
            RankedLock lock(data->mutex, LockRank::Socket);
            if (lock.Locked())
            {
                if (!thread->KeepRunning())
                    return;
                if (data->handle != PAL::kNoSocket && data->frame)
                    PAL::SendToAddress(data->handle, data->frame, ReadFrameTotal(data->frame),
                                       data->destination.address);
            }
        }
        PAL::SleepThread(data->intervalMs, thread);
    }
}

bool Zem_Session::SetBroadcastPacket(const void* payload, uint32_t payloadLength)
{
    if (!broadcastThread || !broadcastData)
        return false;
    RankedLock lock(broadcastData->mutex, LockRank::Socket);
    // Comparing the payload against the limit less the header keeps the sum below from
    // overflowing.
    if (!lock.Locked() || payloadLength > kMaxFrameLength - kFrameHeaderSize)
        return false;
    uint8_t*& frame = broadcastData->frame;
    uint32_t total = payloadLength + kFrameHeaderSize;
    int32_t messageId = ReadFrameMessageId(frame);
    // The total in the header stands for the room in the frame. After a payload of 100 bytes is
    // replaced by one of 40, a later one of 60 gets a new frame, although the old block was once
    // large enough.
    if (ReadFrameTotal(frame) < total)
    {
        uint8_t* grown = MakeFrame(messageId, payload, payloadLength);
        // If the larger frame cannot be made, the old one stays in place and goes on being sent.
        if (!grown)
            return false;
        FreeFrame(frame);
        frame = grown;
        return true;
    }
    WriteFrameHeader(frame, messageId, total);
    if (payloadLength)
        std::memcpy(frame + kFrameHeaderSize, payload, payloadLength);
    return true;
}

bool Zem_Session::BindDiscovery(int32_t port)
{
    NetworkAddress any;
    // A null host leaves the address at any, so just the port selects what is received.
    any.Set(nullptr, port);
    return OpenSocket(1, NetworkSocket::kDatagram, any, SocketMode::ReadByWorker,
                      SocketOption::Broadcast | SocketOption::ReuseAddress | SocketOption::NonBlocking) !=
           nullptr;
}

bool Zem_Session::StopListeningForSessions(bool wait)
{
    return Close(1, wait);
}
} // namespace Network
