/*
 * Runs joinable worker threads that end when asked, and owns the mutexes, read-write locks and
 * conditions it hands out as pointers into its lists. CreateThread lists a record and starts
 * ThreadEntry on it; a stop request sets the record's flag and wakes SleepThread, and the worker
 * notices through KeepRunning or the sleep's result. Joining takes the record off the list and
 * frees it. ownMutex guards the thread list and listGuard the lock lists. A stop request takes
 * wakeGuard while holding ownMutex, so code holding wakeGuard must not take ownMutex.
 */
#include "foundation/pal/PAL_ThreadManager.h"

#include <cstdio>
#include <ctime>
#include <sched.h>

#include "foundation/core/Core_Allocator.h"
#include "foundation/core/Core_Stopwatch.h"
#include "foundation/core/Core_Time.h"

namespace PAL
{
namespace
{
struct Priorities
{
    int lowest, low, normal, high, highest;
};

// Computed once, from the range of the default scheduling policy.
const Priorities& GetPriorities()
{
    // The middle levels are halved from the range with integer division: 1 to 99 would give 25, 50
    // and 74. On Linux the default policy has the range 0 to 0, so all five levels are 0 there. A
    // failed query also gives 0 for all.
    static const Priorities priorities = []
    {
        int lowest = sched_get_priority_min(SCHED_OTHER);
        int highest = sched_get_priority_max(SCHED_OTHER);
        if (lowest < 0 || highest < 0)
            lowest = highest = 0;
        Priorities p{};
        p.lowest = lowest;
        p.highest = highest;
        p.normal = (lowest + highest) / 2;
        p.low = lowest + (p.normal - lowest) / 2;
        p.high = p.normal + (highest - p.normal) / 2;
        return p;
    }();
    return priorities;
}

// A lock that was still held when its manager went away is never unlocked
// or destroyed by anyone else, and its memory is never reused: it moves here
// for the rest of the process.
pthread_mutex_t abandonGuard = PTHREAD_MUTEX_INITIALIZER;

// Splicing moves the list node without copying it, so the lock keeps its address and a thread
// still holding it can go on using its pointer. The list is created with new and not deleted, so
// it also outlives static destruction.
template <class T> void Abandon(std::list<T>& from, typename std::list<T>::iterator element)
{
    static std::list<T>* abandoned = new std::list<T>();
    pthread_mutex_lock(&abandonGuard);
    abandoned->splice(abandoned->end(), from, element);
    pthread_mutex_unlock(&abandonGuard);
}

// Holds a plain mutex for a scope.
class Guard
{
public:
    explicit Guard(pthread_mutex_t& mutex) : mutex(mutex) { pthread_mutex_lock(&mutex); }
    ~Guard() { pthread_mutex_unlock(&mutex); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    pthread_mutex_t& mutex;
};

// Compares addresses only, so a handle that is unknown or already destroyed is not dereferenced.
template <class T> typename std::list<T>::iterator Find(std::list<T>& list, const T* handle)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (&*it == handle)
            return it;
    return list.end();
}

// Unlocks and destroys a mutex only when the try-lock succeeds; a lock that
// is still held is reported and left alone.
bool ReleaseMutex(pthread_mutex_t* mutex)
{
    if (pthread_mutex_trylock(mutex) != 0)
    {
        std::fprintf(stderr, "PAL::ThreadManager: mutex %p is still locked; it is left in place\n",
                     static_cast<void*>(mutex));
        return false;
    }
    pthread_mutex_unlock(mutex);
    if (pthread_mutex_destroy(mutex) != 0)
    {
        std::fprintf(stderr, "PAL::ThreadManager: mutex %p is still in use; it is left in place\n",
                     static_cast<void*>(mutex));
        return false;
    }
    return true;
}

// The try for the write lock succeeds only when neither a reader nor a writer holds the lock.
bool ReleaseRWLock(pthread_rwlock_t* lock)
{
    if (pthread_rwlock_trywrlock(lock) != 0)
    {
        std::fprintf(stderr, "PAL::ThreadManager: read-write lock %p is still held; it is left in place\n",
                     static_cast<void*>(lock));
        return false;
    }
    pthread_rwlock_unlock(lock);
    if (pthread_rwlock_destroy(lock) != 0)
    {
        std::fprintf(stderr, "PAL::ThreadManager: read-write lock %p is still in use; it is left in place\n",
                     static_cast<void*>(lock));
        return false;
    }
    return true;
}

// Wakes the waiters first, because a condition with threads still blocked on it must not be
// destroyed.
bool ReleaseCondition(pthread_cond_t* condition)
{
    pthread_cond_broadcast(condition);
    if (pthread_cond_destroy(condition) != 0)
    {
        std::fprintf(stderr, "PAL::ThreadManager: condition %p is still in use; it is left in place\n",
                     static_cast<void*>(condition));
        return false;
    }
    return true;
}
} // namespace

int ThreadPriority::Lowest()
{
    return GetPriorities().lowest;
}

int ThreadPriority::Low()
{
    return GetPriorities().low;
}

int ThreadPriority::Normal()
{
    return GetPriorities().normal;
}

int ThreadPriority::High()
{
    return GetPriorities().high;
}

int ThreadPriority::Highest()
{
    return GetPriorities().highest;
}

// The wake condition measures its time-outs on the monotonic clock, which has to match the clock
// SleepThread builds its deadline from; changes to the wall clock then do not alter a sleep.
Thread::Thread()
{
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&wake, &attributes);
    pthread_condattr_destroy(&attributes);
}

