/*
 * Turns the commands queued on a session into socket work on one background thread and reports the
 * outcomes as events. WorkerThread loops over RunWorkerPass, which has RunCommands settle what it
 * can and gather the rest as watches, adds the sockets to read or flush, polls them together, then
 * lets HandleReadable and HandleWritable serve the ready ones. WorkerState carries the lists from
 * step to step. Connect and send commands stay in the session's lists until their socket is ready,
 * and a stream that ends is queued for closing and deleted by a later pass.
 */
#include "network/Network_Frame.h"
#include "network/Network_LockRank.h"
#include "network/Network_Session.h"

// The session's worker: carries out the queued close, connect and send
// commands, accepts connections, reads streams and datagrams, completes
// non-blocking connects and sends what streams held back, all in passes over
// one poll() of every watched socket. It holds the session lock only while
// it runs the commands and gathers the sockets to watch, and posts events
// only after releasing it.
namespace Network
{
namespace
{
// HandleWritable picks its branch by this value. RunCommands makes the Connect and Send watches,
// RunWorkerPass the Flush ones.
enum class WriteWork
{
    Connect,
    Send,
    Flush
};
} // namespace

// Lives on the worker thread's stack while the thread runs and is handed only to the worker's own
// steps, so it needs no lock.
struct Zem_Session::WorkerState
{
    struct ReadWatch
    {
        // The close step, which deletes listed records, runs ahead of the first watch of a pass,
        // so this pointer holds until the pass ends.
        NetworkSocket* record;
        // An index and not a pointer, because the entries may move in memory when their number
        // passes the reserved 64.
        size_t entry;
        // Type, connected flag and peer address are copied under the session lock, since
        // HandleReadable runs after it is released.
        bool stream;
        bool connected;
        NetworkAddress peer;
    };
    struct WriteWatch
    {
        NetworkSocket* record;
        size_t entry;
        WriteWork work;
        // The queued command behind a Connect or Send. A Flush has none and stores the end of the
        // send list, which must not be dereferenced.
        std::list<NetworkEvent>::iterator command;
    };

    // Gives a socket one poll entry per pass, however many watches ask for it. For a stream to be
    // read and flushed, the first call adds, say, entry 0 with wantRead; the second finds pollPass
    // equal to pass and only sets wantWrite. Both watches then carry index 0.
    size_t Watch(NetworkSocket* record, bool read, bool write)
    {
        // The record remembers its entry for this pass: no lookup table, and
        // nothing allocated once the lists have grown.
        if (record->pollPass != pass)
        {
            record->pollPass = pass;
            record->pollEntry = static_cast<uint32_t>(entries.size());
            PAL::PollEntry entry;
            entry.handle = record->handle;
            entries.push_back(entry);
        }
        size_t index = record->pollEntry;
        entries[index].wantRead = entries[index].wantRead || read;
        entries[index].wantWrite = entries[index].wantWrite || write;
        return index;
    }

    // Room for the usual number of sockets from the start: a running worker
    // allocates nothing per pass.
    WorkerState()
    {
        entries.reserve(64);
        reads.reserve(64);
        writes.reserve(64);
        produced.reserve(16);
        frames.reserve(64);
    }

    void Clear()
    {
        // The new number makes the entry index remembered by each record stale at once, without
        // visiting the records.
        ++pass;
        entries.clear();
        reads.clear();
        writes.clear();
    }

    // A failed socket counts as ready in both directions, so the step that follows gets to deal
    // with the error.
    bool Readable(size_t entry) const { return entries[entry].readable || entries[entry].failed; }
    bool Writable(size_t entry) const { return entries[entry].writable || entries[entry].failed; }

