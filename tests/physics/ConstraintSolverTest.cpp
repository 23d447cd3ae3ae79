#include <gtest/gtest.h>

#include "foundation/core/Core_MemoryFile.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_ConstraintSolver.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace
{
// A solver over one moving body and the world, with a step of 0.1 s.
class Solver : public PhysicsTest::PhysicsFixture
{
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        PhysicsEngine::SetMaximumSimulationStep(0.1f);
        engine->Update(0.1f); // sets the engine-wide step and inverse step
        body->SetVelocity(Math::Vector2D(-2.0f, 0.0f));
    }

    void TearDown() override
    {
        body->SetConstraintRecord(nullptr);
        world->SetConstraintRecord(nullptr);
        PhysicsFixture::TearDown();
    }

    // Prepares rows that each ask body's x velocity (against the world) to
    // reach the given bias, and binds the body records.
    void PrepareRows(uint32_t rows, float lowerBound = 0.0f)
    {
        solver.Prepare(rows, 2);
        ConstraintRows view = solver.GetRows(0);
        for (uint32_t r = 0; r < rows; ++r)
        {
            solver.GetLink(r).body1 = body.Get();
            solver.GetLink(r).body2 = world.Get();
            view.SetJacobian(r, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f);
            view.SetBounds(r, lowerBound, PhysicsEngine::GetPlusInfinity());
        }
        body->SetConstraintRecord(solver.GetBodyRecord(0));
        world->SetConstraintRecord(solver.GetBodyRecord(1));
    }

    void LoadSettings(uint32_t iterations, bool warm, float relaxation)
    {
        Core::MemoryFile file;
        file.WriteUInt32(iterations);
        file.WriteBool(warm);
        file.WriteFloat(relaxation);
        solver.LoadSettings(file);
    }

    Core::Pointer<PhysicsEngine> engine = new (__FILE__, __LINE__) PhysicsEngine();
    Core::Pointer<RigidBody> body = MakeBody(2.0f, 1.0f);
    Core::Pointer<RigidBody> world = MakeBody(0.0f, 0.0f);
    ConstraintSolver solver;
};
} // namespace

TEST_F(Solver, RowStopsTheVelocityThroughTheRecord)
{
    PrepareRows(1, -PhysicsEngine::GetPlusInfinity());
    solver.Solve();
    // J (v + step a) = 0: a = 20 for the body, and a force of 40 on mass 2.
    EXPECT_FLOAT_EQ(solver.GetBodyRecord(0)[0], 20.0f);
    EXPECT_EQ(solver.GetBodyRecord(1)[0], 0.0f); // the world does not move
    EXPECT_FLOAT_EQ(solver.GetMultiplier(0), 40.0f);
}

TEST_F(Solver, ForcesAreTakenIntoAccount)
{
    body->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(-6.0f, 0.0f), 0.0f));
    body->AccumulateForces(0.1f);
    PrepareRows(1, -PhysicsEngine::GetPlusInfinity());
    solver.Solve();
    EXPECT_FLOAT_EQ(solver.GetBodyRecord(0)[0], 23.0f);
}

TEST_F(Solver, BoundsClampTheMultiplier)
{
    // Moving away from the row's direction: a push-only row does nothing.
    body->SetVelocity(Math::Vector2D(2.0f, 0.0f));
    PrepareRows(1, 0.0f);
    solver.Solve();
    EXPECT_EQ(solver.GetMultiplier(0), 0.0f);
    EXPECT_EQ(solver.GetBodyRecord(0)[0], 0.0f);
}

TEST_F(Solver, FrictionRowIsBoundedByItsNormalRow)
{
    // Row 0 pushes along y with nothing to resist (multiplier 0); row 1
    // would need a large force along x, but its friction bound is 0.
    PrepareRows(2, 0.0f);
    ConstraintRows view = solver.GetRows(0);
    view.SetJacobian(0, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f);
    solver.GetLink(1).normalRow = 0;
    solver.GetLink(1).friction = 0.5f;
    view.SetBounds(1, -PhysicsEngine::GetPlusInfinity(), PhysicsEngine::GetPlusInfinity());
    solver.Solve();
    EXPECT_EQ(solver.GetMultiplier(1), 0.0f);
    EXPECT_EQ(solver.GetBodyRecord(0)[0], 0.0f);

    // With a normal force of 10 the friction row may take up to 5.
    PrepareRows(2, 0.0f);
    view = solver.GetRows(0);
    view.SetJacobian(0, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f);
    view.bias[0] = 0.5f; // J v' = 0.5 along y: a = 5, force 10 on mass 2
    solver.GetLink(1).normalRow = 0;
    solver.GetLink(1).friction = 0.5f;
    solver.Solve();
    EXPECT_FLOAT_EQ(solver.GetMultiplier(0), 10.0f);
    EXPECT_FLOAT_EQ(solver.GetMultiplier(1), 5.0f);
    EXPECT_FLOAT_EQ(solver.GetBodyRecord(0)[0], 2.5f);
}

