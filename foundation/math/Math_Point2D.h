#pragma once

#include "foundation/math/Math_ClassificationResult.h"
#include "foundation/math/Math_Vector2D.h"

namespace Math
{
class Circle2D;
class Line2D;

// A 2D position. Same layout and operations as Math::Vector2D; the difference of
// two points is a vector, a point moved by a vector is a point.
class Point2D
{
public:
    float x;
    float y;

    Point2D() : x(0.0f), y(0.0f) {}
    Point2D(float xValue, float yValue) : x(xValue), y(yValue) {}
    Point2D(const Point2D& other) = default;
    Point2D& operator=(const Point2D& other) = default;

    Point2D operator-() const { return Point2D(-x, -y); }
    Point2D operator+(const Point2D& p) const { return Point2D(x + p.x, y + p.y); }
    Point2D operator*(float s) const { return Point2D(x * s, y * s); }

    Point2D& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Point2D& operator+=(const Point2D& p)
    {
        x += p.x;
        y += p.y;
        return *this;
    }
    Point2D& operator-=(const Point2D& p)
    {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    Point2D& operator+=(const Vector2D& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Point2D& operator-=(const Vector2D& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    // Exact comparison of both coordinates, no tolerance.
    bool operator==(const Point2D& p) const { return x == p.x && y == p.y; }
    bool operator!=(const Point2D& p) const { return x != p.x || y != p.y; }

    void SetZero() { x = y = 0.0f; }
    float Dot(const Point2D& p) const { return x * p.x + y * p.y; }
    float GetLength() const { return std::sqrt(x * x + y * y); }

    // Divides by the length in place; shorter than 0.0005 is left as it is.
    void Normalize();

    // Direction of (x, y) taken as a unit vector, in degrees, 0 <= angle < 360.
    float GetAngle() const;

    // INSIDE when the distance to the centre is below the radius, INTERSECT when
    // it equals the radius exactly, OUTSIDE otherwise.
    ClassificationResult ClassifyToCircle(const Circle2D& circle) const;

    // Distance to the infinite line through linePoint along direction (which must
    // not be zero); the foot of the perpendicular is written to foot.
    float DistanceToLineThrough(const Point2D& linePoint, const Vector2D& direction, Point2D& foot) const;

    // The same for a Math::Line2D. A line without direction leaves foot as the
    // caller set it and the distance to that foot is returned.
    float DistanceToLine(const Line2D& line, Point2D& foot) const;

    // File form: x then y, 4-byte little-endian floats.
    void Write(Core::File& file) const;
    void Read(Core::File& file);
};

inline Point2D operator+(const Point2D& p, const Vector2D& v)
{
    return Point2D(p.x + v.x, p.y + v.y);
}

inline Point2D operator-(const Point2D& p, const Vector2D& v)
{
    return Point2D(p.x - v.x, p.y - v.y);
}

inline Vector2D operator-(const Point2D& a, const Point2D& b)
{
    return Vector2D(a.x - b.x, a.y - b.y);
}

inline Point2D operator*(float s, const Point2D& p)
{
    return Point2D(p.x * s, p.y * s);
}

// Division by zero is not guarded.
inline Point2D operator/(const Point2D& p, float s)
{
    return Point2D(p.x / s, p.y / s);
}
} // namespace Math
