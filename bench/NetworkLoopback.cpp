// The network engine on loopback beside a plain blocking TCP connection in
// the same binary: the throughput of 100,000 small frames sent one per call
// and received through the worker into DispatchEvents, the round trip of one
// small message echoed by the other side, the session layer's round trip (a
// client's text to its group, relayed back by the host), and the share of a
// core an idle hosting session takes.
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <ctime>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_Socket.h"
#include "network/Network_Frame.h"
#include "network/Network_Manager.h"
#include "network/Network_Session.h"
#include "network/Zemira_ZemNet.h"

namespace
{
using namespace Network;

constexpr int kFrames = 100000;
constexpr uint32_t kPayload = 16;

std::atomic<int> framesSeen{0};

bool Count(NetworkEvent* event)
{
    if (event->kind == NetworkEventKind::DataReceived)
        framesSeen.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool Echo(NetworkEvent* event)
{
    if (event->kind == NetworkEventKind::DataReceived)
        event->session->Send(event->socketId, event->messageId, event->payload, event->payloadLength,
                             event->address);
    return true;
}

// A host listening on 127.0.0.1 and a client session connected to it on
// socket 3 (blocking connect, read by the worker afterwards), Nagle off on
// both ends as on the plain pair.
struct EnginePair
{
    EnginePair(NetworkHandler hostHandler, NetworkHandler clientHandler)
    {
        PAL::SetLocalIPv4Override("127.0.0.1");
        Core::Startup(startup);
        manager.StartUp();
        host = manager.CreateSession("bench", "", false, hostHandler, 0, false, 0, 0, 1);
        client = manager.CreateSession("bench", "", false, clientHandler, 0, false, 0, 0, 1);
        host->Listen(NetworkAddress("127.0.0.1", 0), 4, SocketOption::NoDelay);
        host->GetLocalAddress(2, listener);
        client->OpenSocket(3, NetworkSocket::kStream, NetworkAddress("127.0.0.1", 0), 0,
                           SocketOption::NoDelay);
        ready = client->Connect(3, listener);
        client->SetSocketMode(3, SocketMode::ReadByWorker);
        // Wait for the accept.
        for (int i = 0; i < 1000 && host->CountRecords() < 2; ++i)
            host->DispatchEvents(1, 1, nullptr, nullptr);
        ready = ready && host->CountRecords() == 2;
    }
    ~EnginePair()
    {
        manager.DestroyAllSessions();
        Core::Shutdown(startup);
        PAL::SetLocalIPv4Override(nullptr);
    }
    Core::StartupRecord startup;
    Zem_Network_Manager manager;
    Zem_Session* host = nullptr;
    Zem_Session* client = nullptr;
    NetworkAddress listener;
    bool ready = false;
};

// A plain blocking TCP connection over loopback: a listener, one accepted
// end and one connected end, with Nagle off.
struct PlainPair
{
    PlainPair()
    {
        int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener, 1);
        socklen_t length = sizeof(address);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        near = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(near, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        far = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        int one = 1;
        ::setsockopt(near, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        ::setsockopt(far, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    }
    ~PlainPair()
    {
        ::close(near);
        ::close(far);
    }
    int near = -1;
    int far = -1;
};

bool ReadAll(int handle, uint8_t* bytes, size_t count)
{
    size_t done = 0;
    while (done < count)
    {
        ssize_t got = ::recv(handle, bytes + done, count - done, 0);
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

std::vector<uint8_t> SmallFrame()
{
    std::vector<uint8_t> frame(kPayload + kFrameHeaderSize, 7);
    WriteFrameHeader(frame.data(), 5, static_cast<uint32_t>(frame.size()));
    return frame;
}

void EngineThroughput(benchmark::State& state)
{
    EnginePair pair(&Count, &Count);
    if (!pair.ready)
    {
        state.SkipWithError("no loopback connection");
        return;
    }
    const uint8_t payload[kPayload] = {};
    for (auto _ : state)
    {
        framesSeen = 0;
        std::thread sender(
            [&]
            {
                for (int i = 0; i < kFrames; ++i)
                    while (!pair.client->Send(3, 5, payload, kPayload, pair.listener))
                        std::this_thread::yield();
            });
        while (framesSeen.load() < kFrames)
            pair.host->DispatchEvents(5, 0, nullptr, nullptr);
        sender.join();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void PlainThroughput(benchmark::State& state)
{
    PlainPair pair;
    std::vector<uint8_t> frame = SmallFrame();
    for (auto _ : state)
    {
        std::thread sender(
            [&]
            {
                for (int i = 0; i < kFrames; ++i)
                    ::send(pair.near, frame.data(), frame.size(), MSG_NOSIGNAL);
            });
        // The receiver reads what is there and cuts the frames, as the worker does.
        std::vector<uint8_t> buffer(256 * 1024);
        size_t held = 0;
        int seen = 0;
        while (seen < kFrames)
        {
            ssize_t got = ::recv(pair.far, buffer.data() + held, buffer.size() - held, 0);
            if (got <= 0)
                break;
            held += static_cast<size_t>(got);
            size_t position = 0;
            while (held - position >= kFrameHeaderSize)
            {
                uint32_t total = ReadFrameTotal(buffer.data() + position);
                if (held - position < total)
                    break;
                std::vector<uint8_t> copy(buffer.begin() + position, buffer.begin() + position + total);
                benchmark::DoNotOptimize(copy.data());
                position += total;
                ++seen;
            }
            std::copy(buffer.begin() + position, buffer.begin() + held, buffer.begin());
            held -= position;
        }
        sender.join();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void EngineRoundTrip(benchmark::State& state)
{
    EnginePair pair(&Echo, &Count);
    if (!pair.ready)
    {
        state.SkipWithError("no loopback connection");
        return;
    }
    const uint8_t payload[kPayload] = {};
    for (auto _ : state)
    {
        int before = framesSeen.load();
        pair.client->Send(3, 5, payload, kPayload, pair.listener);
        while (framesSeen.load() == before)
        {
            pair.host->DispatchEvents(5, 0, nullptr, nullptr);
            pair.client->DispatchEvents(5, 0, nullptr, nullptr);
        }
    }
}

void PlainRoundTrip(benchmark::State& state)
{
    PlainPair pair;
    std::vector<uint8_t> frame = SmallFrame();
    std::atomic<bool> stop{false};
    std::thread echo(
        [&]
        {
            std::vector<uint8_t> bytes(frame.size());
            while (!stop.load() && ReadAll(pair.far, bytes.data(), bytes.size()))
                ::send(pair.far, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        });
    std::vector<uint8_t> reply(frame.size());
    for (auto _ : state)
    {
        ::send(pair.near, frame.data(), frame.size(), MSG_NOSIGNAL);
        ReadAll(pair.near, reply.data(), reply.size());
    }
    stop = true;
    ::shutdown(pair.near, SHUT_RDWR);
    echo.join();
}
bool AcceptEverything(Zemira::NetMessage*)
{
    return true;
}

// A hosting session and a client joined to it on 127.0.0.1, with a group of
// the client alone. Nothing announces to the network: the discovery port is 0.
struct SessionPair
{
    SessionPair()
    {
        PAL::SetLocalIPv4Override("127.0.0.1");
        Core::Startup(startup);
        ready = host.StartSession(true, &AcceptEverything, "bench", "", 5, 0, 60, 0, 0) &&
                host.HostSession("host", 4, 3, 0.25f) &&
                client.StartSession(false, &AcceptEverything, "", "", 5, 0, 60, 0, 0);
        if (!ready)
            return;
        // The join waits for the host's answer, which the host gives from its
        // dispatch on this thread.
        std::atomic<bool> done{false};
        std::thread joining(
            [&]
            {
                ready = client.JoinSession("client", host.GetHostAddress(), "");
                done = true;
            });
        while (!done.load())
            host.GetSession()->DispatchEvents(5, 1, nullptr, nullptr);
        joining.join();
        group = new (__FILE__, __LINE__) Zemira::ZemGroup("echo", nullptr);
        group->AddPlayer(client.GetLocalPlayer());
        ready = ready && client.CreateGroup(group.Get());
        for (int i = 0; ready && i < 1000 && host.GetGroups().size() < 2; ++i)
            host.GetSession()->DispatchEvents(5, 1, nullptr, nullptr);
        ready = ready && host.GetGroups().size() == 2;
    }
    ~SessionPair()
    {
        group = nullptr;
        client.EndSession();
        host.EndSession();
        Core::Shutdown(startup);
        PAL::SetLocalIPv4Override(nullptr);
    }
    Core::StartupRecord startup;
    Zemira::ZemNet host;
    Zemira::ZemNet client;
    Core::Pointer<Zemira::ZemGroup> group;
    bool ready = false;
};

void SessionRoundTrip(benchmark::State& state)
{
    SessionPair pair;
    if (!pair.ready)
    {
        state.SkipWithError("no session on loopback");
        return;
    }
    Network::Zem_Session* host = pair.host.GetSession();
    Network::Zem_Session* client = pair.client.GetSession();
    const Core::String text("ping");
    // Texts sent back to back in one round (as a frame of play may send them):
    // the host's relays then follow each other on the client's connection.
    const uint32_t texts = static_cast<uint32_t>(state.range(0));
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < texts; ++i)
            pair.client.SendTextMessageToGroup(true, text, pair.group.Get(), false);
        // The relayed copies are the client's only events.
        uint32_t received = 0;
        while (received < texts)
        {
            uint32_t delivered = 0;
            host->DispatchEvents(5, 0, nullptr, nullptr);
            client->DispatchEvents(5, 0, &delivered, nullptr);
            received += delivered;
        }
    }
}

double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A host announcing and listening while the program does nothing else: the
// share of one core its threads take (the main thread only sleeps).
void IdleHostCpu(benchmark::State& state)
{
    PAL::SetLocalIPv4Override("127.0.0.1");
    Core::StartupRecord startup;
    Core::Startup(startup);
    double cpu = 0.0, wall = 0.0;
    {
        Zemira::ZemNet host;
        if (!host.StartSession(true, &AcceptEverything, "bench", "", 5, 3, 60, 0, 0) ||
            !host.HostSession("host", 4, 3, 0.25f))
            state.SkipWithError("no session on loopback");
        for (auto _ : state)
        {
            double cpuBefore = ProcessCpuMilliseconds();
            double wallBefore = Core::GetTime();
            Core::SleepMilliseconds(1000);
            cpu += ProcessCpuMilliseconds() - cpuBefore;
            wall += Core::GetTime() - wallBefore;
        }
        host.EndSession();
    }
    state.counters["core_share"] = wall > 0.0 ? cpu / wall : 0.0;
    Core::Shutdown(startup);
    PAL::SetLocalIPv4Override(nullptr);
}
} // namespace

BENCHMARK(EngineThroughput)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(PlainThroughput)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(EngineRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PlainRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SessionRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime()->Arg(1)->Arg(2);
BENCHMARK(IdleHostCpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
