#pragma once

#include <cstdint>

namespace Collision2D
{
// The collision engine's process-wide values. CollisionEngine::Clear restarts
// the layer counter and the three id counters; the maximum interpolation value
// survives it.
class EngineState
{
public:
    // The next layer index handed out by CollisionEngine::AddLayer.
    static uint8_t GetLayerCounter();
    static void SetLayerCounter(uint8_t value);

    // Id counters of static circles, static line segments and tile maps. A
    // new object takes the current value and the counter moves on; it stops
    // one past the last id that fits the kind's handle range, and an object
    // with that id is refused by the layers.
    static int32_t TakeStaticCircleId();
    static int32_t TakeStaticLineSegmentId();
    static int32_t TakeTileMapId();
    static int32_t GetStaticCircleIdCounter();
    static int32_t GetStaticLineSegmentIdCounter();
    static int32_t GetTileMapIdCounter();
    // Counter values read from a file; false (counter unchanged) when the value
    // lies outside 1 to one past the last id of the kind.
    static bool SetStaticCircleIdCounter(int32_t value);
    static bool SetStaticLineSegmentIdCounter(int32_t value);
    static bool SetTileMapIdCounter(int32_t value);

    // Caps the sub-step count of every dynamic object; initially 20.
    static int32_t GetMaximumInterpolationValue();
    // Keeps values of 2 and above; smaller ones leave the value as it was.
    static bool SetMaximumInterpolationValue(int32_t value);

    // Layer counter 0, id counters 1.
    static void ResetCounters();
};
} // namespace Collision2D