    std::vector<PAL::PollEntry> entries;
    uint32_t pass = 0;
    std::vector<ReadWatch> reads;
    std::vector<WriteWatch> writes;
    std::vector<NetworkEvent> produced;
    std::vector<uint8_t*> frames;
};

void Zem_Session::WorkerThread(PAL::Thread* thread)
{
    auto* session = static_cast<Zem_Session*>(thread->GetArgument());
    WorkerState state;
    for (;;)
    {
        bool stop = false;
        bool idle = session->RunWorkerPass(thread, state, stop);
        if (stop)
            break;
        // Nothing to watch: sleep the time-out (a stop request ends it early).
        if (idle)
            PAL::SleepThread(session->selectTimeoutMs, thread);
    }
    session->workerRunning.store(false);
}

// Returns true only when there was no socket to watch, which makes WorkerThread sleep; after a
// poll the waiting has already been done there. Commands run before the sockets are gathered, so a
// socket closed in this pass is no longer polled and a connect begun in it already is.
bool Zem_Session::RunWorkerPass(PAL::Thread* thread, WorkerState& state, bool& stop)
{
    state.Clear();
    // Asked before the session lock: the queue's mutex ranks first.
    bool roomForData = dispatcher.HasRoomForData();
    {
        SessionLock write(lock, SessionLock::Write);
        // Without the lock nothing is gathered, so the entry list stays empty and the pass ends as
        // idle.
        if (write.Locked())
        {
            // A stop is obeyed before any command runs; what is still queued stays in the
            // session's lists.
            if (!thread->KeepRunning())
            {
                stop = true;
                return false;
            }
            RunCommands(state);
            // One body serves both lists: the session's own sockets first, then the accepted
            // connections.
            for (int pass = 0; pass < 2; ++pass)
            {
                for (NetworkSocket* record : pass == 0 ? sockets : connections)
                {
                    if (record->handle == PAL::kNoSocket)
                        continue;
                    // With no room in the queue, reading is not even polled for: unread data would
                    // make each poll return at once. It waits in the system's buffers, and writing
                    // goes on.
                    if (roomForData && (record->mode & SocketMode::ReadByWorker))
                        state.reads.push_back({record, state.Watch(record, true, false),
                                               record->type == NetworkSocket::kStream, record->connected,
                                               record->peerAddress});
                    if (record->type == NetworkSocket::kStream)
                    {
                        // Taken while the session lock is held. Code that already holds a send
                        // mutex must therefore not ask for the session lock, or the two could wait
                        // for each other.
                        RankedLock send(record->sendMutex, LockRank::Socket);
                        // Only streams with held-back output are watched here, because an idle
                        // stream is nearly always writable and would end every poll immediately.
                        if (record->HasPendingOutput())
                            state.writes.push_back({record, state.Watch(record, false, true),
                                                    WriteWork::Flush, sendCommands.end()});
                    }
                }
            }
        }
    }
    // Comes before the idle return, so closing the last socket is still reported.
    PostEvents(state.produced, thread);
    if (state.entries.empty())
        return true;

    // Nothing is ready: commands not yet carried out remain queued, and the next pass gathers its
    // watches afresh.
    if (PAL::PollSockets(state.entries, static_cast<int>(selectTimeoutMs)) <= 0)
        return false;
    HandleReadable(thread, state);
    HandleWritable(thread, state);
    return false;
}

// The caller holds the session lock for writing, as this edits the command lists and deletes
// records. Closes go first; connects and sends then look up their socket by id, so they cannot
// pick a record deleted here.
void Zem_Session::RunCommands(WorkerState& state)
{
    // Close commands: a record still in use waits for a later pass; its
    // handle stays open meanwhile, so nobody sends on a reused descriptor.
    for (auto it = closeCommands.begin(); it != closeCommands.end();)
    {
        NetworkSocket* target = it->value;
        if (target->GetUseCount() > 0)
        {
            ++it;
            continue;
        }
        std::list<NetworkSocket*>& owner = target->accepted ? connections : sockets;
        // Done before CloseHandle, because the reassembly record is found by the handle's value.
        if (target->type == NetworkSocket::kStream)
            streams.Release(target->handle);
        target->CloseHandle();
        NetworkEventKind kind =
            target->accepted ? NetworkEventKind::ConnectionClosed : NetworkEventKind::SocketClosed;
        // Built while the record still exists, since it takes the id and peer address from it. The
        // record pointer is passed as null because the record is gone when the event is posted.
        state.produced.emplace_back(kind, this, handler, target->id, nullptr, target->peerAddress, nullptr,
                                    0);
        target->DestroyLocks(*threadManager);
        owner.remove(target);
        delete target;
        // Set once the record is deleted, which is still before the closed event is posted.
        if (it->completion)
            it->completion->store(1);
        it = closeCommands.erase(it);
    }

    for (auto it = connectCommands.begin(); it != connectCommands.end();)
    {
        NetworkSocket* record = FindSocket(it->socketId);
        bool failed = !record || record->handle == PAL::kNoSocket;
        // The command stays queued over several passes, so the connecting flag keeps ConnectSocket
        // from being called again for an attempt under way.
        if (!failed && !record->connecting)
        {
            record->connecting = true;
            if (PAL::ConnectSocket(record->handle, it->address.address) == PAL::ConnectOutcome::Failed)
            {
                record->connecting = false;
                failed = true;
            }
        }
        if (failed)
        {
            state.produced.emplace_back(NetworkEventKind::ConnectResult, this, handler, it->socketId, nullptr,
                                        it->address, nullptr, 1);
            it = connectCommands.erase(it);
            continue;
        }
        // A non-blocking connect shows its end by the socket becoming writable, so the result is
        // read in HandleWritable.
        state.writes.push_back({record, state.Watch(record, false, true), WriteWork::Connect, it});
        ++it;
    }

    for (auto it = sendCommands.begin(); it != sendCommands.end();)
    {
        NetworkSocket* record = FindSocket(it->socketId);
        NetworkSocket* candidate = nullptr;
        bool later = false;
        // A connected stream sends only to its own peer, and another address fails. One still
        // connecting keeps the command queued without a watch. Any other stream, such as a
        // listener, sends through an accepted connection with that peer address which is not
        // closing.
        if (record && record->type == NetworkSocket::kStream)
        {
            if (record->connected)
                candidate = record->peerAddress.SameEndpoint(it->address) ? record : nullptr;
            else if (record->connecting)
                later = true;
            else
                for (NetworkSocket* connection : connections)
                    if (!connection->closing && connection->peerAddress.SameEndpoint(it->address))
                        candidate = connection;
        }
        else if (record)
        {
            candidate = record;
        }
        if (later)
        {
            ++it;
            continue;
        }
        if (!candidate || candidate->handle == PAL::kNoSocket)
        {
            // No later step will see this command, so its frame is freed here before the command
            // is erased.
            it->FreeFrame();
            state.produced.emplace_back(NetworkEventKind::SendResult, this, handler, it->socketId, nullptr,
                                        it->address, nullptr, 1);
            it = sendCommands.erase(it);
            continue;
        }
        state.writes.push_back({candidate, state.Watch(candidate, false, true), WriteWork::Send, it});
        ++it;
    }
}

void Zem_Session::HandleReadable(PAL::Thread* thread, WorkerState& state)
{
    for (const WorkerState::ReadWatch& watch : state.reads)
    {
        if (!state.Readable(watch.entry))
            continue;
        // A queue the application has not caught up with pauses reading.
        if (!dispatcher.HasRoomForData())
            return;
        NetworkSocket* record = watch.record;
        // A listening socket becomes readable when a connection waits to be accepted, so it must
        // be told apart before any stream read.
        if (watch.stream && PAL::IsListeningSocket(record->handle))
        {
            AcceptConnection(thread, record);
        }
        else if (watch.stream && watch.connected)
        {
            state.frames.clear();
            bool finished = streams.Read(record->handle, state.frames);
            std::vector<NetworkEvent> events;
            for (uint8_t* frame : state.frames)
                events.emplace_back(NetworkEventKind::DataReceived, this, handler, record->id, record,
                                    watch.peer, frame, 0);
            // Frames completed by the final read are posted before the close is queued, so they go
            // ahead of the closed event that a later pass makes.
            PostEvents(events, thread);
            if (finished)
                CloseRecordLater(record);
        }
        else if (!watch.stream)
        {
            ReadDatagram(thread, record);
        }
    }
}

void Zem_Session::AcceptConnection(PAL::Thread* thread, NetworkSocket* listener)
{
    PAL::SocketAddress peer;
    PAL::SocketHandle accepted = PAL::AcceptConnection(listener->handle, peer);
    // A connection that went away before it was taken is passed over.
    if (accepted == PAL::kNoSocket)
        return;
    auto* record = new (__FILE__, __LINE__) NetworkSocket();
    size_t open = 0;
    {
        SessionLock read(lock, SessionLock::Read);
        // The connection shares its listener's id, so only the peer address tells the connections
        // of one listener apart.
        record->id = listener->id;
        record->mode = listener->mode;
        record->options = listener->options;
        record->localAddress = listener->localAddress;
        open = connections.size();
    }
    // Past the cap, or when the listener's NoDelay cannot be applied, the
    // connection is closed at once.
    if (open >= kMaxConnections || ((record->options & SocketOption::NoDelay) &&
                                    !PAL::SetSocketFlag(accepted, PAL::SocketFlag::NoDelay)))
    {
        // The record has not been given the handle yet, so the socket is closed directly. No event
        // is made for it.
        PAL::CloseSocket(accepted);
        delete record;
        return;
    }
    record->handle = accepted;
    record->type = NetworkSocket::kStream;
    record->accepted = true;
    record->connected = true;
    record->peerAddress.address = peer;
    record->peerAddress.UpdateText();
    std::vector<NetworkEvent> events;
    // The locks must exist before the record is listed, because each pass locks the send mutex of
    // every open stream in the lists.
    if (!record->CreateLocks(*threadManager))
    {
        events.emplace_back(NetworkEventKind::ConnectionAccepted, this, handler, record->id, nullptr,
                            record->peerAddress, nullptr, 1);
        delete record;
    }
    else
    {
        events.emplace_back(NetworkEventKind::ConnectionAccepted, this, handler, record->id, record,
                            record->peerAddress, nullptr, 0);
        // Listed before the event is posted, so a send queued in answer to it can find the
        // connection.
        SessionLock write(lock, SessionLock::Write);
        connections.push_back(record);
    }
    PostEvents(events, thread);
}

void Zem_Session::ReadDatagram(PAL::Thread* thread, NetworkSocket* record)
{
    int64_t waiting = PAL::GetBytesWaiting(record->handle);
    // Kept within 1 to 65536: 0 or an error gives 1, 1200 stays 1200, 70000 gives 65536. At least
    // one byte is asked for so that an empty datagram is still taken off the socket.
    uint32_t size = waiting < 1 ? 1u : (waiting > 65536 ? 65536u : static_cast<uint32_t>(waiting));
    record->EnsureBuffer(size, NetworkSocket::ReceiveBuffer);
    NetworkAddress sender;
    int64_t received = PAL::ReceiveFromAddress(record->handle, record->receiveBuffer, size, sender.address);
    // Empty datagrams and errors (a refused or reset peer reported by the
    // system) leave every datagram socket open: anyone on the network can
    // send them.
    if (received <= 0)
        return;
    // The frame is a copy because the record's receive buffer is used again for the next datagram.
    uint8_t* frame = CopyDatagramFrame(record->receiveBuffer, static_cast<uint32_t>(received));
    if (!frame)
        return;
    sender.UpdateText();
    std::vector<NetworkEvent> events;
    events.emplace_back(NetworkEventKind::DataReceived, this, handler, record->id, record, sender, frame, 0);
    PostEvents(events, thread);
}

void Zem_Session::HandleWritable(PAL::Thread* thread, WorkerState& state)
{
    std::vector<NetworkEvent> events;
    for (const WorkerState::WriteWatch& watch : state.writes)
    {
        if (!state.Writable(watch.entry))
            continue;
        NetworkSocket* record = watch.record;
        if (watch.work == WriteWork::Connect)
        {
            bool connected =
                PAL::GetPendingSocketError(record->handle) == 0 && !state.entries[watch.entry].failed;
            SessionLock write(lock, SessionLock::Write);
            // Copied first, because erasing the command destroys the address it holds and the
            // event still needs it.
            NetworkAddress target = watch.command->address;
            record->connecting = false;
            record->connected = connected;
            if (connected)
                record->peerAddress = target;
            // The command that started the attempt, and for a failure any
            // other of this record, is done.
            int32_t id = record->id;
            connectCommands.erase(watch.command);
            if (!connected)
                connectCommands.remove_if([id](const NetworkEvent& command)
                                          { return command.socketId == id; });
            events.emplace_back(NetworkEventKind::ConnectResult, this, handler, id,
                                connected ? record : nullptr, target, nullptr, connected ? 0 : 1);
        }
        else if (watch.work == WriteWork::Send)
        {
            NetworkEvent command;
            bool sendable = false;
            {
                SessionLock write(lock, SessionLock::Write);
                // The command leaves the list under the lock, and the sending happens after its
                // release. This copy now answers for the frame, which is freed below whether or
                // not it was sent.
                command = *watch.command;
                sendCommands.erase(watch.command);
                // Checked again because the session lock was free during the poll and the
                // connection may have changed since the watch was made.
                sendable = record->type == NetworkSocket::kDatagram ||
                           (record->connected && record->peerAddress.SameEndpoint(command.address));
            }
            bool failed = !sendable || !command.frame;
            if (!failed && record->type == NetworkSocket::kDatagram)
            {
                failed = PAL::SendToAddress(record->handle, command.frame, command.frameLength,
                                            command.address.address) < 0;
            }
            else if (!failed)
            {
                RankedLock send(record->sendMutex, LockRank::Socket);
                failed = record->SendStreamFrame(command.frame, command.frameLength) < 0;
            }
            // A stream whose write failed is closed. A send refused for its address leaves the
            // stream open, and datagram sockets stay open too.
            if (failed && record->type == NetworkSocket::kStream && sendable)
                CloseRecordLater(record);
            command.FreeFrame();
            events.emplace_back(NetworkEventKind::SendResult, this, handler, command.socketId, nullptr,
                                command.address, nullptr, failed ? 1 : 0);
        }
        else
        {
            bool failed;
            {
                // Released before CloseRecordLater takes the session lock, since RunWorkerPass
                // takes these two locks in the opposite order.
                RankedLock send(record->sendMutex, LockRank::Socket);
                failed = !record->FlushPendingOutput();
            }
            if (failed)
                CloseRecordLater(record);
        }
    }
    PostEvents(events, thread);
}

// Only queues the close, as the current pass may hold more watches on this record. Call it with
// neither the session lock nor a send mutex held.
void Zem_Session::CloseRecordLater(NetworkSocket* record)
{
    SessionLock write(lock, SessionLock::Write);
    if (!write.Locked() || record->closing)
        return;
    // An accepted connection is named by its peer address and the flag 1, because its id is also
    // its listener's.
    QueueClose(record, record->id, record->accepted ? record->peerAddress : NetworkAddress(),
               record->accepted ? 1 : 0, nullptr);
}
} // namespace Network
