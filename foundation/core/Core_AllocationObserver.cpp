/*
 * Holds the single process-wide allocation observer; setting one replaces the last, and null turns
 * observing off.
 */
#include "foundation/core/Core_AllocationObserver.h"

namespace Core
{
namespace Internal
{
std::atomic<AllocationObserver> allocationObserver{nullptr};
} // namespace Internal

void SetAllocationObserver(AllocationObserver observer)
{
    Internal::allocationObserver.store(observer, std::memory_order_relaxed);
}
} // namespace Core
