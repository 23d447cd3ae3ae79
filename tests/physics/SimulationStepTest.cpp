/*
 * Drives the physics engine through whole frames and looks at what each half does. Update applies
 * forces, solves the active joints and integrates; PostCollisionUpdate asks a callback for this
 * frame's contacts, keeps some old ones and corrects positions for the contacts and the joints
 * linked to them. The callback and its data pointer have to be set before PostCollisionUpdate, and
 * the data must outlive the call. Bodies are named by ids starting at 1, while id 0 stands for the
 * world's static body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "physics/Physics_ConstantForce.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace
{
// A joint of one row that keeps the x velocities of its bodies equal and
// counts how often it is filled.
class RodJoint : public Joint
{
public:
    RodJoint() { baseRows = 1; }
    void FillRows() override
    {
        ++filled;
        // The row reads v1.x - v2.x = 0: coefficient 1 on the first body's x velocity and -1 on
        // the second's, nothing on y or rotation.
        rowView.SetJacobian(0, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f);
        // Unbounded on both sides, so the joint can push as well as pull with whatever it takes to
        // keep the speeds equal.
        rowView.SetBounds(0, PhysicsEngine::GetMinusInfinity(), PhysicsEngine::GetPlusInfinity());
    }
    int filled = 0;
};

class Step : public PhysicsTest::PhysicsFixture
{
protected:
    Contact* MakeContact(float penetration = 0.0f)
    {
        return new (__FILE__, __LINE__) Contact(Math::Point2D(), Math::Vector2D(0.0f, 1.0f), Math::Point2D(),
                                                Math::Point2D(), penetration, 0.0f, 0.0f, false);
    }

    // Ids of the contacts' first bodies, in contact-list order.
    std::vector<uint32_t> FirstBodies() const
    {
        std::vector<uint32_t> ids;
        for (const auto& contact : engine->GetContactList())
        {
            // Stays 0 if no listed body matches, which is the answer for the world.
            uint32_t id = 0;
            for (uint32_t i = 1; i <= engine->GetRigidBodyList().size(); ++i)
                if (engine->GetRigidBody(i) == contact->GetBody1())
                    id = i;
            ids.push_back(id);
        }
        return ids;
    }

    // The active constraints hold contacts as well as joints, so a joint is looked up by its
    // address.
    bool InPositionPass(const Joint* joint) const
    {
        const auto& active = engine->GetActiveConstraints();
        return std::find(active.begin(), active.end(), joint) != active.end();
    }

    bool Touched(uint32_t id) const
    {
        const auto& touched = engine->GetTouchedBodies();
        return std::find(touched.begin(), touched.end(), engine->GetRigidBody(id)) != touched.end();
    }

    // The test framework builds a new fixture for each test, so bodies, joints and contacts do not
    // carry over. The scale and the step are static and do not belong to this object.
    Core::Pointer<PhysicsEngine> engine = new (__FILE__, __LINE__) PhysicsEngine();
};

// The contact-list callback of these tests: adds the contacts listed in the
// scene for this frame.
struct ContactPlan
{
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
};

// Runs inside PostCollisionUpdate. The contacts have no penetration, so they link bodies for the
// flood and the retention rules without pushing them apart. A second id of 0 makes a contact with
// the world.
void AddPlannedContacts(PhysicsEngine* engine, void* data)
{
    for (const auto& pair : static_cast<ContactPlan*>(data)->pairs)
        engine->AddContact(pair.first, pair.second,
                           new (__FILE__, __LINE__)
                               Contact(Math::Point2D(), Math::Vector2D(0.0f, 1.0f), Math::Point2D(),
                                       Math::Point2D(), 0.0f, 0.0f, 0.0f, false));
}
} // namespace

TEST_F(Step, FrameTimeIsCutToTheMaximumStep)
{
    const uint32_t id = engine->AddRigidBody(MakeBody());
    engine->SetRigidBodyVelocity(id, Math::Vector2D(1.0f, 0.0f));
    // 1/30 s is cut to 0.02 s, so a body at speed 1 moves 0.02. The time cut off is not made up
    // later: the 0.01 s update below ends at 0.03 and not at 0.0433.
    engine->Update(1.0f / 30.0f);
    EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.02f);
    EXPECT_EQ(PhysicsEngine::GetSimulationInverseStep(), 50.0f);
    EXPECT_FLOAT_EQ(engine->GetRigidBody(id)->GetPosition().x, 0.02f);

    // The same cut applies here. This pass does not advance the body along its velocity, as the
    // next Update ends at 0.02 + 0.01.
    engine->PostCollisionUpdate(0.05f);
    EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.02f);

    engine->Update(0.01f);
    EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.01f);
    EXPECT_EQ(PhysicsEngine::GetSimulationInverseStep(), 100.0f);
    EXPECT_FLOAT_EQ(engine->GetRigidBody(id)->GetPosition().x, 0.03f);

    // A step of zero sets the inverse to zero instead of dividing by it, and the body stays where
    // it is.
    engine->Update(0.0f);
    EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.0f);
    EXPECT_EQ(PhysicsEngine::GetSimulationInverseStep(), 0.0f);
    EXPECT_FLOAT_EQ(engine->GetRigidBody(id)->GetPosition().x, 0.03f);
}

TEST_F(Step, RestingBodyStaysButReportsEveryUpdate)
{
    int calls = 0;
    // Captures nothing, so it converts to a plain function pointer; the counter has to travel
    // through the data pointer.
    auto count = [](RigidBody*, void* data) { ++*static_cast<int*>(data); };
    const uint32_t id = engine->AddRigidBody(new (__FILE__, __LINE__) RigidBody(
        MassProperties(1.0f, 1.0f, Math::Point2D()), 0, count, nullptr, &calls));
    engine->SetRigidBodyPosition(id, Math::Point2D(4.0f, 5.0f));
    // Counting starts after the body is placed, so only calls from the loop are seen.
    calls = 0;
    for (int i = 0; i < 5; ++i)
    {
        engine->Update(1.0f / 60.0f);
        engine->PostCollisionUpdate(1.0f / 60.0f);
    }
    // Five frames give five calls, not ten: only Update reports, because the body has no
    // post-collision callback.
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(engine->GetRigidBody(id)->GetPosition(), Math::Point2D(4.0f, 5.0f));
}

TEST_F(Step, ForcesMoveBodiesAndExpire)
{
    PhysicsEngine::SetScale(15.0f);
    const uint32_t id = engine->AddRigidBody(MakeBody());
    // The force lives for about 0.0118 s, less than the step of 0.0167 s. It still acts over the
    // whole first step and is gone before the second.
    engine->AddRigidBodyForce(id, new (__FILE__, __LINE__)
                                      ConstantForce(Math::Vector2D(1.0f, 0.0f), 0.011764706f));
    engine->Update(1.0f / 60.0f);
    // Scaled force 15 on mass 1 for one step; the velocity read by id is unscaled.
    Math::Vector2D velocity;
    engine->GetRigidBodyVelocity(id, velocity);
    // Inside, the velocity is 15 / 60 = 0.25; dividing by the scale of 15 gives 1/60.
    EXPECT_FLOAT_EQ(velocity.x, 1.0f / 60.0f);
    engine->Update(1.0f / 60.0f);
    engine->GetRigidBodyVelocity(id, velocity);
    // Unchanged, because the force has expired. Had it acted again, this would be 2/60.
    EXPECT_FLOAT_EQ(velocity.x, 1.0f / 60.0f);
}

TEST_F(Step, JointsAreSolvedInUpdate)
{
    const uint32_t a = engine->AddRigidBody(MakeBody());
    const uint32_t b = engine->AddRigidBody(MakeBody());
    // AddJoint hands the joint back by its base type; the cast restores access to the fill
    // counter.
    RodJoint* rod = static_cast<RodJoint*>(engine->AddJoint(a, b, new (__FILE__, __LINE__) RodJoint()));
    engine->SetRigidBodyVelocity(a, Math::Vector2D(4.0f, 0.0f));
    engine->Update(0.01f);
    EXPECT_EQ(rod->filled, 1);
    // Equal masses with speeds 4 and 0 meet in the middle at 2, since the joint gives both bodies
    // opposite impulses of the same size.
    EXPECT_NEAR(engine->GetRigidBody(a)->GetVelocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(engine->GetRigidBody(b)->GetVelocity().x, 2.0f, 1e-4f);
    // Records are cleared once the bodies are integrated.
    EXPECT_EQ(engine->GetRigidBody(a)->GetConstraintRecord(), nullptr);
    // The world's body is checked too, although the rod does not touch it.
    EXPECT_EQ(engine->GetOwnStaticBody()->GetConstraintRecord(), nullptr);

    // An inactive joint is left out of the solve: the counter stays at 1 and the body keeps its
    // speed of exactly 4.
    rod->SetActive(false);
    engine->SetRigidBodyVelocity(a, Math::Vector2D(4.0f, 0.0f));
    engine->Update(0.01f);
    EXPECT_EQ(rod->filled, 1);
    EXPECT_EQ(engine->GetRigidBody(a)->GetVelocity().x, 4.0f);
}

TEST_F(Step, PositionPassTakesOnlyJointsLinkedToContacts)
{
    const uint32_t a = engine->AddRigidBody(MakeBody());
    const uint32_t b = engine->AddRigidBody(MakeBody());
    const uint32_t c = engine->AddRigidBody(MakeBody());
    const uint32_t d = engine->AddRigidBody(MakeBody());
    const uint32_t e = engine->AddRigidBody(MakeBody());
    // Listed out of chain order: the flood must still reach A-B.
    RodJoint* ab = static_cast<RodJoint*>(engine->AddJoint(a, b, new (__FILE__, __LINE__) RodJoint()));
    RodJoint* bc = static_cast<RodJoint*>(engine->AddJoint(b, c, new (__FILE__, __LINE__) RodJoint()));
    RodJoint* de = static_cast<RodJoint*>(engine->AddJoint(d, e, new (__FILE__, __LINE__) RodJoint()));
    // The contact between C and the world starts the flood. It reaches B through B-C and then A
    // through A-B, while D-E shares no body with the chain.
    ContactPlan plan{{{c, 0}}};
    engine->SetContactListUpdate(&AddPlannedContacts);
    engine->SetContactListUpdateData(&plan);
    engine->PostCollisionUpdate(0.01f);

    EXPECT_TRUE(InPositionPass(ab));
    EXPECT_TRUE(InPositionPass(bc));
    EXPECT_FALSE(InPositionPass(de));
    // A joint left out is not even filled, so it costs the position pass no rows.
    EXPECT_EQ(de->filled, 0);
    // The two linked rods and the contact itself.
    EXPECT_EQ(engine->GetActiveConstraints().size(), 3u);
    EXPECT_TRUE(Touched(a) && Touched(b) && Touched(c));
    EXPECT_FALSE(Touched(d) || Touched(e));
    // Active bodies: the contact's two (C and the world), then B, then A.
    ASSERT_EQ(engine->GetActiveBodies().size(), 4u);
    EXPECT_EQ(engine->GetActiveBodies()[0].Get(), engine->GetRigidBody(c));
    EXPECT_EQ(engine->GetActiveBodies()[1].Get(), engine->GetOwnStaticBody());

    // Update still solves every active joint.
    engine->Update(0.01f);
    EXPECT_EQ(de->filled, 1);
}

TEST_F(Step, JointToTheWorldJoinsWhenAContactTouchesTheWorld)
{
    const uint32_t a = engine->AddRigidBody(MakeBody());
    const uint32_t b = engine->AddRigidBody(MakeBody());
    RodJoint* anchored = static_cast<RodJoint*>(engine->AddJoint(a, 0, new (__FILE__, __LINE__) RodJoint()));
    // The contact and the joint have only the world in common, and that is enough to bring the
    // joint in. Contact retention is stricter: there a shared world does not count.
    ContactPlan plan{{{b, 0}}};
    engine->SetContactListUpdate(&AddPlannedContacts);
    engine->SetContactListUpdateData(&plan);
    engine->PostCollisionUpdate(0.01f);
    EXPECT_TRUE(InPositionPass(anchored));
    EXPECT_TRUE(Touched(a));

    plan.pairs = {{b, a}};              // only dynamic bodies touched now: the world is
    engine->PostCollisionUpdate(0.01f); // reached through the joint's A side
    EXPECT_TRUE(InPositionPass(anchored));
}

TEST_F(Step, ExternalForcesTakeNoPartInThePositionPass)
{
    const uint32_t id = engine->AddRigidBody(MakeBody());
    engine->AddRigidBodyForce(id,
                              new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(0.0f, -100.0f), 0.0f));
    engine->Update(0.01f);
    // The sum from Update can still be read here. The position pass must clear it, or the same
    // force would push the body a second time.
    EXPECT_EQ(engine->GetRigidBody(id)->GetForce().y, -100.0f);
    ContactPlan plan{{{id, 0}}};
    engine->SetContactListUpdate(&AddPlannedContacts);
    engine->SetContactListUpdateData(&plan);
    // Taken after Update, which has already moved the body, so the comparison isolates the
    // position pass.
    const Math::Point2D before = engine->GetRigidBody(id)->GetPosition();
    engine->PostCollisionUpdate(0.01f);
    EXPECT_EQ(engine->GetRigidBody(id)->GetForce().y, 0.0f);
    // No penetration, no force: the body is not moved.
    EXPECT_EQ(engine->GetRigidBody(id)->GetPosition(), before);
}

TEST_F(Step, PositionCorrectionLastsOnlyWhenWrittenBack)
{
    struct Owner
    {
        PhysicsEngine* engine;
        uint32_t id = 0;
        bool writeBack;
    };
    // Serves as the post-collision callback. It runs once the corrected position is known and, if
    // asked to, stores it through the engine as the body's new position.
    auto writeBack = [](RigidBody* body, void* data)
    {
        Owner* owner = static_cast<Owner*>(data);
        if (owner->writeBack)
            owner->engine->SetRigidBodyPosition(owner->id, body->GetPosition());
    };
    for (bool write : {true, false})
    {
        // Both rounds share one engine, so the second must start from an empty world.
        engine->Reset();
        Owner owner{engine.Get(), 0, write};
        owner.id = engine->AddRigidBody(new (__FILE__, __LINE__) RigidBody(
            MassProperties(1.0f, 0.0f, Math::Point2D()), 0, nullptr, writeBack, &owner));
        engine->SetRigidBodyPosition(owner.id, Math::Point2D(0.0f, -0.5f));
        struct Plan
        {
            uint32_t id;
        } plan{owner.id};
        engine->SetContactListUpdateData(&plan);
        engine->SetContactListUpdate(
            [](PhysicsEngine* physics, void* data)
            {
                const uint32_t body = static_cast<Plan*>(data)->id;
                const Math::Point2D position = physics->GetRigidBody(body)->GetPosition();
                // The body sits at y = -0.5 with a depth of 0.5 and a normal pointing up, so the
                // correction lifts it to y = 0.
                physics->AddContact(body, 0,
                                    new (__FILE__, __LINE__)
                                        Contact(Math::Point2D(0.0f, -0.5f), Math::Vector2D(0.0f, 1.0f),
                                                position, Math::Point2D(), 0.5f, 0.0f, 0.0f, false));
            });
        engine->PostCollisionUpdate(0.01f);
        // Holds in both rounds: right after the pass the corrected position is visible whether or
        // not it was stored.
        EXPECT_NEAR(engine->GetRigidBody(owner.id)->GetPosition().y, 0.0f, 1e-5f);
        engine->SetContactListUpdate(nullptr);
        engine->Update(0.01f);
        const float expected = write ? 0.0f : -0.5f;
        // Update continues from the stored position. With the write-back that is 0; without it, it
        // is still -0.5 and the correction is lost. The body has no velocity, so nothing else
        // moves it.
        EXPECT_NEAR(engine->GetRigidBody(owner.id)->GetPosition().y, expected, 1e-5f) << write;
    }
}

TEST_F(Step, ContactsLiveOneFrameUnlessRetained)
{
    const uint32_t x = engine->AddRigidBody(MakeBody());
    const uint32_t y = engine->AddRigidBody(MakeBody());
    const uint32_t z = engine->AddRigidBody(MakeBody());
    ContactPlan plan;
    engine->SetContactListUpdate(&AddPlannedContacts);
    engine->SetContactListUpdateData(&plan);

    // Old (X, world) is kept by new (X, Y): the first bodies match.
    plan.pairs = {{x, 0}};
    engine->PostCollisionUpdate(0.01f);
    plan.pairs = {{x, y}};
    engine->PostCollisionUpdate(0.01f);
    EXPECT_EQ(engine->GetContactList().size(), 2u);

    // Old (X, Y) and (X, world) are not kept by (Y, world): the only shared
    // body would be the world.
    plan.pairs = {{y, 0}};
    engine->PostCollisionUpdate(0.01f);
    EXPECT_EQ(engine->GetContactList().size(), 1u);

    // Old (X, Z) is kept by new (Y, Z): the second bodies match.
    plan.pairs = {{x, z}};
    // The remaining (Y, world) shares no body with (X, Z) and is dropped, which leaves one old
    // contact for the next frame.
    engine->PostCollisionUpdate(0.01f);
    plan.pairs = {{y, z}};
    engine->PostCollisionUpdate(0.01f);
    // New contacts come first and retained ones after them, so Y's contact is ahead of X's.
    EXPECT_EQ(FirstBodies(), (std::vector<uint32_t>{y, x}));

    // Without new contacts nothing is retained.
    plan.pairs.clear();
    // Old contacts are kept only on behalf of a new one that matches, so an empty frame drops them
    // all.
    engine->PostCollisionUpdate(0.01f);
    EXPECT_TRUE(engine->GetContactList().empty());
}

TEST_F(Step, RetentionStopsAtTheKeepLimits)
{
    const uint32_t x = engine->AddRigidBody(MakeBody());
    ContactPlan plan;
    engine->SetContactListUpdate(&AddPlannedContacts);
    engine->SetContactListUpdateData(&plan);

    // 30 old contacts of X, one new: the first 25 are kept.
    plan.pairs.assign(30, {x, 0});
    engine->PostCollisionUpdate(0.01f);
    std::vector<Contact*> old;
    for (const auto& contact : engine->GetContactList())
        old.push_back(contact.Get());
    plan.pairs.assign(1, {x, 0});
    engine->PostCollisionUpdate(0.01f);
    const auto& kept = engine->GetContactList();
    ASSERT_EQ(kept.size(), 26u);
    // Entry 0 is the new contact, so the old ones are shifted by one. Equal addresses show that
    // the same objects are kept, in their old order; the saved pointers are compared but not
    // followed.
    for (size_t i = 0; i < 25; ++i)
        EXPECT_EQ(kept[i + 1].Get(), old[i]);

    // The total is tested before each new contact: starting at 499 a new
    // contact may still take 25, so the total reaches 524.
    engine->Reset();
    std::vector<uint32_t> ids;
    for (int i = 0; i < 21; ++i)
        ids.push_back(engine->AddRigidBody(MakeBody()));
    plan.pairs.clear();
    for (int i = 0; i < 20; ++i)
        for (int k = 0; k < 25; ++k)
            plan.pairs.push_back({ids[i], 0});
    plan.pairs.pop_back(); // body 20 has 24 old contacts: 499 in all
    for (int k = 0; k < 30; ++k)
        plan.pairs.push_back({ids[20], 0});
    // After Reset there is nothing to retain, so this frame only lays down the 499 + 30 old
    // contacts. The limits concern kept contacts, not new ones.
    engine->PostCollisionUpdate(0.01f);
    plan.pairs.clear();
    // The order matters: the body with 30 old contacts must come last, so that the total stands at
    // 499 when its turn comes.
    for (int i = 0; i < 21; ++i)
        plan.pairs.push_back({ids[i], 0});
    engine->PostCollisionUpdate(0.01f);
    // 19 * 25 + 24 = 499 is below 500, so the last new contact still takes 25, giving 524. The 21
    // new ones are not part of that total.
    EXPECT_EQ(engine->GetContactList().size(), 21u + 524u);

    // Reaching exactly 500 stops it: the next new contact keeps nothing.
    engine->Reset();
    ids.clear();
    for (int i = 0; i < 21; ++i)
        ids.push_back(engine->AddRigidBody(MakeBody()));
    plan.pairs.clear();
    for (int i = 0; i < 20; ++i)
        for (int k = 0; k < 25; ++k)
            plan.pairs.push_back({ids[i], 0});
    for (int k = 0; k < 30; ++k)
        plan.pairs.push_back({ids[20], 0});
    engine->PostCollisionUpdate(0.01f);
    plan.pairs.clear();
    for (int i = 0; i < 21; ++i)
        plan.pairs.push_back({ids[i], 0});
    engine->PostCollisionUpdate(0.01f);
    // 20 * 25 = 500 is reached before the last new contact, so none of that body's 30 old ones
    // survive.
    EXPECT_EQ(engine->GetContactList().size(), 21u + 500u);
}

TEST_F(Step, EmptyWorldStepsQuietly)
{
    engine->Update(1.0f / 60.0f);
    engine->PostCollisionUpdate(1.0f / 60.0f);
    EXPECT_EQ(engine->GetSolver().GetRowCount(), 0u);
    // With no constraints, not even the world's body is handed to the solver.
    EXPECT_EQ(engine->GetSolver().GetBodyCount(), 0u);
}

TEST_F(Step, CallbacksMayChangeTheWorldWhileItSteps)
{
    struct Chaos
    {
        PhysicsEngine* engine;
        int calls = 0;
    };
    auto remover = [](RigidBody*, void* data)
    {
        Chaos* chaos = static_cast<Chaos*>(data);
        // Only the first call changes the world; a later one would just raise the counter and fail
        // the check at the end.
        if (++chaos->calls == 1)
        {
            // Body 1 is the one whose callback is running, so the engine must keep it alive until
            // the callback returns. Removing body 2 as well takes both ends from the joint while
            // the step is still under way.
            chaos->engine->RemoveRigidBody(1);
            chaos->engine->RemoveRigidBody(2);
            chaos->engine->AddRigidBody(MakeBody());
        }
    };
    Chaos chaos{engine.Get()};
    const uint32_t a = engine->AddRigidBody(MakeBody());
    engine->AddRigidBody(MakeBody());
    engine->GetRigidBody(a)->SetUpdateCallback(remover);
    engine->GetRigidBody(a)->SetData(&chaos);
    engine->AddJoint(1, 2, new (__FILE__, __LINE__) RodJoint());
    engine->Update(0.01f);
    // Runs the other half of the frame on the changed world, where leftover references to the
    // removed bodies would show up.
    engine->PostCollisionUpdate(0.01f);
    EXPECT_EQ(chaos.calls, 1);
    EXPECT_EQ(engine->GetRigidBodyList().size(), 2u);
}
