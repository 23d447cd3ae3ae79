/*
 * Keeps a body's velocity and pose twice, in its own fields and in the states of two integrators,
 * and derives its matrices from the pose. In a step the engine calls AccumulateForces, hands over
 * a constraint record and calls Integrate, which advances velocity, then pose, then rebuilds the
 * transform and reports to the owner. The setters write field and integrator state together, while
 * MovePose changes the fields alone. The integrators call back into the static derivative
 * functions, which read the body's fields, so a body and its integrators must stay bound to each
 * other.
 */
#include "physics/Physics_RigidBody.h"
#include "foundation/core/Core_File.h"
#include "physics/Physics_Stream.h"

#include <cmath>

#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Units.h"

namespace Physics2D
{
// One full turn per second, in radians.
float RigidBody::maximumAngularSpeed = 6.2831855f;

// The kind stays 0 (kEuler) but no integrator is created, so Integrate only rebuilds the transform
// and reports until Load has run.
RigidBody::RigidBody()
{
    forces.SetBody(this);
}

RigidBody::RigidBody(const MassProperties& properties, int32_t kind, BodyCallback update,
                     BodyCallback postCollision, void* userData)
    : massProperties(properties), integratorKind(kind), updateCallback(update),
      postCollisionCallback(postCollision), data(userData)
{
    forces.SetBody(this);
    const std::vector<float> zero(3, 0.0f);
    CreateIntegrators(kind, zero, zero);
}

// The copy gets integrators of its own, started from the copied velocity and pose, since an
// integrator is bound to a single body. The constraint record and the marks are not taken over.
RigidBody::RigidBody(const RigidBody& source, void* userData)
    : Core::Object(source), massProperties(source.massProperties), integratorKind(source.integratorKind),
      velocity(source.velocity), angularVelocity(source.angularVelocity), position(source.position),
      orientation(source.orientation), updateCallback(source.updateCallback),
      postCollisionCallback(source.postCollisionCallback), data(userData)
{
    forces.SetBody(this);
    CreateIntegrators(integratorKind, {velocity.x, velocity.y, angularVelocity},
                      {position.x, position.y, orientation});
    for (const Core::Pointer<Force>& held : source.forces.GetSlots())
    {
        if (!held)
            continue;
        // Forces are cloned, not shared, because a force acts on one body. Empty slots are
        // skipped, so a force may have another index in the copy.
        Force* copy = static_cast<Force*>(held->Clone());
        AddForce(copy);
    }
}

RigidBody::~RigidBody()
{
    // Forces refer back to their body, so they are let go while its members still exist.
    RemoveAllForces();
    positionIntegrator = nullptr;
    velocityIntegrator = nullptr;
}

// Both states hold three values: x, y and the angle or angular velocity in radians. The setters
// and Integrate rely on these positions.
void RigidBody::CreateIntegrators(int32_t kind, const std::vector<float>& velocityState,
                                  const std::vector<float>& positionState)
{
    switch (kind)
    {
    case kNoIntegration:
        break;
    case kHeun:
        velocityIntegrator = new (__FILE__, __LINE__) ODESolverHeun(&VelocityDerivative, velocityState, this);
        positionIntegrator = new (__FILE__, __LINE__) ODESolverHeun(&PositionDerivative, positionState, this);
        break;
    case kRungeKutta:
        velocityIntegrator =
            new (__FILE__, __LINE__) ODESolverRungeKuttaN4(&VelocityDerivative, velocityState, this);
        positionIntegrator =
            new (__FILE__, __LINE__) ODESolverRungeKuttaN4(&PositionDerivative, positionState, this);
        break;
    // An unknown kind, such as 7, is run as Euler; Load makes the same choice.
    default:
        velocityIntegrator =
            new (__FILE__, __LINE__) ODESolverEuler(&VelocityDerivative, velocityState, this);
        positionIntegrator =
            new (__FILE__, __LINE__) ODESolverEuler(&PositionDerivative, positionState, this);
        break;
    }
}

const char* RigidBody::GetClassName() const
{
    return "Physics2D::RigidBody";
}

uint32_t RigidBody::GetSize() const
{
    return sizeof(RigidBody);
}

namespace
{
// Writes up to three values into an integrator's state (a loaded state may be
// shorter than the body's three numbers).
void WriteState(ODESolver* integrator, size_t first, float a, float b)
{
    // A body without integration has no integrator, and then only its fields hold the state.
    if (!integrator)
        return;
    std::vector<float>& state = integrator->GetState();
    if (first < state.size())
        state[first] = a;
    if (first + 1 < state.size())
        state[first + 1] = b;
}

void WriteState(ODESolver* integrator, size_t index, float value)
{
    if (integrator && index < integrator->GetState().size())
        integrator->GetState()[index] = value;
}

// Returns the fallback, which Integrate sets to the current field, when the integrator or the
// value is absent; a short state so leaves that field unchanged.
float ReadState(const ODESolver* integrator, size_t index, float fallback)
{
    if (!integrator || index >= integrator->GetState().size())
        return fallback;
    return integrator->GetState()[index];
}

// Only the field becomes 0; the integrator's state keeps the small value, so a slow build-up of
// speed over several steps is not lost.
float ZeroBelowEpsilon(float value)
{
    return std::fabs(value) <= PhysicsEngine::GetEpsilon() ? 0.0f : value;
}
} // namespace

void RigidBody::SetPosition(const Math::Point2D& point)
{
    position = point;
    WriteState(positionIntegrator.Get(), 0, point.x, point.y);
    // Rebuilds the matrices without a report, so an owner can call the setter from its own
    // callback without being called again.
    UpdateTransform(false, false);
}

void RigidBody::SetOrientation(float degrees)
{
    // 180 degrees are stored as about 3.14159, in the field and at index 2 of the state.
    orientation = ToRadians(degrees);
    WriteState(positionIntegrator.Get(), 2, orientation);
    UpdateTransform(false, false);
}

float RigidBody::GetOrientation() const
{
    return ToDegrees(orientation);
}

void RigidBody::SetVelocity(const Math::Vector2D& value)
{
    velocity = value;
    WriteState(velocityIntegrator.Get(), 0, value.x, value.y);
}

void RigidBody::SetAngularVelocity(float degreesPerSecond)
{
    angularVelocity = ToRadians(degreesPerSecond);
    WriteState(velocityIntegrator.Get(), 2, angularVelocity);
}

float RigidBody::GetAngularVelocity() const
{
    return ToDegrees(angularVelocity);
}

uint32_t RigidBody::AddForce(Force* added)
{
    if (added->GetTimeToLive() < 0.0f)
        added->SetTimeToLive(0.0f);
    return forces.AddForce(added);
}

bool RigidBody::RemoveForce(uint32_t index)
{
    return forces.RemoveForce(index);
}

bool RigidBody::RemoveAllForces()
{
    return forces.RemoveAllForces();
}

void RigidBody::ClearForceAndTorque()
{
    force = Math::Vector2D();
    torque = 0.0f;
}

// The matrices stay as they were until UpdateTransform, which the position pass calls next. With a
// state of 10 and a field moved to 10.02, the next Integrate starts from 10 again unless
// SetPosition stored the new value.
void RigidBody::MovePose(float dx, float dy, float dAngle)
{
    position.x += dx;
    position.y += dy;
    orientation += dAngle;
}

// Starts from zero each step, so nothing carries over from the last one. Force and torque get the
// same scale, and VelocityDerivative uses the sums during Integrate.
void RigidBody::AccumulateForces(float step)
{
    force = Math::Vector2D();
    torque = 0.0f;
    forces.UpdateForces(step, force, torque);
    const float scale = PhysicsEngine::GetScale();
    force.x *= scale;
    force.y *= scale;
    torque *= scale;
}

void RigidBody::Integrate(float step)
{
    // Without both integrators the state stays as it is, but the transform is still rebuilt and
    // reported below.
    if (velocityIntegrator && positionIntegrator)
    {
        velocityIntegrator->Step(step);
        velocity.x = ZeroBelowEpsilon(ReadState(velocityIntegrator.Get(), 0, velocity.x));
        velocity.y = ZeroBelowEpsilon(ReadState(velocityIntegrator.Get(), 1, velocity.y));
        angularVelocity = ZeroBelowEpsilon(ReadState(velocityIntegrator.Get(), 2, angularVelocity));

        // The limit goes through degrees and back, as every angular velocity
        // set from outside does.
        const float limit = PhysicsEngine::GetScale() * maximumAngularSpeed;
        // SetAngularVelocity corrects the integrator's state as well as the field, so the next
        // step starts from the limited value. At a scale of 1 the default limit is 360 degrees per
        // second.
        if (angularVelocity < -limit)
            SetAngularVelocity(-ToDegrees(limit));
        else if (angularVelocity > limit)
            SetAngularVelocity(ToDegrees(limit));

        // Runs after the velocity fields are final, since PositionDerivative reads them. With
        // Euler, a body at rest accelerated by 10 over a step of 0.02 reaches 0.2 and moves 0.004
        // in the same step.
        positionIntegrator->Step(step);
        position.x = ReadState(positionIntegrator.Get(), 0, position.x);
        position.y = ReadState(positionIntegrator.Get(), 1, position.y);
        orientation = ReadState(positionIntegrator.Get(), 2, orientation);
    }
    UpdateTransform(false);
}

void RigidBody::UpdateTransform(bool postCollision)
{
    UpdateTransform(postCollision, true);
}

void RigidBody::UpdateTransform(bool postCollision, bool report)
{
    rotationMatrix = Math::Matrix3::Rotation(ToDegrees(orientation));
    const Math::Point2D& center = massProperties.GetCenterOfMass();
    // Read from right to left: the centre of mass goes to the origin, the body turns, and the
    // centre goes back and on to the position. A centre of (2, 1) with position (10, 5) thus lands
    // on (10, 5) at any angle.
    matrix = Math::Matrix3::Translation(position.x - center.x, position.y - center.y) *
             Math::Matrix3::Translation(center.x, center.y) * rotationMatrix *
             Math::Matrix3::Translation(-center.x, -center.y);
    Math::Matrix3::GetInverse(matrix, inverseMatrix);
    worldCenterOfMass = Math::Matrix3::TransformPoint(matrix, center);
    if (!report)
        return;

    BodyCallback callback = nullptr;
    if (postCollision)
        callback = postCollisionCallback;
    else
        callback = updateCallback ? updateCallback : postCollisionCallback;
    if (callback)
        callback(this, data);
}

// Ignores time and state: force, torque and record stay fixed while the integrator steps, so a
// solver that samples several times sees the same acceleration each time.
void RigidBody::VelocityDerivative(float, const std::vector<float>&, std::vector<float>& derivative,
                                   RigidBody* body)
{
    if (!body)
        return;
    const MassProperties& mass = body->massProperties;
    float values[3] = {mass.GetInverseMass() * body->force.x, mass.GetInverseMass() * body->force.y,
                       mass.GetInverseInertia() * body->torque};
    if (const float* record = body->constraintRecord)
    {
        // Constraint accelerations add to those of the forces: inverse mass 0.5, force 4 and
        // record 1 give 3.
        values[0] += record[0];
        values[1] += record[1];
        values[2] += record[2];
    }
    for (size_t i = 0; i < derivative.size() && i < 3; ++i)
        derivative[i] = values[i];
}

// Takes the velocity from the fields, so the pose follows the values already limited and set to 0
// below epsilon.
void RigidBody::PositionDerivative(float, const std::vector<float>&, std::vector<float>& derivative,
                                   RigidBody* body)
{
    if (!body)
        return;
    const float values[3] = {body->velocity.x, body->velocity.y, body->angularVelocity};
    for (size_t i = 0; i < derivative.size() && i < 3; ++i)
        derivative[i] = values[i];
}

// The fields carry no names or tags, so Load must read them in exactly this order.
void RigidBody::Save(Core::File& file)
{
    massProperties.Save(file);
    forces.Save(file);
    WriteVector(file, force);
    file.WriteFloat(torque);
    WriteVector(file, velocity);
    file.WriteFloat(angularVelocity);
    WritePoint(file, position);
    file.WriteFloat(orientation);
    rotationMatrix.Write(file);
    matrix.Write(file);
    inverseMatrix.Write(file);
    WritePoint(file, worldCenterOfMass);
    file.WriteFloat(maximumAngularSpeed);
    file.WriteInt32(integratorKind);
    file.WriteObject(velocityIntegrator.Get());
    file.WriteObject(positionIntegrator.Get());
}

namespace
{
// Reads an integrator of the class the kind asks for (none for the kind
// without integration); one already driven by another body is refused, since
// it would keep a pointer to whichever body bound it last.
template <class T> Core::Pointer<ODESolver> ReadIntegrator(Core::File& file, bool expected)
{
    Core::Pointer<ODESolver> integrator(file.ReadObjectAs<T>());
    if (file.HasFailed())
        return nullptr;
    if (expected != (integrator.Get() != nullptr) || (integrator && integrator->GetBody()))
    {
        file.SetFailed();
        return nullptr;
    }
    return integrator;
}
} // namespace

void RigidBody::Load(Core::File& file)
{
    massProperties.Load(file);
    forces.Load(file);
    ReadVector(file, force);
    torque = file.ReadFloat();
    ReadVector(file, velocity);
    angularVelocity = file.ReadFloat();
    ReadPoint(file, position);
    orientation = file.ReadFloat();
    rotationMatrix.Read(file);
    matrix.Read(file);
    inverseMatrix.Read(file);
    ReadPoint(file, worldCenterOfMass);
    // Held in a local until the end, because the limit is shared by all bodies and a failed load
    // must not change it.
    const float angularSpeedLimit = file.ReadFloat();
    integratorKind = file.ReadInt32();
    if (file.HasFailed())
        return;

    const bool integrated = integratorKind != kNoIntegration;
    Core::Pointer<ODESolver> velocitySolver;
    Core::Pointer<ODESolver> positionSolver;
    switch (integratorKind)
    {
    case kHeun:
        velocitySolver = ReadIntegrator<ODESolverHeun>(file, integrated);
        positionSolver = ReadIntegrator<ODESolverHeun>(file, integrated);
        break;
    case kRungeKutta:
        velocitySolver = ReadIntegrator<ODESolverRungeKuttaN4>(file, integrated);
        positionSolver = ReadIntegrator<ODESolverRungeKuttaN4>(file, integrated);
        break;
    // The kind without integration also comes here: two empty objects are read, and a present one
    // fails the stream.
    default:
        velocitySolver = ReadIntegrator<ODESolverEuler>(file, integrated);
        positionSolver = ReadIntegrator<ODESolverEuler>(file, integrated);
        break;
    }
    // One object in both places would mix velocity and pose in a single state. Two empty pointers
    // are allowed, which is why the first is tested for null.
    if (file.HasFailed() || (velocitySolver && velocitySolver == positionSolver))
    {
        file.SetFailed();
        return;
    }
    velocityIntegrator = velocitySolver;
    positionIntegrator = positionSolver;
    // One test covers both, since ReadIntegrator has made sure that they are either both present
    // or both absent.
    if (velocityIntegrator)
    {
        velocityIntegrator->SetBody(this);
        velocityIntegrator->SetDerivative(&VelocityDerivative);
        positionIntegrator->SetBody(this);
        positionIntegrator->SetDerivative(&PositionDerivative);
    }
    // The forces act on this body again, from the local points they were
    // saved with. A force that another body already holds stays with it.
    for (const Core::Pointer<Force>& held : forces.GetSlots())
        if (held && !held->GetBody())
            held->BindLoaded(this);
    maximumAngularSpeed = angularSpeedLimit;
}
} // namespace Physics2D
