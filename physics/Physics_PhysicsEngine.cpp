/*
 * Keeps a table of bodies addressed by id, with the joints and contacts that link them, and writes
 * that world to a stream or reads it back. Operations on a body look its id up through
 * GetRigidBody, so an id out of range and a freed slot are refused alike. Removing a body empties
 * its slot and queues the id instead of shifting the table, which keeps the other ids valid. The
 * scale, the step values and the current static body are shared by all engines, so constructing or
 * loading one engine changes what the others see.
 */
#include "physics/Physics_PhysicsEngine.h"

#include <algorithm>

#include "foundation/core/Core_File.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_Stream.h"

namespace Physics2D
{
float PhysicsEngine::plusInfinity = 0.0f;
float PhysicsEngine::simulationStep = 0.0f;
float PhysicsEngine::simulationInverseStep = 0.0f;
RigidBody* PhysicsEngine::engineStaticBody = nullptr;
float PhysicsEngine::maximumSimulationStep = 0.02f;
float PhysicsEngine::scale = 1.0f;
float PhysicsEngine::epsilon = 1e-10f;

PhysicsEngine::PhysicsEngine()
{
    // The largest finite float rather than a true infinity; the member is 0 before this runs for
    // the first engine.
    plusInfinity = 3.4028235e38f;
    staticBody = new (__FILE__, __LINE__) RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D(0.0f, 0.0f)),
                                                    RigidBody::kEuler, nullptr, nullptr, nullptr);
    // The newest engine takes over the shared pointer, which holds no reference; staticBody is
    // what keeps the object alive.
    engineStaticBody = staticBody.Get();
}

PhysicsEngine::~PhysicsEngine()
{
    // Joints and contacts can be bound to the static body, so it is released last.
    ClearActiveRecords();
    solver.Release();
    activeBodies.clear();
    joints.clear();
    contacts.clear();
    previousContacts.clear();
    activeConstraints.clear();
    touchedBodies.clear();
    retainedContacts.clear();
    freeIds.clear();
    bodies.clear();
    // Joints of other engines must not find a destroyed body as the world.
    if (engineStaticBody == staticBody.Get())
        engineStaticBody = nullptr;
    staticBody = nullptr;
}

PhysicsEngine::EngineWideValues PhysicsEngine::GetEngineWideValues()
{
    // The order must match the members of EngineWideValues: two floats swapped here would still
    // compile.
    return {plusInfinity, simulationStep, simulationInverseStep, maximumSimulationStep,
            scale,        epsilon,        engineStaticBody,      RigidBody::GetMaximumAngularSpeed()};
}

// Stores the values as given, without the checks of SetScale and SetMaximumSimulationStep. The
// static body must still be alive, since only a plain pointer to it is kept.
void PhysicsEngine::SetEngineWideValues(const EngineWideValues& values)
{
    plusInfinity = values.plusInfinity;
    simulationStep = values.simulationStep;
    simulationInverseStep = values.simulationInverseStep;
    maximumSimulationStep = values.maximumSimulationStep;
    scale = values.scale;
    epsilon = values.epsilon;
    engineStaticBody = values.staticBody;
    RigidBody::SetMaximumAngularSpeed(values.maximumAngularSpeed);
}

const char* PhysicsEngine::GetClassName() const
{
    return "Physics2D::PhysicsEngine";
}

uint32_t PhysicsEngine::GetSize() const
{
    return sizeof(PhysicsEngine);
}

// Reuses the most recently freed slot or else appends one, and returns 0 for null. If ids 2 and
// then 4 were freed, the next two bodies get 4 and then 2. Adding the same body twice gives it two
// ids.
uint32_t PhysicsEngine::AddRigidBody(RigidBody* body)
{
    if (!body)
        return 0;
    Core::Pointer<RigidBody> held(body);
    // Runs before the id exists: the callback cannot address the body by id.
    body->UpdateTransform(false);
    if (!freeIds.empty())
    {
        const uint32_t id = freeIds.back();
        freeIds.pop_back();
        bodies[id - 1] = held;
        return id;
    }
    bodies.push_back(held);
    // The size after the append is the new id: the first body, in slot 0, gets 1.
    return static_cast<uint32_t>(bodies.size());
}

