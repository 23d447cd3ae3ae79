/*
 * Gives new particles a start position and a direction from a shape: a point, line, circle, disk
 * or rectangle outline or area. Each answer comes from the shape's fields and fresh draws from the
 * framework's generator, and the time step is ignored. Save and Load run the ParticleEmitter part
 * first and then the shape's fields in one shared order, so a field added to one must be added at
 * the same place in the other.
 */
#include "framework/Zemira_ShapeEmitters.h"

#include <cmath>

#include "foundation/core/Core_File.h"
#include "framework/Zemira_Random.h"

namespace Zemira
{
namespace
{
constexpr float kRadiansPerDegree = 0.0174533f;
constexpr float kFullTurn = 6.2831855f;

// Angle 0 gives (1, 0) and a quarter turn gives (0, 1), apart from rounding.
Math::Vector2D UnitAt(float radians)
{
    return Math::Vector2D(std::cos(radians), std::sin(radians));
}

void WriteCentreAndRadius(Core::File& file, const Math::Point2D& centre, float radius)
{
    centre.Write(file);
    file.WriteFloat(radius);
}

void ReadCentreAndRadius(Core::File& file, Math::Point2D& centre, float& radius)
{
    centre.Read(file);
    radius = file.ReadFloat();
}
} // namespace

void PointEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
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

// The direction is the line turned by a quarter, so particles leave on one side only, and swapping
// start and end changes that side. From (0, 0) to (10, 0) with t = 0.25 the position is (2.5, 0)
// and the direction (0, 1).
void LineEmitter::GetPositionAndDirection(float, Math::Point2D& outPosition, Math::Vector2D& outDirection)
{
    const float t = RandomFloat(0.0f, 1.0f);
    const Math::Vector2D d = end - start;
    outPosition = start + d * t;
    outDirection = Math::Vector2D(-d.y, d.x);
    outDirection.Normalize();
}

void CircleEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    WriteCentreAndRadius(file, centre, radius);
}

void CircleEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    ReadCentreAndRadius(file, centre, radius);
}

void CircleEmitter::GetPositionAndDirection(float, Math::Point2D& outPosition, Math::Vector2D& outDirection)
{
    // One unit vector serves both results, so particles leave straight out from the centre: centre
    // (5, 5), radius 2 and u = (1, 0) give position (7, 5).
    const Math::Vector2D u = UnitAt(RandomFloat(0.0f, kFullTurn));
    outPosition = centre + u * radius;
    outDirection = u;
}

void DiskEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    WriteCentreAndRadius(file, centre, radius);
}

void DiskEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    ReadCentreAndRadius(file, centre, radius);
}

void DiskEmitter::GetPositionAndDirection(float, Math::Point2D& outPosition, Math::Vector2D& outDirection)
{
    // The draw is over the radius, not the area, so evenly spread draws crowd towards the centre:
    // the inner half of the radius covers only a quarter of the disk.
    const float r = RandomFloat(0.0f, radius);
    const Math::Vector2D u = UnitAt(RandomFloat(0.0f, kFullTurn));
    outPosition = centre + u * r;
    outDirection = u;
}

// Side i runs from corner i to corner i + 1, and the other methods depend on this order. For x 10,
// y 20, width 30 and height 5 the corners are (10, 20), (40, 20), (40, 25) and (10, 25).
EmitterRectangle::EmitterRectangle(float x, float y, float width, float height)
    : corners{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}
{
}

// RectangleEmitter indexes the corners with the result unmasked, so it must stay within 0 to 3.
int32_t EmitterRectangle::DrawSide()
{
    return RandomInt(3);
}

// Entries match the sides in corner order and point outwards for a positive width and height: side
// 0, at the lowest y, gives (0, -1).
Math::Vector2D EmitterRectangle::SideDirection(int32_t side)
{
    static const Math::Vector2D directions[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
    return directions[side & 3];
}

void EmitterRectangle::Write(Core::File& file) const
{
    for (const Math::Point2D& corner : corners)
        corner.Write(file);
}

// All four corners are read as stored; nothing here makes them form a rectangle again.
void EmitterRectangle::Read(Core::File& file)
{
    for (Math::Point2D& corner : corners)
        corner.Read(file);
}

void RectangleEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    rectangle.Write(file);
}

void RectangleEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    rectangle.Read(file);
}

void RectangleEmitter::GetPositionAndDirection(float, Math::Point2D& outPosition,
                                               Math::Vector2D& outDirection)
{
    const int32_t side = EmitterRectangle::DrawSide();
    const Math::Point2D& from = rectangle.corners[side];
    // The mask wraps side 3 back to corner 0. On side 1 from (40, 20) to (40, 25), t = 0.4 gives
    // (40, 22).
    const Math::Point2D& to = rectangle.corners[(side + 1) & 3];
    const float t = RandomFloat(0.0f, 1.0f);
    outPosition = from + (to - from) * t;
    outDirection = EmitterRectangle::SideDirection(side);
}

void FilledRectangleEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    rectangle.Write(file);
}

void FilledRectangleEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    rectangle.Read(file);
}

void FilledRectangleEmitter::GetPositionAndDirection(float, Math::Point2D& outPosition,
                                                     Math::Vector2D& outDirection)
{
    // The side drawn sets only the direction; it has no bearing on where in the area the particle
    // starts.
    const int32_t side = EmitterRectangle::DrawSide();
    const Math::Point2D* c = rectangle.corners;
    // Corners 0, 1 and 3 give the ranges of x and y, which holds only while the sides are parallel
    // to the axes.
    const float x = RandomFloat(c[0].x, c[1].x);
    const float y = RandomFloat(c[0].y, c[3].y);
    outPosition = Math::Point2D(x, y);
    outDirection = EmitterRectangle::SideDirection(side);
}
} // namespace Zemira
