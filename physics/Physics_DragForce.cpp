/*
 * Slows a body by a force and a torque opposed to its current motion. Force::Update calls Evaluate
 * each step, and the results are left in the base class's evaluated fields.
 */
#include "physics/Physics_DragForce.h"
#include "physics/Physics_Stream.h"

#include "physics/Physics_RigidBody.h"

namespace Physics2D
{
// A lifetime of 0 makes the drag last until it is removed.
DragForce::DragForce(float linear, float angular)
    : Force(Math::Point2D(), Math::Vector2D(), 0.0f), linearCoefficient(linear), angularCoefficient(angular)
{
}

Core::Object* DragForce::Clone() const
{
    return new (__FILE__, __LINE__) DragForce(*this);
}

const char* DragForce::GetClassName() const
{
    return "Physics2D::DragForce";
}

uint32_t DragForce::GetSize() const
{
    return sizeof(DragForce);
}

void DragForce::Evaluate(float)
{
    if (!body)
        return;
    const Math::Vector2D& velocity = body->GetVelocity();
    // Velocity (3, -4) with coefficient 2 gives (-6, 8).
    evaluatedForce = Math::Vector2D(-velocity.x * linearCoefficient, -velocity.y * linearCoefficient);
    evaluatedTorque = -body->GetAngularVelocity() * angularCoefficient;
}

void DragForce::Save(Core::File& file)
{
    Force::Save(file);
    // The coefficients follow the base record; Load reads the same order.
    file.WriteFloat(linearCoefficient);
    file.WriteFloat(angularCoefficient);
}

void DragForce::Load(Core::File& file)
{
    Force::Load(file);
    linearCoefficient = file.ReadFloat();
    angularCoefficient = file.ReadFloat();
}
} // namespace Physics2D
