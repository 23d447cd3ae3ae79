#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "network/Network_Address.h"
#include "network/Network_Dispatcher.h"
#include "network/Network_Event.h"
#include "network/Network_Socket.h"
#include "network/Network_Stream.h"

namespace Network
{
class Zem_Broadcast_Data;

// One network session: a table of sockets addressed by ids the caller picks
// (0 announcer, 1 discovery and 2 listener are the engine's own), a worker
// thread that does the asynchronous socket work, and the event queue through
// which every outcome reaches the handler.
//
// Lock order: the dispatcher's queue mutex, then the session lock, then a
// record's mutexes. Handlers run under the queue mutex and may send, open and
// close sockets, so nobody posts an event while holding the session lock.
// End, DestroySession and a waiting Close must not be called from a handler.
class Zem_Session : public Core::Object
{
public:
    // How long a waiting Close waits for the worker, and how long the
    // synchronous Receive and a blocking Connect wait for the peer.
    static constexpr uint32_t kCloseWaitMs = 2000;
    static constexpr uint32_t kPeerWaitMs = 5000;
    // Connections accepted beyond this many are closed at once.
    static constexpr uint32_t kMaxConnections = 256;

    Zem_Session() = default;
    ~Zem_Session() override;

    bool Start(const char* name, const char* password, bool hasPassword, NetworkHandler handler,
               int threadPriority, bool threadedDispatch, uint32_t maxEventThreads, uint32_t dispatchIdleMs,
               uint32_t selectTimeoutMs);
    bool End();

    NetworkSocket* OpenSocket(int32_t id, int32_t type, const NetworkAddress& localAddress, uint32_t mode,
                              uint32_t options);
    bool Close(int32_t id, bool wait);
    bool CloseConnection(int32_t id, const NetworkAddress& peerAddress, bool wait);
    bool Connect(int32_t id, const NetworkAddress& address);
    // The listener is non-blocking, with any further options given; its
    // connections take its NoDelay.
    bool Listen(const NetworkAddress& address, int backlog, uint32_t extraOptions = 0);
    bool ListenSocket(int32_t id, int backlog);
    bool StopListening(bool wait);
    bool GetLocalAddress(int32_t id, NetworkAddress& out);
    bool GetPeerAddress(int32_t id, NetworkAddress& out);
    bool SetSocketMode(int32_t id, uint32_t mode);
    // With the session lock held.
    NetworkSocket* FindConnection(int32_t id, const NetworkAddress& peerAddress);

    // Sends one frame. Reports true once the whole frame is sent or held for
    // the worker; outSent receives what the system took at once.
    bool Send(int32_t id, int32_t messageId, const void* payload, uint32_t payloadLength,
              const NetworkAddress& destination, uint32_t* outSent = nullptr);
    // Reads a socket the worker does not read, waiting up to kPeerWaitMs for
    // data, into DataReceived events appended to the list.
    bool Receive(int32_t id, std::vector<NetworkEvent>& events);
    void DeliverEvents(std::vector<NetworkEvent>& events);
    void DiscardEvents(std::vector<NetworkEvent>& events);
    void DispatchEvents(uint32_t budgetMs, uint32_t idleMs, uint32_t* delivered, uint32_t* remaining);

    bool BindDiscovery(int32_t port);
    bool StopListeningForSessions(bool wait);
    bool StartBroadcast(int32_t port, int32_t kind, uint32_t intervalMs, int32_t messageId,
                        const void* payload, uint32_t payloadLength, int threadPriority);
    bool SetBroadcastPacket(const void* payload, uint32_t payloadLength);
    // The destination of the announcements for a broadcast kind.
    static NetworkAddress MakeBroadcastDestination(const NetworkAddress& host, int32_t kind, int32_t port);

    const Core::String& GetLocalAddressText() const { return hostAddressText; }
    const Core::String& GetHostName() const { return hostName; }
    const NetworkAddress& GetHostAddress() const { return hostAddress; }
    const Core::String& GetName() const { return name; }
    const Core::String& GetPassword() const { return password; }
    bool HasPassword() const { return hasPassword; }
    bool IsStarted() const { return started; }
    bool IsListening() const { return listening; }
    NetworkDispatcher& GetDispatcher() { return dispatcher; }
    // Records of sockets and connections, closing ones included.
    size_t CountRecords();

    const char* GetClassName() const override { return "Network::Zem_Session"; }

private:
    static void WorkerThread(PAL::Thread* thread);
    static void BroadcastThread(PAL::Thread* thread);

    // With the session lock held.
    NetworkSocket* FindSocket(int32_t id);
    // What Send and Receive need of a record, read under the session lock.
    struct RecordView
    {
        uint32_t mode = 0;
        uint32_t options = 0;
        int32_t type = NetworkSocket::kClosed;
        bool connected = false;
        NetworkAddress peer;
    };
    // Finds the open record of the id and pins it (the caller releases it).
    NetworkSocket* AcquireRecord(int32_t id, RecordView& view);
    bool QueueClose(NetworkSocket* record, int32_t id, const NetworkAddress& peer, uint8_t flag,
                    std::atomic<uint8_t>* completion);
    bool CloseMatching(int32_t id, const NetworkAddress* peer, bool wait);
    void DeliverNow(NetworkEventKind kind, int32_t socketId);
    void PostEvents(std::vector<NetworkEvent>& events, PAL::Thread* thread);
    bool SendOnStream(NetworkSocket* target, int32_t messageId, const void* payload, uint32_t payloadLength,
                      uint32_t* outSent);
    // Queues the close of a record the worker found finished or failed.
    void CloseRecordLater(NetworkSocket* record);
    bool ReceiveStream(NetworkSocket* record, const NetworkAddress& peer, bool nonBlocking,
                       std::vector<NetworkEvent>& events);
    bool ReceiveConnections(int32_t id, bool nonBlocking, std::vector<NetworkEvent>& events);
    bool ReceiveDatagrams(NetworkSocket* record, bool nonBlocking, std::vector<NetworkEvent>& events);

    // The worker's pass (Network_Worker.cpp).
    struct WorkerState;
    bool RunWorkerPass(PAL::Thread* thread, WorkerState& state, bool& stop);
    void RunCommands(WorkerState& state);
    void HandleReadable(PAL::Thread* thread, WorkerState& state);
    void HandleWritable(PAL::Thread* thread, WorkerState& state);
    void AcceptConnection(PAL::Thread* thread, NetworkSocket* listener);
    void ReadDatagram(PAL::Thread* thread, NetworkSocket* record);

    NetworkDispatcher dispatcher;
    PAL::ThreadManager* threadManager = nullptr;
    bool started = false;
    bool hasPassword = false;
    bool listening = false;
    Core::String hostName;
    Core::String hostAddressText;
    NetworkAddress hostAddress;
    Core::String name;
    Core::String password;
    std::list<NetworkSocket*> sockets;
    std::list<NetworkSocket*> connections;
    std::list<NetworkEvent> closeCommands;
    std::list<NetworkEvent> connectCommands;
    std::list<NetworkEvent> sendCommands;
    PAL::Thread* workerThread = nullptr;
    PAL::Thread* broadcastThread = nullptr;
    Zem_Broadcast_Data* broadcastData = nullptr;
    PAL::RWLockHandle lock = nullptr;
    uint32_t selectTimeoutMs = 1;
    NetworkHandler handler = nullptr;
    // The worker's reassembly records, one per stream handle it reads.
    NetworkStreamTable streams;
    std::atomic<bool> workerRunning{false};
};
} // namespace Network
