#pragma once

#include "physics/Physics_Joint.h"

namespace Physics2D
{
// Drives the angular velocity of body 1 relative to body 2 towards a target
// speed with at most the maximum torque.
class JointAngularMotor : public Joint
{
public:
    JointAngularMotor();

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "JointAngularMotor"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void FillRows() override;

    // Radians per second, body 1 minus body 2.
    void SetTargetSpeed(float value) { targetSpeed = value; }
    float GetTargetSpeed() const { return targetSpeed; }
    void SetMaximumTorque(float value) { maximumTorque = value; }
    float GetMaximumTorque() const { return maximumTorque; }

private:
    float targetSpeed = 0.0f;
    float maximumTorque = 0.0f;
};
} // namespace Physics2D
