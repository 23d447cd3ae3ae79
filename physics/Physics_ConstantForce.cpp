/*
 * Derives force and torque from the fixed vector according to the mode; the step time is ignored.
 */
#include "physics/Physics_ConstantForce.h"

namespace Physics2D
{
Core::Object* ConstantForce::Clone() const
{
    return new (__FILE__, __LINE__) ConstantForce(*this);
}

const char* ConstantForce::GetClassName() const
{
    return "Physics2D::ConstantForce";
}

uint32_t ConstantForce::GetSize() const
{
    return sizeof(ConstantForce);
}

void ConstantForce::Evaluate(float)
{
    switch (mode)
    {
    case 0:
        evaluatedForce = vector;
        evaluatedTorque = 0.0f;
        break;
    case 1:
        evaluatedForce = Math::Vector2D();
        evaluatedTorque = vector.x;
        break;
    case 2:
        evaluatedForce = vector;
        // The 2D cross product: arm (2, 0) and vector (0, 3) give 2 * 3 - 0 * 0 = 6.
        evaluatedTorque = arm.x * vector.y - arm.y * vector.x;
        break;
    // Another mode leaves the previous results in place.
    default:
        break;
    }
}
} // namespace Physics2D
