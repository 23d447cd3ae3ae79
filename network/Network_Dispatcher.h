#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include "foundation/core/Core_Stopwatch.h"
#include "foundation/pal/PAL_ThreadManager.h"
#include "network/Network_Event.h"

namespace Network
{
// The event queue of one session and the ways its events are delivered:
// polled by the caller (DispatchEvents), by one dispatch thread, or by one
// short-lived thread per event. Its thread manager makes every thread and
// lock of the session.
class NetworkDispatcher
{
public:
    using DeliverFunction = void (*)(NetworkEvent& event);

    enum Mode : uint32_t
    {
        Polled = 0,
        DispatchThreadMode = 1,
        ThreadPerEvent = 2
    };

    // Received frames waiting in the queue at which the worker stops reading
    // until the application has caught up, and the hard limits beyond which
    // a received frame is dropped.
    static constexpr uint32_t kDataEventsSoftLimit = 4096;
    static constexpr uint64_t kDataBytesSoftLimit = 16u << 20;
    static constexpr uint32_t kDataEventsLimit = 65536;
    static constexpr uint64_t kDataBytesLimit = 64u << 20;

    NetworkDispatcher() = default;
    ~NetworkDispatcher();
    NetworkDispatcher(const NetworkDispatcher&) = delete;
    NetworkDispatcher& operator=(const NetworkDispatcher&) = delete;

    bool Start(DeliverFunction deliver, bool threaded, uint32_t maxEventThreads, int threadPriority,
               uint32_t idleSleepMs);
    // Appends a copy of the event. Refused while stopping, and when the
    // posting thread has been told to stop; a refused event's frame stays
    // with the poster.
    bool Post(const NetworkEvent& event, PAL::Thread* postingThread);
    // Posts every event of the list under one lock; the frames of refused
    // events are freed.
    void PostAll(std::vector<NetworkEvent>& events, PAL::Thread* postingThread);
    // Appends for the session's own end (no posting thread), refused only
    // while stopping.
    bool PostFromOwner(const NetworkEvent& event);
    // Calls the handler; for DataReceived frees the frame unless the handler
    // returned false.
    static void DeliverEvent(NetworkEvent& event);
    // Delivers queued events until budgetMs have passed, or the queue has
    // been empty and idleMs have passed since the call began.
    void DispatchEvents(uint32_t budgetMs, uint32_t idleMs, uint32_t* delivered, uint32_t* remaining);
    // Stops the dispatch threads (modes 1 and 2); posting is refused after.
    void Stop();
    // Delivers and removes every queued event on the calling thread.
    void Drain();

    PAL::ThreadManager& GetThreadManager() { return threadManager; }
    Mode GetMode() const { return mode; }
    bool IsStopping() const { return stopping; }
    // Whether the received frames waiting for delivery are under the limits
    // at which the worker pauses reading.
    bool HasRoomForData();
    size_t GetQueueSize();
    // The queue's length with the received frames it holds and their bytes,
    // read together.
    struct QueueCounts
    {
        size_t events = 0;
        uint32_t dataEvents = 0;
        uint64_t dataBytes = 0;
    };
    QueueCounts GetQueueCounts();
    uint32_t GetRunningEventThreads();

private:
    struct EventThreadRecord;
    static void DispatchThread(PAL::Thread* thread);
    static void SpawnThread(PAL::Thread* thread);
    static void EventThread(PAL::Thread* thread);
    static void EventThreadExit(PAL::Thread* thread);

    bool Append(const NetworkEvent& event);
    // With queueMutex held. Delivery frees a received frame and clears its
    // length, so the counts are lowered by what the event brought when it was
    // queued: DeliverFront delivers the front event and then removes it,
    // TakeFront removes it and hands it back for delivery elsewhere.
    void DeliverFront();
    NetworkEvent TakeFront();
    void Uncount(NetworkEventKind kind, uint32_t frameLength);
    void JoinFinishedEventThreads();

    std::deque<NetworkEvent> queue;
    Core::Stopwatch stopwatch;
    Mode mode = Polled;
    std::atomic<bool> stopping{false};
    PAL::ThreadManager threadManager;
    PAL::MutexHandle queueMutex = nullptr;
    PAL::Thread* dispatchThread = nullptr;
    DeliverFunction deliver = nullptr;
    uint32_t runningEventThreads = 0;
    uint32_t maxEventThreads = 0;
    uint32_t idleSleepMs = 0;
    uint32_t queuedDataEvents = 0;
    uint64_t queuedDataBytes = 0;
    // Per-event threads that have finished their work, joined by the spawner.
    std::vector<PAL::Thread*> finishedEventThreads;
};
} // namespace Network
