/*
 * Checks how a contact changes bodies, one effect at a time. The velocity tests set speeds, add
 * one contact, run a single Update and compare the result with values worked out by hand. The
 * penetration test runs PostCollisionUpdate instead, where a callback supplies the contact and the
 * body is shifted, not sped up. The last test fills a contact's rows without a step, so that the
 * depth can be read while a body is moved by hand.
 */
#include <gtest/gtest.h>

#include "physics/Physics_ConstantForce.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace
{
class ContactTest : public PhysicsTest::PhysicsFixture
{
protected:
    // A contact on the ground plane y = 0 under the body of the given id,
    // normal up, against the world (id 0).
    Contact* Touch(uint32_t id, float penetration, float restitution, float friction)
    {
        // The present position becomes the contact's reference, so a test that places its body
        // must do so before calling this. For a body at (2, 1) the contact point is (2, 0),
        // straight below it.
        const Math::Point2D& position = engine->GetRigidBody(id)->GetPosition();
        return engine->AddContact(id, 0,
                                  new (__FILE__, __LINE__) Contact(
                                      Math::Point2D(position.x, 0.0f), Math::Vector2D(0.0f, 2.0f), position,
                                      Math::Point2D(), penetration, restitution, friction, false));
    }

    Core::Pointer<PhysicsEngine> engine = new (__FILE__, __LINE__) PhysicsEngine();
};
} // namespace

// The contact never joins the engine, so these values come from the constructor alone. The normal
// (0, 2) is scaled to (0, 1), and the tangent is that normal turned a quarter anticlockwise, (-y,
// x) = (-1, 0).
TEST_F(ContactTest, ConstructionNormalisesTheNormal)
{
    Contact contact(Math::Point2D(1.0f, 2.0f), Math::Vector2D(0.0f, 2.0f), Math::Point2D(), Math::Point2D(),
                    0.5f, 0.3f, 0.5f, true);
    EXPECT_EQ(contact.GetNormal(), Math::Vector2D(0.0f, 1.0f));
    EXPECT_EQ(contact.GetTangent(), Math::Vector2D(-1.0f, 0.0f));
    EXPECT_EQ(contact.GetKind(), Joint::kContact);
    EXPECT_EQ(contact.GetBaseRows(), 2u);
    EXPECT_EQ(contact.GetFlag(), 1);
    EXPECT_TRUE(contact.IsActive());
    EXPECT_TRUE(contact.IsBothDynamic());
}

// The body arrives at 3 and should leave at restitution times 3, so 0.3 gives 0.9. No force is
// added, so the contact alone changes the velocity.
TEST_F(ContactTest, RestitutionSetsTheOutgoingNormalVelocity)
{
    struct Case
    {
        float restitution;
        float outgoing;
    };
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 3.0f}, {0.3f, 0.9f}};
    for (const Case& c : cases)
    {
        engine->Reset();
        const uint32_t id = engine->AddRigidBody(MakeBody());
        engine->SetRigidBodyPosition(id, Math::Point2D(2.0f, 1.0f));
        engine->SetRigidBodyVelocity(id, Math::Vector2D(1.0f, -3.0f));
        Touch(id, 0.0f, c.restitution, 0.0f);
        engine->Update(0.01f);
        EXPECT_NEAR(engine->GetRigidBody(id)->GetVelocity().y, c.outgoing, 1e-4f) << c.restitution;
        // No friction: the sliding velocity is kept.
        EXPECT_NEAR(engine->GetRigidBody(id)->GetVelocity().x, 1.0f, 1e-5f);
    }
}

// Restitution 1 and friction 0.5 would both show if the contact acted. Holding back a body that
// already leaves at 4 would take a pull, so the normal force stays 0 and friction has nothing to
// scale.
TEST_F(ContactTest, ContactOnlyPushes)
{
    const uint32_t id = engine->AddRigidBody(MakeBody());
    engine->SetRigidBodyVelocity(id, Math::Vector2D(0.0f, 4.0f)); // leaving the ground
    Touch(id, 0.0f, 1.0f, 0.5f);
    engine->Update(0.01f);
    EXPECT_NEAR(engine->GetRigidBody(id)->GetVelocity().y, 4.0f, 1e-5f);
}

