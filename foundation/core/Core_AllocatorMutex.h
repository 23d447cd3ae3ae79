#pragma once

#include <pthread.h>

namespace Core
{
// Published by Core start-up and withdrawn by shut-down; null meanwhile.
void PublishAllocatorMutex(pthread_mutex_t* mutex);
pthread_mutex_t* GetAllocatorMutex();
} // namespace Core
