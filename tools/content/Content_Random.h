#pragma once
// Deterministic random numbers and noise: every asset draws from its own fixed
// seed, so the same source always writes the same bytes.
#include <cstdint>

namespace Content
{
class Random
{
public:
    explicit Random(uint64_t seed) : state(seed) {}

    uint32_t Next()
    {
        // SplitMix64: small, fast and the same on every platform.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // Uniform in [0, 1).
    float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hiInclusive)
    {
        return lo + static_cast<int>(Next() % static_cast<uint32_t>(hiInclusive - lo + 1));
    }

private:
    uint64_t state;
};

// Hash of a lattice point to [0, 1).
float LatticeHash(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1); period (when > 0) makes it tile every period cells.
float ValueNoise(float x, float y, uint32_t seed, int period = 0);
// Fractal sum of value noise, in [0, 1).
float FractalNoise(float x, float y, int octaves, uint32_t seed, int period = 0);
} // namespace Content
