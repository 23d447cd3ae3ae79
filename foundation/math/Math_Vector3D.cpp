#include "foundation/math/Math_Vector3D.h"

#include "foundation/math/Math_Constants.h"
#include "foundation/math/Math_Plane.h"

namespace Math
{
void Vector3D::Normalize()
{
    float length = GetLength();
    if (length == 0.0f)
    {
        return;
    }
    x /= length;
    y /= length;
    z /= length;
}

ClassificationResult Vector3D::ClassifyToPlane(const Plane& plane) const
{
    Vector3D offset = *this - plane.point;
    // The tolerance is a distance from the stored point, not from the plane.
    if (offset.GetLength() < kOnPlaneDistance)
    {
        return INTERSECT;
    }
    float side = offset.Dot(plane.normal);
    if (side > 0.0f)
    {
        return IN_FRONT;
    }
    if (side < 0.0f)
    {
        return BEHIND;
    }
    return INTERSECT;
}
} // namespace Math