uint32_t PhysicsEngine::CloneRigidBody(uint32_t id, void* data)
{
    return CloneRigidBodyFrom(*this, id, data);
}

// Looks the id up in source, but the id returned belongs to this engine. Joints and contacts of
// the original are not carried over.
uint32_t PhysicsEngine::CloneRigidBodyFrom(const PhysicsEngine& source, uint32_t id, void* data)
{
    RigidBody* body = source.GetRigidBody(id);
    if (!body)
        return 0;
    return AddRigidBody(new (__FILE__, __LINE__) RigidBody(*body, data));
}

bool PhysicsEngine::RemoveRigidBody(uint32_t id)
{
    // Keeps the body alive after its slot is emptied, so that the comparisons below and the
    // rebinding of joints work on a live object.
    Core::Pointer<RigidBody> removed = GetRigidBody(id);
    if (!removed)
        return false;
    bodies[id - 1] = nullptr;

    // Joints outlive the body: the side that held it is tied to the static body, and Prepare runs
    // again because the pair has changed.
    for (const Core::Pointer<Joint>& joint : joints)
    {
        bool changed = false;
        if (joint->GetBody1() == removed.Get())
        {
            joint->SetBody1(staticBody.Get());
            changed = true;
        }
        else if (joint->GetBody2() == removed.Get())
        {
            joint->SetBody2(staticBody.Get());
            changed = true;
        }
        if (changed)
            joint->Prepare();
    }

    // Contacts are dropped rather than rebound.
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(),
                                  [&](const Core::Pointer<Contact>& contact) {
                                      return contact->GetBody1() == removed.Get() ||
                                             contact->GetBody2() == removed.Get();
                                  }),
                   contacts.end());

    // AddRigidBody takes from this end, so the next body added gets this id, and an id kept by a
    // caller then names that new body.
    freeIds.push_back(id);
    return true;
}

RigidBody* PhysicsEngine::GetRigidBody(uint32_t id) const
{
    // Id 0 must be caught before the subtraction below, which would wrap around.
    if (id < 1 || id > bodies.size())
        return nullptr;
    return bodies[id - 1].Get();
}

// Empties the world but keeps the static body, the solver settings, the callbacks and the
// engine-wide values. The free ids must go together with the bodies, as a leftover id would index
// past the empty table; numbering starts again at 1.
void PhysicsEngine::Reset()
{
    ClearActiveRecords();
    bodies.clear();
    freeIds.clear();
    activeBodies.clear();
    joints.clear();
    contacts.clear();
    touchedBodies.clear();
    retainedContacts.clear();
    previousContacts.clear();
    activeConstraints.clear();
}

bool PhysicsEngine::SetMassProperties(uint32_t id, const MassProperties& properties)
{
    RigidBody* body = GetRigidBody(id);
    if (!body)
        return false;
    body->SetMassProperties(properties);
    return true;
}

bool PhysicsEngine::GetMassProperties(uint32_t id, MassProperties& properties) const
{
    RigidBody* body = GetRigidBody(id);
    if (!body)
        return false;
    properties = body->GetMassProperties();
    return true;
}

bool PhysicsEngine::SetRigidBodyPosition(uint32_t id, const Math::Point2D& position)
{
    RigidBody* body = GetRigidBody(id);
    if (!body)
        return false;
    // Positions are passed on without the scale, unlike velocities.
    body->SetPosition(position);
    return true;
}

bool PhysicsEngine::SetRigidBodyOrientation(uint32_t id, float degrees)
{
    RigidBody* body = GetRigidBody(id);
    if (!body)
        return false;
    body->SetOrientation(degrees);
    return true;
}

bool PhysicsEngine::SetRigidBodyVelocity(uint32_t id, const Math::Vector2D& velocity)
{
    RigidBody* body = GetRigidBody(id);
    if (!body)
        return false;
    // At a scale of 50 a velocity of 2 is stored as 100, and GetRigidBodyVelocity divides it back
    // to 2. Changing the scale in between changes the value read, since stored velocities are not
    // converted.
    body->SetVelocity(Math::Vector2D(velocity.x * scale, velocity.y * scale));
    return true;
}

