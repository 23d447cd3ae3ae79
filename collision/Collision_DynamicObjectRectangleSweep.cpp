// The rectangle sweep between two dynamic objects, and the choice of the
// pair test the layer runs for an object and its candidate.
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Handle.h"

namespace Collision2D
{
namespace
{
// The world rectangle of the object's current frame at sub-step t; also
// leaves the collision origin at t in stepPosition.
void PlaceAt(DynamicObject& object, float t, Math::Point2D& stepPosition, ZemRect& stepRectangle)
{
    stepPosition = object.PositionAt(Math::Point2D(0.0f, 0.0f), t);
    TransformRectangle(object.GetBoundingRectangle(), stepRectangle, stepPosition.x, stepPosition.y,
                       object.OrientationAt(t));
}

CollisionHandle HandleOf(const DynamicObject& object, uint8_t layerIndex)
{
    return EncodeCollisionHandle(kDynamicObjectBase + static_cast<uint32_t>(object.GetListIndex()),
                                 layerIndex, object.GetZCollision());
}
} // namespace

// Samples both objects at the same fractions of the step and stops at the first sample where their
// rectangles overlap. The two entries written then mirror each other: the intersection is shared,
// while each entry holds its own object's pose and the handle and owner of the opposite object.
void DynamicObject::TestDynamicRectangle(DynamicObject& other, uint8_t layerIndex)
{
    // The finer subdivision serves both objects: counts of 2 and 5 give five samples, 0.2 apart.
    const int32_t n =
        interpolationSteps > other.interpolationSteps ? interpolationSteps : other.interpolationSteps;
    // Keeps the division below from running with zero when neither object has sub-steps; no entry
    // is written then.
    if (n < 1)
        return;
    const float stepLength = 1.0f / static_cast<float>(n);
    // Counting from 1 leaves the pose at t = 0 untested; the last sample is the end of the step.
    for (int32_t k = 1; k <= n; ++k)
    {
        const float t = static_cast<float>(k) * stepLength;
        PlaceAt(*this, t, stepPosition, stepBoundingRectangle);
        PlaceAt(other, t, other.stepPosition, other.stepBoundingRectangle);
        ZemRect intersection;
        if (!IntersectRectangles(stepBoundingRectangle, other.stepBoundingRectangle, intersection))
            continue;

        CollisionResults& mine = *GetCollisionResults();
        BRECT_C& entry = mine.boundingRectangles[static_cast<size_t>(mine.currentBoundingRectanglesNumber)];
        entry.rectangleIntersection = intersection;
        entry.id = HandleOf(other, layerIndex);
        entry.contactPosition = stepPosition;
        entry.contactOrientation = orientationDelta * t + oldOrientation;
        entry.otherOwner = other.owner;

        CollisionResults& theirs = *other.GetCollisionResults();
        BRECT_C& otherEntry =
            theirs.boundingRectangles[static_cast<size_t>(theirs.currentBoundingRectanglesNumber)];
        otherEntry.rectangleIntersection = intersection;
        otherEntry.id = HandleOf(*this, layerIndex);
        otherEntry.contactPosition = other.stepPosition;
        otherEntry.contactOrientation = other.orientationDelta * t + other.oldOrientation;
        otherEntry.otherOwner = owner;

        // Both entries are filled before either list moves on, because they were addressed through
        // the current numbers.
        mine.NextBoundingRectangle();
        theirs.NextBoundingRectangle();
        return;
    }
}

// The result depends on which object is the tested one: type 1 against type 2 gives the geometry
// test, but type 2 against type 1 gives none. A tested type 0 gets the rectangle test whatever the
// candidate is.
DynamicPairTest ChooseDynamicPairTest(const DynamicObject& tested, const DynamicObject& candidate)
{
    switch (tested.GetCollisionType())
    {
    case 0:
        return PAIR_TEST_RECTANGLE;
    case 1:
        return candidate.GetCollisionType() != 0 ? PAIR_TEST_GEOMETRY : PAIR_TEST_RECTANGLE;
    default:
        return PAIR_TEST_NONE;
    }
}
} // namespace Collision2D
