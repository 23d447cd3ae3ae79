/*
 * Checks the Euler, Heun and fourth-order Runge-Kutta solvers against derivative functions whose
 * exact solutions are known. Make builds the solver for a Kind, Step calls the derivative function
 * one or more times and moves state and time forward, and the tests compare the result with an
 * exact float expression or with the analytic solution. The tests that count evaluations share one
 * global counter, which Constant increments, and must reset it before stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"

using namespace Physics2D;

namespace
{
// Failure messages print the kind as a number: 0 is Euler, 1 is Heun and 2 is Runge-Kutta.
enum class Kind
{
    Euler,
    Heun,
    RungeKutta
};

// The body argument is null because none of the derivative functions here uses it.
Core::Pointer<ODESolver> Make(Kind kind, ODEDerivativeFunction f, const std::vector<float>& state)
{
    switch (kind)
    {
    case Kind::Euler:
        return new (__FILE__, __LINE__) ODESolverEuler(f, state, nullptr);
    case Kind::Heun:
        return new (__FILE__, __LINE__) ODESolverHeun(f, state, nullptr);
    // Handles RungeKutta as the default so that each path through the switch returns a solver.
    default:
        return new (__FILE__, __LINE__) ODESolverRungeKuttaN4(f, state, nullptr);
    }
}

// Constant adds to this and nothing clears it automatically, so a count left by one solver would
// carry over to the next.
int calls = 0;

// Writes three entries without looking at the size, so it needs a state of at least three values.
void Constant(float, const std::vector<float>&, std::vector<float>& d, RigidBody*)
{
    ++calls;
    d[0] = 3.0f;
    d[1] = -0.5f;
    d[2] = 0.0f;
}

// y' = y, solved by e^t.
void Growth(float, const std::vector<float>& y, std::vector<float>& d, RigidBody*)
{
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = y[i];
}

// (x, v)' = (v, -x): the harmonic oscillator, solved by (cos t, -sin t).
void Oscillator(float, const std::vector<float>& y, std::vector<float>& d, RigidBody*)
{
    // Both values are read before either is written, so the result stays right even if y and d
    // were the same vector.
    const float x = y[0];
    const float v = y[1];
    d[0] = v;
    d[1] = -x;
}

// y' = t, solved by t^2 / 2: tells whether the stages see their times.
void Ramp(float t, const std::vector<float>&, std::vector<float>& d, RigidBody*)
{
    d[0] = t;
}
} // namespace

TEST(ODESolver, ConstantDerivativeAdvancesByStepTimesValue)
{
    struct Case
    {
        Kind kind;
        int evaluationsPerStep;
    };
    const Case cases[] = {{Kind::Euler, 1}, {Kind::Heun, 2}, {Kind::RungeKutta, 4}};
    const float dt = 1.0f / 60.0f;
    for (const Case& c : cases)
    {
        calls = 0;
        Core::Pointer<ODESolver> solver = Make(c.kind, &Constant, {1.0f, 2.0f, 5.0f});
        solver->Step(dt);
        EXPECT_EQ(calls, c.evaluationsPerStep);
        const std::vector<float>& y = solver->GetState();
        if (c.kind == Kind::Euler)
        {
            // EXPECT_EQ compares floats exactly, so these expressions must round just as the
            // solver does. The values are about 1.05 and 1.99167.
            EXPECT_EQ(y[0], dt * 3.0f + 1.0f);
            EXPECT_EQ(y[1], dt * -0.5f + 2.0f);
        }
        else if (c.kind == Kind::Heun)
        {
            // Heun averages the slopes at both ends of the step. They are equal here, so 0.5 * (3
            // + 3) gives 3 again.
            EXPECT_EQ(y[0], dt * 0.5f * (3.0f + 3.0f) + 1.0f);
            EXPECT_EQ(y[1], dt * 0.5f * (-0.5f + -0.5f) + 2.0f);
        }
        else
        {
            // The weight 0.166667 makes six parts slightly more than one.
            EXPECT_EQ(y[0], dt * 0.166667f * (2.0f * 3.0f + 3.0f + 2.0f * 3.0f + 3.0f) + 1.0f);
            // 18 * 0.166667 = 3.000006, and the excess over a sixtieth of a second is 1e-7, about
            // one spacing of floats just above 1.
            EXPECT_GT(y[0], dt * 3.0f + 1.0f);
        }
        EXPECT_EQ(y[2], 5.0f);
        EXPECT_EQ(solver->GetTime(), dt);
    }
}

TEST(ODESolver, ZeroStepKeepsStateButStillEvaluates)
{
    for (Kind kind : {Kind::Euler, Kind::Heun, Kind::RungeKutta})
    {
        calls = 0;
        Core::Pointer<ODESolver> solver = Make(kind, &Constant, {1.0f, 2.0f, 3.0f});
        // A step of 0 must not skip the derivative function, although its result is multiplied
        // away.
        solver->Step(0.0f);
        EXPECT_GT(calls, 0);
        EXPECT_EQ(solver->GetState(), (std::vector<float>{1.0f, 2.0f, 3.0f}));
        EXPECT_EQ(solver->GetTime(), 0.0f);
    }
}

TEST(ODESolver, TimeAccumulatesInSinglePrecision)
{
    Core::Pointer<ODESolver> solver = Make(Kind::Heun, &Constant, {0.0f, 0.0f, 0.0f});
    // Summed in float in the same order as the solver's clock, so both collect the same rounding.
    // 0.1f is not exact, so 1000 additions miss 100.
    float expected = 0.0f;
    for (int i = 0; i < 1000; ++i)
    {
        solver->Step(0.1f);
        expected += 0.1f;
    }
    EXPECT_EQ(solver->GetTime(), expected);
    EXPECT_NE(static_cast<double>(expected), 100.0);
}

TEST(ODESolver, AnalyticSolutionsConvergeWithTheMethodsOrder)
{
    // Errors after integrating to t = 1 with 100 steps: first, second and
    // fourth order (RK4 down to float rounding and its 0.166667 weight).
    struct Case
    {
        Kind kind;
        float growthTolerance;
        float oscillatorTolerance;
    };
    // With 100 steps Euler gives 1.01^100 = 2.7048 against e = 2.7183, an error of 0.0135. Heun's
    // is near e * 0.01^2 / 6 = 4.5e-5.
    const Case cases[] = {
        {Kind::Euler, 2e-2f, 1e-2f}, {Kind::Heun, 1e-4f, 1e-4f}, {Kind::RungeKutta, 2e-5f, 2e-5f}};
    for (const Case& c : cases)
    {
        Core::Pointer<ODESolver> growth = Make(c.kind, &Growth, {1.0f});
        Core::Pointer<ODESolver> oscillator = Make(c.kind, &Oscillator, {1.0f, 0.0f});
        for (int i = 0; i < 100; ++i)
        {
            growth->Step(0.01f);
            oscillator->Step(0.01f);
        }
        EXPECT_NEAR(growth->GetState()[0], std::exp(1.0), c.growthTolerance) << static_cast<int>(c.kind);
        EXPECT_NEAR(oscillator->GetState()[0], std::cos(1.0), c.oscillatorTolerance)
            << static_cast<int>(c.kind);
        EXPECT_NEAR(oscillator->GetState()[1], -std::sin(1.0), c.oscillatorTolerance)
            << static_cast<int>(c.kind);
    }
    // Euler's error is really first order: well above Heun's.
    Core::Pointer<ODESolver> euler = Make(Kind::Euler, &Growth, {1.0f});
    for (int i = 0; i < 100; ++i)
        euler->Step(0.01f);
    // The lower bound fails if Euler silently gained a second evaluation: its error of 0.0135 lies
    // above 0.01, Heun's far below.
    EXPECT_GT(std::fabs(euler->GetState()[0] - std::exp(1.0)), 1e-2);
}

TEST(ODESolver, StagesAreEvaluatedAtTheirTimes)
{
    // y' = t from 0 to 1: Euler lags by t/2 * dt, Heun and RK4 are exact for a
    // linear right-hand side (RK4 up to its weight).
    Core::Pointer<ODESolver> euler = Make(Kind::Euler, &Ramp, {0.0f});
    Core::Pointer<ODESolver> heun = Make(Kind::Heun, &Ramp, {0.0f});
    Core::Pointer<ODESolver> rungeKutta = Make(Kind::RungeKutta, &Ramp, {0.0f});
    for (int i = 0; i < 10; ++i)
    {
        euler->Step(0.1f);
        heun->Step(0.1f);
        rungeKutta->Step(0.1f);
    }
    // Euler uses the slope at the start of each step: 0.1 * (0 + 0.1 + ... + 0.9) = 0.45. Heun's
    // first step is 0.1 * (0 + 0.1) / 2 = 0.005, the exact area.
    EXPECT_NEAR(euler->GetState()[0], 0.45f, 1e-5f);
    EXPECT_NEAR(heun->GetState()[0], 0.5f, 1e-5f);
    EXPECT_NEAR(rungeKutta->GetState()[0], 0.5f, 1e-5f);
}

TEST(ODESolver, WithoutFunctionOrWithMismatchedVectorsNothingBreaks)
{
    // With a null function there is no slope to apply, so the state must come through a step
    // unchanged.
    Core::Pointer<ODESolver> solver = Make(Kind::RungeKutta, nullptr, {1.0f, 2.0f});
    solver->Step(0.5f);
    EXPECT_EQ(solver->GetState(), (std::vector<float>{1.0f, 2.0f}));

    // A default-made solver (before a load fills it) steps over nothing.
    Core::Pointer<ODESolver> empty = new (__FILE__, __LINE__) ODESolverHeun();
    empty->Step(0.5f);
    EXPECT_TRUE(empty->GetState().empty());
}
