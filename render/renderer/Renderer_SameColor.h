#pragma once

#include "foundation/math/Math_Vector4D.h"

namespace Renderer
{
// Colours of two states match only when every channel is exactly equal: a
// state that compares equal must set exactly what the other one sets.
inline bool SameColor(const Math::Vector4D& a, const Math::Vector4D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace Renderer