bool PhysicsEngine::GetRigidBodyVelocity(uint32_t id, Math::Vector2D& velocity) const
{
    RigidBody* body = GetRigidBody(id);
    if (!body)
        return false;
    velocity = Math::Vector2D(body->GetVelocity().x / scale, body->GetVelocity().y / scale);
    return true;
}

bool PhysicsEngine::SetRigidBodyAngularVelocity(uint32_t id, float degreesPerSecond)
{
    RigidBody* body = GetRigidBody(id);
    if (!body)
        return false;
    body->SetAngularVelocity(degreesPerSecond);
    return true;
}

bool PhysicsEngine::GetRigidBodyAngularVelocity(uint32_t id, float& degreesPerSecond) const
{
    RigidBody* body = GetRigidBody(id);
    if (!body)
        return false;
    degreesPerSecond = body->GetAngularVelocity();
    return true;
}

bool PhysicsEngine::GetRigidBodyCenterOfMass(uint32_t id, Math::Point2D& center) const
{
    RigidBody* body = GetRigidBody(id);
    if (!body)
        return false;
    center = body->GetCenterOfMass();
    return true;
}

bool PhysicsEngine::AddRigidBodyForce(uint32_t id, Force* force, uint32_t* index)
{
    // Held here, so a refused force that nobody else holds is freed.
    Core::Pointer<Force> held(force);
    RigidBody* body = GetRigidBody(id);
    if (!body || !force)
        return false;
    const uint32_t added = body->AddForce(force);
    if (index)
        *index = added;
    return true;
}

bool PhysicsEngine::RemoveRigidBodyForce(uint32_t id, uint32_t index)
{
    RigidBody* body = GetRigidBody(id);
    // False either when the id has no body or when the body itself reports failure.
    return body && body->RemoveForce(index);
}

bool PhysicsEngine::RemoveAllRigidBodyForces(uint32_t id)
{
    RigidBody* body = GetRigidBody(id);
    return body && body->RemoveAllForces();
}

// Needs at least one real body. The sides are assigned before that test, so a refused joint that
// the caller still holds is left with the static body on both sides.
Joint* PhysicsEngine::AddJoint(uint32_t id1, uint32_t id2, Joint* joint)
{
    if (!joint)
        return nullptr;
    // Held here, so a refused joint that nobody else holds is freed.
    Core::Pointer<Joint> held(joint);
    RigidBody* body1 = GetRigidBody(id1);
    RigidBody* body2 = GetRigidBody(id2);
    joint->SetBody1(body1 ? body1 : staticBody.Get());
    joint->SetBody2(body2 ? body2 : staticBody.Get());
    if (!body1 && !body2)
        return nullptr;
    // Prepare comes after both sides are set and their transforms updated.
    joint->GetBody1()->UpdateTransform(false);
    joint->GetBody2()->UpdateTransform(false);
    joint->Prepare();
    joints.push_back(held);
    return joint;
}

// Drops only the first matching entry and ignores a joint that is not listed; RemoveContact drops
// every match.
void PhysicsEngine::RemoveJoint(Joint* joint)
{
    auto found = std::find(joints.begin(), joints.end(), joint);
    if (found != joints.end())
        joints.erase(found);
}

Contact* PhysicsEngine::AddContact(uint32_t id1, uint32_t id2, Contact* contact)
{
    if (!contact)
        return nullptr;
    Core::Pointer<Contact> held(contact);
    RigidBody* body1 = GetRigidBody(id1);
    RigidBody* body2 = GetRigidBody(id2);
    contact->SetBody1(body1 ? body1 : staticBody.Get());
    contact->SetBody2(body2 ? body2 : staticBody.Get());
    // A side that falls back to the static body has its reference position moved to the origin,
    // replacing whatever the caller had set.
    if (!body1)
        contact->SetReferencePosition1(Math::Point2D(0.0f, 0.0f));
    if (!body2)
        contact->SetReferencePosition2(Math::Point2D(0.0f, 0.0f));
    if (!body1 && !body2)
        return nullptr;
    contact->Prepare();
    contacts.push_back(held);
    return contact;
}

void PhysicsEngine::RemoveContact(Contact* contact)
{
    contacts.erase(std::remove(contacts.begin(), contacts.end(), contact), contacts.end());
}

