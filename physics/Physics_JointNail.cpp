/*
 * Pins two bodies at their anchors with two rows, plus a third near the angle limit. Prepare
 * stores axis, anchors and relative angle as the rest pose; in each step GetRowCount chooses the
 * number of rows and FillRows rebuilds the world values and writes them. The count must come
 * first, because FillRows adds the limit row only when rows exceeds baseRows.
 */
#include "physics/Physics_JointNail.h"

#include <cmath>

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Matrix3.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Stream.h"
#include "physics/Physics_Units.h"

namespace Physics2D
{
namespace
{
// Within this many degrees of the limit the limit row is already active.
constexpr float kLimitMargin = 0.01f;
} // namespace

JointNail::JointNail()
{
    kind = kNail;
    baseRows = 2;
}

const char* JointNail::GetClassName() const
{
    return "Physics2D::JointNail";
}

uint32_t JointNail::GetSize() const
{
    return sizeof(JointNail);
}

// Prepare and FillRows must agree on this for a pair: an axis stored in world terms must not be
// rotated by body 1 later.
bool JointNail::IsStaticPair() const
{
    RigidBody* world = PhysicsEngine::GetStaticBody();
    return body1.Get() == world || body2.Get() == world;
}

// Takes the current world axis and anchors as input, so they have to be set beforehand. With a
// body missing, nothing changes.
void JointNail::Prepare()
{
    if (!body1 || !body2)
        return;
    // Against the world the axis stays fixed in the world.
    localAxis = IsStaticPair() ? worldAxis : Rotate(body1->GetInverseMatrix(), worldAxis);
    localAxis.Normalize();
    localAnchor1 = Math::Matrix3::TransformPoint(body1->GetInverseMatrix(), worldAnchor1);
    localAnchor2 = Math::Matrix3::TransformPoint(body2->GetInverseMatrix(), worldAnchor2);
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

// Dereferences both bodies, so callers check them first. fmod keeps the sign of its first
// argument: 370 becomes 10 and -370 becomes -10.
float JointNail::GetAngleOffset() const
{
    const float relative = (body2->GetOrientation() - body1->GetOrientation()) - referenceAngle;
    return std::fmod(relative, 360.0f);
}

uint32_t JointNail::GetRowCount()
{
    rows = baseRows;
    if (body1 && body2)
    {
        const float a = GetAngleOffset();
        // With a limit of 30 the row appears below -29.99 or above 29.99 degrees. With a limit of
        // 0 the two ranges overlap, so the row is there at every angle.
        if (a < kLimitMargin - angleLimit || a > angleLimit - kLimitMargin)
            rows = baseRows + 1;
    }
    return rows;
}

void JointNail::FillRows()
{
    if (!body1 || !body2)
        return;
    worldAxis = IsStaticPair() ? localAxis : Rotate(body1->GetRotationMatrix(), localAxis);
    worldAnchor1 = Math::Matrix3::TransformPoint(body1->GetMatrix(), localAnchor1);
    worldAnchor2 = Math::Matrix3::TransformPoint(body2->GetMatrix(), localAnchor2);
    const Math::Vector2D u = worldAxis;
    axis = u;
    normal = Math::Vector2D(-u.y, u.x);
    arm1 = worldAnchor1 - body1->GetCenterOfMass();
    arm2 = worldAnchor2 - body2->GetCenterOfMass();

    const float a = GetAngleOffset();
    bool lowerViolation = false;
    bool upperViolation = false;
    float error = 0.0f;
    if (a < kLimitMargin - angleLimit)
    {
        lowerViolation = true;
        error = a + angleLimit;
    }
    else if (a > angleLimit - kLimitMargin)
    {
        upperViolation = true;
        error = a - angleLimit;
    }

    // Body 2's entries are negated, so each row measures the relative velocity of the anchors.
    // Both rows must be written while arm1 still holds the lever arm.
    rowView.SetJacobian(0, u.x, u.y, Cross(arm1, u), -u.x, -u.y, -Cross(arm2, u));
    rowView.SetJacobian(1, normal.x, normal.y, Cross(arm1, normal), -normal.x, -normal.y,
                        -Cross(arm2, normal));

    // The separation of the anchors; kept in arm 1 once the arms are used.
    const Math::Vector2D separation = worldAnchor2 - worldAnchor1;
    arm1 = separation;
    const float gain = GetCorrectionGain();
    if (stiffness == 0.0f)
    {
        rowView.bias[0] = gain * separation.Dot(u);
        rowView.softness[0] = 0.0f;
    }
    else
    {
        // The spring replaces the correction gain on this row. With a step of 0.01, stiffness 1000
        // and damping 10, h is 10, the bias is 100 * 10 / 20 = 50 times the separation along the
        // axis, and the softness is 1 / 20 = 0.05.
        const float h = PhysicsEngine::GetSimulationStep() * stiffness;
        rowView.bias[0] = PhysicsEngine::GetSimulationInverseStep() * h / (h + damping) * separation.Dot(u);
        rowView.softness[0] = 1.0f / (h + damping);
    }
    rowView.bias[1] = gain * separation.Dot(normal);
    rowView.softness[1] = 0.0f;
    const float infinity = PhysicsEngine::GetPlusInfinity();
    rowView.SetBounds(0, -infinity, infinity);
    rowView.SetBounds(1, -infinity, infinity);

    // The limit row only where the engine made room for it this step.
    if ((lowerViolation || upperViolation) && rows > baseRows)
    {
        rowView.SetJacobian(2, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f);
        rowView.bias[2] = static_cast<float>(gain * error * kDegreesToRadians);
        rowView.softness[2] = 0.0f;
        // One-sided bounds let the row push only back into range. At 31 degrees with a limit of 30
        // the error is 1, and the positive bias turns body 1 after body 2.
        if (lowerViolation)
            rowView.SetBounds(2, -infinity, 0.0f);
        else
            rowView.SetBounds(2, 0.0f, infinity);
    }
}

void JointNail::Save(Core::File& file)
{
    Joint::Save(file);
    WriteVector(file, axis);
    WriteVector(file, normal);
    WriteVector(file, localAxis);
    WriteVector(file, worldAxis);
    file.WriteFloat(stiffness);
    file.WriteFloat(damping);
    file.WriteFloat(angleLimit);
    WritePoint(file, localAnchor1);
    WritePoint(file, localAnchor2);
    WritePoint(file, worldAnchor1);
    WritePoint(file, worldAnchor2);
    WriteVector(file, arm1);
    WriteVector(file, arm2);
    file.WriteFloat(referenceAngle);
}

void JointNail::Load(Core::File& file)
{
    Joint::Load(file);
    ReadVector(file, axis);
    ReadVector(file, normal);
    ReadVector(file, localAxis);
    ReadVector(file, worldAxis);
    stiffness = file.ReadFloat();
    damping = file.ReadFloat();
    angleLimit = file.ReadFloat();
    ReadPoint(file, localAnchor1);
    ReadPoint(file, localAnchor2);
    ReadPoint(file, worldAnchor1);
    ReadPoint(file, worldAnchor2);
    ReadVector(file, arm1);
    ReadVector(file, arm2);
    referenceAngle = file.ReadFloat();
}
} // namespace Physics2D
