/*
 * Holds the vector operations that need tolerances, angles or a file; the angle relies on a vector
 * of unit length.
 */
#include "foundation/math/Math_Vector2D.h"

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Constants.h"

namespace Math
{
void Vector2D::Normalize()
{
    float length = GetLength();
    if (length > -kEpsilon && length < kEpsilon)
    {
        return;
    }
    x /= length;
    y /= length;
}

float Vector2D::GetAngle() const
{
    // Clamping keeps rounding just past 1 from turning arccos into NaN. Arccos covers 0 to 180
    // only, so the sign of y picks the half: (0, -1) gives 90, then 270.
    double degrees = std::acos(static_cast<double>(ClampCosine(x))) * 180.0 / 3.14159265358979323846;
    float angle = static_cast<float>(degrees);
    if (y < 0.0f)
    {
        angle = 360.0f - angle;
        // A direction a hair below the x axis has arccos 0: that is 0 degrees, not 360.
        if (angle >= 360.0f)
        {
            angle = 0.0f;
        }
    }
    return angle;
}

Vector2D GetNormalized(const Vector2D& v)
{
    float length = v.GetLength();
    // Unlike Normalize, this also scales tiny vectors: length 0.0001 becomes 1.
    if (length == 0.0f)
    {
        return Vector2D(0.0f, 0.0f);
    }
    return Vector2D(v.x / length, v.y / length);
}

Core::File& WriteVector2D(Core::File& file, const Vector2D& v)
{
    file.WriteFloat(v.x);
    file.WriteFloat(v.y);
    return file;
}

Core::File& ReadVector2D(Core::File& file, Vector2D& v)
{
    v.x = file.ReadFloat();
    v.y = file.ReadFloat();
    return file;
}
} // namespace Math
