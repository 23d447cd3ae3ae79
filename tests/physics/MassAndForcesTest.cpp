/*
 * Checks how mass properties derive their inverses and how a rigid body sums, ages and releases
 * the forces attached to it. A typical test builds a body, attaches forces with AddForce, calls
 * AccumulateForces to evaluate them into one force and one torque, and then reads the sums or the
 * slot table. Lifetimes advance only through those accumulate calls, so the number and length of
 * the steps are part of each expectation. The scale is engine-wide and multiplies the sums, so a
 * test that changes it must do so before accumulating.
 */
#include <gtest/gtest.h>

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_Forces.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_MassProperties.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace
{
class ForcesTest : public PhysicsTest::PhysicsFixture
{
};

// Returns a bare new object, so the caller must hand it to AddForce or hold it in a Core::Pointer.
// The default lifetime of 0 makes the force permanent.
ConstantForce* Push(float x, float y, float timeToLive = 0.0f)
{
    return new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(x, y), timeToLive);
}
} // namespace

TEST(MassProperties, InversesFollowMassAndInertia)
{
    // Zero mass and inertia must give inverses of 0 instead of a division by zero, which makes the
    // body immovable.
    MassProperties none(0.0f, 0.0f, Math::Point2D());
    EXPECT_EQ(none.GetInverseMass(), 0.0f);
    EXPECT_EQ(none.GetInverseInertia(), 0.0f);

    MassProperties some(4.0f, 0.5f, Math::Point2D(1.0f, 2.0f));
    EXPECT_EQ(some.GetInverseMass(), 0.25f);
    EXPECT_EQ(some.GetInverseInertia(), 2.0f);

    // Each setter refreshes its own inverse: mass 0 turns 0.25 into 0, and inertia 8 turns 2 into
    // 1/8 = 0.125.
    some.SetMass(0.0f);
    some.SetInertia(8.0f);
    EXPECT_EQ(some.GetInverseMass(), 0.0f);
    EXPECT_EQ(some.GetInverseInertia(), 0.125f);
}

TEST(MassProperties, AssignmentKeepsInversesCopyRecomputesThem)
{
    MassProperties source(2.0f, 4.0f, Math::Point2D(3.0f, 0.0f));
    source.SetMass(8.0f); // inverse 0.125
    // Declared first and assigned on the next line, because an initialiser would call the copy
    // constructor instead of the assignment operator.
    MassProperties assigned;
    assigned = source;
    EXPECT_EQ(assigned.GetInverseMass(), 0.125f);

    // Assignment takes even inverses that disagree with the mass unchanged:
    // a body's SetMassProperties relies on that.
    Core::Pointer<RigidBody> body = MakeBody(1.0f, 0.0f);
    body->SetMassProperties(assigned);
    EXPECT_EQ(body->GetMassProperties().GetInverseMass(), 0.125f);

    MassProperties copied(source);
    EXPECT_EQ(copied.GetInverseMass(), 0.125f);
    EXPECT_EQ(copied.GetCenterOfMass(), Math::Point2D(3.0f, 0.0f));
}

TEST_F(ForcesTest, ShortLivedForceActsInExactlyOneStep)
{
    // The game's movement force: time to live 1/85 s, frames of 1/60 s.
    Core::Pointer<RigidBody> body = MakeBody();
    const uint32_t index = body->AddForce(Push(2.0f, -1.0f, 0.011764706f));
    EXPECT_EQ(index, 0u);
    // One frame of 0.0167 s already exceeds the lifetime of 0.0118 s, yet the force is summed
    // before its slot is emptied in the same call.
    body->AccumulateForces(1.0f / 60.0f);
    EXPECT_EQ(body->GetForce(), Math::Vector2D(2.0f, -1.0f));
    EXPECT_FALSE(body->GetForces().GetSlots()[0]);

    body->AccumulateForces(1.0f / 60.0f);
    EXPECT_EQ(body->GetForce(), Math::Vector2D(0.0f, 0.0f));
}

