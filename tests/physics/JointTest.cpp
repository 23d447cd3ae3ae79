/*
 * Checks joints on two levels. Some tests look at the rows a joint writes: they bring the bodies
 * into a pose, ask for the row count, lend the joint a view into a separate solver and read back
 * what FillRows put there. The others run whole frames and measure whether the bodies keep the
 * relation the joint promises, such as a distance, a relative pose, an axis or a speed. In both,
 * bodies are placed before AddJoint, since the pose at that moment is the reference that later
 * errors are measured from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/math/Math_Matrix3.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_Units.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

class JointTest : public PhysicsTest::PhysicsFixture
{
protected:
    // Places the body as well as adding it, so that its pose is complete before a joint refers to
    // it. The angle is in degrees, and the returned id is what the engine's calls expect.
    uint32_t AddBody(float x, float y, float mass = 1.0f, float inertia = 1.0f, float degrees = 0.0f)
    {
        const uint32_t id = engine->AddRigidBody(MakeBody(mass, inertia));
        engine->SetRigidBodyPosition(id, Math::Point2D(x, y));
        engine->SetRigidBodyOrientation(id, degrees);
        return id;
    }
    RigidBody* Body(uint32_t id) { return engine->GetRigidBody(id); }
    // Runs the velocity step and then the position pass, both with the same frame length. The
    // joints' drift checks are made after the two together.
    void Frame()
    {
        engine->Update(kFrame);
        engine->PostCollisionUpdate(kFrame);
    }
    // c2 - c1 in body 1's frame.
    Math::Vector2D LocalSeparation(RigidBody* a, RigidBody* b)
    {
        // Turning the world separation back by body 1's rotation makes the result independent of
        // where the pair is and how it has turned as a whole. What remains is relative movement.
        return Rotate(a->GetInverseMatrix(), b->GetCenterOfMass() - a->GetCenterOfMass());
    }

    Core::Pointer<PhysicsEngine> engine = new (__FILE__, __LINE__) PhysicsEngine();
};

// Both sides get the same world anchor, so the nail starts without a position error. The angle
// limit is in degrees, and the caller passes the result on to AddJoint.
JointNail* MakeNail(const Math::Point2D& anchor, float angleLimit, float correction)
{
    JointNail* nail = new (__FILE__, __LINE__) JointNail();
    nail->SetWorldAxis(Math::Vector2D(1.0f, 0.0f));
    nail->SetWorldAnchors(anchor, anchor);
    nail->SetAngleLimit(angleLimit);
    nail->SetCorrectionFactor(correction);
    return nail;
}
} // namespace

TEST_F(JointTest, RegistryBuildsEveryKindWithItsDefaults)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        uint32_t baseRows;
        float correction;
    };
    const Case cases[] = {{"Physics2D::JointNail", Joint::kNail, 2, 0.0f},
                          {"Physics2D::JointHinge", Joint::kHinge, 2, 0.0f},
                          {"Physics2D::JointSpring", Joint::kSpring, 2, 0.0f},
                          {"Physics2D::JointSlider", Joint::kSlider, 2, 0.0f},
                          {"Physics2D::JointFixed", Joint::kFixed, 3, 0.7f},
                          {"Physics2D::JointAngularMotor", Joint::kAngularMotor, 1, 0.0f}};
    for (const Case& c : cases)
    {
        Core::Pointer<Core::Object> object = Core::ClassRegistry::Create(c.name);
        Joint* joint = dynamic_cast<Joint*>(object.Get());
        // Stops the test if the name is unknown or the object is not a joint, since the checks
        // below go through the pointer.
        ASSERT_NE(joint, nullptr) << c.name;
        EXPECT_STREQ(joint->GetClassName(), c.name);
        EXPECT_EQ(joint->GetKind(), c.kind) << c.name;
        EXPECT_EQ(joint->GetBaseRows(), c.baseRows) << c.name;
        EXPECT_FLOAT_EQ(joint->GetCorrectionFactor(), c.correction) << c.name;
        EXPECT_TRUE(joint->IsActive());
        EXPECT_EQ(joint->GetFlag(), 0);
    }
}

// The factor is held to the range 0 to 1: 1.5 becomes 1, -0.2 becomes 0, and 0.4 is kept as it is.
TEST_F(JointTest, FixedJointClampsItsCorrectionFactor)
{
    EXPECT_EQ(JointFixed(1.5f).GetCorrectionFactor(), 1.0f);
    EXPECT_EQ(JointFixed(-0.2f).GetCorrectionFactor(), 0.0f);
    EXPECT_EQ(JointFixed(0.4f).GetCorrectionFactor(), 0.4f);
}

TEST_F(JointTest, NailRowCountFollowsTheAngleLimit)
{
    struct Case
    {
        float limit;
        float degrees; // relative angle away from the reference
        uint32_t rows;
    };
    // The limit row comes on a little before the limit itself: 9.98 of 10 degrees still gives two
    // rows, 9.995 gives three. Whole turns are taken off first, so 365 counts as 5 and is inside,
    // while 375 counts as 15 and is outside.
    const Case cases[] = {
        {0.0f, 0.0f, 3}, // a limit of 0 always has the limit row
        {0.0f, 5.0f, 3},     {10.0f, 0.0f, 2},   {10.0f, 9.98f, 2},   {10.0f, -9.98f, 2},
        {10.0f, 9.995f, 3},  {10.0f, -12.0f, 3}, {10.0f, -365.0f, 2}, // reduced with its sign to -5
        {10.0f, -370.0f, 3}, {10.0f, 365.0f, 2}, {10.0f, 375.0f, 3},
    };
    for (const Case& c : cases)
    {
        engine->Reset();
        const uint32_t a = AddBody(0.0f, 0.0f);
        const uint32_t b = AddBody(2.0f, 0.0f);
        JointNail* nail =
            static_cast<JointNail*>(engine->AddJoint(a, b, MakeNail({1.0f, 0.0f}, c.limit, 0.0f)));
        ASSERT_NE(nail, nullptr);
        // Turned only after AddJoint, so that the angle counts as a deviation. Turned earlier, it
        // would become part of the reference and the relative angle would be 0.
        engine->SetRigidBodyOrientation(b, c.degrees);
        EXPECT_EQ(nail->GetRowCount(), c.rows) << c.limit << " " << c.degrees;
    }
}

// The limit row pushes back from the side that is passed: above the limit it
// may only push one way (0 to MAX), below only the other (-MAX to 0), with
// the bias of the angle passed by, in radians.
TEST_F(JointTest, NailLimitRowBoundsAboveAndBelowTheLimit)
{
    struct Case
    {
        float degrees;
        float error; // degrees past the limit
        bool above;
    };
    for (const Case& c : {Case{12.0f, 2.0f, true}, Case{-13.0f, -3.0f, false}, Case{370.5f, 0.5f, true},
                          Case{-10.5f, -0.5f, false}})
    {
        SCOPED_TRACE(c.degrees);
        engine->Reset();
        const uint32_t a = AddBody(0.0f, 0.0f);
        const uint32_t b = AddBody(2.0f, 0.0f);
        Joint* nail = engine->AddJoint(a, b, MakeNail({1.0f, 0.0f}, 10.0f, 0.5f));
        engine->Update(kFrame); // sets the step the rows use
        // The turn comes after Update. The other way round, the joint would already have pushed
        // the angle back during that step and the expected errors would no longer hold.
        engine->SetRigidBodyOrientation(b, c.degrees);
        ConstraintSolver solver;
        const uint32_t rows = nail->GetRowCount();
        ASSERT_EQ(rows, 3u);
        solver.Prepare(rows, 2);
        nail->SetRowView(solver.GetRows(0));
        nail->FillRows();
        // Row 2 follows the nail's two base rows. It acts on the angular parts alone, with
        // opposite signs for the two bodies, so it turns them against each other and shifts
        // neither.
        const float* jacobian = solver.GetJacobianRow(2);
        EXPECT_EQ(std::vector<float>(jacobian, jacobian + 6), (std::vector<float>{0, 0, 1, 0, 0, -1}));
        // The bias asks for a share of the error to be removed within one step. With an inverse
        // step of 60 the gain is 60 x 0.5 = 30, so 2 degrees past the limit give 30 x 2 x 0.01745
        // = 1.05 rad/s. For 370.5 degrees the turn is taken off first, which leaves an error of
        // 0.5.
        const float gain = PhysicsEngine::GetSimulationInverseStep() * 0.5f;
        EXPECT_NEAR(solver.GetBias(2), gain * c.error * 0.017453292f, 1e-4f);
        const float max = PhysicsEngine::GetPlusInfinity();
        EXPECT_EQ(solver.GetLower(2), c.above ? 0.0f : -max);
        EXPECT_EQ(solver.GetUpper(2), c.above ? max : 0.0f);
        solver.Release();
    }
}

TEST_F(JointTest, HingeAndSpringWriteTheNailsRows)
{
    // Builds the same scene for whichever joint it gets and flattens its rows into a list: six
    // Jacobian entries, the bias and the two bounds for each row. Reset comes first so that the
    // ids and poses are the same on all three calls.
    auto fill = [&](Joint* joint, std::vector<float>& out)
    {
        engine->Reset();
        const uint32_t a = AddBody(0.0f, 1.0f, 2.0f, 0.5f, 20.0f);
        const uint32_t b = AddBody(3.0f, -1.0f, 1.0f, 1.5f, -35.0f);
        // Holds because the hinge and the spring are nails too; a joint of another kind must not
        // be passed in.
        JointNail* nail = static_cast<JointNail*>(joint);
        nail->SetWorldAxis(Math::Vector2D(0.6f, 0.8f));
        nail->SetWorldAnchors(Math::Point2D(1.0f, 0.5f), Math::Point2D(1.5f, 0.0f));
        nail->SetStiffness(40.0f);
        nail->SetDamping(2.0f);
        nail->SetAngleLimit(5.0f);
        nail->SetCorrectionFactor(0.3f);
        engine->AddJoint(a, b, joint);
        // Takes the relative angle from -55 to -40 degrees, 15 away from the reference and past
        // the limit of 5. This brings in the third row, and three rows of nine numbers make the 27
        // checked below.
        engine->SetRigidBodyOrientation(b, -20.0f);
        engine->Update(kFrame); // sets the step the rows use
        ConstraintSolver solver;
        const uint32_t rows = joint->GetRowCount();
        solver.Prepare(rows, 2);
        joint->SetRowView(solver.GetRows(0));
        joint->FillRows();
        out.clear();
        for (uint32_t r = 0; r < rows; ++r)
        {
            out.insert(out.end(), solver.GetJacobianRow(r), solver.GetJacobianRow(r) + 6);
            out.push_back(solver.GetBias(r));
            out.push_back(solver.GetLower(r));
            out.push_back(solver.GetUpper(r));
        }
        solver.Release();
    };
    std::vector<float> nailRows, hingeRows, springRows;
    fill(new (__FILE__, __LINE__) JointNail(), nailRows);
    fill(new (__FILE__, __LINE__) JointHinge(), hingeRows);
    fill(new (__FILE__, __LINE__) JointSpring(), springRows);
    EXPECT_EQ(nailRows.size(), 27u); // the limit row is there
    EXPECT_EQ(hingeRows, nailRows);
    EXPECT_EQ(springRows, nailRows);
}

TEST_F(JointTest, NailPendulumKeepsItsAnchorDistance)
{
    // A bob hanging from the world at the origin, released sideways.
    const uint32_t bob = AddBody(3.0f, 0.0f, 1.0f, 0.5f);
    engine->AddRigidBodyForce(bob, new (__FILE__, __LINE__) GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f));
    // The limit of 400 degrees is out of reach, as angles are reduced to less than a full turn
    // before the comparison. The bob can therefore swing freely, and the two anchor rows do all
    // the work.
    ASSERT_NE(engine->AddJoint(bob, 0, MakeNail({0.0f, 0.0f}, 400.0f, 0.2f)), nullptr);

    float lowest = 0.0f;
    float worst = 0.0f;
    for (int frame = 0; frame < 600; ++frame)
    {
        Frame();
        const Math::Point2D& p = Body(bob)->GetPosition();
        // Keeps the largest error of all 600 frames, so a joint that stretches in mid-swing and
        // recovers by the end still fails.
        worst = std::max(worst, std::fabs(std::sqrt(p.x * p.x + p.y * p.y) - 3.0f));
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(worst, 0.05f);
    EXPECT_LT(lowest, -2.9f); // it really swung through the bottom
    EXPECT_GT(std::fabs(Body(bob)->GetAngularVelocity()) + std::fabs(Body(bob)->GetVelocity().x), 0.0f);
}

TEST_F(JointTest, FixedJointKeepsTheRelativePose)
{
    const uint32_t a = AddBody(0.0f, 0.0f, 1.0f, 1.0f, 10.0f);
    const uint32_t b = AddBody(2.0f, 1.0f, 2.0f, 0.5f, 40.0f);
    engine->AddJoint(a, b, new (__FILE__, __LINE__) JointFixed());
    const Math::Vector2D separation = LocalSeparation(Body(a), Body(b));
    // The plain difference of 30 degrees, not reduced to one turn. The check in the loop relies on
    // both orientations counting on through full turns in the same way.
    const float angle = Body(b)->GetOrientation() - Body(a)->GetOrientation();

    engine->SetRigidBodyAngularVelocity(a, 90.0f);
    engine->SetRigidBodyVelocity(a, Math::Vector2D(1.0f, 0.5f));
    engine->AddRigidBodyForce(b, new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(0.0f, -3.0f), 0.0f));
    for (int frame = 0; frame < 300; ++frame)
    {
        Frame();
        const Math::Vector2D now = LocalSeparation(Body(a), Body(b));
        ASSERT_NEAR(now.x, separation.x, 0.05f) << frame;
        ASSERT_NEAR(now.y, separation.y, 0.05f) << frame;
        ASSERT_NEAR(Body(b)->GetOrientation() - Body(a)->GetOrientation(), angle, 0.5f) << frame;
    }
    // The pair moved as one.
    EXPECT_GT(std::fabs(Body(a)->GetOrientation() - 10.0f), 30.0f);
}

namespace
{
// One contact per frame under body 1: 0.1 deep into the ground at y = -0.5.
void PushUpBodyOne(PhysicsEngine* engine, void*)
{
    // Id 1 is the first body a test adds. The depth of 0.1 is a fixed number and not measured, so
    // each further call would report 0.1 again, however far the body had already risen.
    const Math::Point2D& p = engine->GetRigidBody(1)->GetPosition();
    engine->AddContact(1, 0,
                       new (__FILE__, __LINE__)
                           Contact(Math::Point2D(p.x, p.y - 0.5f), Math::Vector2D(0.0f, 1.0f), p,
                                   Math::Point2D(), 0.1f, 0.0f, 0.0f, false));
}
} // namespace

TEST_F(JointTest, PositionPassCarriesJointedBodiesAlong)
{
    const uint32_t a = AddBody(0.0f, 0.0f);
    const uint32_t b = AddBody(2.0f, 0.0f);
    engine->AddJoint(a, b, new (__FILE__, __LINE__) JointFixed());
    engine->SetContactListUpdate(&PushUpBodyOne);
    const Math::Vector2D separation = LocalSeparation(Body(a), Body(b));
    // A single position pass without Update, and with bodies at rest, so the lift can't come from
    // a velocity. The joint has to be solved together with the contact, or body 2 would stay at y
    // = 0.
    engine->PostCollisionUpdate(kFrame);
    // The contact lifts body 1 out of the ground; the joint takes body 2
    // along (the pair may turn about body 1, which the contact leaves free).
    EXPECT_NEAR(Body(a)->GetPosition().y, 0.1f, 1e-3f);
    EXPECT_GT(Body(b)->GetPosition().y, 0.02f);
    const Math::Vector2D now = LocalSeparation(Body(a), Body(b));
    EXPECT_NEAR(now.x, separation.x, 5e-3f);
    EXPECT_NEAR(now.y, separation.y, 5e-3f);
    EXPECT_NEAR(Body(b)->GetOrientation(), Body(a)->GetOrientation(), 0.1f);
    EXPECT_EQ(engine->GetActiveConstraints().size(), 2u);
}

TEST_F(JointTest, SliderSlidesOnlyAlongItsAxisAlsoAfterABodyIsRemoved)
{
    const float axisDegrees = 30.0f;
    const Math::Vector2D axis(std::cos(ToRadians(axisDegrees)), std::sin(ToRadians(axisDegrees)));
    const uint32_t a = AddBody(0.0f, 0.0f, 2.0f, 1.0f, 15.0f);
    const uint32_t b = AddBody(2.0f * axis.x, 2.0f * axis.y, 1.0f, 1.0f, 50.0f);
    JointSlider* slider = new (__FILE__, __LINE__) JointSlider();
    slider->SetDirection(axis);
    slider->SetCorrectionFactor(0.3f);
    ASSERT_NE(engine->AddJoint(a, b, slider), nullptr);
    const float angle = Body(b)->GetOrientation() - Body(a)->GetOrientation();
    // Pushed along and across the axis: only the part along it may move b.
    engine->AddRigidBodyForce(b, new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(2.0f, -4.0f), 0.0f));

    const Math::Vector2D startLocal = LocalSeparation(Body(a), Body(b));
    // The axis is fixed to body 1, so it is taken into that body's frame once and stays valid
    // while the pair turns. The separation may change along it but not along its normal.
    const Math::Vector2D localAxis = Rotate(Body(a)->GetInverseMatrix(), axis);
    const Math::Vector2D localNormal(-localAxis.y, localAxis.x);
    for (int frame = 0; frame < 120; ++frame)
    {
        Frame();
        const Math::Vector2D local = LocalSeparation(Body(a), Body(b));
        ASSERT_NEAR(local.Dot(localNormal), startLocal.Dot(localNormal), 0.02f) << frame;
        ASSERT_NEAR(Body(b)->GetOrientation() - Body(a)->GetOrientation(), angle, 0.2f) << frame;
    }
    EXPECT_GT(std::fabs(LocalSeparation(Body(a), Body(b)).Dot(localAxis) - startLocal.Dot(localAxis)), 0.5f);

    // Body 1 goes: the world holds the other side, along the axis as it now lies.
    const Math::Vector2D worldAxis = slider->GetDirection();
    const Math::Point2D start = Body(b)->GetCenterOfMass();
    const float angleB = Body(b)->GetOrientation();
    ASSERT_TRUE(engine->RemoveRigidBody(a));
    // The joint outlives its body: the engine's static body takes the free place, and the pointer
    // to the slider stays usable.
    EXPECT_EQ(slider->GetBody1(), engine->GetOwnStaticBody());
    const Math::Vector2D across(-worldAxis.y, worldAxis.x);
    for (int frame = 0; frame < 120; ++frame)
    {
        Frame();
        // Measured in world coordinates this time, as the side that now carries the axis doesn't
        // turn.
        const Math::Vector2D moved = Body(b)->GetCenterOfMass() - start;
        ASSERT_NEAR(moved.Dot(across), 0.0f, 0.02f) << frame;
        ASSERT_NEAR(Body(b)->GetOrientation(), angleB, 0.2f) << frame;
    }
    EXPECT_GT(std::fabs((Body(b)->GetCenterOfMass() - start).Dot(worldAxis)), 0.5f);
}

TEST_F(JointTest, MotorReachesItsTargetWithBoundedTorque)
{
    const float inertia = 2.0f;
    const float maximumTorque = 1.0f;
    const float target = 3.0f; // radians per second
    const uint32_t wheel = AddBody(0.0f, 0.0f, 1.0f, inertia);
    JointAngularMotor* motor = new (__FILE__, __LINE__) JointAngularMotor();
    motor->SetTargetSpeed(target);
    motor->SetMaximumTorque(maximumTorque);
    ASSERT_NE(engine->AddJoint(wheel, 0, motor), nullptr);

    // The most the torque bound allows: 1 / 2 = 0.5 rad/s^2, or about 0.0083 rad/s in a frame. The
    // check below adds 0.1 percent for rounding.
    const float mostPerFrame = maximumTorque / inertia * kFrame;
    float previous = 0.0f;
    int frames = 0;
    // The cap of 1000 frames ends the loop if the motor stalls short of its target. It leaves
    // ample room over the 3 / 0.0083 = 360 frames expected.
    for (; frames < 1000 && Body(wheel)->GetAngularVelocityRadians() < target - 1e-4f; ++frames)
    {
        Frame();
        const float now = Body(wheel)->GetAngularVelocityRadians();
        ASSERT_LE(now - previous, mostPerFrame * 1.001f) << frames;
        ASSERT_GT(now, previous);
        previous = now;
    }
    // 3 rad/s at 0.5 rad/s^2 takes six seconds.
    EXPECT_NEAR(frames, 360, 2);
    // One more second at the target: a motor that kept pushing at full torque would be 0.5 rad/s
    // too fast by the end.
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    EXPECT_NEAR(Body(wheel)->GetAngularVelocityRadians(), target, 1e-4f);

    // With torque to spare it gets there in one step.
    engine->SetRigidBodyAngularVelocity(wheel, 0.0f);
    // Reaching 3 rad/s from rest in one frame takes 2 x 3 x 60 = 360, so a bound of 1000 does not
    // clamp the row.
    motor->SetMaximumTorque(1000.0f);
    Frame();
    EXPECT_NEAR(Body(wheel)->GetAngularVelocityRadians(), target, 1e-4f);
}
