#pragma once

#include <cmath>

namespace Core
{
class File;
}

namespace Math
{
// A 2D direction or displacement: two single-precision floats, no virtual
// table. A Math::Point2D has the same layout; keeping the two types apart makes
// point - point a vector and point + vector a point.
class Vector2D
{
public:
    float x;
    float y;

    Vector2D() : x(0.0f), y(0.0f) {}
    Vector2D(float xValue, float yValue) : x(xValue), y(yValue) {}
    Vector2D(const Vector2D& other) = default;
    Vector2D& operator=(const Vector2D& other) = default;

    Vector2D operator-() const { return Vector2D(-x, -y); }
    Vector2D operator+(const Vector2D& v) const { return Vector2D(x + v.x, y + v.y); }
    Vector2D operator-(const Vector2D& v) const { return Vector2D(x - v.x, y - v.y); }
    Vector2D operator*(float s) const { return Vector2D(x * s, y * s); }

    Vector2D& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2D& operator+=(const Vector2D& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2D& operator-=(const Vector2D& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    // Exact comparison of both components, no tolerance.
    bool operator==(const Vector2D& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2D& v) const { return x != v.x || y != v.y; }

    void SetZero() { x = y = 0.0f; }
    float Dot(const Vector2D& v) const { return x * v.x + y * v.y; }
    float GetLength() const { return std::sqrt(x * x + y * y); }

    // Divides by the length in place; a vector shorter than 0.0005 is left as it is.
    void Normalize();

    // Direction of a unit vector in degrees, 0 <= angle < 360.
    float GetAngle() const;
};

inline float DotProduct(const Vector2D& a, const Vector2D& b)
{
    return a.x * b.x + a.y * b.y;
}

// 2D cross product a.x*b.y - a.y*b.x (the z of the 3D cross product).
inline float CrossProduct(const Vector2D& a, const Vector2D& b)
{
    return a.x * b.y - a.y * b.x;
}

// A unit copy of v; only an exactly zero length is guarded (it gives (0, 0)).
Vector2D GetNormalized(const Vector2D& v);

// target - tolerance <= value <= target + tolerance (both ends inclusive).
inline bool IsAlmostEqual(float value, float target, float tolerance)
{
    return target - tolerance <= value && value <= target + tolerance;
}

inline Vector2D operator*(float s, const Vector2D& v)
{
    return Vector2D(v.x * s, v.y * s);
}

// Division by zero is not guarded: it gives IEEE infinities or NaN.
inline Vector2D operator/(const Vector2D& v, float s)
{
    return Vector2D(v.x / s, v.y / s);
}

// File form: x then y, each a 4-byte little-endian float. Both return the
// stream so that calls can be chained.
Core::File& WriteVector2D(Core::File& file, const Vector2D& v);
Core::File& ReadVector2D(Core::File& file, Vector2D& v);
} // namespace Math
