#pragma once

#include "foundation/math/Math_Matrix3.h"
#include "foundation/math/Math_Point2D.h"

namespace Collision2D
{
// Cosine and sine of a turn by degrees as Math::Matrix3::Rotation computes
// them (its elements 0 and 3), so that every pose the collision engine builds
// turns with the same numbers. The last angle asked is remembered per
// thread: the sweeps ask for one angle many times in a row.
void RotationOf(float degrees, float& cosine, float& sine);

// The transform of an object's local shapes at a pose: a local point p lands
// at position + center + R(degrees) (p - center). Every element equals, bit
// for bit, that of Translation(position + center) x Rotation(degrees) x
// Translation(-center) multiplied by Math::Matrix3: with finite inputs the
// terms that are a finite number times an exact 0 add nothing to sums that
// start from 0 + x, so they are left out; other inputs take the products.
Math::Matrix3 PoseTransform(const Math::Point2D& position, const Math::Point2D& center, float degrees);
} // namespace Collision2D
