#pragma once

#include "physics/Physics_Force.h"

namespace Physics2D
{
// Resistance proportional to the body's velocity. The angular part takes the
// angular velocity in degrees per second.
class DragForce : public Force
{
public:
    DragForce() : DragForce(0.0f, 0.0f) {}
    DragForce(float linearCoefficient, float angularCoefficient);
    DragForce(const DragForce& other) = default;

    Core::Object* Clone() const override;
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "DragForce"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    void Evaluate(float step) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    float GetLinearCoefficient() const { return linearCoefficient; }
    float GetAngularCoefficient() const { return angularCoefficient; }

private:
    float linearCoefficient = 0.0f;
    float angularCoefficient = 0.0f;
};
} // namespace Physics2D
