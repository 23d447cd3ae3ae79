#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D
{
class Force;

// The rigid-body world: the bodies, addressed by 1-based ids (0 names no
// body; a freed id is reused by the next body added, the most recently freed
// first), a static body standing for the immovable world, the joints, the
// contacts of the frame, the constraint solver and the engine-wide settings.
// Angles are degrees and linear velocities are divided by the engine-wide
// scale at this interface.
class PhysicsEngine : public Core::Object
{
public:
    // Adds the frame's contacts through AddContact.
    using ContactListCallback = void (*)(PhysicsEngine* engine, void* data);

    static constexpr uint32_t kContactKeepLimit = 500;
    static constexpr uint32_t kPerContactKeepLimit = 25;

    PhysicsEngine();
    ~PhysicsEngine() override;
    PhysicsEngine(const PhysicsEngine&) = delete;
    PhysicsEngine& operator=(const PhysicsEngine&) = delete;

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "PhysicsEngine"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    // The world without its contacts and scratch lists: static body, free
    // ids, body slots, active bodies, joints, solver settings, keep limits
    // and the engine-wide values. Callbacks are not part of the record.
    void Save(Core::File& file) override;
    // Until it is cleared (set to null), the record Save writes is the
    // world as if the bodies `leaveOut` names had been removed, their ids to
    // be given again first, the smallest first; the bodies stay. A body a
    // joint links is written as ever (its removal would change the joint).
    void LeaveOutOfRecord(std::function<bool(const RigidBody&)> leaveOut)
    {
        leftOutOfRecord = std::move(leaveOut);
    }
    // Fails the stream on objects of the wrong class, a missing static body,
    // free ids that are out of range, repeated or name an occupied slot, a
    // scale of 0 or a maximum step that is not above 0. The engine-wide
    // values change only when the whole engine has been read.
    void Load(Core::File& file) override;
    static constexpr uint32_t kRecordTag = 245;

    // Body table.
    uint32_t AddRigidBody(RigidBody* body);
    uint32_t CloneRigidBody(uint32_t id, void* data);
    // A copy of a body of another engine, added to this one; 0 without it.
    uint32_t CloneRigidBodyFrom(const PhysicsEngine& source, uint32_t id, void* data);
    bool RemoveRigidBody(uint32_t id);
    RigidBody* GetRigidBody(uint32_t id) const;
    // Slot id - 1 holds the body of that id; freed slots are null.
    const std::vector<Core::Pointer<RigidBody>>& GetRigidBodyList() const { return bodies; }
    void Reset();

    // Body-by-id operations: false (and outputs untouched) for an id without a body.
    bool SetMassProperties(uint32_t id, const MassProperties& properties);
    bool GetMassProperties(uint32_t id, MassProperties& properties) const;
    bool SetRigidBodyPosition(uint32_t id, const Math::Point2D& position);
    bool SetRigidBodyOrientation(uint32_t id, float degrees);
    bool SetRigidBodyVelocity(uint32_t id, const Math::Vector2D& velocity);
    bool GetRigidBodyVelocity(uint32_t id, Math::Vector2D& velocity) const;
    bool SetRigidBodyAngularVelocity(uint32_t id, float degreesPerSecond);
    bool GetRigidBodyAngularVelocity(uint32_t id, float& degreesPerSecond) const;
    bool GetRigidBodyCenterOfMass(uint32_t id, Math::Point2D& center) const;
    bool AddRigidBodyForce(uint32_t id, Force* force, uint32_t* index = nullptr);
    bool RemoveRigidBodyForce(uint32_t id, uint32_t index);
    bool RemoveAllRigidBodyForces(uint32_t id);

    // Joints and contacts; a side whose id has no body gets the static body.
    Joint* AddJoint(uint32_t id1, uint32_t id2, Joint* joint);
    void RemoveJoint(Joint* joint);
    Contact* AddContact(uint32_t id1, uint32_t id2, Contact* contact);
    void RemoveContact(Contact* contact);

    void SetContactListUpdate(ContactListCallback callback) { contactListUpdate = callback; }
    ContactListCallback GetContactListUpdate() const { return contactListUpdate; }
    void SetContactListUpdateData(void* data) { contactListUpdateData = data; }
    void* GetContactListUpdateData() const { return contactListUpdateData; }

    // Solver iterations; at least 10.
    void SetAccuracy(uint32_t iterations);
    uint32_t GetAccuracy() const { return solver.GetIterations(); }

    // The time step: forces, velocity solve and integration.
    void Update(float frameTime);
    // After the collision update: the frame's contacts and the position pass.
    void PostCollisionUpdate(float frameTime);
    void BuildActiveConstraints(bool postCollision);
    uint32_t CollectActiveBodies();

    RigidBody* GetOwnStaticBody() const { return staticBody.Get(); }
    const std::vector<Core::Pointer<Joint>>& GetJointList() const { return joints; }
    const std::vector<Core::Pointer<Contact>>& GetContactList() const { return contacts; }
    const std::vector<Core::Pointer<Joint>>& GetActiveConstraints() const { return activeConstraints; }
    const std::vector<Core::Pointer<RigidBody>>& GetActiveBodies() const { return activeBodies; }
    const std::vector<RigidBody*>& GetTouchedBodies() const { return touchedBodies; }
    const std::deque<uint32_t>& GetFreeIds() const { return freeIds; }
    ConstraintSolver& GetSolver() { return solver; }

    // Engine-wide values, shared by every engine.
    static float GetPlusInfinity() { return plusInfinity; }
    static float GetMinusInfinity() { return -plusInfinity; }
    static float GetSimulationStep() { return simulationStep; }
    static float GetSimulationInverseStep() { return simulationInverseStep; }
    static float GetMaximumSimulationStep() { return maximumSimulationStep; }
    // Ignores values of 0 or less.
    static void SetMaximumSimulationStep(float seconds);
    static float GetScale() { return scale; }
    // Ignores 0.
    static void SetScale(float value);
    static float GetEpsilon() { return epsilon; }
    uint32_t GetContactKeepLimit() const { return contactKeepLimit; }
    uint32_t GetPerContactKeepLimit() const { return perContactKeepLimit; }
    // The static body of the engine most recently made; null once it is gone.
    static RigidBody* GetStaticBody() { return engineStaticBody; }

    // Every engine-wide value, the static body included, and the bodies'
    // cap on angular speed, which every body's record carries. Making or
    // reading an engine changes them; a caller that reads an engine it may
    // throw away takes them first and puts them back.
    struct EngineWideValues
    {
        float plusInfinity;
        float simulationStep;
        float simulationInverseStep;
        float maximumSimulationStep;
        float scale;
        float epsilon;
        RigidBody* staticBody;
        float maximumAngularSpeed;
    };
    static EngineWideValues GetEngineWideValues();
    static void SetEngineWideValues(const EngineWideValues& values);

private:
    // Stores the step of this pass (clamped to the maximum) and its inverse.
    static void SetStep(float frameTime);
    // Hand-over to the solver, split where Update accumulates the forces.
    void PrepareSolver();
    void FillRowsAndSolve();
    void ClearActiveRecords();
    void RetainOldContacts();
    static uint32_t NextMark();

    // Whether Save leaves the body out (see LeaveOutOfRecord).
    bool IsLeftOutOfRecord(const RigidBody& body) const;

    std::function<bool(const RigidBody&)> leftOutOfRecord;
    ContactListCallback contactListUpdate = nullptr;
    void* contactListUpdateData = nullptr;
    Core::Pointer<RigidBody> staticBody;
    std::vector<Core::Pointer<RigidBody>> bodies;
    std::deque<uint32_t> freeIds;
    std::vector<Core::Pointer<RigidBody>> activeBodies;
    std::vector<Core::Pointer<Joint>> joints;
    std::vector<Core::Pointer<Contact>> contacts;
    std::vector<Core::Pointer<Contact>> previousContacts;
    std::vector<Core::Pointer<Joint>> activeConstraints;
    std::vector<RigidBody*> touchedBodies;
    std::vector<Core::Pointer<Contact>> retainedContacts;
    ConstraintSolver solver;
    uint32_t contactKeepLimit = kContactKeepLimit;
    uint32_t perContactKeepLimit = kPerContactKeepLimit;

    static float plusInfinity;
    static float simulationStep;
    static float simulationInverseStep;
    static RigidBody* engineStaticBody;
    static float maximumSimulationStep;
    static float scale;
    static float epsilon;
};
} // namespace Physics2D