Thread::~Thread()
{
    pthread_cond_destroy(&wake);
    pthread_mutex_destroy(&wakeGuard);
}

// The flag is set under wakeGuard so that it cannot change between SleepThread's check and its
// wait. Otherwise the broadcast could come before the wait began, and the thread would sleep on to
// its deadline.
void Thread::RequestStop()
{
    Guard guard(wakeGuard);
    stopFlag.store(true);
    pthread_cond_broadcast(&wake);
}

// A record without an owner counts as stopped. The result becomes -1 only when the answer is
// false.
bool Thread::KeepRunning()
{
    if (!stopFlag.load() && owner)
        return true;
    result.store(-1);
    return false;
}

// ownMutex lives in the same list as the mutexes handed out. If it cannot be created it is null,
// LockMutex refuses it, and CreateThread returns null.
ThreadManager::ThreadManager()
{
    GetPriorities();
    ownMutex = CreateMutex(0);
}

// The order matters: threads are given a limited time to stop, then joined for as long as they
// take, and only then are the locks they may use released. Setting closing first is what makes
// StopAllThreads wait. Each pass takes one element off its list, by erasing or abandoning it, so
// the loops end even when a lock is still held.
ThreadManager::~ThreadManager()
{
    closing = true;
    StopAllThreads(false);
    StopAndJoinAll();

    // Every user of these locks has been joined by now.
    Guard guard(listGuard);
    while (!mutexes.empty())
    {
        auto element = mutexes.begin();
        if (ReleaseMutex(&*element))
            mutexes.erase(element);
        else
            Abandon(mutexes, element);
    }
    ownMutex = nullptr;
    while (!rwLocks.empty())
    {
        auto element = rwLocks.begin();
        if (ReleaseRWLock(&*element))
            rwLocks.erase(element);
        else
            Abandon(rwLocks, element);
    }
    while (!conditions.empty())
    {
        auto element = conditions.begin();
        if (ReleaseCondition(&*element))
            conditions.erase(element);
        else
            Abandon(conditions, element);
    }
}

Thread* ThreadManager::CreateThread(ThreadFunction main, ThreadFunction exit, void* argument, int priority,
                                    bool inheritScheduling)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return nullptr;
    sched_param parameter{};
    parameter.sched_priority = priority;
    // The priority takes effect only with explicit scheduling; a thread that inherits its
    // scheduling uses the creator's and ignores this parameter.
    if (pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_JOINABLE) != 0 ||
        pthread_attr_setschedparam(&attributes, &parameter) != 0 ||
        pthread_attr_setinheritsched(&attributes,
                                     inheritScheduling ? PTHREAD_INHERIT_SCHED : PTHREAD_EXPLICIT_SCHED) != 0)
    {
        pthread_attr_destroy(&attributes);
        return nullptr;
    }

    auto* record = new (__FILE__, __LINE__) Thread();
    // Filled in before the thread starts, because ThreadEntry reads the functions at once and a
    // null owner would make KeepRunning report a stop.
    record->mainFunction = main;
    record->exitFunction = exit;
    record->argument = argument;
    record->owner = this;

    if (!LockMutex(ownMutex))
    {
        pthread_attr_destroy(&attributes);
        delete record;
        return nullptr;
    }
    // Listing and starting happen under one lock. The new thread can run before pthread_create has
    // stored its id, and the lock keeps other methods from using that id too early. It also means
    // that a failed start finds its own record last, so pop_back removes the right one.
    threads.push_back(record);
    if (pthread_create(&record->id, &attributes, &ThreadManager::ThreadEntry, record) != 0)
    {
        threads.pop_back();
        UnlockMutex(ownMutex);
        pthread_attr_destroy(&attributes);
        delete record;
        return nullptr;
    }
    UnlockMutex(ownMutex);
    pthread_attr_destroy(&attributes);
    return record;
}

