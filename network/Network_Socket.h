#pragma once

#include <cstdint>
#include <vector>

#include "foundation/pal/PAL_Socket.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "network/Network_Address.h"

namespace Network
{
struct SocketMode
{
    enum : uint32_t
    {
        None = 0,
        // The worker watches the socket for reading and posts what arrives.
        ReadByWorker = 1,
        // Send hands frames to the worker instead of sending at once.
        QueuedSend = 2
    };
};

struct SocketOption
{
    enum : uint32_t
    {
        Broadcast = 1,
        Debug = 2,
        DontRoute = 4,
        KeepAlive = 8,
        ReuseAddress = 16,
        NoDelay = 32,
        NonBlocking = 64,
        // Stream sockets only: closing does not linger.
        Linger = 128
    };
};

// One socket of a session, owned by the session's lists and freed by the
// worker (or by the session's end). The session lock guards the flags, the
// mode and the peer address; the record's own mutexes guard its buffers and
// its use count.
class NetworkSocket
{
public:
    static constexpr int32_t kStream = 1;
    static constexpr int32_t kDatagram = 2;
    static constexpr int32_t kClosed = -1;
    enum BufferKind
    {
        ReceiveBuffer = 0,
        SendBuffer = 1
    };
    // Bytes a stream may hold back for a peer that does not read before the
    // connection is given up.
    static constexpr uint32_t kMaxPendingOutput = 4u << 20;

    NetworkSocket() = default;
    ~NetworkSocket();
    NetworkSocket(const NetworkSocket&) = delete;
    NetworkSocket& operator=(const NetworkSocket&) = delete;

    // socket, bind and the bound address (with its text). On failure nothing
    // stays open.
    bool Create(int32_t socketType, NetworkAddress& boundAddress, bool reuseAddress);
    bool CreateLocks(PAL::ThreadManager& manager);
    void DestroyLocks(PAL::ThreadManager& manager);
    // Closes the handle (handle and type become -1).
    void CloseHandle();

    // Grows the chosen buffer to at least size bytes (contents are not kept).
    bool EnsureBuffer(uint32_t size, BufferKind which);
    void Acquire();
    void Release();
    int32_t GetUseCount();
    void RefreshLocalAddress();

    // Stream sockets, with sendMutex held: sends the frame, or keeps what the
    // system does not take now for the worker to send when the socket is
    // writable, behind anything already kept. The byte count the system
    // took, or -1 when the connection failed or too much is held back.
    int64_t SendStreamFrame(const uint8_t* frame, uint32_t length);
    // With sendMutex held: sends what is held back; false when the
    // connection failed.
    bool FlushPendingOutput();
    bool HasPendingOutput() const { return pendingOffset < pendingOutput.size(); }

    PAL::SocketHandle handle = PAL::kNoSocket;
    int32_t type = kClosed;
    uint8_t* receiveBuffer = nullptr;
    uint8_t* sendBuffer = nullptr;
    uint32_t receiveCapacity = 0;
    uint32_t sendCapacity = 0;
    PAL::MutexHandle receiveMutex = nullptr;
    PAL::MutexHandle sendMutex = nullptr;
    int32_t id = -1;
    uint32_t mode = SocketMode::None;
    uint32_t options = 0;
    NetworkAddress localAddress;
    int32_t useCount = 0;
    PAL::MutexHandle useMutex = nullptr;
    bool accepted = false;
    bool connecting = false;
    bool connected = false;
    bool closing = false;
    NetworkAddress peerAddress;
    // The worker's: the pass in which the record was last watched, and its
    // poll entry in that pass.
    uint32_t pollPass = 0;
    uint32_t pollEntry = 0;

private:
    void ClearPendingOutput();

    std::vector<uint8_t> pendingOutput;
    size_t pendingOffset = 0;
};
} // namespace Network
