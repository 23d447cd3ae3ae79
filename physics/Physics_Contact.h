#pragma once

#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D
{
// Keeps two touching bodies apart: a normal row that may only push and a
// friction row bounded by the friction coefficient times the normal force.
// The normal points from body 2 towards body 1. In the position pass the
// normal row removes the penetration; in the velocity pass it asks for the
// normal velocity reversed and scaled by the restitution.
class Contact : public Joint
{
public:
    Contact();
    Contact(const Math::Point2D& contactPoint, const Math::Vector2D& normal,
            const Math::Point2D& referencePosition1, const Math::Point2D& referencePosition2,
            float penetration, float restitution, float friction, bool bothDynamic);

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "Contact"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void Prepare() override;
    void FillRows() override;
    // Depth left once the position pass has moved the bodies.
    float GetPenetration();

    const Math::Point2D& GetContactPoint() const { return contactPoint; }
    const Math::Vector2D& GetNormal() const { return normal; }
    const Math::Vector2D& GetTangent() const { return tangent; }
    const Math::Point2D& GetReferencePosition1() const { return referencePosition1; }
    const Math::Point2D& GetReferencePosition2() const { return referencePosition2; }
    void SetReferencePosition1(const Math::Point2D& point) { referencePosition1 = point; }
    void SetReferencePosition2(const Math::Point2D& point) { referencePosition2 = point; }
    const Math::Point2D& GetPoint1() const { return point1; }
    const Math::Point2D& GetPoint2() const { return point2; }
    float GetPenetrationDepth() const { return penetration; }
    void SetPenetrationDepth(float value) { penetration = value; }
    float GetRestitution() const { return restitution; }
    float GetFriction() const { return friction; }
    bool IsBothDynamic() const { return bothDynamic != 0; }

private:
    Math::Point2D contactPoint;
    Math::Vector2D normal;
    Math::Vector2D tangent;
    Math::Point2D referencePosition1;
    Math::Point2D referencePosition2;
    Math::Vector2D offset1;
    Math::Vector2D offset2;
    Math::Vector2D fillSeparation;
    Math::Vector2D currentSeparation;
    // Saved and loaded with the contact, used nowhere else.
    Math::Point2D reservedPoint;
    [[maybe_unused]] float reservedFloat1 = 0.0f;
    [[maybe_unused]] float reservedFloat2 = 0.0f;
    Math::Point2D localPoint1;
    Math::Point2D localPoint2;
    Math::Point2D point1;
    Math::Point2D point2;
    Math::Point2D movedPoint1;
    Math::Point2D movedPoint2;
    Math::Vector2D arm1;
    Math::Vector2D arm2;
    float penetration = 0.0f;
    float restitution = 0.0f;
    float friction = 0.0f;
    uint8_t bothDynamic = 0;
};
} // namespace Physics2D
