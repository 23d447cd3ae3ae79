#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The platform's sockets: IPv4 TCP and UDP over POSIX, waited on with poll().
// Every send is non-blocking and never raises SIGPIPE.
namespace PAL
{
using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;

// The 16-byte IPv4 socket address as the wire and the engine store it:
// family (host order), port and address in network byte order, 8 zero bytes.
struct SocketAddress
{
    uint16_t family = 2;
    uint16_t portNetworkOrder = 0;
    uint32_t addressNetworkOrder = 0;
    uint8_t zero[8] = {};
};
static_assert(sizeof(SocketAddress) == 16);

enum class SocketKind
{
    Stream,
    Datagram
};

// What went wrong with the last socket call of this thread.
enum class SocketError
{
    None,
    WouldBlock,
    InProgress,
    Interrupted,
    ConnectionAborted,
    ConnectionReset,
    ConnectionRefused,
    Other
};
SocketError GetLastSocketError();

// Ignores SIGPIPE for the whole process (once).
void IgnoreBrokenPipe();

// Close-on-exec sockets. kNoSocket on failure.
SocketHandle CreateSocket(SocketKind kind);
bool CloseSocket(SocketHandle handle);
bool BindSocket(SocketHandle handle, const SocketAddress& address);
bool GetSocketName(SocketHandle handle, SocketAddress& address);
bool ListenOnSocket(SocketHandle handle, int backlog);
// True when the socket is listening.
bool IsListeningSocket(SocketHandle handle);
// The new connection is non-blocking; kNoSocket when none could be taken.
SocketHandle AcceptConnection(SocketHandle handle, SocketAddress& peer);

enum class ConnectOutcome
{
    Connected,
    InProgress,
    Failed
};
ConnectOutcome ConnectSocket(SocketHandle handle, const SocketAddress& address);
// Connects a blocking socket, waiting at most timeoutMs; the socket is
// blocking again afterwards.
bool ConnectSocketWithin(SocketHandle handle, const SocketAddress& address, int timeoutMs);
// The error a finished non-blocking connect left (0: connected).
int GetPendingSocketError(SocketHandle handle);

bool SetSocketNonBlocking(SocketHandle handle, bool nonBlocking);
enum class SocketFlag
{
    Broadcast,
    Debug,
    DontRoute,
    KeepAlive,
    ReuseAddress,
    NoDelay
};
bool SetSocketFlag(SocketHandle handle, SocketFlag flag);
// Closing does not linger.
bool SetSocketLingerOff(SocketHandle handle);

// Bytes waiting to be read (for a datagram socket, the next datagram's size);
// -1 on failure.
int64_t GetBytesWaiting(SocketHandle handle);

// All of these return the byte count or -1, never block and never raise SIGPIPE.
int64_t SendOnSocket(SocketHandle handle, const void* bytes, size_t length);
int64_t SendToAddress(SocketHandle handle, const void* bytes, size_t length, const SocketAddress& to);
int64_t ReceiveFromSocket(SocketHandle handle, void* bytes, size_t length);
int64_t ReceiveFromAddress(SocketHandle handle, void* bytes, size_t length, SocketAddress& from);

// One socket watched by PollSockets.
struct PollEntry
{
    SocketHandle handle = kNoSocket;
    bool wantRead = false;
    bool wantWrite = false;
    bool readable = false;
    bool writable = false;
    // Error or hang-up.
    bool failed = false;
};
// Waits up to timeoutMs for any watched socket; the count of ready entries,
// 0 on time-out, -1 on failure.
int PollSockets(std::vector<PollEntry>& entries, int timeoutMs);
// Waits up to timeoutMs until the socket is readable (or failed).
bool WaitReadable(SocketHandle handle, int timeoutMs);

// Dotted text of an IPv4 address in network byte order.
std::string IPv4ToText(uint32_t addressNetworkOrder);
// Dotted text or a host name; false when it cannot be resolved.
bool ResolveIPv4(const char* host, uint32_t& addressNetworkOrder);
std::string GetLocalHostName();
// The machine's first non-loopback IPv4 address, else 127.0.0.1.
uint32_t GetLocalIPv4();
// Test seam: a dotted address that GetLocalIPv4 returns instead; null restores.
void SetLocalIPv4Override(const char* dotted);
} // namespace PAL
