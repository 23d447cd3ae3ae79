#pragma once

#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D
{
// Pins two bodies together at an anchor. The first row holds the anchors
// together along the axis (rigidly, or as a damped spring when the stiffness
// is not 0), the second across it; a third row keeps the relative angle
// within the angle limit around the angle the bodies had when the joint was
// prepared. An angle limit of 0 holds the relative angle fixed.
class JointNail : public Joint
{
public:
    JointNail();

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "JointNail"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void Prepare() override;
    uint32_t GetRowCount() override;
    void FillRows() override;

    // World values read by Prepare; FillRows keeps them current.
    void SetWorldAxis(const Math::Vector2D& axis) { worldAxis = axis; }
    const Math::Vector2D& GetWorldAxis() const { return worldAxis; }
    void SetWorldAnchors(const Math::Point2D& anchor1, const Math::Point2D& anchor2)
    {
        worldAnchor1 = anchor1;
        worldAnchor2 = anchor2;
    }
    const Math::Point2D& GetWorldAnchor1() const { return worldAnchor1; }
    const Math::Point2D& GetWorldAnchor2() const { return worldAnchor2; }
    void SetStiffness(float value) { stiffness = value; }
    float GetStiffness() const { return stiffness; }
    void SetDamping(float value) { damping = value; }
    float GetDamping() const { return damping; }
    // Half-width, in degrees, of the allowed relative angle.
    void SetAngleLimit(float degrees) { angleLimit = degrees; }
    float GetAngleLimit() const { return angleLimit; }
    float GetReferenceAngle() const { return referenceAngle; }

private:
    // Relative angle away from the reference, reduced to (-360, 360) degrees.
    float GetAngleOffset() const;
    bool IsStaticPair() const;

    Math::Vector2D axis;
    Math::Vector2D normal;
    Math::Vector2D localAxis;
    Math::Vector2D worldAxis;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float angleLimit = 0.0f;
    Math::Point2D localAnchor1;
    Math::Point2D localAnchor2;
    Math::Point2D worldAnchor1;
    Math::Point2D worldAnchor2;
    Math::Vector2D arm1;
    Math::Vector2D arm2;
    float referenceAngle = 0.0f;
};
} // namespace Physics2D
