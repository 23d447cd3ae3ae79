/*
 * Writes a single row that asks for a relative angular velocity and caps the torque used to reach
 * it. No position error is corrected, so neither Prepare nor the correction gain is involved.
 */
#include "physics/Physics_JointAngularMotor.h"

#include "foundation/core/Core_File.h"

namespace Physics2D
{
JointAngularMotor::JointAngularMotor()
{
    kind = kAngularMotor;
    baseRows = 1;
}

const char* JointAngularMotor::GetClassName() const
{
    return "Physics2D::JointAngularMotor";
}

uint32_t JointAngularMotor::GetSize() const
{
    return sizeof(JointAngularMotor);
}

void JointAngularMotor::FillRows()
{
    rowView.SetJacobian(0, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f);
    rowView.bias[0] = targetSpeed;
    rowView.softness[0] = 0.0f;
    // The symmetric range lets the motor brake as well as drive. The maximum must not be negative,
    // or the lower bound would exceed the upper; at 0 the motor exerts nothing.
    rowView.SetBounds(0, -maximumTorque, maximumTorque);
}

void JointAngularMotor::Save(Core::File& file)
{
    Joint::Save(file);
    file.WriteFloat(targetSpeed);
    file.WriteFloat(maximumTorque);
}

void JointAngularMotor::Load(Core::File& file)
{
    Joint::Load(file);
    targetSpeed = file.ReadFloat();
    maximumTorque = file.ReadFloat();
}
} // namespace Physics2D
