#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "collision/Collision_Handle.h"
#include "foundation/math/Math_Point2D.h"

namespace Collision2D
{
class CollisionEngine;
}

namespace Zemira
{
// The fixed walls and pillars of one layer as its static collision text
// gives them. The text is read token by token, whitespace of any kind
// separating tokens:
//
//   word  N  N x (x1 c y1 c x2 c y2 c z c id)  word  M  M x (x c y c r c z c id)
//
// The words are not used; c is one separator character of any kind (read and
// dropped; whitespace before it is skipped); the numbers are floats, id an
// unsigned 32-bit decimal. z is truncated toward zero and its low 8 bits kept
// (2.9 gives 2, 300 gives 44, -1 gives 255).
struct StaticSegmentRecord
{
    Math::Point2D start;
    Math::Point2D end;
    uint8_t z = 0;
    uint32_t userId = 0;
};

struct StaticCircleRecord
{
    Math::Point2D center;
    float radius = 0.0f;
    uint8_t z = 0;
    uint32_t userId = 0;
};

struct StaticCollisionText
{
    std::vector<StaticSegmentRecord> segments;
    std::vector<StaticCircleRecord> circles;
};

// Reading stops at the first token that cannot be read; every record read
// whole before it is kept. A count that cannot be read, or a negative one,
// counts as 0.
StaticCollisionText ParseStaticCollisionText(std::string_view text);
// The file at an engine path; false (and nothing read) when it cannot be
// opened.
bool ReadStaticCollisionText(const char* path, StaticCollisionText& out);

// Make one static shape and hand it to a collision layer at position (0, 0);
// the handle, or 0 when the layer refuses it (the shape is then deleted).
Collision2D::CollisionHandle AddStaticLineSegmentTo(Collision2D::CollisionEngine& engine, uint8_t layer,
                                                    const Math::Point2D& start, const Math::Point2D& end,
                                                    uint8_t z, uint32_t userId);
Collision2D::CollisionHandle AddStaticCircleTo(Collision2D::CollisionEngine& engine, uint8_t layer,
                                               const Math::Point2D& center, float radius, uint8_t z,
                                               uint32_t userId);
} // namespace Zemira
