#pragma once

#include <cstdint>

#include "foundation/pal/PAL_ThreadManager.h"

// The lock order of a network session, checked in builds with assertions:
// a thread may only take a lock of a higher rank than every lock it holds.
// Event handlers run under the queue mutex and send, open and close sockets,
// so the queue comes first and nobody posts an event under the session lock.
namespace Network
{
enum class LockRank : uint8_t
{
    Queue = 1,
    Session = 2,
    Socket = 3, // a record's send or receive mutex, the announcement's mutex
    Use = 4     // a record's use count
};

bool LockRanked(PAL::MutexHandle mutex, LockRank rank);
void UnlockRanked(PAL::MutexHandle mutex, LockRank rank);
bool ReadLockRanked(PAL::RWLockHandle lock);
bool WriteLockRanked(PAL::RWLockHandle lock);
void UnlockRanked(PAL::RWLockHandle lock);
// For condition waits: the mutex is given up and taken back inside the wait.
void ForgetRank(LockRank rank);
void NoteRank(LockRank rank);

// True while the calling thread runs an event handler (counted, since a
// handler that opens a socket gets its SocketOpened event nested).
bool IsInsideEventHandler();
void EnterEventHandler();
void LeaveEventHandler();

// Holds a ranked mutex for a scope; Locked() tells whether it was taken.
class RankedLock
{
public:
    RankedLock(PAL::MutexHandle mutex, LockRank rank)
        : mutex(mutex), rank(rank), locked(LockRanked(mutex, rank))
    {
    }
    ~RankedLock() { Unlock(); }
    RankedLock(const RankedLock&) = delete;
    RankedLock& operator=(const RankedLock&) = delete;
    bool Locked() const { return locked; }
    void Unlock()
    {
        if (locked)
            UnlockRanked(mutex, rank);
        locked = false;
    }

private:
    PAL::MutexHandle mutex;
    LockRank rank;
    bool locked;
};

// Holds the session's reader-writer lock for a scope.
class SessionLock
{
public:
    enum Mode
    {
        Read,
        Write
    };
    SessionLock(PAL::RWLockHandle lock, Mode mode)
        : lock(lock), locked(mode == Read ? ReadLockRanked(lock) : WriteLockRanked(lock))
    {
    }
    ~SessionLock() { Unlock(); }
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;
    bool Locked() const { return locked; }
    void Unlock()
    {
        if (locked)
            UnlockRanked(lock);
        locked = false;
    }

private:
    PAL::RWLockHandle lock;
    bool locked;
};
} // namespace Network
