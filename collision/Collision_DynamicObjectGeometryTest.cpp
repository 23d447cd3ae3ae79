// The geometric pair test: shape-pair tests by case, the contact pose of
// both objects at the earliest contact, and the commit of both results.
#include <algorithm>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_SweepProtocol.h"

namespace Collision2D
{
namespace
{
// Writes into the entry that is still open in the object's results, so it can run before or after
// the shape tests but must come before Finish advances the entry. The time t runs over the
// object's whole motion of the step, not over one sub-step.
void SetPoseAt(DynamicObject& object, float t)
{
    DGEO_C& entry = object.GetCollisionResults()->CurrentDynamicGeometry();
    entry.contactPosition = object.ContactPositionAt(t);
    entry.contactOrientation = object.ContactOrientationAt(t);
}

// Serves objects that did not move: their old and current pose are equal, so no contact time is
// needed.
void SetOldPose(DynamicObject& object)
{
    DGEO_C& entry = object.GetCollisionResults()->CurrentDynamicGeometry();
    entry.contactPosition = object.GetOldPosition();
    entry.contactOrientation = object.GetOldOrientation();
}

// Names each object's partner in its entry and commits both entries.
void Finish(DynamicObject& self, DynamicObject& other, uint8_t layerIndex)
{
    DGEO_C& selfEntry = self.GetCollisionResults()->CurrentDynamicGeometry();
    DGEO_C& otherEntry = other.GetCollisionResults()->CurrentDynamicGeometry();
    // Each entry names the partner, not its own object: the partner's list index shifted by the
    // base for dynamic objects, with the partner's z.
    selfEntry.id = EncodeCollisionHandle(static_cast<uint32_t>(other.GetListIndex()) + kDynamicObjectBase,
                                         layerIndex, other.GetZCollision());
    selfEntry.otherOwner = other.GetOwner();
    otherEntry.id = EncodeCollisionHandle(static_cast<uint32_t>(self.GetListIndex()) + kDynamicObjectBase,
                                          layerIndex, self.GetZCollision());
    otherEntry.otherOwner = self.GetOwner();
    // Advancing commits the entries, so it comes last; after it CurrentDynamicGeometry no longer
    // refers to the entries filled above.
    self.GetCollisionResults()->NextDynamicGeometry();
    other.GetCollisionResults()->NextDynamicGeometry();
}
} // namespace

void DynamicObject::TestDynamicGeometry(DynamicObject& other, uint8_t layerIndex)
{
    if (moved && other.moved)
    {
        // The finer division of the two serves both objects, so neither covers more per sub-step
        // than its own count asked for. With 3 and 8 sub-steps both use 8, each 0.125 of the
        // motion.
        const int32_t n = std::max(interpolationSteps, other.interpolationSteps);
        if (n < 1)
            return;
        const float stepLength = 1.0f / static_cast<float>(n);
        for (int32_t step = 1; step <= n; ++step)
        {
            const float k = static_cast<float>(step);
            // Starts beyond 1, the end of a sub-step. Each object keeps its own fraction, which is
            // handed to all four tests before HitTime uses it.
            float thisFraction = 2.0f;
            float otherFraction = 2.0f;
            bool thisHit = false;
            bool otherHit = false;
            auto run = [&](auto&& test)
            {
                // Fresh flags for each test, merged by "or" afterwards, so a later test without a
                // hit cannot clear an earlier one.
                bool a = false;
                bool b = false;
                test(a, b);
                thisHit = thisHit || a;
                otherHit = otherHit || b;
            };
            run(
                [&](bool& a, bool& b) {
                    TestSegmentsSegmentsBothMoving(other, layerIndex, stepLength, k, thisFraction,
                                                   otherFraction, n, a, b);
                });
            run(
                [&](bool& a, bool& b) {
                    TestSegmentsCirclesBothMoving(other, layerIndex, stepLength, k, thisFraction,
                                                  otherFraction, n, a, b);
                });
            run(
                [&](bool& a, bool& b)
                {
                    // The same test with the roles exchanged covers the partner's segments against
                    // the own circles. Fractions and flags are exchanged too, so thisHit still
                    // speaks of this object.
                    other.TestSegmentsCirclesBothMoving(*this, layerIndex, stepLength, k, otherFraction,
                                                        thisFraction, n, b, a);
                });
            run(
                [&](bool& a, bool& b) {
                    TestCirclesCirclesBothMoving(other, layerIndex, stepLength, k, thisFraction,
                                                 otherFraction, a, b);
                });
            // Sub-steps count from 1, so step 3 of 4 starts at 2 * 0.25 = 0.5 of the motion.
            const float t0 = (k - 1.0f) * stepLength;
            if (thisHit)
            {
                const float tHit = Sweep::HitTime(t0, stepLength, thisFraction);
                SetPoseAt(*this, tHit);
                // When only one side reports a hit, the partner is posed at the same time, so both
                // contact poses belong to one instant.
                if (!otherHit)
                    SetPoseAt(other, tHit);
            }
            if (otherHit)
            {
                const float tHit = Sweep::HitTime(t0, stepLength, otherFraction);
                SetPoseAt(other, tHit);
                if (!thisHit)
                    SetPoseAt(*this, tHit);
            }
            if (thisHit || otherHit)
            {
                // The first sub-step with a hit ends the test; later ones are not looked at, which
                // keeps the contact the earliest.
                Finish(*this, other, layerIndex);
                return;
            }
        }
        return;
    }

    if (moved)
    {
        const int32_t n = interpolationSteps;
        if (n < 1)
            return;
        const float stepLength = 1.0f / static_cast<float>(n);
        for (int32_t step = 1; step <= n; ++step)
        {
            const float k = static_cast<float>(step);
            float fraction = 2.0f;
            // All four run, in this order, whatever the earlier ones found.
            const bool a = TestSegmentsSegmentsSwept(other, layerIndex, stepLength, k, fraction);
            const bool b = TestSegmentsCirclesSwept(other, layerIndex, stepLength, k, fraction);
            const bool c = TestCirclesSegmentsSwept(other, layerIndex, stepLength, k, fraction);
            const bool d = TestCirclesCirclesSwept(other, layerIndex, stepLength, k, fraction);
            if (a || b || c || d)
            {
                SetPoseAt(*this, Sweep::HitTime((k - 1.0f) * stepLength, stepLength, fraction));
                SetOldPose(other);
                Finish(*this, other, layerIndex);
                return;
            }
        }
        return;
    }

    if (!updateOnIdle)
        return;
    // The results are kept in separate variables because each test also records its contacts;
    // joining the calls with || would skip the rest after the first hit.
    const bool a = TestSegmentsSegmentsIdle(other, layerIndex);
    const bool b = TestSegmentsCirclesIdle(other, layerIndex);
    const bool c = TestCirclesSegmentsIdle(other, layerIndex);
    const bool d = TestCirclesCirclesIdle(other, layerIndex);
    if (a || b || c || d)
    {
        SetOldPose(*this);
        SetOldPose(other);
        Finish(*this, other, layerIndex);
    }
}
} // namespace Collision2D
