/*
 * Welds two bodies with three rows: two for the offset between the centres of mass and one for the
 * relative angle. Prepare records the pose to hold, and FillRows compares the current pose with it
 * and turns the difference into bias speeds. Prepare has to run once both bodies are bound, or the
 * joint pulls towards a stale pose.
 */
#include "physics/Physics_JointFixed.h"

#include "foundation/core/Core_File.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Stream.h"
#include "physics/Physics_Units.h"

namespace Physics2D
{
JointFixed::JointFixed(float factor)
{
    kind = kFixed;
    baseRows = 3;
    flag = 0;
    SetCorrectionFactor(factor);
}

const char* JointFixed::GetClassName() const
{
    return "Physics2D::JointFixed";
}

uint32_t JointFixed::GetSize() const
{
    return sizeof(JointFixed);
}

void JointFixed::Prepare()
{
    if (!body1 || !body2)
        return;
    separation = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    localSeparation = Rotate(body1->GetInverseMatrix(), separation);
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

void JointFixed::FillRows()
{
    if (!body1 || !body2)
        return;
    // The offset turns with body 1: a local (2, 0) becomes (0, 2) once body 1 stands at 90
    // degrees.
    const Math::Vector2D r = Rotate(body1->GetRotationMatrix(), localSeparation);
    rotatedSeparation = r;
    // The rows act at body 1's centre of mass, so only body 2 has a lever arm and body 1's angular
    // entries are 0.
    rowView.SetJacobian(0, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, -r.y);
    rowView.SetJacobian(1, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, r.x);
    rowView.SetJacobian(2, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f);

    separation = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    const Math::Vector2D drift = separation - r;
    rotatedSeparation = drift;
    const float gain = GetCorrectionGain();
    const float angleError = (body2->GetOrientation() - body1->GetOrientation()) - referenceAngle;
    rowView.bias[0] = gain * drift.x;
    rowView.bias[1] = gain * drift.y;
    // Orientations are in degrees but the row works in radians: a gain of 70 and an error of 1
    // degree give about 1.22.
    rowView.bias[2] = static_cast<float>(gain * angleError * kDegreesToRadians);
    const float infinity = PhysicsEngine::GetPlusInfinity();
    for (uint32_t row = 0; row < 3; ++row)
    {
        rowView.softness[row] = 0.0f;
        rowView.SetBounds(row, -infinity, infinity);
    }
}

void JointFixed::Save(Core::File& file)
{
    Joint::Save(file);
    WriteVector(file, localSeparation);
    WriteVector(file, separation);
    WriteVector(file, rotatedSeparation);
    file.WriteFloat(referenceAngle);
}

void JointFixed::Load(Core::File& file)
{
    Joint::Load(file);
    ReadVector(file, localSeparation);
    ReadVector(file, separation);
    ReadVector(file, rotatedSeparation);
    referenceAngle = file.ReadFloat();
}
} // namespace Physics2D
