/*
 * Wraps the POSIX socket calls for IPv4, so callers deal in SocketAddress, plain results and a
 * small set of error codes. Calls that go through Remember leave their errno in a per-thread
 * variable, which GetLastSocketError translates. Each such call overwrites it, so the error has to
 * be read on the same thread before the next one. A connect that takes time is begun by
 * ConnectSocket, and is settled by polling for writability and then asking GetPendingSocketError.
 */
#include "foundation/pal/PAL_Socket.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace PAL
{
namespace
{
static_assert(sizeof(sockaddr_in) == sizeof(SocketAddress));

// Port and address are already in network byte order, so they are copied without swapping; the
// family is set to AF_INET whatever address.family holds.
sockaddr_in ToSystem(const SocketAddress& address)
{
    sockaddr_in system{};
    system.sin_family = AF_INET;
    system.sin_port = address.portNetworkOrder;
    system.sin_addr.s_addr = address.addressNetworkOrder;
    return system;
}

SocketAddress FromSystem(const sockaddr_in& system)
{
    SocketAddress address;
    address.family = 2;
    address.portNetworkOrder = system.sin_port;
    address.addressNetworkOrder = system.sin_addr.s_addr;
    return address;
}

thread_local int lastError = 0;

// Has to wrap the system call directly, because another library call in between could change
// errno. A success stores 0, so an old error does not outlive the next call that works.
template <class Result> Result Remember(Result result)
{
    lastError = result < 0 ? errno : 0;
    return result;
}

std::mutex overrideGuard;
std::atomic<bool> hasOverride{false};
uint32_t overrideAddress = 0;
} // namespace

SocketError GetLastSocketError()
{
    switch (lastError)
    {
    case 0:
        return SocketError::None;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
        return SocketError::WouldBlock;
    case EINPROGRESS:
        return SocketError::InProgress;
    case EINTR:
        return SocketError::Interrupted;
    case ECONNABORTED:
        return SocketError::ConnectionAborted;
    case ECONNRESET:
    case EPIPE:
        return SocketError::ConnectionReset;
    case ECONNREFUSED:
        return SocketError::ConnectionRefused;
    default:
        return SocketError::Other;
    }
}

// The setting covers the whole process, so writes to a closed connection that do not pass
// MSG_NOSIGNAL also fail with EPIPE instead of ending the program.
void IgnoreBrokenPipe()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

SocketHandle CreateSocket(SocketKind kind)
{
    int type = kind == SocketKind::Stream ? SOCK_STREAM : SOCK_DGRAM;
    return Remember(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
}

bool CloseSocket(SocketHandle handle)
{
    if (handle < 0)
        return false;
    // Linux frees the descriptor even when close reports an error.
    Remember(::close(handle));
    return true;
}

bool BindSocket(SocketHandle handle, const SocketAddress& address)
{
    sockaddr_in system = ToSystem(address);
    return Remember(::bind(handle, reinterpret_cast<const sockaddr*>(&system), sizeof(system))) == 0;
}

bool GetSocketName(SocketHandle handle, SocketAddress& address)
{
    sockaddr_in system{};
    socklen_t length = sizeof(system);
    if (Remember(::getsockname(handle, reinterpret_cast<sockaddr*>(&system), &length)) != 0)
        return false;
    address = FromSystem(system);
    return true;
}

bool ListenOnSocket(SocketHandle handle, int backlog)
{
    return Remember(::listen(handle, backlog)) == 0;
}

// Asks without Remember, so a failed query reads as not listening and the thread's last error
// stays as it was.
bool IsListeningSocket(SocketHandle handle)
{
    int value = 0;
    socklen_t length = sizeof(value);
    if (::getsockopt(handle, SOL_SOCKET, SO_ACCEPTCONN, &value, &length) != 0)
        return false;
    return value != 0;
}

// accept4 sets both flags as the connection is taken, since on Linux it does not inherit the
// listener's non-blocking mode. peer is written only on success.
SocketHandle AcceptConnection(SocketHandle handle, SocketAddress& peer)
{
    sockaddr_in system{};
    socklen_t length = sizeof(system);
    int accepted = Remember(
        ::accept4(handle, reinterpret_cast<sockaddr*>(&system), &length, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (accepted >= 0)
        peer = FromSystem(system);
    return accepted;
}

ConnectOutcome ConnectSocket(SocketHandle handle, const SocketAddress& address)
{
    sockaddr_in system = ToSystem(address);
    int result = Remember(::connect(handle, reinterpret_cast<const sockaddr*>(&system), sizeof(system)));
    // Linux answers the first connect after a failed one with ECONNABORTED
    // and starts the attempt only when asked again.
    if (result != 0 && lastError == ECONNABORTED)
        result = Remember(::connect(handle, reinterpret_cast<const sockaddr*>(&system), sizeof(system)));
    if (result == 0)
        return ConnectOutcome::Connected;
    // A non-blocking connect goes on in the background after EINPROGRESS, and EALREADY answers a
    // repeated call while it does, so neither counts as a failure.
    if (lastError == EINPROGRESS || lastError == EAGAIN || lastError == EALREADY)
        return ConnectOutcome::InProgress;
    return ConnectOutcome::Failed;
}

// Makes the socket non-blocking so that connect returns at once, then lets poll bound the wait.
// The flags read at the start are put back whatever the outcome of the connect, so a socket that
// was non-blocking before stays so.
bool ConnectSocketWithin(SocketHandle handle, const SocketAddress& address, int timeoutMs)
{
    int flags = ::fcntl(handle, F_GETFL);
    if (flags < 0 || ::fcntl(handle, F_SETFL, flags | O_NONBLOCK) != 0)
        return false;
    bool connected = false;
    switch (ConnectSocket(handle, address))
    {
    case ConnectOutcome::Connected:
        connected = true;
        break;
    case ConnectOutcome::InProgress:
    {
        pollfd entry{handle, POLLOUT, 0};
        int ready = ::poll(&entry, 1, timeoutMs);
        // Writable only means that the attempt ended, so SO_ERROR has to tell success from
        // failure: a refused connect also wakes poll, but leaves ECONNREFUSED there. On a time-out
        // ready is 0 and the last error remains that of the unfinished connect.
        connected = ready == 1 && GetPendingSocketError(handle) == 0;
        break;
    }
    case ConnectOutcome::Failed:
        break;
    }
    int saved = lastError;
    ::fcntl(handle, F_SETFL, flags);
    lastError = saved;
    return connected;
}

// Reading SO_ERROR also clears it in the socket, so the value is copied to lastError, where
// GetLastSocketError can still find it.
int GetPendingSocketError(SocketHandle handle)
{
    int value = 0;
    socklen_t length = sizeof(value);
    if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &value, &length) != 0)
        return errno;
    lastError = value;
    return value;
}

bool SetSocketNonBlocking(SocketHandle handle, bool nonBlocking)
{
    int flags = Remember(::fcntl(handle, F_GETFL));
    if (flags < 0)
        return false;
    flags = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return Remember(::fcntl(handle, F_SETFL, flags)) == 0;
}

// Can only switch an option on, as the value passed is 1. NoDelay is the one flag that belongs to
// the TCP level rather than the socket level.
bool SetSocketFlag(SocketHandle handle, SocketFlag flag)
{
    int level = SOL_SOCKET;
    int name = 0;
    switch (flag)
    {
    case SocketFlag::Broadcast:
        name = SO_BROADCAST;
        break;
    case SocketFlag::Debug:
        name = SO_DEBUG;
        break;
    case SocketFlag::DontRoute:
        name = SO_DONTROUTE;
        break;
    case SocketFlag::KeepAlive:
        name = SO_KEEPALIVE;
        break;
    case SocketFlag::ReuseAddress:
        name = SO_REUSEADDR;
        break;
    case SocketFlag::NoDelay:
        level = IPPROTO_TCP;
        name = TCP_NODELAY;
        break;
    }
    int one = 1;
    return Remember(::setsockopt(handle, level, name, &one, sizeof(one))) == 0;
}

bool SetSocketLingerOff(SocketHandle handle)
{
    linger value{};
    value.l_onoff = 0;
    return Remember(::setsockopt(handle, SOL_SOCKET, SO_LINGER, &value, sizeof(value))) == 0;
}

int64_t GetBytesWaiting(SocketHandle handle)
{
    int waiting = 0;
    if (Remember(::ioctl(handle, FIONREAD, &waiting)) != 0)
        return -1;
    return waiting;
}

// The flags act on this one call, so it returns at once even on a blocking socket. On a stream the
// count can be smaller than length, and the caller then has to send the rest.
int64_t SendOnSocket(SocketHandle handle, const void* bytes, size_t length)
{
    return Remember(::send(handle, bytes, length, MSG_NOSIGNAL | MSG_DONTWAIT));
}

int64_t SendToAddress(SocketHandle handle, const void* bytes, size_t length, const SocketAddress& to)
{
    sockaddr_in system = ToSystem(to);
    return Remember(::sendto(handle, bytes, length, MSG_NOSIGNAL | MSG_DONTWAIT,
                             reinterpret_cast<const sockaddr*>(&system), sizeof(system)));
}

// On a stream, 0 for a non-empty buffer means that the peer has finished sending, while an empty
// queue gives -1 with WouldBlock.
int64_t ReceiveFromSocket(SocketHandle handle, void* bytes, size_t length)
{
    return Remember(::recv(handle, bytes, length, MSG_DONTWAIT));
}

int64_t ReceiveFromAddress(SocketHandle handle, void* bytes, size_t length, SocketAddress& from)
{
    sockaddr_in system{};
    socklen_t addressLength = sizeof(system);
    int64_t received = Remember(::recvfrom(handle, bytes, length, MSG_DONTWAIT,
                                           reinterpret_cast<sockaddr*>(&system), &addressLength));
    if (received >= 0)
        from = FromSystem(system);
    return received;
}

int PollSockets(std::vector<PollEntry>& entries, int timeoutMs)
{
    // Kept per thread: a worker polls a thousand times a second.
    thread_local std::vector<pollfd> system(64);
    // Grows but never shrinks, so slots past entries.size() can hold old data; poll gets the
    // current count and does not look at them.
    if (system.size() < entries.size())
        system.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        system[i].fd = entries[i].handle;
        system[i].events =
            static_cast<short>((entries[i].wantRead ? POLLIN : 0) | (entries[i].wantWrite ? POLLOUT : 0));
        system[i].revents = 0;
    }
    int ready = Remember(::poll(system.data(), entries.size(), timeoutMs));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // On a time-out or a failure all three results are cleared, so nothing from an earlier
        // poll remains in entries. Error and hang-up are reported by poll without being asked for,
        // and a negative handle is skipped and reads as not ready.
        short events = ready > 0 ? system[i].revents : 0;
        entries[i].readable = (events & POLLIN) != 0;
        entries[i].writable = (events & POLLOUT) != 0;
        entries[i].failed = (events & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    }
    return ready;
}

bool WaitReadable(SocketHandle handle, int timeoutMs)
{
    pollfd entry{handle, POLLIN, 0};
    return Remember(::poll(&entry, 1, timeoutMs)) == 1;
}

std::string IPv4ToText(uint32_t addressNetworkOrder)
{
    in_addr address{};
    address.s_addr = addressNetworkOrder;
    char text[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, &address, text, sizeof(text)))
        return std::string();
    return std::string(text);
}

