#pragma once

// Stand-ins for the math library's 3D types until they are available.
namespace Math
{
class Vector3D
{
public:
    float x = 0.0f, y = 0.0f, z = 0.0f;
    Vector3D() = default;
    Vector3D(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
};

class Vector4D
{
public:
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
    Vector4D() = default;
    Vector4D(float xValue, float yValue, float zValue, float wValue) : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }
};

class Matrix4
{
public:
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
} // namespace Math
