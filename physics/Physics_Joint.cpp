/*
 * Holds what the joint kinds share: the row count, the correction gain and the common part of the
 * saved record. A kind sets baseRows in its constructor, and Load relies on that value to check
 * the record.
 */
#include "physics/Physics_Joint.h"

#include "foundation/core/Core_File.h"
#include "physics/Physics_PhysicsEngine.h"

namespace Physics2D
{
const char* Joint::GetClassName() const
{
    return "Physics2D::Joint";
}

uint32_t Joint::GetSize() const
{
    return sizeof(Joint);
}

void Joint::Prepare() {}

uint32_t Joint::GetRowCount()
{
    rows = baseRows;
    return rows;
}

void Joint::SetCorrectionFactor(float value)
{
    correctionFactor = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// Converts a position error into a correcting speed. With a step of 0.01 and a factor of 0.7 the
// gain is 70, so an error of 0.1 asks for a speed of 7, which removes 0.07 in one step.
float Joint::GetCorrectionGain() const
{
    return PhysicsEngine::GetSimulationInverseStep() * correctionFactor;
}

void Joint::Save(Core::File& file)
{
    file.WriteInt32(kind);
    file.WriteUInt32(baseRows);
    file.WriteUInt32(rows);
    file.WriteBool(active);
    file.WriteFloat(correctionFactor);
    file.WriteBool(ConstraintSolver::IsPositionPass());
    file.WriteByte(flag);
    file.WriteObject(body1.Get());
    file.WriteObject(body2.Get());
}

void Joint::Load(Core::File& file)
{
    // Taken before the read below overwrites the count that the constructor set.
    const uint32_t expectedBaseRows = baseRows;
    kind = file.ReadInt32();
    baseRows = file.ReadUInt32();
    rows = file.ReadUInt32();
    active = file.ReadBool();
    correctionFactor = file.ReadFloat();
    // Consumes the saved pass flag so that the next read lands on the flag byte.
    file.ReadByte();
    flag = file.ReadByte();
    Core::ReadPointer(file, body1);
    Core::ReadPointer(file, body2);
    if (file.HasFailed())
        return;
    // The kind writes its rows itself: a different count would let it write
    // past the rows the solver gives it.
    if (baseRows != expectedBaseRows || (!body1 && !body2))
    {
        file.SetFailed();
        return;
    }
    if (body1 && body2)
        return;
    RigidBody* world = PhysicsEngine::GetStaticBody();
    if (!world)
    {
        file.SetFailed();
        return;
    }
    if (!body1)
        body1 = world;
    else
        body2 = world;
}
} // namespace Physics2D
