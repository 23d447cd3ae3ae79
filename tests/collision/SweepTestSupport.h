#pragma once

// Helpers for the swept shape-pair tests: a compact text form of the
// contacts an object has under construction, and a small driver that runs
// the tests of sub-steps in the order the geometric pair test uses them.

#include <string>

#include "collision/Collision_DynamicObject.h"
#include "tests/collision/CollisionScenario.h"

namespace SweepTest
{
using Collision2D::DGEO_C;
using Collision2D::DynamicObject;
using Collision2D::ShapeContact_C;

inline DGEO_C& Current(DynamicObject& object)
{
    Collision2D::CollisionResults& results = *object.GetCollisionResults();
    return results.dynamicGeometries[static_cast<size_t>(results.currentDynamicGeometriesNumber)];
}

inline std::string Id(int32_t id)
{
    return id == Collision2D::kUnsetUserId ? "-" : std::to_string(id);
}

// "LNS (x, y)/(nx, ny) ... pen=p user=u lns=i cir=j" for one record.
inline std::string Format(const char* label, const ShapeContact_C& contact)
{
    using CollisionTest::FormatNumber;
    std::string text = label;
    for (int32_t i = 0; i < contact.numberOfIntersectedPoints && i < 4; ++i)
        text += " (" + FormatNumber(contact.contactPoint[i].x) + ", " +
                FormatNumber(contact.contactPoint[i].y) + ")/(" + FormatNumber(contact.normal[i].x) + ", " +
                FormatNumber(contact.normal[i].y) + ")";
    text += " pen=" + FormatNumber(contact.penetrationDistance) + " user=" + std::to_string(contact.userId) +
            " lns=" + Id(contact.myLineSegmentUserId[0]) + " cir=" + Id(contact.myCircleUserId[0]);
    return text;
}

// The contacts of the entry under construction, one line each, segment
// contacts first.
inline std::string Contacts(DynamicObject& object)
{
    const DGEO_C& entry = Current(object);
    std::string text;
    for (int32_t i = 0; i < entry.currentLineSegmentsNumber; ++i)
        text += Format("LNS", entry.lineSegments[static_cast<size_t>(i)]) + "\n";
    for (int32_t i = 0; i < entry.currentCirclesNumber; ++i)
        text += Format("CIR", entry.circles[static_cast<size_t>(i)]) + "\n";
    return text;
}

// One sub-step's shared state for a pair of moving objects.
struct SubStep
{
    float thisEarliest = 2.0f;
    float otherEarliest = 2.0f;
    bool thisHit = false;
    bool otherHit = false;
};

// The four tests of sub-step k of n for two moving objects, in order, each
// with fresh hit flags OR-ed into the sub-step's.
inline SubStep RunBothMoving(DynamicObject& a, DynamicObject& b, int32_t n, int32_t k)
{
    SubStep s;
    const float stepLength = 1.0f / static_cast<float>(n);
    const float kk = static_cast<float>(k);
    bool thisHit = false;
    bool otherHit = false;
    a.TestSegmentsSegmentsBothMoving(b, 0, stepLength, kk, s.thisEarliest, s.otherEarliest, n, thisHit,
                                     otherHit);
    s.thisHit |= thisHit;
    s.otherHit |= otherHit;
    thisHit = otherHit = false;
    a.TestSegmentsCirclesBothMoving(b, 0, stepLength, kk, s.thisEarliest, s.otherEarliest, n, thisHit,
                                    otherHit);
    s.thisHit |= thisHit;
    s.otherHit |= otherHit;
    thisHit = otherHit = false;
    b.TestSegmentsCirclesBothMoving(a, 0, stepLength, kk, s.otherEarliest, s.thisEarliest, n, otherHit,
                                    thisHit);
    s.thisHit |= thisHit;
    s.otherHit |= otherHit;
    thisHit = otherHit = false;
    a.TestCirclesCirclesBothMoving(b, 0, stepLength, kk, s.thisEarliest, s.otherEarliest, thisHit, otherHit);
    s.thisHit |= thisHit;
    s.otherHit |= otherHit;
    return s;
}
} // namespace SweepTest
