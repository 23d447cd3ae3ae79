#pragma once

#include <cstdint>

#include "collision/Collision_ScriptHooks.h"

namespace Core
{
class File;
}

namespace Collision2D
{
// The collision engine's axis-aligned rectangle, y growing upward: a
// well-formed rectangle has bottom <= top and left <= right.
class ZemRect
{
public:
    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    ZemRect() = default;
    ZemRect(float topEdge, float leftEdge, float rightEdge, float bottomEdge)
        : top(topEdge), left(leftEdge), right(rightEdge), bottom(bottomEdge)
    {
    }
    ZemRect(const ZemRect&) = default;
    ZemRect& operator=(const ZemRect&) = default;

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state) { Core::PushRecordToScript(state, this, "ZemRect"); }

    bool operator==(const ZemRect& other) const
    {
        return top == other.top && left == other.left && right == other.right && bottom == other.bottom;
    }

    // Four float32: top, left, right, bottom (16 bytes).
    void Write(Core::File& file) const;
    // False (and the file failed) on a short read; the rectangle is then zero.
    bool Read(Core::File& file);
};

// Overlap on both axes, edges included: rectangles that only touch overlap.
bool RectanglesOverlap(const ZemRect& a, const ZemRect& b);

// Writes the intersection to out in every case. True only when its width and
// its height, each truncated toward zero, are above 0: an overlap thinner
// than one unit is no intersection.
bool IntersectRectangles(const ZemRect& a, const ZemRect& b, ZemRect& out);

void UniteRectangles(const ZemRect& a, const ZemRect& b, ZemRect& out);

// The world rectangle of a local one turned by degrees about the local origin
// and moved by (x, y). Exactly 0 or 360 degrees skips the rotation; other
// angles (-360 and 720 included) rotate the four corners and take their hull.
void TransformRectangle(const ZemRect& local, ZemRect& out, float x, float y, float degrees);

// Truncation toward zero that saturates instead of overflowing; NaN gives 0.
inline int32_t TruncateToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
} // namespace Collision2D
