/*
 * Builds repeatable noise in three layers: a hash gives each lattice point a fixed value, value
 * noise blends the four points around a position, and fractal noise sums finer and fainter copies.
 * No state is kept, so results depend only on the arguments.
 */
#include "tools/content/Content_Random.h"

#include <cmath>

namespace Content
{
float LatticeHash(int x, int y, uint32_t seed)
{
    uint32_t h =
        seed * 0x27D4EB2Du ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return (h >> 8) * (1.0f / 16777216.0f);
}

float ValueNoise(float x, float y, uint32_t seed, int period)
{
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // The second modulo handles negative cells: with period 8, -1 becomes 7.
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    float a = LatticeHash(wrap(ix), wrap(iy), seed);
    float b = LatticeHash(wrap(ix + 1), wrap(iy), seed);
    float c = LatticeHash(wrap(ix), wrap(iy + 1), seed);
    float d = LatticeHash(wrap(ix + 1), wrap(iy + 1), seed);
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float FractalNoise(float x, float y, int octaves, uint32_t seed, int period)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i)
    {
        sum += amp * ValueNoise(x, y, seed + i * 7919u, period);
        norm += amp;
        x *= 2;
        y *= 2;
        // Doubles with the coordinates so every octave still tiles over the original span. octaves
        // must be at least 1, or norm stays zero.
        period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}
} // namespace Content