// The common velocity follows from momentum: (1 x -4 + 3 x 0) / (1 + 3) = -1.
TEST_F(ContactTest, BodiesPushEachOtherByInverseMass)
{
    // Body 1 (mass 1) above, body 2 (mass 3) below, closing at 4 units/s.
    const uint32_t top = engine->AddRigidBody(MakeBody(1.0f));
    const uint32_t bottom = engine->AddRigidBody(MakeBody(3.0f));
    engine->SetRigidBodyPosition(top, Math::Point2D(0.0f, 1.0f));
    engine->SetRigidBodyVelocity(top, Math::Vector2D(0.0f, -4.0f));
    // The normal points from the second body to the first, here up from bottom to top, just as
    // Touch points it from the ground to the body. Reversed, this closing pair would look like a
    // parting one.
    engine->AddContact(top, bottom,
                       new (__FILE__, __LINE__)
                           Contact(Math::Point2D(0.0f, 0.5f), Math::Vector2D(0.0f, 1.0f),
                                   Math::Point2D(0.0f, 1.0f), Math::Point2D(), 0.0f, 0.0f, 0.0f, true));
    engine->Update(0.01f);
    // Plastic impact: both end at the common velocity, momentum kept.
    EXPECT_NEAR(engine->GetRigidBody(top)->GetVelocity().y, -1.0f, 1e-4f);
    EXPECT_NEAR(engine->GetRigidBody(bottom)->GetVelocity().y, -1.0f, 1e-4f);
}

TEST_F(ContactTest, StaticSideIsNeverMoved)
{
    const uint32_t id = engine->AddRigidBody(MakeBody());
    engine->SetRigidBodyVelocity(id, Math::Vector2D(0.0f, -3.0f));
    Touch(id, 0.0f, 0.5f, 0.5f);
    RigidBody* world = engine->GetOwnStaticBody();
    engine->Update(0.01f);
    EXPECT_EQ(world->GetVelocity(), Math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(world->GetPosition(), Math::Point2D(0.0f, 0.0f));
}

TEST_F(ContactTest, FrictionRubsUpToTheCoefficientTimesTheNormalForce)
{
    // A body pressed on the ground by 10 and sliding at 5: friction of at
    // most 0.5 x 10 slows it by 5 x 0.02 per step. A negative coefficient
    // acts with its size.
    for (float friction : {0.5f, -0.5f})
    {
        engine->Reset();
        const uint32_t id = engine->AddRigidBody(MakeBody());
        engine->SetRigidBodyVelocity(id, Math::Vector2D(5.0f, 0.0f));
        // This force supplies the whole normal load. The body has no speed into the ground, so
        // without it the friction bound would be 0 and the slide would stay at 5.
        engine->AddRigidBodyForce(id,
                                  new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(0.0f, -10.0f), 0.0f));
        Touch(id, 0.0f, 0.0f, friction);
        engine->Update(0.02f);
        EXPECT_NEAR(engine->GetRigidBody(id)->GetVelocity().x, 4.9f, 1e-4f) << friction;
        EXPECT_NEAR(engine->GetRigidBody(id)->GetVelocity().y, 0.0f, 1e-4f) << friction;
    }
    // Slow enough, friction stops the slide altogether (static friction).
    engine->Reset();
    const uint32_t id = engine->AddRigidBody(MakeBody());
    // Stopping 0.05 within 0.02 s takes a force of 2.5, which is under the bound of 5, so the row
    // reaches its goal without being clamped.
    engine->SetRigidBodyVelocity(id, Math::Vector2D(0.05f, 0.0f));
    engine->AddRigidBodyForce(id, new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(0.0f, -10.0f), 0.0f));
    Touch(id, 0.0f, 0.0f, 0.5f);
    engine->Update(0.02f);
    EXPECT_NEAR(engine->GetRigidBody(id)->GetVelocity().x, 0.0f, 1e-5f);
}

