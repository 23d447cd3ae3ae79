/*
 * Stores the emitter shapes and picks where a new particle starts and which way it leaves. Each
 * GetPositionAndDirection draws random numbers, places a point on or in its shape and gives a
 * direction, without using the time step. The circle and disk share a stored centre and radius,
 * and the two rectangles share four stored corners and the choice of a side. Each Save writes the
 * base emitter first and then the shape, and its Load reads them back in the same order.
 */
#include "framework/particles/Zemira_ShapeEmitters.h"

#include <cmath>

#include "foundation/core/Core_File.h"
#include "framework/loop/Zemira_Random.h"

namespace Zemira
{
namespace
{
constexpr float kFullTurn = 6.2831855f;

// The direction at an angle in radians, of length 1: 0 gives (1, 0) and a quarter turn gives about
// (0, 1).
Math::Vector2D UnitAt(float radians)
{
    return Math::Vector2D(std::cos(radians), std::sin(radians));
}
} // namespace

void PointEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    // The point goes before the angles, although the class declares it after them; Load follows
    // the file's order.
    position.Write(file);
    file.WriteFloat(minAngle);
    file.WriteFloat(maxAngle);
}

void PointEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    position.Read(file);
    minAngle = file.ReadFloat();
    maxAngle = file.ReadFloat();
}

void PointEmitter::GetPositionAndDirection(float, Math::Point2D& outPosition, Math::Vector2D& outDirection)
{
    outPosition = position;
    // The angle is drawn in degrees and then converted: 90 * 0.0174533 is about 1.5708, which
    // gives about (0, 1).
    outDirection = UnitAt(RandomFloat(minAngle, maxAngle) * kRadiansPerDegree);
}

void LineEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    start.Write(file);
    end.Write(file);
}

void LineEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    start.Read(file);
    end.Read(file);
}

void LineEmitter::GetPositionAndDirection(float, Math::Point2D& outPosition, Math::Vector2D& outDirection)
{
    const float t = RandomFloat(0.0f, 1.0f);
    // From (0, 0) to (10, 0) with t = 0.25, the point is (2.5, 0), and the normal (0, 10) is
    // scaled to (0, 1).
    const Math::Vector2D d = end - start;
    outPosition = start + d * t;
    outDirection = Math::Vector2D(-d.y, d.x);
    outDirection.Normalize();
}

void RoundEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    centre.Write(file);
    file.WriteFloat(radius);
}

void RoundEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    centre.Read(file);
    radius = file.ReadFloat();
}

void CircleEmitter::GetPositionAndDirection(float, Math::Point2D& outPosition, Math::Vector2D& outDirection)
{
    // One draw serves both results, so the particle leaves straight out from the point where it
    // starts.
    const Math::Vector2D u = UnitAt(RandomFloat(0.0f, kFullTurn));
    outPosition = centre + u * radius;
    outDirection = u;
}

void DiskEmitter::GetPositionAndDirection(float, Math::Point2D& outPosition, Math::Vector2D& outDirection)
{
    // Distance first, then angle. Separate statements fix that order, which a single expression
    // might not.
    const float r = RandomFloat(0.0f, radius);
    const Math::Vector2D u = UnitAt(RandomFloat(0.0f, kFullTurn));
    outPosition = centre + u * r;
    outDirection = u;
}

// For (10, 20, 100, 50) the corners are (10, 20), (110, 20), (110, 70) and (10, 70).
BoxEmitter::BoxEmitter(float x, float y, float width, float height)
    : corners{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}
{
}

int32_t BoxEmitter::DrawSide()
{
    return RandomInt(3);
}

Math::Vector2D BoxEmitter::SideDirection(int32_t side)
{
    static const Math::Vector2D directions[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
    // The mask keeps the index within the table: 4 wraps to 0.
    return directions[side & 3];
}

void BoxEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    for (const Math::Point2D& corner : corners)
        corner.Write(file);
}

void BoxEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    for (Math::Point2D& corner : corners)
        corner.Read(file);
}

void RectangleEmitter::GetPositionAndDirection(float, Math::Point2D& outPosition,
                                               Math::Vector2D& outDirection)
{
    const int32_t side = DrawSide();
    const Math::Point2D& from = corners[side];
    // The mask closes the outline: side 3 runs from corner 3 back to corner 0.
    const Math::Point2D& to = corners[(side + 1) & 3];
    const float t = RandomFloat(0.0f, 1.0f);
    outPosition = from + (to - from) * t;
    outDirection = SideDirection(side);
}

void FilledRectangleEmitter::GetPositionAndDirection(float, Math::Point2D& outPosition,
                                                     Math::Vector2D& outDirection)
{
    const int32_t side = DrawSide();
    // Corners 0 and 1 span the width, 0 and 3 the height. The side is drawn before x and y, and
    // naming both values keeps their draws in order, since the order of evaluating arguments is
    // unspecified.
    const float x = RandomFloat(corners[0].x, corners[1].x);
    const float y = RandomFloat(corners[0].y, corners[3].y);
    outPosition = Math::Point2D(x, y);
    outDirection = SideDirection(side);
}
} // namespace Zemira
