// The time step of the physics engine: Update (forces, velocity solve,
// integration) and PostCollisionUpdate (the frame's contacts, their
// retention, and the position pass).
#include "physics/Physics_PhysicsEngine.h"

namespace Physics2D
{
// Hands each pass a new number to stamp on bodies and joints, so membership is a single comparison
// and old stamps need no reset between passes.
uint32_t PhysicsEngine::NextMark()
{
    // Process-wide, so marks of different engines never meet.
    static uint32_t mark = 0;
    // When the counter wraps, 0 is skipped, because 0 is the mark of a body that no pass has
    // listed yet.
    if (++mark == 0)
        ++mark;
    return mark;
}

void PhysicsEngine::SetStep(float frameTime)
{
    // Long frames are cut to the maximum: with a maximum of 0.02, a frame time of 0.05 gives a
    // step of 0.02 and an inverse step of 50. A frame time of 0 gives an inverse of 0 instead of a
    // division by zero.
    simulationStep = frameTime > maximumSimulationStep ? maximumSimulationStep : frameTime;
    simulationInverseStep = frameTime == 0.0f ? 0.0f : 1.0f / simulationStep;
}

void PhysicsEngine::BuildActiveConstraints(bool postCollision)
{
    activeConstraints.clear();
    if (!postCollision)
    {
        // Before collision no link to a contact is needed: active joints come first, then active
        // contacts, and this order also fixes the order of the solver rows.
        for (const Core::Pointer<Joint>& joint : joints)
            if (joint->IsActive())
                activeConstraints.push_back(joint);
        for (const Core::Pointer<Contact>& contact : contacts)
            if (contact->IsActive())
                activeConstraints.push_back(contact);
        return;
    }

    touchedBodies.clear();
    const uint32_t touched = NextMark();
    auto touch = [&](RigidBody* body)
    {
        if (body && body->touchMark != touched)
        {
            body->touchMark = touched;
            touchedBodies.push_back(body);
        }
    };
    for (const Core::Pointer<Contact>& contact : contacts)
    {
        if (!contact->IsActive())
            continue;
        touch(contact->GetBody1());
        touch(contact->GetBody2());
        activeConstraints.push_back(contact);
    }

    // Joint flood: every joint linked by a chain of active joints to a body
    // of an active contact. Each newly touched body restarts the scan from
    // the first joint, so the order of the joint list does not matter.
    const uint32_t listed = NextMark();
    // With joints B-C then A-B and a contact on A, the first scan passes over B-C, lists A-B and
    // touches B. The restart then finds B-C. A restart needs a newly touched body, so the scan
    // ends.
    size_t j = 0;
    while (j < joints.size())
    {
        Joint* joint = joints[j].Get();
        bool restart = false;
        RigidBody* body1 = joint->GetBody1();
        RigidBody* body2 = joint->GetBody2();
        const bool touched1 = body1 && body1->touchMark == touched;
        const bool touched2 = body2 && body2->touchMark == touched;
        if (joint->IsActive() && (touched1 || touched2))
        {
            // Rescans meet the same joint again; the mark keeps it from being listed, and given
            // rows, twice.
            if (joint->activeMark != listed)
            {
                joint->activeMark = listed;
                activeConstraints.push_back(joints[j]);
            }
            RigidBody* other = touched1 ? body2 : body1;
            if (other && !(touched1 && touched2))
            {
                touch(other);
                restart = true;
            }
        }
        j = restart ? 0 : j + 1;
    }
}

// Lists each body of the active constraints once. A body's place in this list is also the index of
// its solver record in FillRowsAndSolve, so the list must stay unchanged between the two calls.
uint32_t PhysicsEngine::CollectActiveBodies()
{
    activeBodies.clear();
    const uint32_t collected = NextMark();
    for (const Core::Pointer<Joint>& constraint : activeConstraints)
    {
        for (RigidBody* body : {constraint->GetBody1(), constraint->GetBody2()})
        {
            if (body && body->collectMark != collected)
            {
                body->collectMark = collected;
                activeBodies.push_back(body);
            }
        }
    }
    return static_cast<uint32_t>(activeBodies.size());
}

// Sizes the solver from the active lists, so both must be built first. Rows are laid out
// constraint after constraint, and FillRowsAndSolve walks them in the same order.
void PhysicsEngine::PrepareSolver()
{
    uint32_t rowCount = 0;
    for (const Core::Pointer<Joint>& constraint : activeConstraints)
        rowCount += constraint->GetRowCount();
    solver.Prepare(rowCount, static_cast<uint32_t>(activeBodies.size()));

    uint32_t row = 0;
    for (const Core::Pointer<Joint>& constraint : activeConstraints)
    {
        for (uint32_t r = 0; r < constraint->GetRows(); ++r, ++row)
        {
            ConstraintLink& link = solver.GetLink(row);
            link.body1 = constraint->GetBody1();
            link.body2 = constraint->GetBody2();
            // -1 stands for a row without a normal row.
            link.normalRow = -1;
        }
    }
}

void PhysicsEngine::FillRowsAndSolve()
{
    uint32_t first = 0;
    for (const Core::Pointer<Joint>& constraint : activeConstraints)
    {
        const uint32_t rows = constraint->GetRows();
        if (rows == 0)
            continue;
        constraint->SetRowView(solver.GetRows(first));
        constraint->FillRows();
        // Joints name their friction's normal row relative to themselves.
        for (uint32_t r = 0; r < rows; ++r)
        {
            ConstraintLink& link = solver.GetLink(first + r);
            const int32_t normal = link.normalRow;
            // Turns the constraint's own row number into a solver-wide one: for a constraint with
            // 3 rows starting at row 4, normal row 1 becomes 5. A value outside 0 to 2 becomes -1,
            // so a row cannot point into another constraint.
            link.normalRow = (normal >= 0 && static_cast<uint32_t>(normal) < rows)
                                 ? normal + static_cast<int32_t>(first)
                                 : -1;
        }
        first += rows;
    }
    // Bodies get their record before the solve and read the result through the same pointer
    // afterwards, in VelocityDerivative or in the position pass.
    for (uint32_t k = 0; k < activeBodies.size(); ++k)
        activeBodies[k]->SetConstraintRecord(solver.GetBodyRecord(k));
    solver.Solve();
}

void PhysicsEngine::ClearActiveRecords()
{
    for (const Core::Pointer<RigidBody>& body : activeBodies)
        body->SetConstraintRecord(nullptr);
}

void PhysicsEngine::Update(float frameTime)
{
    SetStep(frameTime);
    BuildActiveConstraints(false);
    CollectActiveBodies();
    PrepareSolver();

    // Forces must be summed before the integration below, where VelocityDerivative adds them to
    // the accelerations found by the solve.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (RigidBody* body = bodies[i].Get())
            body->AccumulateForces(simulationStep);

    FillRowsAndSolve();

    // A callback may add or remove bodies: the table is walked by index and
    // the body in hand is held.
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        Core::Pointer<RigidBody> body = bodies[i];
        if (!body)
            continue;
        body->Integrate(simulationStep);
        body->SetConstraintRecord(nullptr);
    }
    // The static body and bodies no longer in the table keep no pointer into
    // the solver's storage.
    ClearActiveRecords();
    activeBodies.clear();
}

