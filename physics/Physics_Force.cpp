/*
 * Ties a force to a point on a body and ages it step by step. Initialize fixes the point in body
 * coordinates, then each Update moves it with the body and lets the derived class evaluate.
 */
#include "physics/Physics_Force.h"
#include "physics/Physics_Stream.h"

#include "foundation/math/Math_Matrix3.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D
{
Force::Force(const Math::Point2D& point, const Math::Vector2D& value, float lifetime)
    : applicationPoint(point), vector(value), timeToLive(lifetime)
{
}

Force::Force(const Force& other)
    : Core::Object(other), applicationPoint(other.applicationPoint), vector(other.vector), time(other.time),
      timeToLive(other.timeToLive)
{
}

const char* Force::GetClassName() const
{
    return "Physics2D::Force";
}

uint32_t Force::GetSize() const
{
    return sizeof(Force);
}

void Force::Initialize(RigidBody* target)
{
    body = target;
    // Uses the body's matrix at this moment, so the application point must already be set in world
    // coordinates.
    if (body)
        localPoint = Math::Matrix3::TransformPoint(body->GetInverseMatrix(), applicationPoint);
    else
        localPoint = applicationPoint;
}

bool Force::Update(float step)
{
    time += step;
    if (body)
    {
        // Overwrites the world point while a body is bound, so a later SetApplicationPoint has no
        // lasting effect without a new Initialize.
        applicationPoint = Math::Matrix3::TransformPoint(body->GetMatrix(), localPoint);
        arm = applicationPoint - body->GetCenterOfMass();
    }
    Evaluate(step);
    // A force whose time has reached its time to live still acts in this step.
    return timeToLive <= 0.0f || timeToLive > time;
}

void Force::Save(Core::File& file)
{
    WritePoint(file, applicationPoint);
    WriteVector(file, vector);
    WritePoint(file, localPoint);
    WriteVector(file, arm);
    file.WriteFloat(time);
    file.WriteFloat(timeToLive);
    WriteVector(file, evaluatedForce);
    file.WriteFloat(evaluatedTorque);
}

void Force::Load(Core::File& file)
{
    // Must follow Save's order.
    ReadPoint(file, applicationPoint);
    ReadVector(file, vector);
    ReadPoint(file, localPoint);
    ReadVector(file, arm);
    time = file.ReadFloat();
    timeToLive = file.ReadFloat();
    ReadVector(file, evaluatedForce);
    evaluatedTorque = file.ReadFloat();
}
} // namespace Physics2D
