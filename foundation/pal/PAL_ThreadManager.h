#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <pthread.h>

namespace PAL
{
class ThreadManager;
class Thread;

using ThreadFunction = void (*)(Thread*);
using MutexHandle = pthread_mutex_t*;
using RWLockHandle = pthread_rwlock_t*;
using ConditionHandle = pthread_cond_t*;

// Scheduling priorities (all equal under the default Linux policy).
struct ThreadPriority
{
    static int Lowest();
    static int Low();
    static int Normal();
    static int High();
    static int Highest();
};

// One thread started by a ThreadManager. Stopping is cooperative: the thread's
// main function loops while KeepRunning() and waits with SleepThread(). The
// record belongs to the manager and is freed when the thread is joined.
class Thread
{
public:
    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // True while no stop was asked; otherwise sets the result to -1.
    bool KeepRunning();
    void* GetArgument() const { return argument; }
    int32_t GetResult() const { return result.load(); }
    bool IsStopRequested() const { return stopFlag.load(); }

private:
    friend class ThreadManager;
    friend bool SleepThread(uint32_t milliseconds, Thread* thread);

    // Sets the stop flag and wakes the thread from SleepThread.
    void RequestStop();

    pthread_t id{};
    ThreadFunction mainFunction = nullptr;
    ThreadFunction exitFunction = nullptr;
    void* argument = nullptr;
    ThreadManager* owner = nullptr;
    std::atomic<bool> stopFlag{false};
    std::atomic<bool> finished{false};
    std::atomic<int32_t> result{0};
    // A sleeping thread waits on wake (steady clock) until its time is up or
    // a stop is asked; the flag is set under wakeGuard so no wake is missed.
    pthread_mutex_t wakeGuard = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t wake;
};

// Starts joinable threads and makes mutexes, reader-writer locks and
// condition variables. Whoever starts threads stops and joins them before
// freeing what they use; a manager being destroyed stops its threads, waits
// up to 500 x 1 ms, reports the ones still running and joins them.
class ThreadManager
{
public:
    ThreadManager();
    ~ThreadManager();
    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    Thread* CreateThread(ThreadFunction main, ThreadFunction exit, void* argument, int priority,
                         bool inheritScheduling);
    void StopThread(Thread* thread, bool dropPriority);
    void StopAllThreads(bool dropPriority = false);
    // Waits for the thread to end and frees its record. False for a null
    // thread, one this manager does not list, or the calling thread itself.
    bool JoinThread(Thread* thread);
    // Stops every thread and joins them all.
    void StopAndJoinAll();
    // Number of threads started and not yet joined.
    int GetThreadCount();

    // Locks are destroyed after their users are joined. Destroying one that is
    // still held reports it on stderr and leaves it alone (never unlocked by
    // the destroyer); a manager going away keeps such a lock's memory.
    MutexHandle CreateMutex(int type = 0);
    void DestroyMutex(MutexHandle mutex);
    RWLockHandle CreateRWLock();
    void DestroyRWLock(RWLockHandle lock);
    ConditionHandle CreateCondition();
    void DestroyCondition(ConditionHandle condition);

    static bool LockMutex(MutexHandle mutex);
    static bool UnlockMutex(MutexHandle mutex);
    static bool ReadLock(RWLockHandle lock);
    static bool WriteLock(RWLockHandle lock);
    static bool TryWriteLock(RWLockHandle lock);
    static bool UnlockRWLock(RWLockHandle lock);
    static bool SignalCondition(ConditionHandle condition, bool all);
    // Callers loop on their own predicate around this wait.
    static bool WaitCondition(ConditionHandle condition, MutexHandle mutex);

private:
    static void* ThreadEntry(void* record);
    void RequestStopAll(bool dropPriority);
    bool HasRunningThreads();
    void ReportSurvivors();

    std::list<Thread*> threads;
    std::list<pthread_mutex_t> mutexes;
    std::list<pthread_rwlock_t> rwLocks;
    std::list<pthread_cond_t> conditions;
    // Guards the three lock lists: a session's worker makes locks while the
    // main thread makes others.
    pthread_mutex_t listGuard = PTHREAD_MUTEX_INITIALIZER;
    MutexHandle ownMutex = nullptr;
    bool closing = false;
    int waitLimit = 500;
};

// Sleeps up to the given time, ending early (false) when the thread is told
// to stop; the thread is not woken in between. A null thread or 0 ms sleeps
// plainly and returns true.
bool SleepThread(uint32_t milliseconds, Thread* thread);
} // namespace PAL
