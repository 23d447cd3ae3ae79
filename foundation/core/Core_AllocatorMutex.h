#pragma once

#include <pthread.h>

namespace Core
{
// Made by Core start-up through the allocator's own thread manager and
// published; withdrawn and destroyed by the last shut-down. Null meanwhile,
// and the allocator then runs without locking.
void CreateAllocatorMutex();
void DestroyAllocatorMutex();
pthread_mutex_t* GetAllocatorMutex();
} // namespace Core
