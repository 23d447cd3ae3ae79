/*
 * Steps one shared 32-bit state, so restoring a saved state replays the same sequence.
 */
#include "foundation/core/Core_Random.h"

namespace Core
{
namespace
{
uint32_t randomState = 1;
}

void RandomSeed(uint32_t seed)
{
    randomState = seed;
}

int32_t RandomNext()
{
    // Unsigned arithmetic wraps modulo 2^32; from state 1 the result is 16838.
    randomState = randomState * 1103515245u + 12345u;
    return static_cast<int32_t>((randomState >> 16) & 0x7FFFu);
}

uint32_t GetRandomState()
{
    return randomState;
}

void SetRandomState(uint32_t state)
{
    randomState = state;
}
} // namespace Core