TEST_F(ForcesTest, LifetimesCountInSteps)
{
    Core::Pointer<RigidBody> body = MakeBody();
    // Steps of 0.25 are exact in binary, so four of them reach 1.0 without rounding, and the
    // fourth is the last to count.
    body->AddForce(Push(1.0f, 0.0f, 1.0f));
    body->AddForce(Push(0.0f, 1.0f, 0.0f)); // forever
    for (int step = 1; step <= 3; ++step)
    {
        body->AccumulateForces(0.25f);
        EXPECT_TRUE(body->GetForces().GetSlots()[0]) << step;
    }
    // The step that reaches 1.0 still counts, then the force is gone.
    body->AccumulateForces(0.25f);
    EXPECT_EQ(body->GetForce(), Math::Vector2D(1.0f, 1.0f));
    EXPECT_FALSE(body->GetForces().GetSlots()[0]);
    for (int step = 0; step < 100; ++step)
        body->AccumulateForces(0.25f);
    EXPECT_EQ(body->GetForce(), Math::Vector2D(0.0f, 1.0f));
}

TEST_F(ForcesTest, IndicesAreReusedMostRecentlyFreedFirst)
{
    Core::Pointer<RigidBody> body = MakeBody();
    EXPECT_EQ(body->AddForce(Push(1, 0)), 0u);
    EXPECT_EQ(body->AddForce(Push(1, 0)), 1u);
    EXPECT_EQ(body->AddForce(Push(1, 0)), 2u);
    // Freed indices form a stack: slot 1 is handed out again before the table grows to a fourth
    // slot.
    EXPECT_TRUE(body->RemoveForce(1));
    EXPECT_EQ(body->AddForce(Push(1, 0)), 1u);

    // The slots are freed in the order 0, 1, 2 and the table keeps its size, so reuse runs 2, 1, 0
    // before a new index 3 appears.
    EXPECT_TRUE(body->RemoveAllForces());
    EXPECT_EQ(body->GetForces().GetSlots().size(), 3u);
    EXPECT_EQ(body->AddForce(Push(1, 0)), 2u);
    EXPECT_EQ(body->AddForce(Push(1, 0)), 1u);
    EXPECT_EQ(body->AddForce(Push(1, 0)), 0u);
    EXPECT_EQ(body->AddForce(Push(1, 0)), 3u);

    EXPECT_FALSE(body->RemoveForce(4)); // equal to the number of slots
    EXPECT_TRUE(body->RemoveForce(3));
    EXPECT_FALSE(body->RemoveForce(3)); // already empty
}

TEST_F(ForcesTest, NegativeLifetimeBecomesPermanent)
{
    Core::Pointer<RigidBody> body = MakeBody();
    // The bare pointer may still be read after AddForce because the body's slot keeps the force
    // alive.
    ConstantForce* force = Push(1.0f, 0.0f, -1.0f);
    body->AddForce(force);
    EXPECT_EQ(force->GetTimeToLive(), 0.0f);
    for (int i = 0; i < 10; ++i)
        body->AccumulateForces(1.0f);
    EXPECT_EQ(body->GetForce(), Math::Vector2D(1.0f, 0.0f));
}

TEST_F(ForcesTest, SummedForceAndTorqueAreScaled)
{
    PhysicsEngine::SetScale(15.0f);
    Core::Pointer<RigidBody> body = MakeBody();
    body->AddForce(Push(1.0f, 2.0f));
    ConstantForce* turn = Push(0.5f, 0.0f);
    // In mode 1 the vector's x is a torque: 0.5 * 15 = 7.5, and nothing is added to the summed
    // force, which stays 15 * (1, 2).
    turn->SetMode(1);
    body->AddForce(turn);
    body->AccumulateForces(0.01f);
    EXPECT_EQ(body->GetForce(), Math::Vector2D(15.0f, 30.0f));
    EXPECT_EQ(body->GetTorque(), 7.5f);
}

TEST_F(ForcesTest, ConstantForceModes)
{
    Core::Pointer<RigidBody> body = MakeBody();
    body->SetPosition(Math::Point2D(10.0f, 0.0f));
    // Acting at world (10, 2): arm (0, 2) from the centre of mass.
    Core::Pointer<ConstantForce> force = Push(3.0f, 0.0f);
    // Set while the body stands at (10, 0), so the offset kept is (0, 2). Moving the body to (20,
    // 0) before this would change the arm and the torque.
    force->SetApplicationPoint(Math::Point2D(10.0f, 2.0f));
    force->SetMode(2);
    body->AddForce(force.Get());
    body->SetPosition(Math::Point2D(20.0f, 0.0f)); // the force follows the body
    body->AccumulateForces(0.1f);
    EXPECT_EQ(force->GetApplicationPoint(), Math::Point2D(20.0f, 2.0f));
    EXPECT_EQ(force->GetEvaluatedForce(), Math::Vector2D(3.0f, 0.0f));
    // Mode 2 adds the torque of the arm, arm.x * force.y - arm.y * force.x = 0 * 0 - 2 * 3 = -6.
    EXPECT_EQ(force->GetEvaluatedTorque(), -6.0f);

    force->SetMode(9); // unknown modes keep the last evaluation
    force->SetVector(Math::Vector2D(100.0f, 100.0f));
    body->AccumulateForces(0.1f);
    EXPECT_EQ(body->GetForce(), Math::Vector2D(3.0f, 0.0f));
}