TEST_F(Solver, FrictionPullingTowardMinusXIsBoundedByItsNormalRowToo)
{
    // The body slides along +x, so friction pulls toward -x; the friction
    // row starts with the bounds a contact gives it (plus or minus its
    // coefficient), and only the normal force of 10 may widen them.
    body->SetVelocity(Math::Vector2D(2.0f, 0.0f));
    PrepareRows(2, 0.0f);
    ConstraintRows view = solver.GetRows(0);
    view.SetJacobian(0, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f);
    view.bias[0] = 0.5f; // a normal force of 10, as above
    solver.GetLink(1).normalRow = 0;
    solver.GetLink(1).friction = 0.5f;
    view.SetBounds(1, -0.5f, 0.5f);
    solver.Solve();
    EXPECT_FLOAT_EQ(solver.GetMultiplier(0), 10.0f);
    EXPECT_FLOAT_EQ(solver.GetLower(1), -5.0f);
    EXPECT_FLOAT_EQ(solver.GetMultiplier(1), -5.0f);
    EXPECT_FLOAT_EQ(solver.GetBodyRecord(0)[0], -2.5f);
}

TEST_F(Solver, RowBetweenStaticBodiesMovesNothing)
{
    PrepareRows(1, -PhysicsEngine::GetPlusInfinity());
    solver.GetLink(0).body1 = world.Get();
    solver.GetRows(0).bias[0] = 3.0f;
    solver.Solve();
    EXPECT_EQ(solver.GetMultiplier(0), 0.0f);
    EXPECT_EQ(solver.GetBodyRecord(1)[0], 0.0f);
}

TEST_F(Solver, SofterRowsGiveLess)
{
    PrepareRows(1, -PhysicsEngine::GetPlusInfinity());
    solver.GetRows(0).softness[0] = 0.05f; // times the inverse step: 0.5
    solver.Solve();
    // (J B + softness) multiplier = rhs: (0.5 + 0.5) m = 20.
    EXPECT_NEAR(solver.GetMultiplier(0), 20.0f, 1e-3f);
    EXPECT_NEAR(solver.GetBodyRecord(0)[0], 10.0f, 1e-3f);
}

TEST_F(Solver, NoRowsMeansNothingToDo)
{
    solver.Prepare(0, 2);
    body->SetConstraintRecord(solver.GetBodyRecord(0));
    solver.Solve();
    EXPECT_EQ(solver.GetBodyRecord(0)[0], 0.0f);
    EXPECT_EQ(solver.GetBodyRecord(1)[2], 0.0f);
}

TEST_F(Solver, ZeroIterationsRunNoPasses)
{
    LoadSettings(0, false, 1.0f);
    EXPECT_EQ(solver.GetIterations(), 0u);
    PrepareRows(1, -PhysicsEngine::GetPlusInfinity());
    solver.Solve();
    EXPECT_EQ(solver.GetMultiplier(0), 0.0f);
    EXPECT_EQ(solver.GetBodyRecord(0)[0], 0.0f);
}

TEST_F(Solver, WarmStartReusesScaledMultipliersUnlessTheArraysGrew)
{
    PrepareRows(1, -PhysicsEngine::GetPlusInfinity());
    solver.Solve();
    const float first = solver.GetMultiplier(0);

    // Warm start on, no passes: what is left is 0.9 times the old multiplier.
    LoadSettings(0, true, 1.0f);
    PrepareRows(1, -PhysicsEngine::GetPlusInfinity());
    solver.Solve();
    EXPECT_FLOAT_EQ(solver.GetMultiplier(0), 0.9f * first);
    EXPECT_FLOAT_EQ(solver.GetBodyRecord(0)[0], 0.9f * first * 0.5f);

    // Growing the row arrays starts from zero.
    PrepareRows(2, -PhysicsEngine::GetPlusInfinity());
    solver.Solve();
    EXPECT_EQ(solver.GetMultiplier(0), 0.0f);
    EXPECT_EQ(solver.GetBodyRecord(0)[0], 0.0f);

    // Warm start off: every solve starts from zero whatever was left.
    LoadSettings(0, false, 1.0f);
    PrepareRows(1, -PhysicsEngine::GetPlusInfinity());
    solver.Solve();
    EXPECT_EQ(solver.GetMultiplier(0), 0.0f);
}

TEST_F(Solver, SettingsRecordIsNineBytesAndLoadedIterationsAreCapped)
{
    LoadSettings(321, true, 0.75f);
    Core::MemoryFile file;
    solver.SaveSettings(file);
    ASSERT_EQ(file.GetSize(), 9u);
    const uint8_t expected[9] = {0x41, 0x01, 0, 0, 1, 0, 0, 0x40, 0x3F};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(file.GetData()[i], expected[i]) << i;

    ConstraintSolver copy;
    copy.LoadSettings(file);
    EXPECT_EQ(copy.GetIterations(), 321u);
    EXPECT_TRUE(copy.GetWarmStart());
    EXPECT_EQ(copy.GetRelaxation(), 0.75f);

    LoadSettings(0xFFFFFFFFu, false, 1.0f);
    EXPECT_EQ(solver.GetIterations(), ConstraintSolver::kMaximumLoadedIterations);

    // A short record changes nothing.
    Core::MemoryFile shortFile;
    shortFile.WriteUInt32(5);
    copy.LoadSettings(shortFile);
    EXPECT_EQ(copy.GetIterations(), 321u);
}