void PhysicsEngine::SetAccuracy(uint32_t iterations)
{
    // A request for 3 gives 10, and one for 25 stays 25.
    solver.SetIterations(iterations < 10 ? 10 : iterations);
}

void PhysicsEngine::SetMaximumSimulationStep(float seconds)
{
    // The comparison is also false for a NaN, which is therefore ignored too.
    if (seconds > 0.0f)
        maximumSimulationStep = seconds;
}

void PhysicsEngine::SetScale(float value)
{
    // GetRigidBodyVelocity divides by the scale. Negative values are accepted.
    if (value != 0.0f)
        scale = value;
}

// The callback is asked first, so the joints are searched only for bodies it names; a joint on
// either side keeps the body in the record.
bool PhysicsEngine::IsLeftOutOfRecord(const RigidBody& body) const
{
    if (!leftOutOfRecord || !leftOutOfRecord(body))
        return false;
    return std::none_of(joints.begin(), joints.end(),
                        [&body](const Core::Pointer<Joint>& joint)
                        { return joint->GetBody1() == &body || joint->GetBody2() == &body; });
}

// Load reads the fields in exactly this order. The leave-out callback is asked several times about
// a body and must answer the same throughout, or an id could be written as free while its slot is
// written as occupied, which Load refuses.
void PhysicsEngine::Save(Core::File& file)
{
    // AddRigidBody gives the last free id first: the ids of the bodies left
    // out go last, the smallest at the very end.
    std::deque<uint32_t> savedFreeIds = freeIds;
    // With 5 already free and bodies 2 and 3 left out, the list becomes 5, 3, 2. It is written
    // backwards as 2, 3, 5, and Load reverses it again, so the next body added gets 2.
    for (uint32_t id = static_cast<uint32_t>(bodies.size()); id >= 1; --id)
        if (bodies[id - 1] && IsLeftOutOfRecord(*bodies[id - 1]))
            savedFreeIds.push_back(id);
    file.WriteUInt32(kRecordTag);
    file.WriteObject(staticBody.Get());
    file.WriteUInt32(static_cast<uint32_t>(savedFreeIds.size()));
    for (auto it = savedFreeIds.rbegin(); it != savedFreeIds.rend(); ++it)
        file.WriteUInt32(*it);
    file.WriteUInt32(static_cast<uint32_t>(bodies.size()));
    // A body left out is written as null, not skipped, so the bodies after it keep their ids.
    for (const Core::Pointer<RigidBody>& body : bodies)
        file.WriteObject(body && !IsLeftOutOfRecord(*body) ? body.Get() : nullptr);
    // Bodies left out are skipped here instead of written as null, because Load refuses a null in
    // the active list.
    std::vector<RigidBody*> savedActive;
    for (const Core::Pointer<RigidBody>& body : activeBodies)
        if (!IsLeftOutOfRecord(*body))
            savedActive.push_back(body.Get());
    file.WriteUInt32(static_cast<uint32_t>(savedActive.size()));
    for (RigidBody* body : savedActive)
        file.WriteObject(body);
    file.WriteUInt32(static_cast<uint32_t>(joints.size()));
    for (const Core::Pointer<Joint>& joint : joints)
        file.WriteObject(joint.Get());
    solver.SaveSettings(file);
    file.WriteUInt32(contactKeepLimit);
    file.WriteUInt32(perContactKeepLimit);
    // These six floats land in values[0] to values[5] in Load.
    file.WriteFloat(plusInfinity);
    file.WriteFloat(simulationStep);
    file.WriteFloat(simulationInverseStep);
    file.WriteFloat(maximumSimulationStep);
    file.WriteFloat(scale);
    file.WriteFloat(epsilon);
}

namespace
{
// Reads count references to objects of class T, none of them null unless
// allowed, after checking that the count fits in the stream.
template <class T> bool ReadReferences(Core::File& file, std::vector<Core::Pointer<T>>& list, bool allowNull)
{
    uint32_t count = 0;
    if (!ReadCount(file, count, 1))
        return false;
    // Sized only after the count has been checked, so a corrupt count does not cause a huge
    // allocation.
    list.assign(count, nullptr);
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
    {
        Core::ReadPointer(file, list[i]);
        // Failing the stream also ends the loop through its condition.
        if (!allowNull && !list[i])
            file.SetFailed();
    }
    return !file.HasFailed();
}
} // namespace

