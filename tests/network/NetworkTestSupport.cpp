/*
 * Gives the network tests a loopback-only environment and a way to observe what sessions report.
 * Sessions made through Loopback pass their events to a handler that copies them into one
 * process-wide log, which tests query by session and kind. Loopback must exist before its sessions
 * are used, and pumping it dispatches their events until a condition holds or time runs out. Plain
 * sockets and byte-level frame builders play the other end of a connection, so that malformed,
 * split or abruptly ended traffic can be produced. The log is shared state, guarded by a mutex and
 * cleared at both ends of each Loopback.
 */
#include "tests/network/NetworkTestSupport.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/core/Core_Stopwatch.h"
#include "foundation/core/Core_Time.h"
#include "network/Network_Frame.h"

namespace NetworkTest
{
namespace
{
// The network threads allocate strings: the allocator must be guarded.
class CoreEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { Core::Startup(record); }
    void TearDown() override { Core::Shutdown(record); }

private:
    // Shutdown gets the same record that Startup was given, so it has to live as long as the
    // environment.
    Core::StartupRecord record;
};
// The variable exists only for its initializer, which registers the environment before main runs
// the tests. GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const coreEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreEnvironment());
} // namespace

EventLog& EventLog::Instance()
{
    static EventLog log;
    return log;
}

// Copies the event, since its frame may be freed once the handler returns. The result decides who
// owns the frame: true without a hook, otherwise whatever the hook returns.
bool EventLog::Handler(Network::NetworkEvent* event)
{
    EventLog& log = Instance();
    SeenEvent seen;
    seen.session = event->session;
    seen.kind = event->kind;
    seen.socketId = event->socketId;
    seen.flag = event->flag;
    seen.messageId = event->messageId;
    if (event->payload)
        seen.payload.assign(event->payload, event->payload + event->payloadLength);
    seen.address = event->address;
    std::function<bool(Network::NetworkEvent*)> hook;
    {
        std::lock_guard<std::mutex> lock(log.guard);
        log.events.push_back(seen);
        // The hook is copied under the lock and called after it is released, so it may query the
        // log, this event included, without a deadlock.
        hook = log.hook;
    }
    return hook ? hook(event) : true;
}

void EventLog::Clear()
{
    std::lock_guard<std::mutex> lock(guard);
    events.clear();
    // Dropping the hook keeps one test's hook from running in the next.
    hook = nullptr;
}

// Returns copies, so the caller can walk through them while further events are being logged.
std::vector<SeenEvent> EventLog::Of(const Network::Zem_Session* session)
{
    std::lock_guard<std::mutex> lock(guard);
    std::vector<SeenEvent> found;
    for (const SeenEvent& event : events)
        if (event.session == session)
            found.push_back(event);
    return found;
}

std::vector<SeenEvent> EventLog::Of(const Network::Zem_Session* session, Network::NetworkEventKind kind)
{
    std::vector<SeenEvent> found;
    // The lock is taken inside Of(session). Taking it here as well would deadlock, because
    // std::mutex is not recursive.
    for (const SeenEvent& event : Of(session))
        if (event.kind == kind)
            found.push_back(event);
    return found;
}

size_t EventLog::Count(const Network::Zem_Session* session, Network::NetworkEventKind kind)
{
    return Of(session, kind).size();
}

void EventLog::SetHook(std::function<bool(Network::NetworkEvent*)> newHook)
{
    std::lock_guard<std::mutex> lock(guard);
    hook = std::move(newHook);
}

Loopback::Loopback()
{
    PAL::SetLocalIPv4Override("127.0.0.1");
    EventLog::Instance().Clear();
    manager.StartUp();
}

Loopback::~Loopback()
{
    // The sessions go first, so that events logged during their destruction are cleared too. The
    // log identifies sessions by pointer, and a later session could be given the same address.
    manager.DestroyAllSessions();
    EventLog::Instance().Clear();
    PAL::SetLocalIPv4Override(nullptr);
}

Network::Zem_Session* Loopback::MakeSession(Network::NetworkHandler handler)
{
    return manager.CreateSession("test", "", false, handler, 0, false, 0, 0, 1);
}

bool RepeatUntil(const std::function<bool()>& predicate, const std::function<void()>& step,
                 uint32_t timeoutMs)
{
    Core::Stopwatch clock;
    clock.Start();
    for (;;)
    {
        // The predicate is tested before the clock, so it runs at least once and again after the
        // last step. A long step can overrun the timeout, as time is checked only between steps.
        if (predicate())
            return true;
        if (clock.GetElapsed() > timeoutMs)
            return false;
        step();
    }
}

bool Loopback::PumpUntil(const std::function<bool()>& predicate, uint32_t timeoutMs)
{
    return RepeatUntil(
        predicate,
        [&]
        {
            // The list is fetched anew in each round, so sessions created or destroyed in the
            // meantime are accounted for.
            for (Network::Zem_Session* session : manager.GetSessions())
                session->DispatchEvents(5, 1, nullptr, nullptr);
        },
        timeoutMs);
}

void Loopback::Pump(uint32_t milliseconds)
{
    // A predicate that never holds makes this run for the full time, and the false result is
    // expected.
    PumpUntil([] { return false; }, milliseconds);
}

