/*
 * Holds one platform socket together with its buffers, its use count and the output its peer has
 * not taken yet. SendStreamFrame passes a frame to the system and keeps the remainder in
 * pendingOutput, which FlushPendingOutput sends later in the same order. CreateLocks has to
 * succeed before the mutexes are used, and DestroyLocks has to be called separately, because the
 * destructor does not do it.
 */
#include "network/Network_Socket.h"

#include <cstring>

#include "foundation/core/Core_Allocator.h"
#include "network/Network_LockRank.h"

namespace Network
{
NetworkSocket::~NetworkSocket()
{
    CloseHandle();
    delete[] receiveBuffer;
    delete[] sendBuffer;
}

bool NetworkSocket::Create(int32_t socketType, NetworkAddress& boundAddress, bool reuseAddress)
{
    PAL::SocketHandle made =
        PAL::CreateSocket(socketType == kStream ? PAL::SocketKind::Stream : PAL::SocketKind::Datagram);
    if (made == PAL::kNoSocket)
        return false;
    // Address reuse only counts when it is set before the bind.
    if ((reuseAddress && !PAL::SetSocketFlag(made, PAL::SocketFlag::ReuseAddress)) ||
        !PAL::BindSocket(made, boundAddress.address))
    {
        PAL::CloseSocket(made);
        return false;
    }
    // Binding to port 0 lets the system choose a port, so the address is read back to report the
    // real one.
    if (PAL::GetSocketName(made, boundAddress.address))
        boundAddress.UpdateText();
    handle = made;
    type = socketType;
    return true;
}

bool NetworkSocket::CreateLocks(PAL::ThreadManager& manager)
{
    receiveMutex = manager.CreateMutex(0);
    sendMutex = receiveMutex ? manager.CreateMutex(0) : nullptr;
    useMutex = sendMutex ? manager.CreateMutex(0) : nullptr;
    if (useMutex)
        return true;
    DestroyLocks(manager);
    return false;
}

void NetworkSocket::DestroyLocks(PAL::ThreadManager& manager)
{
    manager.DestroyMutex(receiveMutex);
    manager.DestroyMutex(sendMutex);
    manager.DestroyMutex(useMutex);
    receiveMutex = sendMutex = useMutex = nullptr;
}

void NetworkSocket::CloseHandle()
{
    if (handle != PAL::kNoSocket)
        PAL::CloseSocket(handle);
    handle = PAL::kNoSocket;
    type = kClosed;
    ClearPendingOutput();
}

bool NetworkSocket::EnsureBuffer(uint32_t size, BufferKind which)
{
    uint8_t*& buffer = which == ReceiveBuffer ? receiveBuffer : sendBuffer;
    uint32_t& capacity = which == ReceiveBuffer ? receiveCapacity : sendCapacity;
    if (capacity >= size && buffer)
        return true;
    // The pointer and capacity are reset before allocating, so a throwing allocation would not
    // leave them describing freed memory.
    delete[] buffer;
    buffer = nullptr;
    capacity = 0;
    buffer = new (__FILE__, __LINE__) uint8_t[size ? size : 1];
    capacity = size;
    return true;
}

void NetworkSocket::Acquire()
{
    // The count has its own mutex, so threads that share the session lock for reading can pin a
    // record at once.
    RankedLock lock(useMutex, LockRank::Use);
    ++useCount;
}

void NetworkSocket::Release()
{
    RankedLock lock(useMutex, LockRank::Use);
    --useCount;
}

int32_t NetworkSocket::GetUseCount()
{
    RankedLock lock(useMutex, LockRank::Use);
    return useCount;
}

void NetworkSocket::RefreshLocalAddress()
{
    if (handle != PAL::kNoSocket && PAL::GetSocketName(handle, localAddress.address))
        localAddress.UpdateText();
}

void NetworkSocket::ClearPendingOutput()
{
    pendingOutput.clear();
    pendingOutput.shrink_to_fit();
    pendingOffset = 0;
}

int64_t NetworkSocket::SendStreamFrame(const uint8_t* frame, uint32_t length)
{
    if (handle == PAL::kNoSocket)
        return -1;
    int64_t taken = 0;
    // With older bytes still waiting nothing is sent directly, or this frame would overtake them
    // and break the stream's order.
    if (!HasPendingOutput())
    {
        taken = PAL::SendOnSocket(handle, frame, length);
        if (taken < 0)
        {
            PAL::SocketError error = PAL::GetLastSocketError();
            if (error != PAL::SocketError::WouldBlock && error != PAL::SocketError::Interrupted)
                return -1;
            taken = 0;
        }
        if (taken == static_cast<int64_t>(length))
            return taken;
    }
    // The rest waits for the worker, behind what already waits.
    size_t rest = length - static_cast<size_t>(taken);
    // The limit is 4194304 bytes: with 4194000 waiting, a rest of 400 is refused. Part of the
    // frame may already be gone by then, so the connection cannot be used further.
    if (pendingOutput.size() - pendingOffset + rest > kMaxPendingOutput)
        return -1;
    // Sent bytes are erased only once they exceed half the vector: at size 1000 and offset 600,
    // the remaining 400 move to the front. The move is thus smaller than what it frees.
    if (pendingOffset > pendingOutput.size() / 2)
    {
        pendingOutput.erase(pendingOutput.begin(),
                            pendingOutput.begin() + static_cast<ptrdiff_t>(pendingOffset));
        pendingOffset = 0;
    }
    pendingOutput.insert(pendingOutput.end(), frame + taken, frame + length);
    return taken;
}

bool NetworkSocket::FlushPendingOutput()
{
    while (HasPendingOutput())
    {
        int64_t sent = PAL::SendOnSocket(handle, pendingOutput.data() + pendingOffset,
                                         pendingOutput.size() - pendingOffset);
        if (sent < 0)
        {
            PAL::SocketError error = PAL::GetLastSocketError();
            // A full system buffer is no failure; what is left keeps its place for the next call.
            return error == PAL::SocketError::WouldBlock || error == PAL::SocketError::Interrupted;
        }
        if (sent == 0)
            return true;
        pendingOffset += static_cast<size_t>(sent);
    }
    pendingOutput.clear();
    pendingOffset = 0;
    return true;
}
} // namespace Network