// Carries old contacts over for bodies that are in contact again this frame. It needs the fresh
// contacts in contacts and last frame's in previousContacts; an old contact sharing no body with a
// fresh one is left behind and dropped.
void PhysicsEngine::RetainOldContacts()
{
    RigidBody* world = staticBody.Get();
    uint32_t total = 0;
    const size_t freshCount = contacts.size();
    // The total is compared only between fresh contacts: with a total limit of 10 and 4 per
    // contact, three fresh contacts can keep 12.
    for (size_t c = 0; c < freshCount && total < contactKeepLimit; ++c)
    {
        const Contact* fresh = contacts[c].Get();
        // The static body is left out of the match; otherwise one fresh contact with it would
        // match old contacts of unrelated bodies.
        RigidBody* body1 = fresh->GetBody1() != world ? fresh->GetBody1() : nullptr;
        RigidBody* body2 = fresh->GetBody2() != world ? fresh->GetBody2() : nullptr;
        uint32_t count = 0;
        for (size_t o = 0; o < previousContacts.size() && count < perContactKeepLimit; ++o)
        {
            Contact* old = previousContacts[o].Get();
            if (!old)
                continue;
            const bool match = (body1 && old->GetBody1() == body1) || (body2 && old->GetBody2() == body2);
            if (!match)
                continue;
            old->Prepare();
            retainedContacts.push_back(previousContacts[o]);
            // An emptied slot keeps the same old contact from being retained again for another
            // fresh one.
            previousContacts[o] = nullptr;
            ++count;
            ++total;
        }
    }
}

void PhysicsEngine::PostCollisionUpdate(float frameTime)
{
    SetStep(frameTime);
    solver.SetPositionMode(true);

    // Last frame's contacts move aside so that the callback starts from an empty list. If it adds
    // none, no old contact is retained either.
    previousContacts.swap(contacts);
    contacts.clear();
    if (contactListUpdate)
        contactListUpdate(this, contactListUpdateData);

    retainedContacts.clear();
    RetainOldContacts();
    // Retained contacts join only now, behind the fresh ones, so that they do not act as fresh
    // ones in the matching.
    contacts.insert(contacts.end(), retainedContacts.begin(), retainedContacts.end());
    retainedContacts.clear();
    previousContacts.clear();

    BuildActiveConstraints(true);
    CollectActiveBodies();
    PrepareSolver();
    // External forces take no part in the position pass.
    for (const Core::Pointer<RigidBody>& body : bodies)
        if (body)
            body->ClearForceAndTorque();
    FillRowsAndSolve();

    // Position correction, written to the pose only: it lasts when the
    // post-collision callback writes the pose back through the engine.
    const float step = simulationStep;
    // The record holds accelerations, so a displacement is the record times the step squared: at a
    // step of 0.02, a record of 50 moves the body by 0.02.
    const float stepSquared = step * step;
    for (size_t k = 0; k < activeBodies.size(); ++k)
    {
        Core::Pointer<RigidBody> body = activeBodies[k];
        const float* record = body->GetConstraintRecord();
        if (!record)
            continue;
        body->MovePose(stepSquared * record[0], stepSquared * record[1], stepSquared * record[2]);
        body->SetConstraintRecord(nullptr);
        body->UpdateTransform(true);
    }

    for (size_t c = 0; c < contacts.size(); ++c)
    {
        Contact* contact = contacts[c].Get();
        // Runs after the poses were corrected, and for retained contacts it is the second Prepare
        // of the frame. The depth is stored from the penetration read after it.
        contact->Prepare();
        contact->SetPenetrationDepth(contact->GetPenetration());
    }
    // The next Update shares this solver and needs it back in velocity mode.
    solver.SetPositionMode(false);
}
} // namespace Physics2D
