#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Matrix3.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "physics/Physics_Forces.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_ODESolver.h"

namespace Physics2D
{
class RigidBody;

// Reports a body's new transform to its owner; gets the body and the data
// pointer given to the body.
using BodyCallback = void (*)(RigidBody* body, void* data);

// One simulated body: mass properties, forces, state, the two integrators
// that advance the state, the transforms derived from it and the callbacks
// through which it reports to its owner. Angles are radians inside and
// degrees at every interface.
class RigidBody : public Core::Object
{
public:
    // Integrator kinds.
    static constexpr int32_t kEuler = 0;
    static constexpr int32_t kHeun = 1;
    static constexpr int32_t kRungeKutta = 2;
    // No integrators: the body keeps its state until it is set from outside.
    static constexpr int32_t kNoIntegration = 3;

    RigidBody();
    RigidBody(const MassProperties& massProperties, int32_t integratorKind, BodyCallback updateCallback,
              BodyCallback postCollisionCallback, void* data);
    // A copy of the source's state, callbacks and forces with its own data.
    RigidBody(const RigidBody& source, void* data);
    ~RigidBody() override;

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "RigidBody"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    // Mass properties, forces, force and torque, velocities, pose, the three
    // matrices, the world centre of mass, the class-wide angular speed limit,
    // the integrator kind and the two integrators. Callbacks, data and the
    // constraint record are not part of the record.
    void Save(Core::File& file) override;
    // Fails the stream unless the integrators match the kind (none for the
    // kind without integration) and belong to no other body.
    void Load(Core::File& file) override;

    // Advances the body by one step and reports through the update callback.
    virtual void Integrate(float step);

    // Sums the forces of this step, scaled by the engine-wide scale.
    void AccumulateForces(float step);
    // Rebuilds the matrices and calls the callback for the pass (see .cpp).
    void UpdateTransform(bool postCollision);

    void SetMassProperties(const MassProperties& value) { massProperties = value; }
    const MassProperties& GetMassProperties() const { return massProperties; }
    int32_t GetIntegratorKind() const { return integratorKind; }

    void SetPosition(const Math::Point2D& point);
    const Math::Point2D& GetPosition() const { return position; }
    void SetOrientation(float degrees);
    float GetOrientation() const;
    void SetVelocity(const Math::Vector2D& value);
    const Math::Vector2D& GetVelocity() const { return velocity; }
    void SetAngularVelocity(float degreesPerSecond);
    float GetAngularVelocity() const;

    const Math::Matrix3& GetMatrix() const { return matrix; }
    const Math::Matrix3& GetRotationMatrix() const { return rotationMatrix; }
    const Math::Matrix3& GetInverseMatrix() const { return inverseMatrix; }
    const Math::Point2D& GetCenterOfMass() const { return worldCenterOfMass; }

    void SetUpdateCallback(BodyCallback callback) { updateCallback = callback; }
    BodyCallback GetUpdateCallback() const { return updateCallback; }
    void SetPostCollisionCallback(BodyCallback callback) { postCollisionCallback = callback; }
    BodyCallback GetPostCollisionCallback() const { return postCollisionCallback; }
    void SetData(void* value) { data = value; }
    void* GetData() const { return data; }

    // Makes a negative time to live 0 (permanent), then adds the force.
    uint32_t AddForce(Force* force);
    bool RemoveForce(uint32_t index);
    bool RemoveAllForces();
    Forces& GetForces() { return forces; }
    const Forces& GetForces() const { return forces; }

    const Math::Vector2D& GetForce() const { return force; }
    float GetTorque() const { return torque; }
    // Force and torque are cleared by the position pass of the step.
    void ClearForceAndTorque();

    // The body's record of constraint accelerations during a solve (x, y,
    // angular), or null outside one.
    void SetConstraintRecord(float* record) { constraintRecord = record; }
    float* GetConstraintRecord() const { return constraintRecord; }

    // Orientation and angular velocity in radians, as the solver uses them.
    float GetOrientationRadians() const { return orientation; }
    float GetAngularVelocityRadians() const { return angularVelocity; }
    // Moves the body without touching its integrator (the position pass):
    // the change lasts only when the owner writes it back through the setters.
    void MovePose(float dx, float dy, float dAngle);

    ODESolver* GetVelocityIntegrator() const { return velocityIntegrator.Get(); }
    ODESolver* GetPositionIntegrator() const { return positionIntegrator.Get(); }

    // Class-wide limit of the angular speed in radians per second, before the
    // engine-wide scale.
    static float GetMaximumAngularSpeed() { return maximumAngularSpeed; }
    static void SetMaximumAngularSpeed(float value) { maximumAngularSpeed = value; }

    static void VelocityDerivative(float time, const std::vector<float>& state,
                                   std::vector<float>& derivative, RigidBody* body);
    static void PositionDerivative(float time, const std::vector<float>& state,
                                   std::vector<float>& derivative, RigidBody* body);

    // Scratch marks of the engine's per-pass lists (membership in constant time).
    uint32_t collectMark = 0;
    uint32_t touchMark = 0;

private:
    void UpdateTransform(bool postCollision, bool report);
    void CreateIntegrators(int32_t kind, const std::vector<float>& velocityState,
                           const std::vector<float>& positionState);

    Core::Pointer<ODESolver> velocityIntegrator;
    Core::Pointer<ODESolver> positionIntegrator;
    MassProperties massProperties;
    int32_t integratorKind = 0;
    Forces forces;
    Math::Vector2D force;
    float torque = 0.0f;
    float* constraintRecord = nullptr;
    Math::Vector2D velocity;
    float angularVelocity = 0.0f;
    Math::Point2D position;
    float orientation = 0.0f;
    Math::Matrix3 rotationMatrix;
    Math::Matrix3 matrix;
    Math::Matrix3 inverseMatrix;
    Math::Point2D worldCenterOfMass;
    BodyCallback updateCallback = nullptr;
    BodyCallback postCollisionCallback = nullptr;
    void* data = nullptr;

    static float maximumAngularSpeed;
};
} // namespace Physics2D
