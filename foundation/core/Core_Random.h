#pragma once

#include <cstdint>

namespace Core
{
// The engine's one random generator (a linear congruential generator with
// 15-bit results, 0..32767). Bounding-volume colours, the framework's random
// functions and the jukebox shuffle all draw from it, in that order, and so
// do scripts' math.random and math.randomseed.
constexpr int32_t kRandomMax = 32767;
void RandomSeed(uint32_t seed);
int32_t RandomNext();
uint32_t GetRandomState();
void SetRandomState(uint32_t state);
} // namespace Core
