#pragma once

// The sweep of one moving segment against one target segment over a
// sub-step, shared by the segment tests between two moving objects and
// against an object that did not move.

#include <cstdint>

#include "collision/Collision_SweepProtocol.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

namespace Collision2D
{
class DynamicObject;

namespace Sweep
{
// The moving segment: its end points at the start (a0, b0) and the end
// (a1, b1) of the sub-step, its left normal at the start, its local end
// points, and the motion of its object.
struct MovingSegment
{
    const DynamicObject* object = nullptr;
    Math::Point2D a0, b0, a1, b1;
    Math::Vector2D normal;
    Math::Point2D localA, localB;
    // The object's collision origin at the start of the sub-step, and its
    // step position (at the end of the sub-step).
    Math::Point2D start;
    Math::Point2D stepPosition;
    float stepLength = 0.0f;
    // Time from the start of the sub-step to the end of the whole step.
    float rest = 0.0f;
    uint32_t userId = 0;
};

// The target segment from c to d, taken as standing still during the
// sub-step, with its left normal.
struct TargetSegment
{
    Math::Point2D c, d;
    Math::Vector2D normal;
    uint32_t userId = 0;
};

// Probes the end points of both segments for crossings and resting
// contacts and records the earliest contact into the side's line-segment
// list.
void SweepSegment(const MovingSegment& mover, const TargetSegment& target, Side& side);
} // namespace Sweep
} // namespace Collision2D
