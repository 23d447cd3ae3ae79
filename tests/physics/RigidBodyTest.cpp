/*
 * Checks how one rigid body turns forces into velocity and pose, without an engine to step it. A
 * test builds a body, sets its state and attaches forces, then calls AccumulateForces before
 * Integrate, because Integrate works from the sums gathered there. Results are read twice over:
 * through the accessors, which speak degrees and cut tiny values, and through the integrator
 * state, which holds radians and the uncut numbers. Expected values are worked out by hand for
 * masses and steps that give round results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_Units.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace
{
class RigidBodyTest : public PhysicsTest::PhysicsFixture
{
};

// The body's data pointer is aimed at one of these, so the string shows which callbacks ran and in
// what order: U for the update callback, P for the post-collision one.
struct CallLog
{
    std::string calls;
};

void OnUpdate(RigidBody*, void* data)
{
    static_cast<CallLog*>(data)->calls += "U";
}

void OnPostCollision(RigidBody*, void* data)
{
    static_cast<CallLog*>(data)->calls += "P";
}
} // namespace

TEST_F(RigidBodyTest, IntegratorKindChoosesTheSolvers)
{
    struct Case
    {
        int32_t kind;
        const char* solver;
    };
    // Kinds 0 to 2 each select a solver. 7 and -1 lie outside that range and fall back to Euler,
    // so an unknown number still yields a body that moves.
    const Case cases[] = {{0, "Physics2D::ODESolverEuler"},
                          {1, "Physics2D::ODESolverHeun"},
                          {2, "Physics2D::ODESolverRungeKuttaN4"},
                          {7, "Physics2D::ODESolverEuler"},
                          {-1, "Physics2D::ODESolverEuler"}};
    for (const Case& c : cases)
    {
        Core::Pointer<RigidBody> body = MakeBody(1.0f, 0.0f, c.kind);
        // Asserted rather than expected, because the next line dereferences the pointer.
        ASSERT_NE(body->GetVelocityIntegrator(), nullptr);
        EXPECT_STREQ(body->GetVelocityIntegrator()->GetClassName(), c.solver);
        EXPECT_STREQ(body->GetPositionIntegrator()->GetClassName(), c.solver);
    }
}

TEST_F(RigidBodyTest, KindWithoutIntegratorsHoldsItsState)
{
    Core::Pointer<RigidBody> body = MakeBody(1.0f, 1.0f, RigidBody::kNoIntegration);
    EXPECT_EQ(body->GetVelocityIntegrator(), nullptr);
    body->SetPosition(Math::Point2D(1.0f, 2.0f));
    body->SetVelocity(Math::Vector2D(5.0f, 0.0f));
    // With a solver this force would show: 10 on mass 1 for 0.1 s raises the velocity from 5 to 6
    // and moves x from 1 to 1.6. Without integrators the same calls must do no harm and change
    // nothing.
    body->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(10.0f, 0.0f), 0.0f));
    body->AccumulateForces(0.1f);
    body->Integrate(0.1f);
    EXPECT_EQ(body->GetPosition(), Math::Point2D(1.0f, 2.0f));
    EXPECT_EQ(body->GetVelocity(), Math::Vector2D(5.0f, 0.0f));

    // The copy has to carry the kind as well; falling back to a default solver would make a held
    // body start to move once copied.
    Core::Pointer<RigidBody> copy = new (__FILE__, __LINE__) RigidBody(*body, nullptr);
    EXPECT_EQ(copy->GetIntegratorKind(), RigidBody::kNoIntegration);
    EXPECT_EQ(copy->GetVelocityIntegrator(), nullptr);
}

TEST_F(RigidBodyTest, IntegrationFollowsForceThenVelocity)
{
    // The force is constant over the step, so all three solvers must agree and one set of expected
    // numbers serves them all.
    for (int32_t kind : {0, 1, 2})
    {
        Core::Pointer<RigidBody> body = MakeBody(2.0f, 0.5f, kind);
        body->SetPosition(Math::Point2D(1.0f, 1.0f));
        body->SetVelocity(Math::Vector2D(1.0f, 0.0f));
        ConstantForce* push = new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(4.0f, 2.0f), 0.0f);
        body->AddForce(push);
        ConstantForce* turn = new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(1.0f, 0.0f), 0.0f);
        // Mode 1 makes the x component a torque. It must not leak into the linear sum: an extra 1
        // there would give a velocity of 2.25 instead of 2.
        turn->SetMode(1);
        body->AddForce(turn);
        body->AccumulateForces(0.5f);
        body->Integrate(0.5f);
        // v = 1 + 0.5 * 4/2 = 2 (x), 0 + 0.5 * 2/2 = 0.5 (y); the position
        // moves with the new velocity (semi-implicit).
        EXPECT_NEAR(body->GetVelocity().x, 2.0f, 1e-5f) << kind;
        EXPECT_NEAR(body->GetVelocity().y, 0.5f, 1e-5f) << kind;
        // x = 1 + 0.5 * 2 = 2 and y = 1 + 0.5 * 0.5 = 1.25. Moving with the old velocity (1, 0)
        // would give 1.5 and 1 instead.
        EXPECT_NEAR(body->GetPosition().x, 2.0f, 1e-5f) << kind;
        EXPECT_NEAR(body->GetPosition().y, 1.25f, 1e-5f) << kind;
        // Torque 1 on inertia 0.5 for 0.5 s: 1 rad/s, then 0.5 rad turned.
        EXPECT_NEAR(body->GetAngularVelocity(), 57.29578f, 1e-3f) << kind;
        EXPECT_NEAR(body->GetOrientation(), 28.64789f, 1e-3f) << kind;
    }
}

TEST_F(RigidBodyTest, BodiesWithoutInertiaNeverTurnUnderTorque)
{
    // Zero inertia means that torque has no effect; it must not end in a division by zero. The
    // orientation is therefore compared exactly.
    Core::Pointer<RigidBody> body = MakeBody(1.0f, 0.0f);
    ConstantForce* turn = new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(1000.0f, 0.0f), 0.0f);
    turn->SetMode(1);
    body->AddForce(turn);
    for (int i = 0; i < 10; ++i)
    {
        body->AccumulateForces(0.1f);
        body->Integrate(0.1f);
    }
    EXPECT_EQ(body->GetOrientation(), 0.0f);
    // Only torque is without effect. An angular velocity set directly still turns the body: 90
    // degrees per second for 1 s gives 90 degrees.
    body->SetAngularVelocity(90.0f);
    body->Integrate(1.0f);
    EXPECT_NEAR(body->GetOrientation(), 90.0f, 1e-4f);
}

TEST_F(RigidBodyTest, TinyVelocitiesReadAsZeroButStayInTheIntegrator)
{
    Core::Pointer<RigidBody> body = MakeBody();
    body->SetVelocity(Math::Vector2D(1e-11f, 2.0f));
    body->Integrate(0.1f);
    EXPECT_EQ(body->GetVelocity().x, 0.0f);
    EXPECT_EQ(body->GetVelocity().y, 2.0f);
    // The cut to zero happens on reading. The solver keeps 1e-11, so reading a velocity and
    // setting it again is not quite neutral.
    EXPECT_EQ(body->GetVelocityIntegrator()->GetState()[0], 1e-11f);
}

TEST_F(RigidBodyTest, AngularSpeedIsLimitedByTheScaledMaximum)
{
    PhysicsEngine::SetScale(15.0f);
    const float limit = 15.0f * 6.2831855f; // 94.24778 rad/s
    // The round trip through degrees can change the last bits of the float. The checks below
    // compare exactly, so the expected value must go through the same conversions as the body's.
    const float limited = ToRadians(ToDegrees(limit));
    for (float sign : {1.0f, -1.0f})
    {
        Core::Pointer<RigidBody> body = MakeBody(1.0f, 1.0f);
        body->SetAngularVelocity(sign * ToDegrees(limit * 2.0f));
        body->Integrate(0.01f);
        EXPECT_EQ(body->GetAngularVelocityRadians(), sign * limited);
        // Unlike the cut of tiny velocities, the limit is written back into the solver state, and
        // the sign is kept. The orientation then advances with the limited speed: about 94.25 *
        // 0.01 = 0.94 rad.
        EXPECT_EQ(body->GetVelocityIntegrator()->GetState()[2], sign * limited);
        EXPECT_NEAR(body->GetOrientationRadians(), sign * limited * 0.01f, 1e-6f);
    }
    // Below the limit nothing is cut.
    Core::Pointer<RigidBody> slow = MakeBody(1.0f, 1.0f);
    // 5000 degrees per second is about 87.27 rad/s, just under the limit of 94.25.
    slow->SetAngularVelocity(5000.0f);
    slow->Integrate(0.01f);
    EXPECT_EQ(slow->GetAngularVelocityRadians(), ToRadians(5000.0f));
}

TEST_F(RigidBodyTest, AnglesAreDegreesOutsideAndRadiansInside)
{
    Core::Pointer<RigidBody> body = MakeBody();
    body->SetOrientation(90.0f);
    EXPECT_EQ(body->GetOrientationRadians(), 1.5707963f);
    EXPECT_EQ(body->GetPositionIntegrator()->GetState()[2], 1.5707963f);
    const Math::Matrix3& rotation = body->GetRotationMatrix();
    // Entries 0, 1, 3 and 4 hold cos, -sin, sin and cos. The cosine of a float close to a quarter
    // turn is not exactly zero, hence the tolerance on entries 0 and 4.
    EXPECT_NEAR(rotation[0], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(rotation[1], -1.0f);
    EXPECT_FLOAT_EQ(rotation[3], 1.0f);
    EXPECT_NEAR(rotation[4], 0.0f, 1e-6f);
    EXPECT_NEAR(body->GetOrientation(), 90.0f, 1e-4f);
}

TEST_F(RigidBodyTest, TransformTurnsAboutTheCentreOfMass)
{
    Core::Pointer<RigidBody> body = new (__FILE__, __LINE__)
        RigidBody(MassProperties(1.0f, 1.0f, Math::Point2D(2.0f, 0.0f)), 0, nullptr, nullptr, nullptr);
    body->SetPosition(Math::Point2D(10.0f, 5.0f));
    body->SetOrientation(90.0f);
    // The position says where the centre of mass lies, not the local origin, so local (2, 0) lands
    // on (10, 5). The origin sits at (-2, 0) from the centre; a turn of 90 degrees makes that (0,
    // -2), which gives (10, 3).
    const Math::Point2D center = Math::Matrix3::TransformPoint(body->GetMatrix(), Math::Point2D(2.0f, 0.0f));
    const Math::Point2D origin = Math::Matrix3::TransformPoint(body->GetMatrix(), Math::Point2D(0.0f, 0.0f));
    EXPECT_NEAR(center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(center.y, 5.0f, 1e-5f);
    EXPECT_NEAR(origin.x, 10.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 3.0f, 1e-5f);
    EXPECT_NEAR(body->GetCenterOfMass().x, 10.0f, 1e-5f);
    EXPECT_NEAR(body->GetCenterOfMass().y, 5.0f, 1e-5f);
    const Math::Point2D back = Math::Matrix3::TransformPoint(body->GetInverseMatrix(), origin);
    EXPECT_NEAR(back.x, 0.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);
}

TEST_F(RigidBodyTest, CallbacksPickedByPass)
{
    struct Case
    {
        bool update;
        bool postCollision;
        const char* afterIntegrate;
        const char* afterPostCollision;
    };
    // Third case: without an update callback, Integrate reports through the post-collision one. It
    // does not work the other way round: in the second case the post-collision pass stays silent.
    const Case cases[] = {
        {true, true, "U", "P"}, {true, false, "U", ""}, {false, true, "P", "P"}, {false, false, "", ""}};
    for (const Case& c : cases)
    {
        CallLog log;
        Core::Pointer<RigidBody> body = new (__FILE__, __LINE__)
            RigidBody(MassProperties(1.0f, 0.0f, Math::Point2D()), 0, c.update ? &OnUpdate : nullptr,
                      c.postCollision ? &OnPostCollision : nullptr, &log);
        // Setting the pose from outside reports nothing.
        body->SetPosition(Math::Point2D(1.0f, 1.0f));
        body->SetOrientation(45.0f);
        EXPECT_EQ(log.calls, "");
        body->Integrate(0.1f);
        EXPECT_EQ(log.calls, c.afterIntegrate);
        // Cleared so that the next check sees only what UpdateTransform(true), the post-collision
        // pass, reports.
        log.calls.clear();
        body->UpdateTransform(true);
        EXPECT_EQ(log.calls, c.afterPostCollision);
    }
}

TEST_F(RigidBodyTest, CopyTakesStateCallbacksAndClonedForces)
{
    CallLog log;
    // A second log shows that the copy takes its data pointer from the constructor argument and
    // not from the source.
    CallLog otherLog;
    Core::Pointer<RigidBody> source = new (__FILE__, __LINE__)
        RigidBody(MassProperties(2.0f, 3.0f, Math::Point2D()), 1, &OnUpdate, &OnPostCollision, &log);
    source->SetPosition(Math::Point2D(4.0f, 5.0f));
    source->SetOrientation(30.0f);
    source->SetVelocity(Math::Vector2D(1.0f, -1.0f));
    source->SetAngularVelocity(10.0f);
    source->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(1.0f, 0.0f), 0.5f));
    source->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(0.0f, 1.0f), 0.0f));

    Core::Pointer<RigidBody> copy = new (__FILE__, __LINE__) RigidBody(*source, &otherLog);
    EXPECT_EQ(copy->GetData(), &otherLog);
    EXPECT_EQ(copy->GetUpdateCallback(), &OnUpdate);
    EXPECT_EQ(copy->GetPosition(), source->GetPosition());
    EXPECT_EQ(copy->GetOrientationRadians(), source->GetOrientationRadians());
    EXPECT_EQ(copy->GetVelocity(), source->GetVelocity());
    EXPECT_STREQ(copy->GetVelocityIntegrator()->GetClassName(), "Physics2D::ODESolverHeun");
    // Comparing whole states also covers the angular velocity, which has no check of its own here.
    EXPECT_EQ(copy->GetVelocityIntegrator()->GetState(), source->GetVelocityIntegrator()->GetState());
    EXPECT_EQ(copy->GetPositionIntegrator()->GetState(), source->GetPositionIntegrator()->GetState());

    const auto& slots = copy->GetForces().GetSlots();
    ASSERT_EQ(slots.size(), 2u);
    // The forces must be separate objects, each bound to the copy, since a force knows the body it
    // belongs to. The remaining time to live is carried over with the clone.
    EXPECT_NE(slots[0].Get(), source->GetForces().GetSlots()[0].Get());
    EXPECT_EQ(slots[0]->GetBody(), copy.Get());
    EXPECT_EQ(slots[1]->GetBody(), copy.Get());
    EXPECT_EQ(slots[0]->GetTimeToLive(), 0.5f);
}
