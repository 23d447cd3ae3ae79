#pragma once

// A circle moving over one sub-step toward a circle held still: shared by
// the circle tests between two moving objects, against an object that did
// not move and against static circles.

#include <cstdint>

#include "collision/Collision_SweepProtocol.h"
#include "foundation/math/Math_Point2D.h"

namespace Collision2D::CircleSweep
{
// One half of a circle pair: a circle moving from start to end over the
// sub-step toward a target circle held still, with records for the moving
// circle's object.
struct CircleApproach
{
    Math::Point2D start;
    Math::Point2D end;
    float radius = 0.0f;
    Math::Point2D target;
    float targetRadius = 0.0f;
    // Where the moving circle is taken to be for the depth of a crossing and
    // of a resting contact.
    Math::Point2D crossingReference;
    Math::Point2D restingReference;
    uint32_t userId = 0;
    uint32_t targetUserId = 0;
};

// Records the first touch within the sub-step, or a resting contact of
// circles that already overlap, as circle contacts of the side.
void Approach(const CircleApproach& c, Sweep::Side& side);
} // namespace Collision2D::CircleSweep
