#pragma once

// The six fixed emitter shapes. Each draws from the framework's generator in
// the order its GetPositionAndDirection states (the draw order is part of
// what a seeded run reproduces), ignores dt, and stores its fields after the
// emitter's script state.

#include "framework/particles/Zemira_ParticleEmitter.h"

namespace Zemira
{
// Degrees to radians for emitter and particle angles, rounded as the game
// always has (a little off Math::kDegreesToRadians).
inline constexpr float kRadiansPerDegree = 0.0174533f;

// One point; directions at a random angle between the two, in degrees.
class PointEmitter : public ParticleEmitter
{
public:
    // The point at the origin, every direction.
    PointEmitter() = default;
    explicit PointEmitter(const Math::Point2D& point) : position(point) {}

    Core::Object* Clone() const override { return CloneOf(*this); }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "PointEmitter"); }
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::PointEmitter"; }
    uint32_t GetSize() const override { return sizeof(PointEmitter); }
    void GetPositionAndDirection(float dt, Math::Point2D& outPosition, Math::Vector2D& outDirection) override;

    void SetAngles(float minDegrees, float maxDegrees)
    {
        minAngle = minDegrees;
        maxAngle = maxDegrees;
    }
    float GetMinAngle() const { return minAngle; }
    float GetMaxAngle() const { return maxAngle; }
    const Math::Point2D& GetPosition() const { return position; }

private:
    float minAngle = 0.0f;
    float maxAngle = 360.0f;
    Math::Point2D position;
};

// A random point of a segment, leaving along its left-hand normal (no
// direction for a segment of no length).
class LineEmitter : public ParticleEmitter
{
public:
    LineEmitter() = default;
    LineEmitter(const Math::Point2D& from, const Math::Point2D& to) : start(from), end(to) {}

    Core::Object* Clone() const override { return CloneOf(*this); }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "LineEmitter"); }
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::LineEmitter"; }
    uint32_t GetSize() const override { return sizeof(LineEmitter); }
    void GetPositionAndDirection(float dt, Math::Point2D& outPosition, Math::Vector2D& outDirection) override;

    const Math::Point2D& GetStart() const { return start; }
    const Math::Point2D& GetEnd() const { return end; }

private:
    Math::Point2D start;
    Math::Point2D end;
};

// The centre and radius shared by the circle and the disk.
class RoundEmitter : public ParticleEmitter
{
public:
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    const Math::Point2D& GetCentre() const { return centre; }
    float GetRadius() const { return radius; }

protected:
    RoundEmitter(const Math::Point2D& centrePoint, float roundRadius)
        : centre(centrePoint), radius(roundRadius)
    {
    }

    Math::Point2D centre;
    float radius;
};

// A random point of a circle's outline, leaving outwards.
class CircleEmitter : public RoundEmitter
{
public:
    CircleEmitter() : RoundEmitter(Math::Point2D(0.0f, 0.0f), 100.0f) {}
    CircleEmitter(const Math::Point2D& centrePoint, float circleRadius)
        : RoundEmitter(centrePoint, circleRadius)
    {
    }

    Core::Object* Clone() const override { return CloneOf(*this); }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "CircleEmitter"); }
    const char* GetClassName() const override { return "Zemira::CircleEmitter"; }
    uint32_t GetSize() const override { return sizeof(CircleEmitter); }
    void GetPositionAndDirection(float dt, Math::Point2D& outPosition, Math::Vector2D& outDirection) override;
};

// A random point of a disk, leaving away from its centre. The distance from
// the centre is drawn uniformly, so particles crowd towards the centre.
class DiskEmitter : public RoundEmitter
{
public:
    DiskEmitter() : RoundEmitter(Math::Point2D(0.0f, 0.0f), 100.0f) {}
    DiskEmitter(const Math::Point2D& centrePoint, float diskRadius) : RoundEmitter(centrePoint, diskRadius) {}

    Core::Object* Clone() const override { return CloneOf(*this); }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "DiskEmitter"); }
    const char* GetClassName() const override { return "Zemira::DiskEmitter"; }
    uint32_t GetSize() const override { return sizeof(DiskEmitter); }
    void GetPositionAndDirection(float dt, Math::Point2D& outPosition, Math::Vector2D& outDirection) override;
};

// The four corners shared by the rectangle shapes: c0 = (x, y),
// c1 = (x + width, y), c2 = (x + width, y + height), c3 = (x, y + height).
// Side i is the edge from corner i to corner i + 1 (mod 4); its direction is
// (0, -1), (1, 0), (0, 1), (-1, 0) for sides 0 to 3, the outward normal when
// width and height are positive.
class BoxEmitter : public ParticleEmitter
{
public:
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    const Math::Point2D& GetCorner(int index) const { return corners[index]; }

protected:
    BoxEmitter(float x, float y, float width, float height);
    // Side 0 to 3 (RandomInt(3)).
    static int32_t DrawSide();
    static Math::Vector2D SideDirection(int32_t side);

    Math::Point2D corners[4];
};

// A random point of a rectangle's border, leaving through its side.
class RectangleEmitter : public BoxEmitter
{
public:
    RectangleEmitter() : BoxEmitter(0.0f, 0.0f, 100.0f, 100.0f) {}
    RectangleEmitter(float x, float y, float width, float height) : BoxEmitter(x, y, width, height) {}

    Core::Object* Clone() const override { return CloneOf(*this); }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "RectangleEmitter"); }
    const char* GetClassName() const override { return "Zemira::RectangleEmitter"; }
    uint32_t GetSize() const override { return sizeof(RectangleEmitter); }
    void GetPositionAndDirection(float dt, Math::Point2D& outPosition, Math::Vector2D& outDirection) override;
};

// A random point inside a rectangle; the direction is that of a side drawn
// at random, independent of the point.
class FilledRectangleEmitter : public BoxEmitter
{
public:
    FilledRectangleEmitter() : BoxEmitter(0.0f, 0.0f, 100.0f, 100.0f) {}
    FilledRectangleEmitter(float x, float y, float width, float height) : BoxEmitter(x, y, width, height) {}

    Core::Object* Clone() const override { return CloneOf(*this); }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "FilledRectangleEmitter"); }
    const char* GetClassName() const override { return "Zemira::FilledRectangleEmitter"; }
    uint32_t GetSize() const override { return sizeof(FilledRectangleEmitter); }
    void GetPositionAndDirection(float dt, Math::Point2D& outPosition, Math::Vector2D& outDirection) override;
};
} // namespace Zemira