TEST_F(ForcesTest, GravityUsesTheBodysMassAlongAUnitDirection)
{
    Core::Pointer<GravityForce> gravity =
        new (__FILE__, __LINE__) GravityForce(Math::Vector2D(3.0f, 4.0f), 9.8f);
    // The constructor normalises the direction: (3, 4) has length 5, giving (0.6, 0.8).
    EXPECT_FLOAT_EQ(gravity->GetDirection().x, 0.6f);
    EXPECT_FLOAT_EQ(gravity->GetDirection().y, 0.8f);
    gravity->Update(0.1f); // no body: nothing changes
    EXPECT_EQ(gravity->GetEvaluatedForce(), Math::Vector2D(0.0f, 0.0f));

    Core::Pointer<RigidBody> body = MakeBody(2.0f);
    body->AddForce(gravity.Get());
    body->AccumulateForces(0.1f);
    // Weight is 2 * 9.8 = 19.6, split along the unit direction into 19.6 * 0.6 = 11.76 and 19.6 *
    // 0.8 = 15.68.
    EXPECT_NEAR(body->GetForce().x, 11.76f, 1e-5f);
    EXPECT_NEAR(body->GetForce().y, 15.68f, 1e-5f);

    Core::Pointer<GravityForce> standard = new (__FILE__, __LINE__) GravityForce();
    EXPECT_EQ(standard->GetDirection(), Math::Vector2D(0.0f, -1.0f));
    EXPECT_EQ(standard->GetMagnitude(), 9.8f);
}

TEST_F(ForcesTest, DragOpposesVelocityAndTakesDegreesForTurning)
{
    Core::Pointer<RigidBody> body = MakeBody();
    body->SetVelocity(Math::Vector2D(2.0f, -4.0f));
    // The angular coefficient multiplies degrees, not radians: -0.1 * 57.29578 = -5.729578. A
    // conversion to radians would give -0.1.
    body->SetAngularVelocity(57.29578f); // one radian per second
    body->AddForce(new (__FILE__, __LINE__) DragForce(0.5f, 0.1f));
    body->AccumulateForces(0.1f);
    EXPECT_EQ(body->GetForce(), Math::Vector2D(-1.0f, 2.0f));
    EXPECT_NEAR(body->GetTorque(), -5.729578f, 1e-4f);
}

TEST_F(ForcesTest, CloneCopiesTheKindWithoutTheBody)
{
    Core::Pointer<RigidBody> body = MakeBody();
    Core::Pointer<DragForce> drag = new (__FILE__, __LINE__) DragForce(0.25f, 0.75f);
    body->AddForce(drag.Get());
    // The clone comes back as a plain Object, so the cast proves its real type. The typed pointer
    // only borrows, and copy must outlive it.
    Core::Pointer<Core::Object> copy = drag->Clone();
    DragForce* typed = dynamic_cast<DragForce*>(copy.Get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetBody(), nullptr);
    EXPECT_EQ(typed->GetLinearCoefficient(), 0.25f);
    EXPECT_EQ(typed->GetAngularCoefficient(), 0.75f);
}

TEST_F(ForcesTest, ForceKeptByItsCreatorForgetsADestroyedBody)
{
    // This reference outlives the body in the inner scope. The body must clear the force's back
    // pointer as it dies, or the later Update would follow a dangling one.
    Core::Pointer<ConstantForce> kept = Push(1.0f, 0.0f);
    {
        Core::Pointer<RigidBody> body = MakeBody();
        body->AddForce(kept.Get());
        EXPECT_EQ(kept->GetBody(), body.Get());
    }
    EXPECT_EQ(kept->GetBody(), nullptr);
    EXPECT_TRUE(kept->Update(0.1f));
}
