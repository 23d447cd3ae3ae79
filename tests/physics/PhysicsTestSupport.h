#pragma once

#include <gtest/gtest.h>

#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

namespace PhysicsTest
{
// The engine-wide values are process-wide: every physics test starts from
// the defaults (scale 1, maximum step 0.02, the class-wide angular limit) and
// leaves them so.
class PhysicsFixture : public ::testing::Test
{
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }

    static void Restore()
    {
        Physics2D::PhysicsEngine::SetScale(1.0f);
        Physics2D::PhysicsEngine::SetMaximumSimulationStep(0.02f);
        Physics2D::RigidBody::SetMaximumAngularSpeed(6.2831855f);
        Physics2D::ConstraintSolver::SetPositionPass(false);
    }
};

// A body of the given mass and inertia with its centre of mass at its origin.
inline Physics2D::RigidBody* MakeBody(float mass = 1.0f, float inertia = 0.0f, int32_t kind = 0)
{
    return new (__FILE__, __LINE__) Physics2D::RigidBody(
        Physics2D::MassProperties(mass, inertia, Math::Point2D(0.0f, 0.0f)), kind, nullptr, nullptr, nullptr);
}
} // namespace PhysicsTest