// Reads into locals, checks them and only then replaces the members, so a refused record leaves
// this engine's bodies, joints and settings as they were. The cap on angular speed carried by the
// bodies' records is not put back here; callers restore it through SetEngineWideValues.
void PhysicsEngine::Load(Core::File& file)
{
    // Joints read below bind a missing side to the engine-wide static body,
    // which must already be this engine's. A failed load puts back the one
    // that was there.
    RigidBody* const previousStaticBody = engineStaticBody;
    auto fail = [&]()
    {
        file.SetFailed();
        engineStaticBody = previousStaticBody;
    };

    file.ReadUInt32();
    Core::Pointer<RigidBody> loadedStatic;
    Core::ReadPointer(file, loadedStatic);
    if (file.HasFailed() || !loadedStatic)
        return fail();
    // On failure loadedStatic releases its body at return, so fail must put the earlier pointer
    // back or this one would dangle.
    engineStaticBody = loadedStatic.Get();

    uint32_t freeCount = 0;
    // Checked at four bytes for each id before the vector is sized.
    if (!ReadCount(file, freeCount, 4))
        return fail();
    std::vector<uint32_t> loadedFree(freeCount);
    for (uint32_t& id : loadedFree)
        id = file.ReadUInt32();

    std::vector<Core::Pointer<RigidBody>> loadedBodies;
    std::vector<Core::Pointer<RigidBody>> loadedActive;
    std::vector<Core::Pointer<Joint>> loadedJoints;
    // Only the body table may hold nulls, which stand for freed slots.
    if (!ReadReferences(file, loadedBodies, true) || !ReadReferences(file, loadedActive, false) ||
        !ReadReferences(file, loadedJoints, false))
        return fail();

    // A scratch solver takes the settings, so the live one is untouched if a later check fails.
    ConstraintSolver settings;
    settings.LoadSettings(file);
    const uint32_t keepLimit = file.ReadUInt32();
    const uint32_t perContactLimit = file.ReadUInt32();
    float values[6];
    for (float& value : values)
        value = file.ReadFloat();
    if (file.HasFailed())
        return fail();

    // A free id names an empty slot, once: otherwise AddRigidBody would
    // write past the table or replace a live body.
    std::vector<bool> seen(loadedBodies.size(), false);
    // With three slots of which only the second is empty, a list of 2 passes, while 1, 4 or a
    // repeated 2 is refused.
    for (uint32_t id : loadedFree)
    {
        if (id < 1 || id > loadedBodies.size() || loadedBodies[id - 1] || seen[id - 1])
            return fail();
        seen[id - 1] = true;
    }
    // The setters' rules: a scale of 0 silences every force, and the step
    // must have a positive maximum.
    const float loadedMaximumStep = values[3];
    const float loadedScale = values[4];
    // The negated comparison refuses a NaN step as well, which a test for <= 0 would let through.
    if (loadedScale == 0.0f || !(loadedMaximumStep > 0.0f))
        return fail();

    // All checks are done; from here the engine's own members are replaced.
    ClearActiveRecords();
    staticBody = loadedStatic;
    freeIds.clear();
    // Save wrote the list back to front, so filling from the back restores the order in which ids
    // are given out.
    while (!loadedFree.empty())
    {
        freeIds.push_back(loadedFree.back());
        loadedFree.pop_back();
    }
    // The swaps leave the former bodies and joints in the locals, which release them on return,
    // joints first because they were declared last.
    bodies.swap(loadedBodies);
    activeBodies.swap(loadedActive);
    joints.swap(loadedJoints);
    // The record has no contacts, and the present ones belong to the replaced world.
    contacts.clear();
    solver.SetIterations(settings.GetIterations());
    solver.SetSettings(settings.GetWarmStart(), settings.GetRelaxation());
    contactKeepLimit = keepLimit;
    perContactKeepLimit = perContactLimit;
    plusInfinity = values[0];
    simulationStep = values[1];
    simulationInverseStep = values[2];
    maximumSimulationStep = loadedMaximumStep;
    scale = loadedScale;
    epsilon = values[5];
}
} // namespace Physics2D