// Dotted text is tried first and needs no lookup; a name takes the first IPv4 result. The output
// is written only on success.
bool ResolveIPv4(const char* host, uint32_t& addressNetworkOrder)
{
    in_addr address{};
    if (::inet_pton(AF_INET, host, &address) == 1)
    {
        addressNetworkOrder = address.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return false;
    bool resolved = false;
    for (addrinfo* entry = found; entry; entry = entry->ai_next)
    {
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in))
        {
            addressNetworkOrder = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
            resolved = true;
            break;
        }
    }
    ::freeaddrinfo(found);
    return resolved;
}

std::string GetLocalHostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0)
        return std::string();
    return std::string(name);
}

uint32_t GetLocalIPv4()
{
    {
        std::lock_guard<std::mutex> lock(overrideGuard);
        if (hasOverride.load())
            return overrideAddress;
    }
    uint32_t chosen = htonl(INADDR_LOOPBACK);
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return chosen;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        // ifa_addr can be null for an interface without an address, so it is tested before the
        // family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_LOOPBACK) ||
            !(entry->ifa_flags & IFF_UP))
            continue;
        chosen = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        break;
    }
    ::freeifaddrs(list);
    return chosen;
}

// Text that is not a valid dotted address removes the override, just as null does.
void SetLocalIPv4Override(const char* dotted)
{
    std::lock_guard<std::mutex> lock(overrideGuard);
    in_addr address{};
    if (dotted && ::inet_pton(AF_INET, dotted, &address) == 1)
    {
        overrideAddress = address.s_addr;
        hasOverride.store(true);
    }
    else
    {
        hasOverride.store(false);
    }
}
} // namespace PAL