TEST_F(ContactTest, PositionPassRemovesThePenetration)
{
    struct Scene
    {
        PhysicsEngine* engine;
        uint32_t id;
        Contact* made;
    };
    const uint32_t id = engine->AddRigidBody(MakeBody());
    engine->SetRigidBodyPosition(id, Math::Point2D(3.0f, -0.25f));
    Scene scene{engine.Get(), id, nullptr};
    // The scene lives on the test's stack, so it has to outlast the PostCollisionUpdate call that
    // hands it to the callback.
    engine->SetContactListUpdateData(&scene);
    engine->SetContactListUpdate(
        [](PhysicsEngine* physics, void* data)
        {
            Scene* s = static_cast<Scene*>(data);
            const Math::Point2D position = physics->GetRigidBody(s->id)->GetPosition();
            s->made =
                physics->AddContact(s->id, 0,
                                    new (__FILE__, __LINE__)
                                        Contact(Math::Point2D(position.x, -0.25f), Math::Vector2D(0.0f, 1.0f),
                                                position, Math::Point2D(), 0.25f, 0.3f, 0.5f, false));
        });
    // The body is at rest and no Update comes first, so the move from -0.25 to 0 is the work of
    // the position pass and not of a velocity.
    engine->PostCollisionUpdate(1.0f / 60.0f);
    ASSERT_NE(scene.made, nullptr);
    EXPECT_NEAR(engine->GetRigidBody(id)->GetPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(engine->GetRigidBody(id)->GetPosition().x, 3.0f, 1e-6f);
    // Pushed exactly apart: nothing is left.
    EXPECT_NEAR(scene.made->GetPenetrationDepth(), 0.0f, 1e-5f);
    EXPECT_FALSE(ConstraintSolver::IsPositionPass());
}

TEST_F(ContactTest, PenetrationIsMeasuredAlongTheNormalUntilThePointsCross)
{
    const uint32_t a = engine->AddRigidBody(MakeBody());
    const uint32_t b = engine->AddRigidBody(MakeBody());
    engine->SetRigidBodyPosition(a, Math::Point2D(0.0f, 1.0f));
    engine->SetRigidBodyPosition(b, Math::Point2D(0.0f, -1.0f));
    // Reference positions set so that point 2 starts 0.5 above point 1.
    Contact* contact = engine->AddContact(a, b,
                                          new (__FILE__, __LINE__)
                                              Contact(Math::Point2D(0.0f, 0.0f), Math::Vector2D(0.0f, 1.0f),
                                                      Math::Point2D(0.0f, 1.0f), Math::Point2D(0.0f, -1.5f),
                                                      0.5f, 0.0f, 0.0f, true));
    ConstraintSolver& solver = engine->GetSolver();
    // Makes room for the contact's two rows. The view has to be set before FillRows, which writes
    // through it.
    solver.Prepare(2, 0);
    contact->SetRowView(solver.GetRows(0));
    contact->FillRows();
    // Point 1 keeps its offset of -1 from body 1 and lies at 1 - 1 = 0. Point 2 keeps its offset
    // of 1.5 from body 2 and lies at -1 + 1.5 = 0.5.
    EXPECT_EQ(contact->GetPoint2().y - contact->GetPoint1().y, 0.5f);
    EXPECT_FLOAT_EQ(contact->GetPenetration(), 0.5f);

    // Point 1 rises with body 1 to 0.2, which leaves 0.5 - 0.2 = 0.3. At 1.5 below, the points
    // meet and the depth is 0.
    engine->GetRigidBody(a)->SetPosition(Math::Point2D(0.0f, 1.2f));
    EXPECT_FLOAT_EQ(contact->GetPenetration(), 0.3f);
    engine->GetRigidBody(a)->SetPosition(Math::Point2D(0.0f, 1.5f));
    EXPECT_EQ(contact->GetPenetration(), 0.0f);
    // Moving body 1 further in deepens the contact.
    engine->GetRigidBody(a)->SetPosition(Math::Point2D(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(contact->GetPenetration(), 1.5f);

    // Points that start apart (point 2 below point 1) and then pass each
    // other leave no depth, although the separation along the normal is
    // positive afterwards.
    Contact* apart = engine->AddContact(a, b,
                                        new (__FILE__, __LINE__)
                                            Contact(Math::Point2D(0.0f, 0.0f), Math::Vector2D(0.0f, 1.0f),
                                                    Math::Point2D(0.0f, 0.0f), Math::Point2D(0.0f, -0.5f),
                                                    0.0f, 0.0f, 0.0f, true));
    apart->SetRowView(solver.GetRows(0));
    apart->FillRows();
    EXPECT_EQ(apart->GetPoint2().y - apart->GetPoint1().y, -0.5f);
    // Point 1 drops to -0.8 while point 2 stays at -0.5, so the separation goes from -0.5 to +0.3.
    // The change of sign marks the points as having passed each other.
    engine->GetRigidBody(a)->SetPosition(Math::Point2D(0.0f, -0.8f));
    EXPECT_EQ(apart->GetPenetration(), 0.0f);
}