Network::NetworkAddress LoopbackAddress(uint16_t port)
{
    return Network::NetworkAddress("127.0.0.1", port);
}

// Binds a socket to learn a port the system considers free, then closes it. The port is not
// reserved afterwards, so callers should use it promptly.
uint16_t FreePort(PAL::SocketKind kind)
{
    PAL::SocketHandle handle = PAL::CreateSocket(kind);
    PAL::SocketAddress address;
    address.addressNetworkOrder = htonl(INADDR_LOOPBACK);
    PAL::BindSocket(handle, address);
    PAL::GetSocketName(handle, address);
    PAL::CloseSocket(handle);
    return ntohs(address.portNetworkOrder);
}

std::vector<uint8_t> Frame(int32_t messageId, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> frame(payload.size() + Network::kFrameHeaderSize);
    // The total includes the header: a payload of two bytes gives a total of 10. Being a plain
    // vector, the result can be altered by a test and needs no FreeFrame.
    Network::WriteFrameHeader(frame.data(), messageId, static_cast<uint32_t>(frame.size()));
    std::copy(payload.begin(), payload.end(), frame.begin() + Network::kFrameHeaderSize);
    return frame;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Looks through this process's own descriptors for the connected stream socket with these two
// ends. Both ends of a loopback connection may be in this process, so swapping the arguments finds
// the other one. The handle is only borrowed: the caller must not close it.
PAL::SocketHandle FindStreamSocket(const Network::NetworkAddress& local, const Network::NetworkAddress& peer)
{
    auto same = [](const sockaddr_in& system, const Network::NetworkAddress& address)
    {
        return system.sin_family == AF_INET && system.sin_port == address.address.portNetworkOrder &&
               system.sin_addr.s_addr == address.address.addressNetworkOrder;
    };
    DIR* directory = ::opendir("/proc/self/fd");
    if (!directory)
        return PAL::kNoSocket;
    PAL::SocketHandle found = PAL::kNoSocket;
    while (dirent* entry = ::readdir(directory))
    {
        int handle = std::atoi(entry->d_name);
        int type = 0;
        socklen_t length = sizeof(type);
        // The names "." and ".." become 0 in atoi, so the digit check has to come first or
        // descriptor 0 would be examined for them. Descriptors that aren't sockets fail the
        // getsockopt call.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9' ||
            ::getsockopt(handle, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
            continue;
        sockaddr_in mine{}, theirs{};
        socklen_t mineLength = sizeof(mine), theirsLength = sizeof(theirs);
        // A listening socket has no peer, so getpeername fails and it is passed over.
        if (::getsockname(handle, reinterpret_cast<sockaddr*>(&mine), &mineLength) == 0 &&
            ::getpeername(handle, reinterpret_cast<sockaddr*>(&theirs), &theirsLength) == 0 &&
            same(mine, local) && same(theirs, peer))
            found = handle;
    }
    ::closedir(directory);
    return found;
}

bool SendsWithoutDelay(PAL::SocketHandle handle)
{
    int value = 0;
    socklen_t length = sizeof(value);
    // A failed query also gives false, the same as the option being off.
    return ::getsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &value, &length) == 0 && value != 0;
}

RawClient::RawClient(uint16_t port)
{
    handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect leaves the handle open with connected false; the destructor still closes
    // it.
    connected = handle >= 0 && ::connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

RawClient::~RawClient()
{
    Close();
}

bool RawClient::Write(const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the peer into an error return instead of a SIGPIPE that would end the test
        // program.
        ssize_t sent = ::send(handle, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += static_cast<size_t>(sent);
    }
    return true;
}

// Succeeds only when all the requested bytes have arrived. The timeout applies to each wait, not
// to the whole read. After a failure the vector still has the full length, though only its first
// part may have been received.
bool RawClient::Read(std::vector<uint8_t>& bytes, size_t count, int timeoutMs)
{
    bytes.resize(count);
    size_t done = 0;
    while (done < count)
    {
        pollfd entry{handle, POLLIN, 0};
        if (::poll(&entry, 1, timeoutMs) != 1)
            return false;
        ssize_t received = ::recv(handle, bytes.data() + done, count - done, 0);
        // Zero means that the peer has closed its side, so the missing bytes can't come any more.
        if (received <= 0)
            return false;
        done += static_cast<size_t>(received);
    }
    return true;
}

// Lingering with a time of zero makes close drop the connection with a reset instead of the normal
// shutdown, so the peer sees an abrupt end.
void RawClient::Reset()
{
    linger value{};
    value.l_onoff = 1;
    value.l_linger = 0;
    ::setsockopt(handle, SOL_SOCKET, SO_LINGER, &value, sizeof(value));
    Close();
}

void RawClient::Close()
{
    if (handle >= 0)
        ::close(handle);
    // The cleared handle makes a second call harmless, as when the destructor runs after Reset or
    // Close.
    handle = -1;
    connected = false;
}

// Ask before closing: without an open handle getsockname fails, the address stays zeroed and the
// result is 0.
uint16_t RawClient::GetLocalPort() const
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}
} // namespace NetworkTest
