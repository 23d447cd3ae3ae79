#include "collision/Collision_WrittenReserves.h"

#include <algorithm>

namespace Collision2D
{
namespace
{
thread_local int asNeeded = 0;
} // namespace

WrittenReserves::AsNeeded::AsNeeded()
{
    ++asNeeded;
}

WrittenReserves::AsNeeded::~AsNeeded()
{
    --asNeeded;
}

int32_t WrittenReserves::Of(int32_t reserve, int32_t count)
{
    // Never more than the list has.
    return asNeeded == 0 ? reserve : std::min(reserve, count + 1);
}
} // namespace Collision2D
