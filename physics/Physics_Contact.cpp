/*
 * Turns one touching point between two bodies into a normal row and a friction row for the solver,
 * and measures the depth left afterwards. Prepare finds how far the bodies have moved since
 * detection, and FillRows uses those offsets to place the points and write the rows. FillRows also
 * stores the points in body coordinates, which GetPenetration later carries through the moved
 * bodies' matrices.
 */
#include "physics/Physics_Contact.h"

#include <cmath>

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Matrix3.h"
#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Stream.h"
#include "physics/Physics_Units.h"

namespace Physics2D
{
Contact::Contact()
{
    kind = kContact;
    // Row 0 is the normal row and row 1 the friction row; FillRows writes exactly these two.
    baseRows = 2;
    flag = 1;
}

Contact::Contact(const Math::Point2D& point, const Math::Vector2D& normalValue,
                 const Math::Point2D& reference1, const Math::Point2D& reference2, float depth,
                 float restitutionValue, float frictionValue, bool dynamicPair)
    : Contact()
{
    contactPoint = point;
    normal = normalValue;
    normal.Normalize();
    // The normal turned by 90 degrees: (0, 1) gives (-1, 0). It has unit length only because the
    // normal was normalised first.
    tangent = Math::Vector2D(-normal.y, normal.x);
    referencePosition1 = reference1;
    referencePosition2 = reference2;
    penetration = depth;
    restitution = restitutionValue;
    friction = frictionValue;
    bothDynamic = dynamicPair ? 1 : 0;
}

const char* Contact::GetClassName() const
{
    return "Physics2D::Contact";
}

uint32_t Contact::GetSize() const
{
    return sizeof(Contact);
}

// Takes each body's shift since its reference position; rotation is not included. Must run before
// FillRows, which adds the offsets to the contact point.
void Contact::Prepare()
{
    if (body1)
        offset1 = body1->GetPosition() - referencePosition1;
    if (body2)
        offset2 = body2->GetPosition() - referencePosition2;
}

void Contact::FillRows()
{
    if (!body1 || !body2)
        return;
    point1 = contactPoint + offset1;
    point2 = contactPoint + offset2;
    arm1 = point1 - body1->GetCenterOfMass();
    arm2 = point2 - body2->GetCenterOfMass();
    // Kept in body coordinates so that GetPenetration can find the same material points after the
    // bodies have moved.
    localPoint1 = Math::Matrix3::TransformPoint(body1->GetInverseMatrix(), point1);
    localPoint2 = Math::Matrix3::TransformPoint(body2->GetInverseMatrix(), point2);

    const float armNormal1 = Cross(arm1, normal);
    const float armNormal2 = Cross(arm2, normal);
    // The row times the body velocities gives the speed of body 1's point relative to body 2's
    // along the normal. It is positive when they separate, so body 2's entries carry the opposite
    // sign.
    rowView.SetJacobian(0, normal.x, normal.y, armNormal1, -normal.x, -normal.y, -armNormal2);
    rowView.SetJacobian(1, tangent.x, tangent.y, Cross(arm1, tangent), -tangent.x, -tangent.y,
                        -Cross(arm2, tangent));

    const Math::Vector2D& v1 = body1->GetVelocity();
    const Math::Vector2D& v2 = body2->GetVelocity();
    // The Jacobian's angular entries expect radians, while the body reports degrees.
    const float omega1 = ToRadians(body1->GetAngularVelocity());
    const float omega2 = ToRadians(body2->GetAngularVelocity());
    const float normalVelocity = normal.Dot(v1) + armNormal1 * omega1 - normal.Dot(v2) - armNormal2 * omega2;

    // Both branches give a target speed. The position pass asks for the depth to be covered in one
    // step. Otherwise an approach at -4 with restitution 0.5 gives a bias of 2, away from body 2.
    if (ConstraintSolver::IsPositionPass())
        rowView.bias[0] = PhysicsEngine::GetSimulationInverseStep() * penetration;
    else
        rowView.bias[0] = -restitution * normalVelocity;
    rowView.bias[1] = 0.0f;
    rowView.softness[0] = 0.0f;
    rowView.softness[1] = 0.0f;
    // The lower bound of zero lets the contact push but never pull.
    rowView.SetBounds(0, 0.0f, PhysicsEngine::GetPlusInfinity());
    rowView.SetBounds(1, -friction, friction);
    // The engine turns the row number into the solver's index.
    rowView.links[1].normalRow = 0;
    // The absolute value keeps the solver's lower bound from exceeding its upper bound when the
    // coefficient is negative.
    rowView.links[1].friction = std::fabs(friction);
}

// Needs an earlier FillRows with both bodies set, as it compares the present gap between the two
// points with the one recorded there.
float Contact::GetPenetration()
{
    if (!body1 || !body2)
        return 0.0f;
    movedPoint1 = Math::Matrix3::TransformPoint(body1->GetMatrix(), localPoint1);
    movedPoint2 = Math::Matrix3::TransformPoint(body2->GetMatrix(), localPoint2);
    currentSeparation = movedPoint2 - movedPoint1;
    fillSeparation = point2 - point1;
    // Points that passed each other (or a zero separation) leave no depth.
    if (fillSeparation.Dot(currentSeparation) > 0.0f)
    {
        // The normal points towards body 1, so body 2's point lying further along it means
        // overlap. For normal (0, 1), a separation of (0, 0.02) is a depth of 0.02, provided the
        // points were separated the same way at fill time.
        const float depth = currentSeparation.Dot(normal);
        return depth < 0.0f ? 0.0f : depth;
    }
    return 0.0f;
}

// The field order is the record format and must match Load exactly. The reserved fields keep their
// place in it.
void Contact::Save(Core::File& file)
{
    Joint::Save(file);
    WritePoint(file, contactPoint);
    WriteVector(file, normal);
    WriteVector(file, tangent);
    WritePoint(file, referencePosition1);
    WritePoint(file, referencePosition2);
    WriteVector(file, offset1);
    WriteVector(file, offset2);
    WriteVector(file, fillSeparation);
    WriteVector(file, currentSeparation);
    WritePoint(file, reservedPoint);
    file.WriteFloat(reservedFloat1);
    file.WriteFloat(reservedFloat2);
    WritePoint(file, localPoint1);
    WritePoint(file, localPoint2);
    WritePoint(file, point1);
    WritePoint(file, point2);
    WritePoint(file, movedPoint1);
    WritePoint(file, movedPoint2);
    WriteVector(file, arm1);
    WriteVector(file, arm2);
    file.WriteFloat(penetration);
    file.WriteFloat(restitution);
    file.WriteFloat(friction);
    file.WriteByte(bothDynamic);
}

void Contact::Load(Core::File& file)
{
    // The base part comes first, as in Save.
    Joint::Load(file);
    ReadPoint(file, contactPoint);
    ReadVector(file, normal);
    ReadVector(file, tangent);
    ReadPoint(file, referencePosition1);
    ReadPoint(file, referencePosition2);
    ReadVector(file, offset1);
    ReadVector(file, offset2);
    ReadVector(file, fillSeparation);
    ReadVector(file, currentSeparation);
    ReadPoint(file, reservedPoint);
    reservedFloat1 = file.ReadFloat();
    reservedFloat2 = file.ReadFloat();
    ReadPoint(file, localPoint1);
    ReadPoint(file, localPoint2);
    ReadPoint(file, point1);
    ReadPoint(file, point2);
    ReadPoint(file, movedPoint1);
    ReadPoint(file, movedPoint2);
    ReadVector(file, arm1);
    ReadVector(file, arm2);
    penetration = file.ReadFloat();
    restitution = file.ReadFloat();
    friction = file.ReadFloat();
    bothDynamic = file.ReadByte();
}
} // namespace Physics2D