void* ThreadManager::ThreadEntry(void* argument)
{
    auto* record = static_cast<Thread*>(argument);
    if (record->mainFunction)
        record->mainFunction(record);
    if (record->exitFunction)
        record->exitFunction(record);
    // The record stays with the manager, which frees it when it joins.
    record->finished.store(true);
    return nullptr;
}

// The thread is touched only if it is found in the list, so a pointer that was already joined and
// freed is ignored.
void ThreadManager::StopThread(Thread* thread, bool dropPriority)
{
    if (!thread || !LockMutex(ownMutex))
        return;
    for (Thread* listed : threads)
    {
        if (listed != thread)
            continue;
        thread->RequestStop();
        if (dropPriority)
            pthread_setschedprio(thread->id, ThreadPriority::Lowest());
        break;
    }
    UnlockMutex(ownMutex);
}

// Outside destruction this only asks and returns at once. While closing it also polls until the
// threads have finished or the limit is reached; those still running are then reported, not ended.
void ThreadManager::StopAllThreads(bool dropPriority)
{
    RequestStopAll(dropPriority);
    if (!closing)
        return;
    // 500 sleeps of 1 ms, and no longer than 500 ms when sleeps overrun.
    Core::Stopwatch waited;
    waited.Start();
    for (int i = 0; i < waitLimit && waited.GetElapsed() < waitLimit && HasRunningThreads(); ++i)
        Core::SleepMilliseconds(1);
    ReportSurvivors();
}

void ThreadManager::RequestStopAll(bool dropPriority)
{
    if (LockMutex(ownMutex))
    {
        for (Thread* thread : threads)
        {
            thread->RequestStop();
            if (dropPriority)
                pthread_setschedprio(thread->id, ThreadPriority::Lowest());
        }
        UnlockMutex(ownMutex);
    }
}

// finished is set after the exit function, so a thread still in its exit function counts as
// running. An empty list or a failed lock gives false.
bool ThreadManager::HasRunningThreads()
{
    if (!LockMutex(ownMutex))
        return false;
    bool running = false;
    for (Thread* thread : threads)
        running = running || !thread->finished.load();
    UnlockMutex(ownMutex);
    return running;
}

void ThreadManager::ReportSurvivors()
{
    if (!LockMutex(ownMutex))
        return;
    for (Thread* thread : threads)
    {
        if (!thread->finished.load())
            std::fprintf(stderr,
                         "PAL::ThreadManager: thread %p did not stop within %d ms; waiting for it to end\n",
                         static_cast<void*>(thread), waitLimit);
    }
    UnlockMutex(ownMutex);
}

// Taking the record off the list under the lock makes sure that only one caller joins and deletes
// it. The join itself runs without the lock, since the ending thread may need it, for example to
// call GetThreadCount. A thread cannot join itself and gets false, as does a null or unlisted
// pointer; after true the pointer is no longer valid.
bool ThreadManager::JoinThread(Thread* thread)
{
    if (!thread || !LockMutex(ownMutex))
        return false;
    bool listed = false;
    for (auto it = threads.begin(); it != threads.end(); ++it)
    {
        if (*it == thread && !pthread_equal(thread->id, pthread_self()))
        {
            threads.erase(it);
            listed = true;
            break;
        }
    }
    UnlockMutex(ownMutex);
    if (!listed)
        return false;
    pthread_join(thread->id, nullptr);
    delete thread;
    return true;
}

// Stops are requested first, as joining a thread whose KeepRunning still says true could wait
// forever. Each round looks up the next thread afresh, because JoinThread changes the list, and
// passes over the calling thread.
void ThreadManager::StopAndJoinAll()
{
    RequestStopAll(false);
    for (;;)
    {
        Thread* next = nullptr;
        if (LockMutex(ownMutex))
        {
            for (Thread* thread : threads)
            {
                if (!pthread_equal(thread->id, pthread_self()))
                {
                    next = thread;
                    break;
                }
            }
            UnlockMutex(ownMutex);
        }
        if (!next || !JoinThread(next))
            return;
    }
}

int ThreadManager::GetThreadCount()
{
    if (!LockMutex(ownMutex))
        return 0;
    int count = static_cast<int>(threads.size());
    UnlockMutex(ownMutex);
    return count;
}

// The handle is the address of the list element. A std::list does not move its elements when
// others are added or removed, so the handle stays valid until its own element is erased. The type
// goes unchanged to pthread_mutexattr_settype, and one it rejects gives null.
MutexHandle ThreadManager::CreateMutex(int type)
{
    Guard guard(listGuard);
    mutexes.emplace_back();
    auto element = std::prev(mutexes.end());
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
    {
        mutexes.erase(element);
        return nullptr;
    }
    if (pthread_mutexattr_settype(&attributes, type) != 0 || pthread_mutex_init(&*element, &attributes) != 0)
    {
        pthread_mutexattr_destroy(&attributes);
        mutexes.erase(element);
        return nullptr;
    }
    if (pthread_mutexattr_destroy(&attributes) != 0)
    {
        if (ReleaseMutex(&*element))
            mutexes.erase(element);
        return nullptr;
    }
    return &*element;
}

