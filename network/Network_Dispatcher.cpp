/*
 * Queues network events and delivers them in one of three ways: on the caller's thread through
 * DispatchEvents, on one dispatch thread, or on a separate thread per event up to a limit. Posting
 * and delivery share the queue under queueMutex, and the counters of data events and bytes change
 * together with it. A queued data event carries a frame that must end up freed or handed to its
 * handler. Start creates the mutex and the thread; Stop ends delivery, and what remains in the
 * queue is left to Drain or the destructor.
 */
#include "network/Network_Dispatcher.h"

#include <cassert>

#include "foundation/core/Core_Allocator.h"
#include "network/Network_LockRank.h"

namespace Network
{
// Carries one event and its dispatcher to an event thread, which takes a single argument.
// EventThreadExit deletes it, or SpawnThread does when no thread could be made.
struct NetworkDispatcher::EventThreadRecord
{
    NetworkEvent event;
    NetworkDispatcher* dispatcher = nullptr;
};

NetworkDispatcher::~NetworkDispatcher()
{
    // Stop returns at once when there is no dispatch thread, so the manager's other threads are
    // ended separately. The queue is then emptied without the mutex, which requires that nobody
    // posts any more.
    Stop();
    threadManager.StopAndJoinAll();
    for (NetworkEvent& event : queue)
        if (event.kind == NetworkEventKind::DataReceived)
            event.FreeFrame();
    queue.clear();
}

bool NetworkDispatcher::Start(DeliverFunction deliverFunction, bool threaded, uint32_t maxThreads,
                              int threadPriority, uint32_t idleMs)
{
    if (!deliverFunction)
        return false;
    queueMutex = threadManager.CreateMutex(0);
    if (!queueMutex)
        return false;
    // The thread reads these fields as soon as it runs, so they are set before it is created.
    deliver = deliverFunction;
    idleSleepMs = idleMs;
    if (!threaded)
    {
        mode = Polled;
        return true;
    }
    maxEventThreads = maxThreads;
    PAL::ThreadFunction body =
        maxThreads == 0 ? &NetworkDispatcher::DispatchThread : &NetworkDispatcher::SpawnThread;
    dispatchThread = threadManager.CreateThread(body, nullptr, this, threadPriority, false);
    if (!dispatchThread)
    {
        // A failed start is undone, so that posting is refused again for want of a mutex.
        threadManager.DestroyMutex(queueMutex);
        queueMutex = nullptr;
        deliver = nullptr;
        return false;
    }
    mode = maxThreads == 0 ? DispatchThreadMode : ThreadPerEvent;
    return true;
}

bool NetworkDispatcher::Append(const NetworkEvent& event)
{
    if (event.kind == NetworkEventKind::DataReceived)
    {
        // The caller holds queueMutex. Only data events count against the limits, so other kinds
        // still get in when the queue is full of data. On refusal the frame stays with the caller.
        if (queuedDataEvents >= kDataEventsLimit || queuedDataBytes + event.frameLength > kDataBytesLimit)
            return false;
        ++queuedDataEvents;
        queuedDataBytes += event.frameLength;
    }
    queue.push_back(event);
    return true;
}

void NetworkDispatcher::Uncount(NetworkEventKind kind, uint32_t frameLength)
{
    if (kind != NetworkEventKind::DataReceived)
        return;
    assert(queuedDataEvents > 0 && queuedDataBytes >= frameLength);
    --queuedDataEvents;
    queuedDataBytes -= frameLength;
}

void NetworkDispatcher::DeliverFront()
{
    // What the event counted for, read before its delivery clears it.
    NetworkEventKind kind = queue.front().kind;
    uint32_t frameLength = queue.front().frameLength;
    // The event stays in the queue and in the counts until its delivery ends, so its frame still
    // uses up room meanwhile.
    deliver(queue.front());
    queue.pop_front();
    Uncount(kind, frameLength);
    assert(!queue.empty() || (queuedDataEvents == 0 && queuedDataBytes == 0));
}

NetworkEvent NetworkDispatcher::TakeFront()
{
    NetworkEvent front = queue.front();
    // The counts drop as soon as the event is taken, before it is delivered. The caller gets the
    // frame along with the copy and must see it delivered or freed.
    queue.pop_front();
    Uncount(front.kind, front.frameLength);
    assert(!queue.empty() || (queuedDataEvents == 0 && queuedDataBytes == 0));
    return front;
}

bool NetworkDispatcher::Post(const NetworkEvent& event, PAL::Thread* postingThread)
{
    if (stopping || !queueMutex || !postingThread || !postingThread->KeepRunning())
        return false;
    RankedLock lock(queueMutex, LockRank::Queue);
    // The conditions are tested again under the mutex because Stop sets stopping while holding it;
    // the first test merely avoids a needless lock.
    if (!lock.Locked() || stopping || !postingThread->KeepRunning())
        return false;
    return Append(event);
}

void NetworkDispatcher::PostAll(std::vector<NetworkEvent>& events, PAL::Thread* postingThread)
{
    if (events.empty())
        return;
    bool open = !stopping && queueMutex && postingThread && postingThread->KeepRunning();
    // One lock covers the whole batch, so its events stay together in the queue. A null mutex must
    // give a lock that reports itself not locked, since the next line would otherwise use a null
    // postingThread.
    RankedLock lock(open ? queueMutex : nullptr, LockRank::Queue);
    open = lock.Locked() && !stopping && postingThread->KeepRunning();
    // Unlike Post, this frees the frames of refused data events itself. The list is not emptied,
    // and the caller must not use the frames in it afterwards.
    for (NetworkEvent& event : events)
        if (!(open && Append(event)) && event.kind == NetworkEventKind::DataReceived)
            event.FreeFrame();
}

bool NetworkDispatcher::PostFromOwner(const NetworkEvent& event)
{
    if (!queueMutex)
        return false;
    RankedLock lock(queueMutex, LockRank::Queue);
    if (!lock.Locked() || stopping)
        return false;
    return Append(event);
}

void NetworkDispatcher::DeliverEvent(NetworkEvent& event)
{
    EnterEventHandler();
    if (event.kind == NetworkEventKind::DataReceived)
    {
        // A handler returns true when it is done with the frame, which is then freed, and false to
        // keep it. Without a handler the frame is freed as well.
        bool keep = event.handler && !event.handler(&event);
        if (!keep)
        {
            event.FreeFrame();
        }
        else
        {
            // The handler owns the frame now.
            event.frame = nullptr;
            event.frameLength = 0;
            event.payload = nullptr;
            event.payloadLength = 0;
        }
    }
    else if (event.handler)
    {
        event.handler(&event);
    }
    LeaveEventHandler();
}

void NetworkDispatcher::DispatchEvents(uint32_t budgetMs, uint32_t idleMs, uint32_t* delivered,
                                       uint32_t* remaining)
{
    if (delivered)
        *delivered = 0;
    if (!queueMutex)
        return;
    stopwatch.Reset();
    stopwatch.Start();
    Core::Stopwatch local;
    local.Start();
    double oversleep = 0.0;
    uint32_t count = 0;
    // The budget is tested between events, so one slow handler can overrun it. With a budget of 0
    // nothing is delivered.
    while (stopwatch.GetElapsed() < static_cast<double>(budgetMs))
    {
        RankedLock lock(queueMutex, LockRank::Queue);
        if (!lock.Locked())
            continue;
        if (!queue.empty())
        {
            // Handlers run with the queue mutex held: posting waits meanwhile.
            DeliverFront();
            ++count;
            // This is written just after a delivery, so the caller's value stands if no event was
            // delivered.
            if (remaining)
                *remaining = static_cast<uint32_t>(queue.size());
            continue;
        }
        lock.Unlock();
        // Idle time counts from the start of the call, not from the last event. With idleMs 3, a
        // queue that runs empty after 5 ms ends the call at once.
        if (stopwatch.GetElapsed() >= static_cast<double>(idleMs))
            break;
        if (local.GetElapsed() > oversleep)
        {
            local.Reset();
            local.Start();
            PAL::SleepThread(idleSleepMs, nullptr);
            // The extra time a sleep took is paid back by yielding instead. If a sleep of 1 ms
            // lasts 15, oversleep is 14, and the loop just yields until more than 14 ms have
            // passed.
            oversleep = local.GetElapsed() - static_cast<double>(idleSleepMs);
            local.Reset();
            local.Start();
        }
        else
        {
            PAL::SleepThread(0, nullptr);
        }
    }
    if (delivered)
        *delivered = count;
}

void NetworkDispatcher::Drain()
{
    for (;;)
    {
        NetworkEvent event;
        {
            RankedLock lock(queueMutex, LockRank::Queue);
            if (!lock.Locked() || queue.empty())
                return;
            // The event is taken out so that it can be delivered with the mutex released. A
            // handler may then post more events, which this loop delivers too.
            event = TakeFront();
        }
        // Without a successful Start there is no deliver function, and the event goes to its
        // handler directly.
        deliver ? deliver(event) : DeliverEvent(event);
    }
}

void NetworkDispatcher::Stop()
{
    if (stopping || !dispatchThread)
        return;
    {
        RankedLock lock(queueMutex, LockRank::Queue);
        // Setting the flag under the mutex means that a post either completes before it or sees it
        // and is refused.
        stopping = true;
        // Every thread of the session is told to stop, the worker and the
        // announcement's included.
        threadManager.StopAllThreads(false);
    }
    // The join happens outside the mutex, because the dispatch thread must take it once more to
    // notice the stop.
    threadManager.JoinThread(dispatchThread);
    dispatchThread = nullptr;
    JoinFinishedEventThreads();
}

bool NetworkDispatcher::HasRoomForData()
{
    RankedLock lock(queueMutex, LockRank::Queue);
    // These softer limits tell a caller to hold back data before Append refuses it. The answer may
    // be out of date once the mutex is released.
    return queuedDataEvents < kDataEventsSoftLimit && queuedDataBytes < kDataBytesSoftLimit;
}

size_t NetworkDispatcher::GetQueueSize()
{
    RankedLock lock(queueMutex, LockRank::Queue);
    return queue.size();
}

NetworkDispatcher::QueueCounts NetworkDispatcher::GetQueueCounts()
{
    // All three numbers are read under one lock, so they describe the same moment.
    RankedLock lock(queueMutex, LockRank::Queue);
    QueueCounts counts;
    counts.events = queue.size();
    counts.dataEvents = queuedDataEvents;
    counts.dataBytes = queuedDataBytes;
    return counts;
}

uint32_t NetworkDispatcher::GetRunningEventThreads()
{
    RankedLock lock(queueMutex, LockRank::Queue);
    return runningEventThreads;
}

void NetworkDispatcher::DispatchThread(PAL::Thread* thread)
{
    auto* dispatcher = static_cast<NetworkDispatcher*>(thread->GetArgument());
    for (;;)
    {
        RankedLock lock(dispatcher->queueMutex, LockRank::Queue);
        if (!lock.Locked())
            continue;
        // Testing after taking the mutex means that no further event is delivered once Stop has
        // released it.
        if (!thread->KeepRunning())
            return;
        if (dispatcher->queue.empty())
        {
            lock.Unlock();
            PAL::SleepThread(dispatcher->idleSleepMs, thread);
            continue;
        }
        dispatcher->DeliverFront();
    }
}

void NetworkDispatcher::JoinFinishedEventThreads()
{
    std::vector<PAL::Thread*> finished;
    {
        RankedLock lock(queueMutex, LockRank::Queue);
        // The list is swapped out so that the joins run without the mutex; waiting for a thread to
        // finish then holds up neither posting nor other exits.
        finished.swap(finishedEventThreads);
    }
    for (PAL::Thread* thread : finished)
        threadManager.JoinThread(thread);
}

void NetworkDispatcher::SpawnThread(PAL::Thread* thread)
{
    auto* dispatcher = static_cast<NetworkDispatcher*>(thread->GetArgument());
    for (;;)
    {
        dispatcher->JoinFinishedEventThreads();
        RankedLock lock(dispatcher->queueMutex, LockRank::Queue);
        if (!lock.Locked())
            continue;
        if (!thread->KeepRunning())
            return;
        // With a limit of 4, a fifth event stays queued until one of the four threads has exited.
        if (dispatcher->runningEventThreads >= dispatcher->maxEventThreads || dispatcher->queue.empty())
        {
            lock.Unlock();
            PAL::SleepThread(dispatcher->idleSleepMs, thread);
            continue;
        }
        auto* record = new (__FILE__, __LINE__) EventThreadRecord();
        record->event = dispatcher->TakeFront();
        record->dispatcher = dispatcher;
        // The slot is counted before the thread exists. The mutex is still held, so even a thread
        // that ends at once cannot lower the count first.
        ++dispatcher->runningEventThreads;
        PAL::Thread* eventThread = dispatcher->threadManager.CreateThread(
            &NetworkDispatcher::EventThread, &NetworkDispatcher::EventThreadExit, record, 0, true);
        if (!eventThread)
        {
            // No thread: the event is delivered here and its slot returned.
            lock.Unlock();
            // Delivery runs without the mutex, as on an event thread, but the next event waits
            // until this handler returns.
            dispatcher->deliver(record->event);
            delete record;
            RankedLock again(dispatcher->queueMutex, LockRank::Queue);
            --dispatcher->runningEventThreads;
        }
    }
}

void NetworkDispatcher::EventThread(PAL::Thread* thread)
{
    auto* record = static_cast<EventThreadRecord*>(thread->GetArgument());
    record->dispatcher->deliver(record->event);
}

void NetworkDispatcher::EventThreadExit(PAL::Thread* thread)
{
    auto* record = static_cast<EventThreadRecord*>(thread->GetArgument());
    // The dispatcher is read out before the record that holds it is deleted.
    NetworkDispatcher* dispatcher = record->dispatcher;
    delete record;
    RankedLock lock(dispatcher->queueMutex, LockRank::Queue);
    --dispatcher->runningEventThreads;
    // A thread cannot join itself, so it is listed here for SpawnThread or Stop to join.
    dispatcher->finishedEventThreads.push_back(thread);
}
} // namespace Network
