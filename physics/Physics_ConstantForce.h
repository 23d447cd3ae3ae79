#pragma once

#include "physics/Physics_Force.h"

namespace Physics2D
{
// A force of fixed value. Mode 0 pushes with the vector, mode 1 turns with
// the torque vector.x, mode 2 pushes with the vector at the application point
// (force and the torque of its arm). The mode is not saved.
class ConstantForce : public Force
{
public:
    ConstantForce() : Force(Math::Point2D(), Math::Vector2D(), 0.0f) {}
    ConstantForce(const Math::Vector2D& vector, float timeToLive) : Force(Math::Point2D(), vector, timeToLive)
    {
    }
    ConstantForce(const ConstantForce& other) = default;

    Core::Object* Clone() const override;
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "ConstantForce"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    void Evaluate(float step) override;

    void SetMode(int32_t value) { mode = value; }
    int32_t GetMode() const { return mode; }

private:
    int32_t mode = 0;
};
} // namespace Physics2D
