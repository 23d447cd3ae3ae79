// Physics records: mass properties, forces and the force list, the three ODE
// solvers, the solver settings, rigid bodies, every joint kind, contacts and
// the engine.
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "tests/formats/LayoutFixture.h"

using namespace Physics2D;

namespace Layout
{
namespace
{
constexpr float kAngularSpeedLimit = 6.2831855f;

// A body that integrates nothing, of mass m and inertia i with its centre
// of mass at (cx, cy), standing at (px, py) unturned.
Core::Pointer<RigidBody> StillBody(float m, float i, float cx, float cy, float px, float py)
{
    Core::Pointer<RigidBody> body = new (__FILE__, __LINE__) RigidBody(
        MassProperties(m, i, Math::Point2D(cx, cy)), RigidBody::kNoIntegration, nullptr, nullptr, nullptr);
    body->SetPosition(Math::Point2D(px, py));
    return body;
}

// Mass, inverse mass, inertia, inverse inertia, centre of mass.
Fixture MassRecord(float m, float i, float cx, float cy)
{
    return Fixture().Floats({m, 1 / m, i, 1 / i, cx, cy});
}

// The body record of StillBody: mass properties; an empty force list (no
// free index, no slot); force and torque; velocity and angular velocity;
// position and orientation; the rotation matrix (cos, -sin / sin, cos), the
// matrix (moving the centre of mass to the position) and its inverse, nine
// floats each row by row; the world centre of mass; the angular speed limit;
// the integrator kind 3 and no integrators.
Fixture StillBodyRecord(float m, float i, float cx, float cy, float px, float py)
{
    const float tx = px - cx;
    const float ty = py - cy;
    return MassRecord(m, i, cx, cy)
        .U32(0)
        .U32(0)
        .Floats({0, 0, 0})
        .Floats({0, 0, 0})
        .Floats({px, py, 0})
        .Floats({1, -0.0f, 0, 0, 1, 0, 0, 0, 1})
        .Floats({1, 0, tx, 0, 1, ty, 0, 0, 1})
        .Floats({1, 0, cx - px, 0, 1, cy - py, 0, 0, 1})
        .Floats({px, py})
        .F32(kAngularSpeedLimit)
        .I32(RigidBody::kNoIntegration)
        .Null()
        .Null();
}

// A float vector: its length, then the floats.
Fixture Vector(std::initializer_list<float> values)
{
    return Fixture().U32(static_cast<uint32_t>(values.size())).Floats(values);
}

// The base of every force: application point, vector, local point, arm,
// time, time to live, evaluated force and torque.
Fixture ForceBase(std::initializer_list<float> thirteen)
{
    return Fixture().Floats(thirteen);
}

// The joint base: kind, base rows, rows, active, correction factor, the
// process-wide position-pass flag (0 outside a pass), the flag byte.
Fixture JointBase(int32_t kind, uint32_t baseRows, uint32_t rows, float correction, uint8_t flag)
{
    return Fixture().I32(kind).U32(baseRows).U32(rows).U8(1).F32(correction).U8(0).U8(flag);
}

// The two bodies every joint sample joins, written in full in its record.
Core::Pointer<RigidBody> FirstBody()
{
    return StillBody(1, 1, 0, 0, 1, 0);
}
Core::Pointer<RigidBody> SecondBody()
{
    return StillBody(2, 4, 0.5f, 0, 4, 1);
}
Fixture TwoBodies()
{
    return Fixture()
        .Ref("Physics2D::RigidBody", 2)
        .Then(StillBodyRecord(1, 1, 0, 0, 1, 0))
        .Ref("Physics2D::RigidBody", 3)
        .Then(StillBodyRecord(2, 4, 0.5f, 0, 4, 1));
}

// Binds the joint to the two bodies and prepares it; with fill, also fills
// its rows once, as a step does.
template <class J> Core::Pointer<Core::Object> Joined(J* joint, bool fill)
{
    Core::Pointer<Core::Object> held(joint);
    joint->SetCorrectionFactor(0.25f);
    joint->SetBody1(FirstBody().Get());
    joint->SetBody2(SecondBody().Get());
    joint->Prepare();
    if (fill)
    {
        ConstraintSolver solver;
        const uint32_t rows = joint->GetRowCount();
        solver.Prepare(rows, 2);
        joint->SetRowView(solver.GetRows(0));
        joint->FillRows();
        solver.Release();
    }
    return held;
}

// A nail between the two bodies, with its axis and anchors in the world.
template <class J> Core::Pointer<Core::Object> NailLike()
{
    J* nail = new (__FILE__, __LINE__) J();
    nail->SetWorldAxis(Math::Vector2D(0, 2));
    nail->SetWorldAnchors(Math::Point2D(2, 2), Math::Point2D(3, 2));
    nail->SetStiffness(40);
    nail->SetDamping(2);
    nail->SetAngleLimit(15);
    return Joined(nail, true);
}

// Axis, normal, local axis, world axis; stiffness, damping, angle limit;
// local anchors 1 and 2, world anchors 1 and 2, arms 1 and 2 (arm 1 holds the
// anchor separation); the reference angle. Body 1's centre is at (1, 0),
// body 2's at (4, 1).
Fixture NailRecord(const char* name, int32_t kind)
{
    return Fixture()
        .Ref(name, 1)
        .Then(JointBase(kind, 2, 2, 0.25f, 0))
        .Then(TwoBodies())
        .Floats({0, 1, -1, 0, 0, 1, 0, 1})
        .Floats({40, 2, 15})
        .Floats({1, 2, -0.5f, 1, 2, 2, 3, 2, 1, 0, -1, 1})
        .F32(0);
}

// y' = 2y: every solver's vectors can be worked out by hand.
void Doubling(float, const std::vector<float>& y, std::vector<float>& d, RigidBody*)
{
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = 2 * y[i];
}

template <class S> Core::Pointer<Core::Object> SteppedSolver()
{
    Core::Pointer<S> solver = new (__FILE__, __LINE__) S(&Doubling, std::vector<float>{1, 2, 3}, nullptr);
    solver->Step(0.5f);
    return Core::Pointer<Core::Object>(solver.Get());
}

// A case for a value type with Save and Load.
template <class T>
Case SavedValueCase(const std::string& name, std::function<void(T&)> fill, std::function<Fixture()> fixture)
{
    return ValueCase<T>(
        name, std::move(fill), std::move(fixture), [](const T& value, Core::File& file) { value.Save(file); },
        [](T& value, Core::File& file)
        {
            value.Load(file);
            return true;
        });
}
} // namespace

std::vector<Case> PhysicsCases()
{
    std::vector<Case> cases;

    cases.push_back(SavedValueCase<MassProperties>(
        "MassProperties", [](MassProperties& m) { m = MassProperties(2, 4, Math::Point2D(0.5f, -0.25f)); },
        [] { return MassRecord(2, 4, 0.5f, -0.25f); }));

    // A constant force on a body whose centre of mass (1, 0) stands at
    // (10, 0), after one update of 0.25 s: mode 2 adds the torque of the arm.
    cases.push_back(ObjectCase(
        "ConstantForce",
        []
        {
            Core::Pointer<RigidBody> body = StillBody(2, 4, 1, 0, 10, 0);
            Core::Pointer<ConstantForce> force = new (__FILE__, __LINE__) ConstantForce();
            force->SetApplicationPoint(Math::Point2D(1, 2));
            force->SetVector(Math::Vector2D(3, 4));
            force->SetTimeToLive(5);
            force->SetMode(2);
            force->Initialize(body.Get());
            force->Update(0.25f);
            return Core::Pointer<Core::Object>(force.Get());
        },
        []
        {
            return Fixture()
                .Ref("Physics2D::ConstantForce", 1)
                .Then(ForceBase({1, 2, 3, 4, -8, 2, -9, 2, 0.25f, 5, 3, 4, -42}));
        }));

    // A gravity force at a body's centre after an update of 0.5 s: the base,
    // then direction and magnitude.
    cases.push_back(ObjectCase(
        "GravityForce",
        []
        {
            Core::Pointer<RigidBody> body = StillBody(2, 4, 1, 0, 10, 0);
            Core::Pointer<GravityForce> force =
                new (__FILE__, __LINE__) GravityForce(Math::Vector2D(0, -1), 4);
            force->SetApplicationPoint(Math::Point2D(10, 0));
            force->Initialize(body.Get());
            force->Update(0.5f);
            return Core::Pointer<Core::Object>(force.Get());
        },
        []
        {
            return Fixture()
                .Ref("Physics2D::GravityForce", 1)
                .Then(ForceBase({10, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0, 0, -8, 0}))
                .Floats({0, -1, 4});
        }));

    // A drag force placed on a body: the base, then the linear and the angular
    // coefficient.
    cases.push_back(ObjectCase(
        "DragForce",
        []
        {
            Core::Pointer<RigidBody> body = StillBody(2, 4, 1, 0, 10, 0);
            Core::Pointer<DragForce> force = new (__FILE__, __LINE__) DragForce(0.5f, 0.25f);
            force->SetApplicationPoint(Math::Point2D(11, 1));
            force->Initialize(body.Get());
            return Core::Pointer<Core::Object>(force.Get());
        },
        []
        {
            return Fixture()
                .Ref("Physics2D::DragForce", 1)
                .Then(ForceBase({11, 1, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0}))
                .Floats({0.5f, 0.25f});
        }));

    // The free indices (most recently freed first), the slot count and each
    // slot; index 1 was freed.
    cases.push_back(SavedValueCase<Forces>(
        "ForceList",
        [](Forces& forces)
        {
            ConstantForce* constant = new (__FILE__, __LINE__) ConstantForce();
            constant->SetApplicationPoint(Math::Point2D(1, 2));
            constant->SetVector(Math::Vector2D(3, 4));
            constant->SetTimeToLive(5);
            forces.AddForce(constant);
            forces.AddForce(new (__FILE__, __LINE__) GravityForce(Math::Vector2D(1, 0), 2));
            forces.AddForce(new (__FILE__, __LINE__) DragForce(0.5f, 0.25f));
            forces.RemoveForce(1);
        },
        []
        {
            return Fixture()
                .U32(1)
                .U32(1)
                .U32(3)
                .Ref("Physics2D::ConstantForce", 1)
                .Then(ForceBase({1, 2, 3, 4, 1, 2, 0, 0, 0, 5, 0, 0, 0}))
                .Null()
                .Ref("Physics2D::DragForce", 2)
                .Then(ForceBase({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
                .Floats({0.5f, 0.25f});
        }));

    // Each solver after one step of 0.5 s of y' = 2y from (1, 2, 3): the state,
    // the derivative vector, the time, then the kind's own vectors.
    cases.push_back(ObjectCase("EulerSolver", &SteppedSolver<ODESolverEuler>,
                               []
                               {
                                   return Fixture()
                                       .Ref("Physics2D::ODESolverEuler", 1)
                                       .Then(Vector({2, 4, 6}))
                                       .Then(Vector({2, 4, 6}))
                                       .F32(0.5f);
                               }));
    cases.push_back(ObjectCase("HeunSolver", &SteppedSolver<ODESolverHeun>,
                               []
                               {
                                   // The predictor holds the derivative at the predicted state.
                                   return Fixture()
                                       .Ref("Physics2D::ODESolverHeun", 1)
                                       .Then(Vector({2.5f, 5, 7.5f}))
                                       .Then(Vector({2.5f, 5, 7.5f}))
                                       .F32(0.5f)
                                       .Then(Vector({4, 8, 12}));
                               }));
    cases.push_back(ObjectCase("RungeKuttaSolver", &SteppedSolver<ODESolverRungeKuttaN4>,
                               []
                               {
                                   // k1..k4 at the four stages (h = 0.25); the result weights
                                   // them by the float 0.166667.
                                   auto result = [](float sum, float y)
                                   { return 0.5f * 0.166667f * sum + y; };
                                   return Fixture()
                                       .Ref("Physics2D::ODESolverRungeKuttaN4", 1)
                                       .Then(Vector({result(20.5f, 1), result(41, 2), result(61.5f, 3)}))
                                       .Then(Vector({result(20.5f, 1), result(41, 2), result(61.5f, 3)}))
                                       .F32(0.5f)
                                       .Then(Vector({2, 4, 6}))
                                       .Then(Vector({3, 6, 9}))
                                       .Then(Vector({3.5f, 7, 10.5f}))
                                       .Then(Vector({5.5f, 11, 16.5f}));
                               }));

    // Iterations, the warm-start byte, the relaxation.
    cases.push_back(ValueCase<ConstraintSolver>(
        "SolverSettings",
        [](ConstraintSolver& solver)
        {
            solver.SetIterations(150);
            solver.SetSettings(true, 0.75f);
        },
        [] { return Fixture().U32(150).U8(1).F32(0.75f); },
        [](const ConstraintSolver& solver, Core::File& file) { solver.SaveSettings(file); },
        [](ConstraintSolver& solver, Core::File& file)
        {
            solver.LoadSettings(file);
            return true;
        }));

    // A Heun body with a velocity and a drag force: mass properties, its
    // force list, force and torque, velocity, position, the three matrices,
    // the world centre of mass, the angular speed limit, the kind and the two
    // integrators (velocity first), whose states the setters wrote.
    cases.push_back(ObjectCase(
        "RigidBody",
        []
        {
            Core::Pointer<RigidBody> body = new (__FILE__, __LINE__) RigidBody(
                MassProperties(2, 4, Math::Point2D(0.5f, 0)), RigidBody::kHeun, nullptr, nullptr, nullptr);
            body->SetPosition(Math::Point2D(3, 1));
            body->SetVelocity(Math::Vector2D(1, -1));
            body->AddForce(new (__FILE__, __LINE__) DragForce(0.5f, 0.25f));
            return Core::Pointer<Core::Object>(body.Get());
        },
        []
        {
            return Fixture()
                .Ref("Physics2D::RigidBody", 1)
                .Then(MassRecord(2, 4, 0.5f, 0))
                .U32(0)
                .U32(1)
                .Ref("Physics2D::DragForce", 2)
                .Then(ForceBase({0, 0, 0, 0, -2.5f, -1, 0, 0, 0, 0, 0, 0, 0}))
                .Floats({0.5f, 0.25f})
                .Floats({0, 0, 0})
                .Floats({1, -1, 0})
                .Floats({3, 1, 0})
                .Floats({1, -0.0f, 0, 0, 1, 0, 0, 0, 1})
                .Floats({1, 0, 2.5f, 0, 1, 1, 0, 0, 1})
                .Floats({1, 0, -2.5f, 0, 1, -1, 0, 0, 1})
                .Floats({3, 1})
                .F32(kAngularSpeedLimit)
                .I32(RigidBody::kHeun)
                .Ref("Physics2D::ODESolverHeun", 3)
                .Then(Vector({1, -1, 0}))
                .Then(Vector({0, 0, 0}))
                .F32(0)
                .Then(Vector({0, 0, 0}))
                .Ref("Physics2D::ODESolverHeun", 4)
                .Then(Vector({3, 1, 0}))
                .Then(Vector({0, 0, 0}))
                .F32(0)
                .Then(Vector({0, 0, 0}));
        }));

    // The joint kinds: the base (then both bodies in full), then the kind's
    // own fields. Hinge and spring are written exactly as the nail.
    cases.push_back(ObjectCase("JointNail", &NailLike<JointNail>,
                               [] { return NailRecord("Physics2D::JointNail", Joint::kNail); }));
    cases.push_back(ObjectCase("JointHinge", &NailLike<JointHinge>,
                               [] { return NailRecord("Physics2D::JointHinge", Joint::kHinge); }));
    cases.push_back(ObjectCase("JointSpring", &NailLike<JointSpring>,
                               [] { return NailRecord("Physics2D::JointSpring", Joint::kSpring); }));

    // Local axis, direction, local separation, separation, drift, reference
    // angle, as a prepared slider holds them.
    cases.push_back(ObjectCase(
        "JointSlider",
        []
        {
            JointSlider* slider = new (__FILE__, __LINE__) JointSlider();
            slider->SetDirection(Math::Vector2D(2, 0));
            return Joined(slider, false);
        },
        []
        {
            return Fixture()
                .Ref("Physics2D::JointSlider", 1)
                .Then(JointBase(Joint::kSlider, 2, 0, 0.25f, 0))
                .Then(TwoBodies())
                .Floats({1, 0, 2, 0, 3, 1, 3, 1, 0, 0})
                .F32(0);
        }));

    // Local separation, separation, rotated separation, reference angle.
    cases.push_back(ObjectCase(
        "JointFixed", [] { return Joined(new (__FILE__, __LINE__) JointFixed(0.7f), false); },
        []
        {
            return Fixture()
                .Ref("Physics2D::JointFixed", 1)
                .Then(JointBase(Joint::kFixed, 3, 0, 0.25f, 0))
                .Then(TwoBodies())
                .Floats({3, 1, 3, 1, 0, 0})
                .F32(0);
        }));

    // Target speed, maximum torque.
    cases.push_back(ObjectCase(
        "JointAngularMotor",
        []
        {
            JointAngularMotor* motor = new (__FILE__, __LINE__) JointAngularMotor();
            motor->SetTargetSpeed(1.5f);
            motor->SetMaximumTorque(20);
            return Joined(motor, false);
        },
        []
        {
            return Fixture()
                .Ref("Physics2D::JointAngularMotor", 1)
                .Then(JointBase(Joint::kAngularMotor, 1, 0, 0.25f, 0))
                .Then(TwoBodies())
                .Floats({1.5f, 20});
        }));

    // The joint part (flag byte 1), then contact point, normal, tangent, the
    // two reference positions, the two offsets, the fill and current
    // separations, the reserved point; two reserved floats; the local points,
    // points, moved points and arms (zero until rows are filled);
    // penetration, restitution, friction; the both-dynamic byte.
    cases.push_back(ObjectCase(
        "Contact",
        []
        {
            Contact* contact = new (__FILE__, __LINE__)
                Contact(Math::Point2D(2, 0.5f), Math::Vector2D(0, 2), Math::Point2D(-1, 0),
                        Math::Point2D(4, 3), 0.125f, 0.3f, 0.5f, true);
            return Joined(contact, false);
        },
        []
        {
            Fixture f;
            f.Ref("Physics2D::Contact", 1).Then(JointBase(Joint::kContact, 2, 0, 0.25f, 1)).Then(TwoBodies());
            f.Floats({2, 0.5f, 0, 1, -1, 0, -1, 0, 4, 3, 2, 0, 0, -2});
            f.Zeros(6 * 4);
            f.Zeros(2 * 4);
            f.Zeros(16 * 4);
            return f.Floats({0.125f, 0.3f, 0.5f}).U8(1);
        }));

    // Tag 245; the static body; the free ids; the body slots (slot 2 freed);
    // the active bodies; the joints; the solver settings; the two keep
    // limits; plus infinity, step, inverse step, maximum step, scale, epsilon.
    cases.push_back(ObjectCase(
        "PhysicsEngine",
        []
        {
            Core::Pointer<PhysicsEngine> engine = new (__FILE__, __LINE__) PhysicsEngine();
            engine->SetAccuracy(150);
            PhysicsEngine::SetScale(15);
            PhysicsEngine::SetMaximumSimulationStep(0.025f);
            const uint32_t id = engine->AddRigidBody(StillBody(4, 2, 0.5f, 0, 1, 2).Get());
            const uint32_t gone = engine->AddRigidBody(StillBody(1, 1, 0, 0, 0, 0).Get());
            engine->RemoveRigidBody(gone);
            JointAngularMotor* motor = new (__FILE__, __LINE__) JointAngularMotor();
            motor->SetTargetSpeed(1.5f);
            motor->SetMaximumTorque(20);
            engine->AddJoint(id, 0, motor);
            return Core::Pointer<Core::Object>(engine.Get());
        },
        []
        {
            // The static body: no mass, Euler integrators from (0, 0, 0), at
            // the origin; adding the joint rebuilt its matrices.
            Fixture staticBody;
            staticBody.Floats({0, 0, 0, 0, 0, 0}).U32(0).U32(0).Zeros(9 * 4);
            staticBody.Floats({1, -0.0f, 0, 0, 1, 0, 0, 0, 1});
            staticBody.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1});
            staticBody.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1});
            staticBody.Floats({0, 0}).F32(kAngularSpeedLimit).I32(RigidBody::kEuler);
            for (uint32_t id : {3u, 4u})
                staticBody.Ref("Physics2D::ODESolverEuler", id)
                    .Then(Vector({0, 0, 0}))
                    .Then(Vector({0, 0, 0}))
                    .F32(0);
            return Fixture()
                .Ref("Physics2D::PhysicsEngine", 1)
                .U32(245)
                .Ref("Physics2D::RigidBody", 2)
                .Then(staticBody)
                .U32(1)
                .U32(2)
                .U32(2)
                .Ref("Physics2D::RigidBody", 5)
                .Then(StillBodyRecord(4, 2, 0.5f, 0, 1, 2))
                .Null()
                .U32(0)
                .U32(1)
                .Ref("Physics2D::JointAngularMotor", 6)
                .Then(JointBase(Joint::kAngularMotor, 1, 0, 0, 0))
                .Ref("Physics2D::RigidBody", 5)
                .Ref("Physics2D::RigidBody", 2)
                .Floats({1.5f, 20})
                .U32(150)
                .U8(0)
                .F32(1)
                .U32(500)
                .U32(25)
                .Floats({3.4028235e38f, 0, 0, 0.025f, 15, 1e-10f});
        }));
    return cases;
}
} // namespace Layout
