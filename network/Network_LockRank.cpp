/*
 * Wraps the platform's locks so that each thread's held ranks are tracked in builds with
 * assertions, and counts how deep the thread is in event handlers. Both records are thread-local
 * and need no lock themselves.
 */
#include "network/Network_LockRank.h"

#include <cassert>

namespace Network
{
namespace
{
#ifndef NDEBUG
// Bit r set: the thread holds a lock of rank r.
thread_local uint32_t heldRanks = 0;
#endif
thread_local int handlerDepth = 0;
} // namespace

void NoteRank([[maybe_unused]] LockRank rank)
{
#ifndef NDEBUG
    // With Queue and Session held the mask is 6: Socket (8) passes, while Session (4) fails, so
    // taking the same rank twice is refused too.
    uint32_t bit = 1u << static_cast<uint32_t>(rank);
    // Every lock held must rank below the one being taken.
    assert(heldRanks < bit && "network lock taken out of order");
    heldRanks |= bit;
#endif
}

void ForgetRank([[maybe_unused]] LockRank rank)
{
#ifndef NDEBUG
    heldRanks &= ~(1u << static_cast<uint32_t>(rank));
#endif
}

bool LockRanked(PAL::MutexHandle mutex, LockRank rank)
{
    // Noted before locking, so a wrong order asserts instead of deadlocking; a failed lock takes
    // the note back.
    NoteRank(rank);
    if (mutex && PAL::ThreadManager::LockMutex(mutex))
        return true;
    ForgetRank(rank);
    return false;
}

void UnlockRanked(PAL::MutexHandle mutex, LockRank rank)
{
    PAL::ThreadManager::UnlockMutex(mutex);
    ForgetRank(rank);
}

bool ReadLockRanked(PAL::RWLockHandle lock)
{
    NoteRank(LockRank::Session);
    if (lock && PAL::ThreadManager::ReadLock(lock))
        return true;
    ForgetRank(LockRank::Session);
    return false;
}

bool WriteLockRanked(PAL::RWLockHandle lock)
{
    NoteRank(LockRank::Session);
    if (lock && PAL::ThreadManager::WriteLock(lock))
        return true;
    ForgetRank(LockRank::Session);
    return false;
}

void UnlockRanked(PAL::RWLockHandle lock)
{
    PAL::ThreadManager::UnlockRWLock(lock);
    ForgetRank(LockRank::Session);
}

bool IsInsideEventHandler()
{
    return handlerDepth > 0;
}

void EnterEventHandler()
{
    ++handlerDepth;
}

void LeaveEventHandler()
{
    --handlerDepth;
}
} // namespace Network
