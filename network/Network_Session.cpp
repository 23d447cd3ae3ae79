/*
 * Runs one session: its socket and connection records, the command lists its worker thread serves,
 * and the dispatcher that hands events to the user. Callers look up and change records under the
 * session lock, and leave closing and non-blocking connects to the worker as queued commands.
 * Events are delivered or posted after that lock is released, because handlers run under the queue
 * mutex and may call back into the session. Start must succeed before sockets can be opened, and
 * End takes everything down in the reverse direction, threads first.
 */
#include "network/Network_Session.h"

#include <cassert>

#include "foundation/core/Core_Stopwatch.h"
#include "network/Network_BroadcastData.h"
#include "network/Network_LockRank.h"

namespace Network
{
namespace
{
// Applies a single option bit to the record's handle. A bit without a case counts as success, as
// does Linger on a socket that is not a stream.
bool ApplyOption(NetworkSocket& record, uint32_t option)
{
    PAL::SocketHandle handle = record.handle;
    switch (option)
    {
    case SocketOption::Broadcast:
        return PAL::SetSocketFlag(handle, PAL::SocketFlag::Broadcast);
    case SocketOption::Debug:
        return PAL::SetSocketFlag(handle, PAL::SocketFlag::Debug);
    case SocketOption::DontRoute:
        return PAL::SetSocketFlag(handle, PAL::SocketFlag::DontRoute);
    case SocketOption::KeepAlive:
        return PAL::SetSocketFlag(handle, PAL::SocketFlag::KeepAlive);
    case SocketOption::ReuseAddress:
        return PAL::SetSocketFlag(handle, PAL::SocketFlag::ReuseAddress);
    case SocketOption::NoDelay:
        return PAL::SetSocketFlag(handle, PAL::SocketFlag::NoDelay);
    case SocketOption::NonBlocking:
        return PAL::SetSocketNonBlocking(handle, true);
    case SocketOption::Linger:
        return record.type != NetworkSocket::kStream || PAL::SetSocketLingerOff(handle);
    default:
        return true;
    }
}
} // namespace

Zem_Session::~Zem_Session()
{
    // Does nothing when the session never started or has already ended; in the latter case the
    // lock is null by now.
    End();
    // A session whose start failed half-way may still hold a lock.
    if (lock && threadManager)
        threadManager->DestroyRWLock(lock);
    lock = nullptr;
}

bool Zem_Session::Start(const char* sessionName, const char* sessionPassword, bool withPassword,
                        NetworkHandler eventHandler, int threadPriority, bool threadedDispatch,
                        uint32_t maxEventThreads, uint32_t dispatchIdleMs, uint32_t timeoutMs)
{
    // End leaves threadManager set, so a session that has ended cannot be started again.
    if (started || threadManager)
        return false;
    hostName = PAL::GetLocalHostName();
    hostAddress = NetworkAddress();
    hostAddress.address.addressNetworkOrder = PAL::GetLocalIPv4();
    hostAddressText = PAL::IPv4ToText(hostAddress.address.addressNetworkOrder);

    if (!dispatcher.Start(&NetworkDispatcher::DeliverEvent, threadedDispatch, maxEventThreads, threadPriority,
                          dispatchIdleMs))
        return false;
    threadManager = &dispatcher.GetThreadManager();
    lock = threadManager->CreateRWLock();
    if (!lock)
    {
        threadManager = nullptr;
        return false;
    }
    handler = eventHandler;
    name = sessionName ? sessionName : "";
    password = sessionPassword ? sessionPassword : "";
    hasPassword = withPassword;
    selectTimeoutMs = timeoutMs;

    // Set before the thread exists, so a waiting Close never mistakes a worker that is just
    // starting for one that has finished. The handler and the other settings are stored earlier
    // for the same reason: the worker receives this object.
    workerRunning.store(true);
    workerThread =
        threadManager->CreateThread(&Zem_Session::WorkerThread, nullptr, this, threadPriority, false);
    if (!workerThread)
    {
        workerRunning.store(false);
        threadManager->DestroyRWLock(lock);
        lock = nullptr;
        threadManager = nullptr;
        return false;
    }
    // Must precede SessionOpened, since a handler that opens a socket from that event would
    // otherwise be refused by OpenSocket.
    started = true;
    DeliverNow(NetworkEventKind::SessionOpened, -1);
    return true;
}

bool Zem_Session::End()
{
    if (!started)
        return false;
    // The worker may be waiting to post into the queue a handler holds.
    assert(!IsInsideEventHandler() && "a session must not be ended from an event handler");
    // From here OpenSocket refuses new sockets, and a second End returns false.
    started = false;

    if (broadcastThread)
    {
        threadManager->StopThread(broadcastThread, false);
        threadManager->JoinThread(broadcastThread);
        broadcastThread = nullptr;
        broadcastData->Free(*threadManager);
        broadcastData = nullptr;
    }
    threadManager->StopThread(workerThread, false);
    // Once the worker is joined, no thread of the session's own serves the records and commands
    // released below.
    threadManager->JoinThread(workerThread);
    workerThread = nullptr;
    // Also ends the polling loop of a Close still waiting in CloseMatching.
    workerRunning.store(false);
    streams.ReleaseAll();

    // Closing events are collected here and posted after the lock is released, because the queue
    // ranks below the session lock.
    std::vector<NetworkEvent> closed;
    {
        SessionLock write(lock, SessionLock::Write);
        for (int pass = 0; pass < 2; ++pass)
        {
            std::list<NetworkSocket*>& records = pass == 0 ? sockets : connections;
            NetworkEventKind kind =
                pass == 0 ? NetworkEventKind::SocketClosed : NetworkEventKind::ConnectionClosed;
            for (NetworkSocket* record : records)
            {
                // The event carries the id and peer address but a null record, which is deleted
                // before the event is delivered.
                closed.emplace_back(kind, this, handler, record->id, nullptr, record->peerAddress, nullptr,
                                    0);
                record->CloseHandle();
                record->DestroyLocks(*threadManager);
                delete record;
            }
            records.clear();
        }
        // A queued send still owns its frame, so clearing the list alone would leak it.
        for (NetworkEvent& command : sendCommands)
            command.FreeFrame();
        for (NetworkEvent& command : closeCommands)
            if (command.completion)
                command.completion->store(1);
        sendCommands.clear();
        connectCommands.clear();
        closeCommands.clear();
    }
    // Must come before Stop, after which the dispatcher refuses events.
    for (const NetworkEvent& event : closed)
        dispatcher.PostFromOwner(event);
    dispatcher.Stop();
    // With the dispatch threads stopped, the remaining events are delivered on this thread. The
    // session lock is destroyed only afterwards, since their handlers may still call methods that
    // take it.
    dispatcher.Drain();
    threadManager->DestroyRWLock(lock);
    lock = nullptr;
    listening = false;
    DeliverNow(NetworkEventKind::SessionClosed, -1);
    return true;
}

// Bypasses the queue and runs the handler on the calling thread before returning, so the event can
// overtake ones still queued. Call it without the session lock.
void Zem_Session::DeliverNow(NetworkEventKind kind, int32_t socketId)
{
    NetworkEvent event(kind, this, handler, socketId, nullptr, NetworkAddress(), nullptr, 0);
    NetworkDispatcher::DeliverEvent(event);
}

void Zem_Session::PostEvents(std::vector<NetworkEvent>& events, PAL::Thread* thread)
{
    dispatcher.PostAll(events, thread);
    // The queue now shares the accepted frames and the refused ones are freed, so these copies
    // must not be used again.
    events.clear();
}

// The caller holds the session lock. Records being closed are passed over, so their id can be
// opened again before the worker has removed them.
NetworkSocket* Zem_Session::FindSocket(int32_t id)
{
    for (NetworkSocket* record : sockets)
        if (record->id == id && !record->closing)
            return record;
    return nullptr;
}

// Matches both id and peer endpoint, as the id alone does not settle which connection is meant.
// The caller holds the session lock.
NetworkSocket* Zem_Session::FindConnection(int32_t id, const NetworkAddress& peerAddress)
{
    for (NetworkSocket* record : connections)
        if (record->id == id && !record->closing && record->peerAddress.SameEndpoint(peerAddress))
            return record;
    return nullptr;
}

size_t Zem_Session::CountRecords()
{
    SessionLock read(lock, SessionLock::Read);
    // Records marked closing still count until they are removed from the lists.
    return read.Locked() ? sockets.size() + connections.size() : 0;
}

NetworkSocket* Zem_Session::OpenSocket(int32_t id, int32_t type, const NetworkAddress& localAddress,
                                       uint32_t mode, uint32_t options)
{
    NetworkSocket* record = nullptr;
    {
        SessionLock write(lock, SessionLock::Write);
        if (!write.Locked() || !started || FindSocket(id))
            return nullptr;
        record = new (__FILE__, __LINE__) NetworkSocket();
        record->id = id;
        // Listed before it is set up, so that a failure below can go through the same close
        // command as any other record.
        sockets.push_back(record);

        // Create gets a copy, so the record keeps the address as requested until GetLocalAddress
        // refreshes it.
        NetworkAddress bound = localAddress;
        bool ready = record->Create(type, bound, (options & SocketOption::ReuseAddress) != 0) &&
                     record->CreateLocks(*threadManager);
        record->localAddress = localAddress;
        record->mode = mode;
        record->options = options;
        // Tries one bit at a time up to Linger and stops at the first option that fails.
        for (uint32_t option = 1; ready && option <= SocketOption::Linger; option <<= 1)
            if (options & option)
                ready = ApplyOption(*record, option);
        if (!ready)
        {
            // The worker removes the record and reports SocketClosed.
            QueueClose(record, id, NetworkAddress(), 0, nullptr);
            return nullptr;
        }
    }
    // Outside the lock scope, so the handler may use the new socket; it has run by the time the
    // caller gets the record.
    DeliverNow(NetworkEventKind::SocketOpened, id);
    return record;
}

// The caller holds the write lock. Marking the record hides it from both Find methods at once, so
// a second close of the same record finds nothing, while the record itself stays in place for the
// worker.
bool Zem_Session::QueueClose(NetworkSocket* record, int32_t id, const NetworkAddress& peer, uint8_t flag,
                             std::atomic<uint8_t>* completion)
{
    record->closing = true;
    NetworkEvent command(NetworkEventKind::CloseCommand, this, nullptr, id, record, peer, nullptr, flag);
    command.completion = completion;
    closeCommands.push_back(command);
    return true;
}

bool Zem_Session::Close(int32_t id, bool wait)
{
    return CloseMatching(id, nullptr, wait);
}

bool Zem_Session::CloseConnection(int32_t id, const NetworkAddress& peerAddress, bool wait)
{
    return CloseMatching(id, &peerAddress, wait);
}

bool Zem_Session::CloseMatching(int32_t id, const NetworkAddress* peer, bool wait)
{
    // The worker may be waiting to post into the queue a handler holds.
    assert(!(wait && IsInsideEventHandler()) && "a waiting Close must not be called from an event handler");
    // Without assertions, a wait asked for in a handler becomes a plain queued close, which avoids
    // that deadlock.
    if (IsInsideEventHandler())
        wait = false;
    // Lives on this call's stack, and the queued command points at it while the call waits.
    std::atomic<uint8_t> done{0};
    {
        SessionLock write(lock, SessionLock::Write);
        if (!write.Locked())
            return false;
        NetworkSocket* record = peer ? FindConnection(id, *peer) : FindSocket(id);
        if (!record)
            return false;
        QueueClose(record, id, peer ? *peer : NetworkAddress(), peer ? 1 : 0, wait ? &done : nullptr);
    }
    if (!wait)
        return true;
    Core::Stopwatch waited;
    waited.Start();
    // Polls about once a millisecond until the close is carried out, the worker has ended or
    // kCloseWaitMs has passed.
    while (!done.load() && workerRunning.load() && waited.GetElapsed() < kCloseWaitMs)
        PAL::SleepThread(1, nullptr);
    if (done.load())
        return true;
    // Given up: the command must not point at this call's flag any more.
    SessionLock write(lock, SessionLock::Write);
    for (NetworkEvent& command : closeCommands)
        if (command.completion == &done)
            command.completion = nullptr;
    // The close may have been carried out between the last check and taking the lock, so the flag
    // is read once more.
    return done.load() != 0;
}

// For a blocking socket, true means connected. For a non-blocking one it means the command was
// queued, and the attempt itself is left to the worker.
bool Zem_Session::Connect(int32_t id, const NetworkAddress& address)
{
    RecordView view;
    NetworkSocket* record = AcquireRecord(id, view);
    if (!record)
        return false;
    bool result = false;
    if (!(view.options & SocketOption::NonBlocking))
    {
        // A peer that never answers holds the caller at most kPeerWaitMs.
        result = record->handle != PAL::kNoSocket &&
                 PAL::ConnectSocketWithin(record->handle, address.address, static_cast<int>(kPeerWaitMs));
        if (result)
        {
            SessionLock write(lock, SessionLock::Write);
            record->connected = true;
            record->peerAddress = address;
        }
    }
    else
    {
        SessionLock write(lock, SessionLock::Write);
        bool pending = false;
        // One connect per id may be queued: a second call returns false while the first is still
        // in the list.
        for (const NetworkEvent& command : connectCommands)
            pending = pending || command.socketId == id;
        if (!pending)
        {
            connectCommands.emplace_back(NetworkEventKind::ConnectCommand, this, nullptr, id, nullptr,
                                         address, nullptr, 0);
            result = true;
        }
    }
    // Pairs with AcquireRecord and must be reached on both branches, whatever the result.
    record->Release();
    return result;
}

bool Zem_Session::Listen(const NetworkAddress& address, int backlog, uint32_t extraOptions)
{
    if (listening)
        return false;
    // Id 2 is the listening socket's; if an open socket already has it, OpenSocket returns null
    // and Listen fails.
    if (!OpenSocket(2, NetworkSocket::kStream, address, SocketMode::ReadByWorker,
                    SocketOption::NonBlocking | extraOptions))
        return false;
    if (!ListenSocket(2, backlog))
    {
        // SocketOpened has already been delivered, so the socket is closed by command. Not waiting
        // keeps this usable from a handler.
        Close(2, false);
        return false;
    }
    listening = true;
    return true;
}

bool Zem_Session::ListenSocket(int32_t id, int backlog)
{
    RecordView view;
    NetworkSocket* record = AcquireRecord(id, view);
    if (!record)
        return false;
    bool result = PAL::ListenOnSocket(record->handle, backlog);
    record->Release();
    return result;
}

// Without waiting, true means the close has been queued, not that the socket is already gone.
bool Zem_Session::StopListening(bool wait)
{
    if (!Close(2, wait))
        return false;
    listening = false;
    return true;
}

bool Zem_Session::GetLocalAddress(int32_t id, NetworkAddress& out)
{
    // A write lock although this is a getter, because the refresh changes the record.
    SessionLock write(lock, SessionLock::Write);
    NetworkSocket* record = write.Locked() ? FindSocket(id) : nullptr;
    if (!record)
        return false;
    record->RefreshLocalAddress();
    out = record->localAddress;
    return true;
}

bool Zem_Session::GetPeerAddress(int32_t id, NetworkAddress& out)
{
    // Reading is enough here, as the stored address is returned unchanged. On failure the output
    // is left untouched.
    SessionLock read(lock, SessionLock::Read);
    NetworkSocket* record = read.Locked() ? FindSocket(id) : nullptr;
    if (!record)
        return false;
    out = record->peerAddress;
    return true;
}

bool Zem_Session::SetSocketMode(int32_t id, uint32_t mode)
{
    SessionLock write(lock, SessionLock::Write);
    NetworkSocket* record = write.Locked() ? FindSocket(id) : nullptr;
    if (!record)
        return false;
    // Replaces the whole mode; flags the caller wants to keep must be passed again.
    record->mode = mode;
    return true;
}

void Zem_Session::DispatchEvents(uint32_t budgetMs, uint32_t idleMs, uint32_t* delivered, uint32_t* remaining)
{
    // Called without the session lock, since the handlers it runs may take it.
    dispatcher.DispatchEvents(budgetMs, idleMs, delivered, remaining);
}
} // namespace Network
