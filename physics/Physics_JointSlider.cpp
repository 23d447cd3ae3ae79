/*
 * Leaves body 2 free to move along one axis of body 1 while two rows hold the relative angle and
 * the sideways offset. Prepare stores the axis, the offset of the centres and the angle relative
 * to body 1. FillRows turns axis and offset back into world coordinates and corrects what has
 * drifted since.
 */
#include "physics/Physics_JointSlider.h"

#include "foundation/core/Core_File.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Stream.h"
#include "physics/Physics_Units.h"

namespace Physics2D
{
JointSlider::JointSlider()
{
    kind = kSlider;
    baseRows = 2;
}

const char* JointSlider::GetClassName() const
{
    return "Physics2D::JointSlider";
}

uint32_t JointSlider::GetSize() const
{
    return sizeof(JointSlider);
}

void JointSlider::Prepare()
{
    if (!body1 || !body2)
        return;
    // Stored in body 1's frame so that the axis follows body 1 as it turns; direction must be set
    // before this runs.
    localAxis = Rotate(body1->GetInverseMatrix(), direction);
    localAxis.Normalize();
    separation = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    localSeparation = Rotate(body1->GetInverseMatrix(), separation);
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

void JointSlider::FillRows()
{
    if (!body1 || !body2)
        return;
    // The constraint point is the midpoint of the centres: body 1's arm is
    // m, body 2's is -m.
    const Math::Vector2D m = (body2->GetCenterOfMass() - body1->GetCenterOfMass()) * 0.5f;
    separation = m;
    const Math::Vector2D a = Rotate(body1->GetRotationMatrix(), localAxis);
    direction = a;
    perpendicular = Math::Vector2D(-a.y, a.x);
    const Math::Vector2D& p = perpendicular;

    rowView.SetJacobian(0, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f);
    // Both angular entries have the same sign because body 2's arm is -m and its side is negated
    // as well: -Cross(-m, p) equals Cross(m, p). With m = (1, 0) and p = (0, 1) both are 1.
    rowView.SetJacobian(1, p.x, p.y, Cross(m, p), -p.x, -p.y, Cross(m, p));

    separation = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    drift = separation - Rotate(body1->GetRotationMatrix(), localSeparation);
    const float angleError = (body2->GetOrientation() - body1->GetOrientation()) - referenceAngle;

    const float gain = GetCorrectionGain();
    rowView.bias[0] = static_cast<float>(gain * angleError * kDegreesToRadians);
    // Only the part of the drift across the axis is corrected. For p = (0, 1) a drift of (3, 0.1)
    // counts as 0.1, and the 3 along the axis is permitted sliding.
    rowView.bias[1] = gain * p.Dot(drift);
    rowView.softness[0] = 0.0f;
    rowView.softness[1] = 0.0f;
    const float infinity = PhysicsEngine::GetPlusInfinity();
    rowView.SetBounds(0, -infinity, infinity);
    rowView.SetBounds(1, -infinity, infinity);
}

void JointSlider::Save(Core::File& file)
{
    Joint::Save(file);
    WriteVector(file, localAxis);
    WriteVector(file, direction);
    WriteVector(file, localSeparation);
    WriteVector(file, separation);
    WriteVector(file, drift);
    file.WriteFloat(referenceAngle);
}

void JointSlider::Load(Core::File& file)
{
    Joint::Load(file);
    ReadVector(file, localAxis);
    ReadVector(file, direction);
    ReadVector(file, localSeparation);
    ReadVector(file, separation);
    ReadVector(file, drift);
    referenceAngle = file.ReadFloat();
}
} // namespace Physics2D
