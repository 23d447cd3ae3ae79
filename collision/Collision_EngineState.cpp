/*
 * Holds the numbering and the interpolation limit that all collision engines in the process share.
 * The values are plain file-level variables without locking, so callers must not change them from
 * several threads at once. Ids are handed out upwards from 1, and the setters refuse values
 * outside the range the counters can reach by themselves.
 */
#include "collision/Collision_EngineState.h"

#include "collision/Collision_Handle.h"

namespace Collision2D
{
namespace
{
uint8_t layerCounter = 0;
int32_t staticCircleIdCounter = 1;
int32_t staticLineSegmentIdCounter = 1;
int32_t tileMapIdCounter = 1;
int32_t maximumInterpolationValue = 20;

// Hands out ids up to maxId, then stays at maxId + 1. With a maxId of 10, the tenth call gives 10
// and each later one 11, so an id above the limit means none are left.
int32_t Take(int32_t& counter, int32_t maxId)
{
    int32_t id = counter;
    if (counter <= maxId)
        ++counter;
    return id;
}

bool SetCounter(int32_t& counter, int32_t value, int32_t maxId)
{
    // The value maxId + 1 is allowed because it is the used-up state that Take leaves behind.
    if (value < 1 || value > maxId + 1)
        return false;
    counter = value;
    return true;
}
} // namespace

uint8_t EngineState::GetLayerCounter()
{
    return layerCounter;
}

void EngineState::SetLayerCounter(uint8_t value)
{
    layerCounter = value;
}

int32_t EngineState::TakeStaticCircleId()
{
    return Take(staticCircleIdCounter, kMaxStaticCircleSlot);
}

int32_t EngineState::TakeStaticLineSegmentId()
{
    return Take(staticLineSegmentIdCounter, kMaxStaticLineSegmentSlot);
}

int32_t EngineState::TakeTileMapId()
{
    return Take(tileMapIdCounter, kMaxTileMapSlot);
}

int32_t EngineState::GetStaticCircleIdCounter()
{
    return staticCircleIdCounter;
}

int32_t EngineState::GetStaticLineSegmentIdCounter()
{
    return staticLineSegmentIdCounter;
}

int32_t EngineState::GetTileMapIdCounter()
{
    return tileMapIdCounter;
}

bool EngineState::SetStaticCircleIdCounter(int32_t value)
{
    return SetCounter(staticCircleIdCounter, value, kMaxStaticCircleSlot);
}

bool EngineState::SetStaticLineSegmentIdCounter(int32_t value)
{
    return SetCounter(staticLineSegmentIdCounter, value, kMaxStaticLineSegmentSlot);
}

bool EngineState::SetTileMapIdCounter(int32_t value)
{
    return SetCounter(tileMapIdCounter, value, kMaxTileMapSlot);
}

int32_t EngineState::GetMaximumInterpolationValue()
{
    return maximumInterpolationValue;
}

bool EngineState::SetMaximumInterpolationValue(int32_t value)
{
    if (value < 2)
        return false;
    maximumInterpolationValue = value;
    return true;
}

// The maximum interpolation value is a setting, not a counter, and keeps its value.
void EngineState::ResetCounters()
{
    layerCounter = 0;
    staticCircleIdCounter = 1;
    staticLineSegmentIdCounter = 1;
    tileMapIdCounter = 1;
}
} // namespace Collision2D
