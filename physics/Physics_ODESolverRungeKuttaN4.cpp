/*
 * Evaluates four slopes per step, each k vector holding its stage's intermediate state before the
 * derivative there overwrites it.
 */
#include "physics/Physics_ODESolverRungeKuttaN4.h"
#include "physics/Physics_Stream.h"

namespace Physics2D
{
const char* ODESolverRungeKuttaN4::GetClassName() const
{
    return "Physics2D::ODESolverRungeKuttaN4";
}

uint32_t ODESolverRungeKuttaN4::GetSize() const
{
    return sizeof(ODESolverRungeKuttaN4);
}

bool ODESolverRungeKuttaN4::HasConsistentLengths() const
{
    const size_t n = state.size();
    return ODESolver::HasConsistentLengths() && k1.size() == n && k2.size() == n && k3.size() == n &&
           k4.size() == n;
}

void ODESolverRungeKuttaN4::Step(float dt)
{
    if (!HasConsistentLengths())
        return;
    const size_t n = derivative.size();
    const float h = dt * 0.5f;
    Evaluate(time, state, k1);
    // Each stage starts again from state, not from the previous stage, so state must stay
    // unchanged until the sum is done.
    for (size_t i = 0; i < n; ++i)
        k2[i] = h * k1[i] + state[i];
    Evaluate(time + h, k2, k2);
    for (size_t i = 0; i < n; ++i)
        k3[i] = h * k2[i] + state[i];
    Evaluate(time + h, k3, k3);
    for (size_t i = 0; i < n; ++i)
        k4[i] = dt * k3[i] + state[i];
    Evaluate(time + dt, k4, k4);
    const float sixth = 0.166667f;
    // For a derivative equal to the state, state 1 and dt 0.1, the slopes are 1, 1.05, 1.0525 and
    // 1.10525; their weighted sum 6.31025 gives about 1.10517.
    for (size_t i = 0; i < n; ++i)
        derivative[i] = dt * sixth * (2.0f * k2[i] + k1[i] + 2.0f * k3[i] + k4[i]) + state[i];
    state = derivative;
    time = time + dt;
}

void ODESolverRungeKuttaN4::Save(Core::File& file)
{
    ODESolver::Save(file);
    // The four stages follow the base record in the order Load reads them.
    WriteFloatVector(file, k1);
    WriteFloatVector(file, k2);
    WriteFloatVector(file, k3);
    WriteFloatVector(file, k4);
}

void ODESolverRungeKuttaN4::Load(Core::File& file)
{
    ODESolver::Load(file);
    ReadFloatVector(file, k1, kStateLength);
    ReadFloatVector(file, k2, kStateLength);
    ReadFloatVector(file, k3, kStateLength);
    ReadFloatVector(file, k4, kStateLength);
}
} // namespace Physics2D
