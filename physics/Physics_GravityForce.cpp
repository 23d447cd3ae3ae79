/*
 * Turns gravity into the force and torque that Evaluate leaves in the inherited result fields. The
 * direction is normalized on construction, so the magnitude alone sets the strength. Save and Load
 * handle the base record first, then direction and magnitude in the same order.
 */
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_Stream.h"

#include "physics/Physics_RigidBody.h"

namespace Physics2D
{
GravityForce::GravityForce() : GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f) {}

GravityForce::GravityForce(const Math::Vector2D& directionValue, float magnitudeValue)
    : Force(Math::Point2D(), Math::Vector2D(), 0.0f), direction(directionValue), magnitude(magnitudeValue)
{
    // A direction of (0, -2) therefore pulls no harder than (0, -1).
    direction.Normalize();
}

Core::Object* GravityForce::Clone() const
{
    return new (__FILE__, __LINE__) GravityForce(*this);
}

const char* GravityForce::GetClassName() const
{
    return "Physics2D::GravityForce";
}

uint32_t GravityForce::GetSize() const
{
    return sizeof(GravityForce);
}

void GravityForce::Evaluate(float)
{
    // Without a body there is no mass to weigh, and the previous results stay as they were.
    if (!body)
        return;
    const float mass = body->GetMassProperties().GetMass();
    // A mass of 2 with the default direction and magnitude gives (0, -19.6).
    evaluatedForce = Math::Vector2D(mass * direction.x * magnitude, mass * direction.y * magnitude);
    evaluatedTorque = 0.0f;
}

void GravityForce::Save(Core::File& file)
{
    Force::Save(file);
    WriteVector(file, direction);
    file.WriteFloat(magnitude);
}

void GravityForce::Load(Core::File& file)
{
    Force::Load(file);
    ReadVector(file, direction);
    magnitude = file.ReadFloat();
}
} // namespace Physics2D
