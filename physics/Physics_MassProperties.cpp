/*
 * Keeps mass and inertia together with their inverses, so that users can multiply instead of
 * dividing. The constructors and setters derive each inverse from its value, while Load takes all
 * of them from the stream in the order Save wrote them.
 */
#include "physics/Physics_MassProperties.h"

#include "foundation/core/Core_File.h"
#include "foundation/core/Core_ScriptObject.h"
#include "physics/Physics_Stream.h"

namespace Physics2D
{
namespace
{
// A value of 4 gives 0.25 and 0 gives 0. Only an exact zero is caught, so a tiny value yields a
// very large inverse.
float Inverse(float value)
{
    return value == 0.0f ? 0.0f : 1.0f / value;
}
} // namespace

MassProperties::MassProperties(float massValue, float inertiaValue, const Math::Point2D& center)
    : mass(massValue), inverseMass(Inverse(massValue)), inertia(inertiaValue),
      inverseInertia(Inverse(inertiaValue)), centerOfMass(center)
{
}

// Passes through the main constructor, so an inverse loaded from a stream is replaced by a
// computed one.
MassProperties::MassProperties(const MassProperties& other)
    : MassProperties(other.mass, other.inertia, other.centerOfMass)
{
}

void* MassProperties::GetScriptEngine()
{
    return nullptr;
}

void MassProperties::PushToLua(lua_State* state)
{
    Core::PushRecordToScript(state, this, "MassProperties");
}

void MassProperties::SetMass(float value)
{
    mass = value;
    inverseMass = Inverse(value);
}

void MassProperties::SetInertia(float value)
{
    inertia = value;
    inverseInertia = Inverse(value);
}
void MassProperties::Save(Core::File& file) const
{
    file.WriteFloat(mass);
    file.WriteFloat(inverseMass);
    file.WriteFloat(inertia);
    file.WriteFloat(inverseInertia);
    WritePoint(file, centerOfMass);
}

void MassProperties::Load(Core::File& file)
{
    mass = file.ReadFloat();
    inverseMass = file.ReadFloat();
    inertia = file.ReadFloat();
    inverseInertia = file.ReadFloat();
    ReadPoint(file, centerOfMass);
}
} // namespace Physics2D
