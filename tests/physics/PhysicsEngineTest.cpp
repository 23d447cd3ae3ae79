/*
 * Exercises the engine's id-based interface: handing out body ids, reading and writing body state
 * through them, and binding joints and contacts to bodies. The tests share a fixture that supplies
 * an engine and puts process-wide settings such as the scale back to their defaults around each
 * test. Nothing here advances simulated time; effects are seen through getters, a joint that
 * counts its calls, and body callbacks that write into test data. Expected ids are written as
 * literal numbers, so the order of adds and removes inside a test decides whether it passes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/core/Core_ClassRegistry.h"
#include "physics/Physics_ConstantForce.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace
{
class Engine : public PhysicsTest::PhysicsFixture
{
protected:
    // Built while the fixture is constructed, before SetUp runs, and built anew for each test, so
    // ids start at 1 every time. It is the newest engine until a test creates another, which
    // decides what the static GetStaticBody returns.
    Core::Pointer<PhysicsEngine> engine = new (__FILE__, __LINE__) PhysicsEngine();
};

// A joint of a fixed number of rows that records how it is used.
class CountingJoint : public Joint
{
public:
    // The row count goes into the inherited baseRows. The overrides only count, so a test can tell
    // how often the engine prepared the joint.
    explicit CountingJoint(uint32_t rowCount = 1) { baseRows = rowCount; }
    void Prepare() override { ++prepared; }
    void FillRows() override { ++filled; }
    int prepared = 0;
    int filled = 0;
};

// The two reference positions, (5, 5) and (7, 7), differ from each other and from the origin, so a
// test can see which one binding has replaced. Each call gives a new contact, since every one is
// handed to the engine.
Contact* MakeContact()
{
    return new (__FILE__, __LINE__)
        Contact(Math::Point2D(0.0f, 0.0f), Math::Vector2D(0.0f, 1.0f), Math::Point2D(5.0f, 5.0f),
                Math::Point2D(7.0f, 7.0f), 0.0f, 0.3f, 0.5f, false);
}
} // namespace

// Freed ids behave as a stack. Removing 2 and then 3 leaves 3 on top, so the next adds give 3,
// then 2, and only then the new id 4.
TEST_F(Engine, IdsAreOneBasedAndReusedMostRecentlyFreedFirst)
{
    EXPECT_EQ(engine->AddRigidBody(MakeBody()), 1u);
    EXPECT_EQ(engine->AddRigidBody(MakeBody()), 2u);
    EXPECT_EQ(engine->AddRigidBody(MakeBody()), 3u);
    EXPECT_TRUE(engine->RemoveRigidBody(2));
    EXPECT_EQ(engine->AddRigidBody(MakeBody()), 2u);

    EXPECT_TRUE(engine->RemoveRigidBody(2));
    EXPECT_TRUE(engine->RemoveRigidBody(3));
    // A repeated removal must fail without freeing the id again. If 3 were put on the stack twice,
    // two later bodies would both receive it.
    EXPECT_FALSE(engine->RemoveRigidBody(3));
    EXPECT_EQ(engine->AddRigidBody(MakeBody()), 3u);
    EXPECT_EQ(engine->AddRigidBody(MakeBody()), 2u);
    EXPECT_EQ(engine->AddRigidBody(MakeBody()), 4u);
    EXPECT_EQ(engine->GetRigidBodyList().size(), 4u);

    // Zero is the failure value, which works because valid ids start at 1.
    EXPECT_EQ(engine->AddRigidBody(nullptr), 0u);

    // Leaves one freed id and three registered bodies for Reset to clear.
    engine->RemoveRigidBody(1);
    engine->Reset();
    EXPECT_TRUE(engine->GetRigidBodyList().empty());
    EXPECT_EQ(engine->AddRigidBody(MakeBody()), 1u);
}

// Registration does not look for duplicates: one body can fill two slots, and both ids lead to the
// same object.
TEST_F(Engine, SameBodyTwiceGivesTwoIds)
{
    Core::Pointer<RigidBody> body = MakeBody();
    EXPECT_EQ(engine->AddRigidBody(body.Get()), 1u);
    EXPECT_EQ(engine->AddRigidBody(body.Get()), 2u);
    EXPECT_EQ(engine->GetRigidBody(1), body.Get());
    EXPECT_EQ(engine->GetRigidBody(2), body.Get());
}

// Covers each kind of bad id: 0 lies below the range, 2 is a freed slot, 3 is one past the last
// slot, and 0xFFFFFFFF exposes index arithmetic that wraps around.
TEST_F(Engine, IdsWithoutABodyChangeNothing)
{
    engine->AddRigidBody(MakeBody());
    engine->AddRigidBody(MakeBody());
    engine->RemoveRigidBody(2);
    for (uint32_t id : {0u, 2u, 3u, 0xFFFFFFFFu})
    {
        EXPECT_EQ(engine->GetRigidBody(id), nullptr) << id;
        // The outputs start at 7 and 77 so that the checks closing the loop can prove a refused
        // call wrote nothing into them.
        Math::Vector2D velocity(7.0f, 7.0f);
        Math::Point2D center(7.0f, 7.0f);
        float angular = 7.0f;
        MassProperties mass(7.0f, 7.0f, Math::Point2D());
        uint32_t index = 77;
        Core::Pointer<ConstantForce> force = new (__FILE__, __LINE__) ConstantForce();
        EXPECT_FALSE(engine->GetRigidBodyVelocity(id, velocity));
        EXPECT_FALSE(engine->GetRigidBodyAngularVelocity(id, angular));
        EXPECT_FALSE(engine->GetRigidBodyCenterOfMass(id, center));
        EXPECT_FALSE(engine->GetMassProperties(id, mass));
        EXPECT_FALSE(engine->SetMassProperties(id, mass));
        EXPECT_FALSE(engine->SetRigidBodyPosition(id, center));
        EXPECT_FALSE(engine->SetRigidBodyOrientation(id, 1.0f));
        EXPECT_FALSE(engine->SetRigidBodyVelocity(id, velocity));
        EXPECT_FALSE(engine->SetRigidBodyAngularVelocity(id, 1.0f));
        EXPECT_FALSE(engine->AddRigidBodyForce(id, force.Get(), &index));
        EXPECT_FALSE(engine->RemoveRigidBodyForce(id, 0));
        EXPECT_FALSE(engine->RemoveAllRigidBodyForces(id));
        EXPECT_EQ(engine->CloneRigidBody(id, nullptr), 0u);
        EXPECT_EQ(velocity, Math::Vector2D(7.0f, 7.0f));
        EXPECT_EQ(center, Math::Point2D(7.0f, 7.0f));
        EXPECT_EQ(angular, 7.0f);
        EXPECT_EQ(mass.GetMass(), 7.0f);
        EXPECT_EQ(index, 77u);
    }
}

TEST_F(Engine, VelocitiesByIdAreScaledAnglesAreDegrees)
{
    PhysicsEngine::SetScale(15.0f);
    const uint32_t id = engine->AddRigidBody(MakeBody(1.0f, 1.0f));
    EXPECT_TRUE(engine->SetRigidBodyVelocity(id, Math::Vector2D(1.0f, 2.0f)));
    // The body stores the velocity multiplied by the scale: (1, 2) at scale 15 becomes (15, 30).
    // Reading by id divides again, so callers get back (1, 2).
    EXPECT_EQ(engine->GetRigidBody(id)->GetVelocity(), Math::Vector2D(15.0f, 30.0f));
    Math::Vector2D velocity;
    EXPECT_TRUE(engine->GetRigidBodyVelocity(id, velocity));
    EXPECT_EQ(velocity, Math::Vector2D(1.0f, 2.0f));

    // Angular velocities are not scaled.
    EXPECT_TRUE(engine->SetRigidBodyAngularVelocity(id, 90.0f));
    float angular = 0.0f;
    EXPECT_TRUE(engine->GetRigidBodyAngularVelocity(id, angular));
    EXPECT_NEAR(angular, 90.0f, 1e-4f);
    // The id interface takes degrees while the body keeps radians, so 90 is stored as pi / 2.
    EXPECT_NEAR(engine->GetRigidBody(id)->GetAngularVelocityRadians(), 1.5707963f, 1e-6f);

    EXPECT_TRUE(engine->SetRigidBodyOrientation(id, 180.0f));
    EXPECT_NEAR(engine->GetRigidBody(id)->GetOrientationRadians(), 3.1415927f, 1e-6f);
    EXPECT_TRUE(engine->SetRigidBodyPosition(id, Math::Point2D(3.0f, 4.0f)));
    Math::Point2D center;
    // MakeBody puts the centre of mass at the body's origin, so it coincides with the position
    // just set, whatever the orientation.
    EXPECT_TRUE(engine->GetRigidBodyCenterOfMass(id, center));
    EXPECT_EQ(center, Math::Point2D(3.0f, 4.0f));
}

TEST_F(Engine, ForcesByIdReportTheirIndex)
{
    const uint32_t id = engine->AddRigidBody(MakeBody());
    uint32_t index = 99;
    // The index output is optional: the first force reports slot 0, and the second call leaves the
    // argument out.
    EXPECT_TRUE(engine->AddRigidBodyForce(id, new (__FILE__, __LINE__) ConstantForce(), &index));
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(engine->AddRigidBodyForce(id, new (__FILE__, __LINE__) ConstantForce()));
    EXPECT_TRUE(engine->RemoveRigidBodyForce(id, 1));
    // Only index 0 is left after the first removal, so index 1 is now out of range.
    EXPECT_FALSE(engine->RemoveRigidBodyForce(id, 1));
    EXPECT_TRUE(engine->RemoveAllRigidBodyForces(id));
}

TEST_F(Engine, MassPropertiesByIdAreCopiedUnchanged)
{
    const uint32_t id = engine->AddRigidBody(MakeBody());
    MassProperties odd(2.0f, 4.0f, Math::Point2D(1.0f, 0.0f));
    // Changing the mass after construction updates its inverse to 1 / 8 = 0.125 but leaves the
    // inverse inertia at 1 / 4 = 0.25. Reading back both values shows that the engine copies the
    // properties and does not derive them again.
    odd.SetMass(8.0f);
    MassProperties read;
    EXPECT_TRUE(engine->SetMassProperties(id, odd));
    EXPECT_TRUE(engine->GetMassProperties(id, read));
    EXPECT_EQ(read.GetMass(), 8.0f);
    EXPECT_EQ(read.GetInverseMass(), 0.125f);
    EXPECT_EQ(read.GetInverseInertia(), 0.25f);
    EXPECT_EQ(read.GetCenterOfMass(), Math::Point2D(1.0f, 0.0f));
}

TEST_F(Engine, SettingsAndTheirRules)
{
    // Accuracy has a floor of 10. The engine starts at 75, so reading 10 after asking for 5 means
    // the value was raised to the floor, not ignored.
    engine->SetAccuracy(5);
    EXPECT_EQ(engine->GetAccuracy(), 10u);
    engine->SetAccuracy(10);
    EXPECT_EQ(engine->GetAccuracy(), 10u);
    engine->SetAccuracy(11);
    EXPECT_EQ(engine->GetAccuracy(), 11u);
    Core::Pointer<PhysicsEngine> fresh = new (__FILE__, __LINE__) PhysicsEngine();
    EXPECT_EQ(fresh->GetAccuracy(), 75u);

    PhysicsEngine::SetScale(15.0f);
    // A zero scale is ignored and the previous 15 stays.
    PhysicsEngine::SetScale(0.0f);
    EXPECT_EQ(PhysicsEngine::GetScale(), 15.0f);

    // Steps that are not positive are ignored, so the 0.02 set by the fixture is still in force.
    PhysicsEngine::SetMaximumSimulationStep(0.0f);
    PhysicsEngine::SetMaximumSimulationStep(-1.0f);
    EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.02f);
    PhysicsEngine::SetMaximumSimulationStep(0.05f);
    EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.05f);

    // The engine's infinities are the largest finite floats, not IEEE infinity, so a comparison
    // with a true infinity would fail.
    EXPECT_EQ(PhysicsEngine::GetPlusInfinity(), 3.4028235e38f);
    EXPECT_EQ(PhysicsEngine::GetMinusInfinity(), -3.4028235e38f);
    EXPECT_EQ(PhysicsEngine::GetEpsilon(), 1e-10f);
    // The newest engine's static body is the engine-wide one.
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), fresh->GetOwnStaticBody());
    // Zero inverse mass stands for infinite mass: an impulse multiplied by it changes no velocity.
    EXPECT_EQ(fresh->GetOwnStaticBody()->GetMassProperties().GetInverseMass(), 0.0f);
}

TEST_F(Engine, DestroyedEngineLeavesNoStaticBodyBehind)
{
    {
        Core::Pointer<PhysicsEngine> temporary = new (__FILE__, __LINE__) PhysicsEngine();
        EXPECT_EQ(PhysicsEngine::GetStaticBody(), temporary->GetOwnStaticBody());
    }
    // The pointer becomes null and does not fall back to the fixture's engine, which is still
    // alive. Code that uses the static body must expect null once the newest engine is gone.
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), nullptr);
}

TEST_F(Engine, ClassesAreRegisteredByName)
{
    const char* names[] = {
        "Physics2D::PhysicsEngine",  "Physics2D::ConstantForce", "Physics2D::GravityForce",
        "Physics2D::DragForce",      "Physics2D::RigidBody",     "Physics2D::Contact",
        "Physics2D::ODESolverEuler", "Physics2D::ODESolverHeun", "Physics2D::ODESolverRungeKuttaN4"};
    for (const char* name : names)
    {
        Core::Pointer<Core::Object> made = Core::ClassRegistry::Create(name);
        // A fatal check, because the next line dereferences the object.
        ASSERT_TRUE(made) << name;
        EXPECT_STREQ(made->GetClassName(), name);
    }
}

TEST_F(Engine, BodyRegistrationReportsBeforeTheIdExists)
{
    struct Seen
    {
        PhysicsEngine* engine;
        int calls = 0;
        bool foundById = false;
    } seen{engine.Get()};
    auto callback = [](RigidBody* body, void* data)
    {
        Seen* s = static_cast<Seen*>(data);
        ++s->calls;
        // Looks up the id the body is about to receive. The lookup fails during the callback, so a
        // callback cannot yet reach its body by id.
        s->foundById = s->engine->GetRigidBody(1) == body;
    };
    Core::Pointer<RigidBody> body = new (__FILE__, __LINE__)
        RigidBody(MassProperties(1.0f, 0.0f, Math::Point2D()), 0, callback, nullptr, &seen);
    EXPECT_EQ(engine->AddRigidBody(body.Get()), 1u);
    // Checked as well because foundById would also stay false if the callback never ran.
    EXPECT_EQ(seen.calls, 1);
    EXPECT_FALSE(seen.foundById);

    // The clone is registered and reported the same way, with its own data.
    Seen cloneSeen{engine.Get()};
    // The clone takes over the source's callback but gets the data pointer passed here, so the
    // call is counted in cloneSeen.
    const uint32_t cloneId = engine->CloneRigidBody(1, &cloneSeen);
    EXPECT_EQ(cloneId, 2u);
    EXPECT_EQ(cloneSeen.calls, 1);
    EXPECT_EQ(engine->GetRigidBody(2)->GetData(), &cloneSeen);
}

TEST_F(Engine, JointsAndContactsBindTheStaticBodyForMissingIds)
{
    const uint32_t a = engine->AddRigidBody(MakeBody());
    RigidBody* world = engine->GetOwnStaticBody();

    Core::Pointer<CountingJoint> refused = new (__FILE__, __LINE__) CountingJoint();
    // One missing id is replaced by the static body, but two leave nothing to move, so the joint
    // is refused before Prepare is called.
    EXPECT_EQ(engine->AddJoint(0, 0, refused.Get()), nullptr);
    EXPECT_EQ(refused->prepared, 0);
    EXPECT_TRUE(engine->GetJointList().empty());
    EXPECT_EQ(engine->AddJoint(1, 2, nullptr), nullptr);

    CountingJoint* joint = new (__FILE__, __LINE__) CountingJoint();
    EXPECT_EQ(engine->AddJoint(0, a, joint), joint);
    EXPECT_EQ(joint->GetBody1(), world);
    EXPECT_EQ(joint->GetBody2(), engine->GetRigidBody(a));
    EXPECT_EQ(joint->prepared, 1);

    EXPECT_EQ(engine->AddContact(0, 0, MakeContact()), nullptr);
    EXPECT_TRUE(engine->GetContactList().empty());

    Contact* contact = engine->AddContact(a, 0, MakeContact());
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->GetBody2(), world);
    // Binding the world as second body replaces the (7, 7) given by MakeContact, while the first
    // body's (5, 5) is kept.
    EXPECT_EQ(contact->GetReferencePosition2(), Math::Point2D(0.0f, 0.0f));
    EXPECT_EQ(contact->GetReferencePosition1(), Math::Point2D(5.0f, 5.0f));
    ASSERT_EQ(engine->GetContactList().size(), 1u);

    engine->RemoveContact(contact);
    EXPECT_TRUE(engine->GetContactList().empty());
    engine->RemoveJoint(joint);
    EXPECT_TRUE(engine->GetJointList().empty());
}

TEST_F(Engine, AddingAJointRefreshesBothBodies)
{
    int calls = 0;
    auto count = [](RigidBody*, void* data) { ++*static_cast<int*>(data); };
    const uint32_t a = engine->AddRigidBody(new (__FILE__, __LINE__) RigidBody(
        MassProperties(1.0f, 0.0f, Math::Point2D()), 0, count, nullptr, &calls));
    const uint32_t b = engine->AddRigidBody(new (__FILE__, __LINE__) RigidBody(
        MassProperties(1.0f, 0.0f, Math::Point2D()), 0, nullptr, count, &calls));
    // Drops the calls made while the bodies were registered, so only those caused by the joint are
    // counted. The contact added later must leave the total at 2.
    calls = 0;
    engine->AddJoint(a, b, new (__FILE__, __LINE__) CountingJoint());
    EXPECT_EQ(calls, 2);
    engine->AddContact(a, b, MakeContact());
    EXPECT_EQ(calls, 2);
}

TEST_F(Engine, RemovingABodyRepointsJointsAndDropsItsContacts)
{
    const uint32_t a = engine->AddRigidBody(MakeBody());
    const uint32_t b = engine->AddRigidBody(MakeBody());
    const uint32_t c = engine->AddRigidBody(MakeBody());
    RigidBody* world = engine->GetOwnStaticBody();
    // Body a is first in one joint, second in another and absent from the third, so removal has to
    // check both sides. The contacts below follow the same pattern.
    CountingJoint* first =
        static_cast<CountingJoint*>(engine->AddJoint(a, b, new (__FILE__, __LINE__) CountingJoint()));
    CountingJoint* second =
        static_cast<CountingJoint*>(engine->AddJoint(c, a, new (__FILE__, __LINE__) CountingJoint()));
    CountingJoint* untouched =
        static_cast<CountingJoint*>(engine->AddJoint(b, c, new (__FILE__, __LINE__) CountingJoint()));
    engine->AddContact(a, b, MakeContact());
    engine->AddContact(c, a, MakeContact());
    engine->AddContact(b, c, MakeContact());

    EXPECT_TRUE(engine->RemoveRigidBody(a));
    EXPECT_EQ(first->GetBody1(), world);
    EXPECT_EQ(second->GetBody2(), world);
    // One Prepare came from AddJoint and one from the switch to the static body. The joint between
    // b and c keeps its single call.
    EXPECT_EQ(first->prepared, 2);
    EXPECT_EQ(second->prepared, 2);
    EXPECT_EQ(untouched->prepared, 1);
    EXPECT_EQ(engine->GetJointList().size(), 3u);
    // Unlike joints, contacts of the removed body are not moved to the world; only the one between
    // b and c survives. The size check is fatal because the next line indexes the list.
    ASSERT_EQ(engine->GetContactList().size(), 1u);
    EXPECT_EQ(engine->GetContactList()[0]->GetBody1(), engine->GetRigidBody(b));
}

TEST_F(Engine, ResetKeepsTheEngineAndItsSettings)
{
    engine->SetAccuracy(150);
    auto callback = [](PhysicsEngine*, void*) {};
    engine->SetContactListUpdate(callback);
    int data = 0;
    engine->SetContactListUpdateData(&data);
    RigidBody* world = engine->GetOwnStaticBody();
    const uint32_t a = engine->AddRigidBody(MakeBody());
    engine->AddRigidBody(MakeBody());
    // Leaves a freed id behind, so that the empty free list after Reset proves something.
    engine->RemoveRigidBody(2);
    engine->AddJoint(a, 0, new (__FILE__, __LINE__) CountingJoint());
    engine->AddContact(a, 0, MakeContact());

    engine->Reset();
    EXPECT_TRUE(engine->GetJointList().empty());
    EXPECT_TRUE(engine->GetContactList().empty());
    EXPECT_TRUE(engine->GetFreeIds().empty());
    // The same pointer as before: Reset keeps the static body and does not build a new one.
    EXPECT_EQ(engine->GetOwnStaticBody(), world);
    EXPECT_EQ(engine->GetAccuracy(), 150u);
    EXPECT_EQ(engine->GetContactListUpdate(), callback);
    EXPECT_EQ(engine->GetContactListUpdateData(), &data);
    EXPECT_EQ(engine->AddRigidBody(MakeBody()), 1u);
}
