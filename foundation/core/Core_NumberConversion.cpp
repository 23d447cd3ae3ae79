/*
 * Reduces doubles to 32-bit integers, the signed form reusing the unsigned one.
 */
#include "foundation/core/Core_NumberConversion.h"

#include <cmath>

namespace Core
{
uint32_t ToUInt32(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return 0;
    double truncated = std::trunc(value);
    double reduced = std::fmod(truncated, 4294967296.0);
    // fmod keeps the sign of its input: -1 stays -1 and becomes 4294967295 here.
    if (reduced < 0)
        reduced += 4294967296.0;
    return static_cast<uint32_t>(reduced);
}

int32_t ToInt32(double value)
{
    return static_cast<int32_t>(ToUInt32(value));
}
} // namespace Core
