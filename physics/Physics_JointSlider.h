#pragma once

#include "foundation/math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D
{
// Lets body 2 slide against body 1 along an axis that turns with body 1: one
// row holds the relative angle, the other holds the centres of mass on the
// line along the axis.
class JointSlider : public Joint
{
public:
    JointSlider();

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "JointSlider"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void Prepare() override;
    void FillRows() override;

    // The sliding axis in world coordinates, read by Prepare. FillRows keeps
    // it current, so a joint prepared again (when the engine replaces one of
    // its bodies by the static body) keeps sliding along the same line.
    void SetDirection(const Math::Vector2D& value) { direction = value; }
    const Math::Vector2D& GetDirection() const { return direction; }
    // This step's perpendicular of the axis.
    const Math::Vector2D& GetPerpendicular() const { return perpendicular; }
    float GetReferenceAngle() const { return referenceAngle; }

private:
    Math::Vector2D localAxis;
    Math::Vector2D direction;
    Math::Vector2D localSeparation;
    Math::Vector2D separation;
    Math::Vector2D drift;
    float referenceAngle = 0.0f;
    // Not part of the record: rebuilt every step.
    Math::Vector2D perpendicular;
};
} // namespace Physics2D