// A mutex that is still held stays in the list, so it can be destroyed by a later call or dealt
// with by the destructor. Destroying ownMutex clears the pointer, after which the thread methods
// can no longer lock.
void ThreadManager::DestroyMutex(MutexHandle mutex)
{
    if (!mutex)
        return;
    Guard guard(listGuard);
    auto element = Find(mutexes, mutex);
    if (element == mutexes.end())
        return;
    if (ReleaseMutex(mutex))
    {
        if (mutex == ownMutex)
            ownMutex = nullptr;
        mutexes.erase(element);
    }
}

RWLockHandle ThreadManager::CreateRWLock()
{
    Guard guard(listGuard);
    rwLocks.emplace_back();
    auto element = std::prev(rwLocks.end());
    if (pthread_rwlock_init(&*element, nullptr) != 0)
    {
        rwLocks.erase(element);
        return nullptr;
    }
    return &*element;
}

void ThreadManager::DestroyRWLock(RWLockHandle lock)
{
    if (!lock)
        return;
    Guard guard(listGuard);
    auto element = Find(rwLocks, lock);
    if (element != rwLocks.end() && ReleaseRWLock(lock))
        rwLocks.erase(element);
}

ConditionHandle ThreadManager::CreateCondition()
{
    Guard guard(listGuard);
    conditions.emplace_back();
    auto element = std::prev(conditions.end());
    if (pthread_cond_init(&*element, nullptr) != 0)
    {
        conditions.erase(element);
        return nullptr;
    }
    return &*element;
}

void ThreadManager::DestroyCondition(ConditionHandle condition)
{
    if (!condition)
        return;
    Guard guard(listGuard);
    auto element = Find(conditions, condition);
    if (element != conditions.end() && ReleaseCondition(condition))
        conditions.erase(element);
}

// A null handle gives false instead of reaching pthread, which the thread methods rely on when
// ownMutex is null.
bool ThreadManager::LockMutex(MutexHandle mutex)
{
    return mutex && pthread_mutex_lock(mutex) == 0;
}

bool ThreadManager::UnlockMutex(MutexHandle mutex)
{
    return mutex && pthread_mutex_unlock(mutex) == 0;
}

bool ThreadManager::ReadLock(RWLockHandle lock)
{
    return lock && pthread_rwlock_rdlock(lock) == 0;
}

bool ThreadManager::WriteLock(RWLockHandle lock)
{
    return lock && pthread_rwlock_wrlock(lock) == 0;
}

bool ThreadManager::TryWriteLock(RWLockHandle lock)
{
    return lock && pthread_rwlock_trywrlock(lock) == 0;
}

bool ThreadManager::UnlockRWLock(RWLockHandle lock)
{
    return lock && pthread_rwlock_unlock(lock) == 0;
}

bool ThreadManager::SignalCondition(ConditionHandle condition, bool all)
{
    if (!condition)
        return false;
    return (all ? pthread_cond_broadcast(condition) : pthread_cond_signal(condition)) == 0;
}

// The caller must hold the mutex, which is released during the wait and held again on return.
// Waits can end without a signal, so the caller has to check its own state again in a loop.
bool ThreadManager::WaitCondition(ConditionHandle condition, MutexHandle mutex)
{
    return condition && mutex && pthread_cond_wait(condition, mutex) == 0;
}

// Returns false when a stop cut the sleep short or had already been requested, and sets the
// thread's result to -1 then. Without a thread, or with 0 ms, it sleeps plainly and returns true
// without looking at the stop flag.
bool SleepThread(uint32_t milliseconds, Thread* thread)
{
    if (!thread || milliseconds == 0)
    {
        Core::SleepMilliseconds(milliseconds);
        return true;
    }
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(milliseconds / 1000);
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    // Keeps tv_nsec below one second, as pthread_cond_timedwait requires: 1500 ms from a tv_nsec
    // of 700000000 adds 1 s and gives 1200000000, which becomes one more second and 200000000.
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    bool stopped = false;
    {
        Guard guard(thread->wakeGuard);
        for (;;)
        {
            stopped = thread->stopFlag.load() || !thread->owner;
            // A wake without a stop waits on for the rest of the time.
            if (stopped || pthread_cond_timedwait(&thread->wake, &thread->wakeGuard, &deadline) != 0)
                break;
        }
        // A stop can arrive just as the wait times out, so the flag is read once more while the
        // guard is held.
        stopped = stopped || thread->stopFlag.load();
    }
    if (stopped)
        thread->result.store(-1);
    return !stopped;
}
} // namespace PAL
