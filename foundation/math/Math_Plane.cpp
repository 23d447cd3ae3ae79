/*
 * Fills a plane's coefficients, point and normal together, working out whichever parts the caller
 * did not give.
 */
#include "foundation/math/Math_Plane.h"

#include "foundation/math/Math_Constants.h"

#include <cmath>

namespace Math
{
void Plane::Set(float aValue, float bValue, float cValue, float dValue)
{
    a = aValue;
    b = bValue;
    c = cValue;
    d = dValue;
    // Two coordinates are set to 0 and the equation is solved for the third: Set(0, 0, 2, -6)
    // stores (0, 0, 3), since 2 * 3 - 6 = 0.
    if (std::fabs(c) >= kEpsilon)
    {
        point = Vector3D(0.0f, 0.0f, -d / c);
    }
    else if (std::fabs(b) >= kEpsilon)
    {
        point = Vector3D(0.0f, -d / b, 0.0f);
    }
    else if (std::fabs(a) >= kEpsilon)
    {
        point = Vector3D(-d / a, 0.0f, 0.0f);
    }
    normal = Vector3D(a, b, c);
}

void Plane::SetFromPointAndNormal(const Vector3D& pointOnPlane, const Vector3D& planeNormal)
{
    point = pointOnPlane;
    normal = planeNormal;
    a = planeNormal.x;
    b = planeNormal.y;
    c = planeNormal.z;
    d = -pointOnPlane.Dot(planeNormal);
}
} // namespace Math
