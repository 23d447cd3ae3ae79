/*
 * Implements the rectangle arithmetic of the collision code, with y growing upward, and the stored
 * form of a rectangle. Overlap, intersection and union compare edges directly and expect
 * well-formed input. The transform turns a rectangle about its local origin, takes the
 * axis-aligned hull and then moves it. No state is kept between calls.
 */
#include "collision/Collision_Utilities.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Matrix3.h"

namespace Collision2D
{
namespace
{
// Starting value for the hull search, plus for the minima and minus for the maxima, so turned
// corners are expected to lie between the two.
constexpr float kHullSeed = 99999.0f;

// Both ends count as inside; a NaN is never within.
bool Within(float value, float low, float high)
{
    return low <= value && value <= high;
}

// Truncation toward zero without undefined behaviour for values beyond int.
bool TruncatedAboveZero(float value)
{
    return value >= 1.0f;
}
} // namespace

void ZemRect::Write(Core::File& file) const
{
    file.WriteFloat(top);
    file.WriteFloat(left);
    file.WriteFloat(right);
    file.WriteFloat(bottom);
}

bool ZemRect::Read(Core::File& file)
{
    // All 16 bytes are asked for at once, so a short stream cannot leave a mix of old and new
    // edges.
    if (!file.CanRead(16))
    {
        *this = ZemRect();
        return false;
    }
    top = file.ReadFloat();
    left = file.ReadFloat();
    right = file.ReadFloat();
    bottom = file.ReadFloat();
    return !file.HasFailed();
}

bool RectanglesOverlap(const ZemRect& a, const ZemRect& b)
{
    // Either b has an edge inside a, or b spans a completely. With a from 0 to 10 and b from -5 to
    // 15 neither edge of b is inside, and only the last case finds the overlap.
    bool xOverlap = Within(b.right, a.left, a.right) || Within(b.left, a.left, a.right) ||
                    (b.left <= a.left && a.right <= b.right);
    bool yOverlap = Within(b.bottom, a.bottom, a.top) || Within(b.top, a.bottom, a.top) ||
                    (b.bottom <= a.bottom && a.top <= b.top);
    return xOverlap && yOverlap;
}

bool IntersectRectangles(const ZemRect& a, const ZemRect& b, ZemRect& out)
{
    // Each edge is computed from the same edge of a and b alone, so out may be one of the inputs.
    // Disjoint input gives an inverted result: 0 to 4 against 6 to 9 leaves left 6, right 4 and a
    // width of -2.
    out.right = std::min(a.right, b.right);
    out.bottom = std::max(a.bottom, b.bottom);
    out.left = std::max(a.left, b.left);
    out.top = std::min(a.top, b.top);
    float width = out.right - out.left;
    float height = out.top - out.bottom;
    // An integer truncated from a float is above 0 exactly when the float is
    // at least 1 (NaN included as no).
    return TruncatedAboveZero(width) && TruncatedAboveZero(height);
}

void UniteRectangles(const ZemRect& a, const ZemRect& b, ZemRect& out)
{
    out.top = std::max(a.top, b.top);
    out.bottom = std::min(a.bottom, b.bottom);
    out.left = std::min(a.left, b.left);
    out.right = std::max(a.right, b.right);
}

void TransformRectangle(const ZemRect& local, ZemRect& out, float x, float y, float degrees)
{
    if (degrees == 0.0f || degrees == 360.0f)
    {
        out = local;
    }
    else
    {
        // The rotation of the math library, so that rectangles and shapes
        // turn with the same numbers.
        Math::Matrix3 rotation = Math::Matrix3::Rotation(degrees);
        // All four corners are needed, as any of them can become the outermost one. They are
        // copied before out is written, so local and out may be the same rectangle.
        const Math::Point2D corners[4] = {
            Math::Point2D(local.right, local.top), Math::Point2D(local.left, local.top),
            Math::Point2D(local.left, local.bottom), Math::Point2D(local.right, local.bottom)};
        float minX = kHullSeed;
        float minY = kHullSeed;
        float maxX = -kHullSeed;
        float maxY = -kHullSeed;
        for (const Math::Point2D& corner : corners)
        {
            Math::Point2D turned = Math::Matrix3::TransformPoint(rotation, corner);
            float rx = turned.x;
            float ry = turned.y;
            if (rx < minX)
                minX = rx;
            if (ry < minY)
                minY = ry;
            if (rx > maxX)
                maxX = rx;
            if (ry > maxY)
                maxY = ry;
        }
        out.left = minX;
        out.bottom = minY;
        out.right = maxX;
        out.top = maxY;
    }
    // Moving comes after turning, which keeps the local origin as the pivot: left 0 and right 2
    // turned by 180 degrees give about -2 and 0, and x = 10 then gives 8 and 10.
    out.left += x;
    out.right += x;
    out.top += y;
    out.bottom += y;
}
} // namespace Collision2D
