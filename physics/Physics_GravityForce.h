/*
 * Describes a constant pull that grows with the mass of the bound body, so gravity alone
 * accelerates heavy and light bodies equally.
 */
#pragma once

#include "physics/Physics_Force.h"

namespace Physics2D
{
// Weight: the body's mass times the magnitude along a unit direction.
class GravityForce : public Force
{
public:
    GravityForce();
    GravityForce(const Math::Vector2D& direction, float magnitude);
    GravityForce(const GravityForce& other) = default;

    Core::Object* Clone() const override;
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "GravityForce"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    // The step is ignored, because the pull does not depend on time.
    void Evaluate(float step) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    const Math::Vector2D& GetDirection() const { return direction; }
    float GetMagnitude() const { return magnitude; }

private:
    // Normalized by the constructor that takes a direction, which the default one delegates to.
    Math::Vector2D direction;
    float magnitude = 0.0f;
};
} // namespace Physics2D
