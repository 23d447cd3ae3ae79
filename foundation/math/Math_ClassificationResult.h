#pragma once

#include <cstdint>

namespace Math
{
// The one vocabulary of answers shared by every geometric test: point and box
// against planes and the frustum, and the 2D shape tests. The values are
// fixed because scripts and the collision records see them as integers.
enum ClassificationResult : int32_t
{
    INTERSECT = 0, // one meeting point (also: on the circle/plane, box partly inside, line meets circle)
    NO_INTERSECTION = 1,  // no meeting point within the shapes' extents
    OUTSIDE = 2,          // outside, or two circles apart
    INSIDE = 3,           // inside, or this circle inside the other
    IN_FRONT = 8,         // in front of a plane
    BEHIND = 9,           // behind a plane
    TANGENT = 13,         // touches a circle in one point
    ONE_POINT = 14,       // crosses a circle's boundary once within its extent
    TWO_POINTS = 15,      // crosses it twice
    COINCIDENT = 19,      // collinear overlap, the same line, or the same circle
    PARALLEL = 20,        // parallel and apart
    COLLINEAR_APART = 21, // on one line without overlapping
    OVERLAP_SEGMENT = 22, // two collinear rays overlap between their origins
    OVERLAP_RAY = 23,     // two collinear rays overlap in a ray
    CONTAINS = 26,        // this circle contains the other
    INNER_TANGENT = 27,   // two circles touch from inside
    OUTER_TANGENT = 28    // two circles touch from outside
};
} // namespace Math
