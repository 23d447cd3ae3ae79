#pragma once

namespace Core
{
class File;
}

namespace Math
{
// Four floats; also the engine's colour, read as (R, G, B, A) with channels
// nominally 0 to 1 (never clamped). The default is opaque black.
class Vector4D
{
public:
    float x;
    float y;
    float z;
    float w;

    Vector4D() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    Vector4D(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }
    Vector4D(const Vector4D& other) = default;
    Vector4D& operator=(const Vector4D& other) = default;

    // All four components 0: transparent black.
    Vector4D& Clear()
    {
        x = y = z = w = 0.0f;
        return *this;
    }
};

// File form of every saved colour: x, y, z, w (R, G, B, A), each a 4-byte
// little-endian float. Both return the stream so that calls can be chained.
Core::File& WriteVector4D(Core::File& file, const Vector4D& v);
Core::File& ReadVector4D(Core::File& file, Vector4D& v);
} // namespace Math
