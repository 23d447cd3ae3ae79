#pragma once

// The two halves of a segment meeting a circle over one sub-step, shared by
// the tests between two moving objects, against an object that did not
// move and against static shapes: the segment moving into the circle
// (circle contacts for the segment's object) and the circle moving onto
// the segment (segment contacts for the circle's object).

#include <cstdint>

#include "collision/Collision_SweepProtocol.h"
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

namespace Collision2D
{
class DynamicObject;

namespace SegmentCircle
{
using Sweep::AsPoint;

// One segment of the segment's object at the end of the sub-step and one
// circle of the other object, with what both sides of the test read.
struct SegmentCirclePair
{
    const DynamicObject* segmentObject = nullptr;
    const DynamicObject* circleObject = nullptr;
    Math::Point2D a1, b1;
    Math::Vector2D e;      // a1 -> b1 normalised
    Math::Vector2D normal; // left normal of the segment
    Math::Point2D w;       // circle centre at the start of the sub-step
    float r = 0.0f;
    Math::Point2D w1;   // at the end of the sub-step
    Math::Point2D wEnd; // at the end of the step
    Math::Point2D p1;   // segment object's step position
    Math::Point2D q1;   // circle object's step position
    float stepLength = 0.0f;
    float carryTime = 0.0f; // from the end of the sub-step to the end of the step
    uint32_t segmentUserId = 0;
    uint32_t circleUserId = 0;

    Math::Circle2D CircleAtStart() const { return Math::Circle2D(w, r); }
    // A point of the segment carried from the end of the sub-step to the end
    // of the step.
    Math::Point2D Carry(const Math::Point2D& x) const
    {
        return segmentObject->MotionAt(AsPoint(x - p1), carryTime) + p1;
    }
    // A point of the segment taken back over the sub-step, as an offset
    // from the segment object's step position.
    Math::Point2D Back(const Math::Point2D& offset) const
    {
        return segmentObject->InverseMotionAt(offset, stepLength);
    }
};

// The segment moving into the circle: reads the segment's object (motion,
// p1, carry) and the circle at the start of the sub-step.
void SegmentSide(const SegmentCirclePair& pair, Sweep::Side& side);
// The circle moving onto the segment: reads the circle's object (motion,
// q1, w, w1, wEnd) and the segment as it stands at the end of the sub-step.
void CircleSide(const SegmentCirclePair& pair, Sweep::Side& side);
} // namespace SegmentCircle
} // namespace Collision2D
