/*
 * Averages two slopes per step, using predictor first for the predicted state and then for the
 * derivative there, so it needs one vector beyond the base class.
 */
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_Stream.h"

namespace Physics2D
{
const char* ODESolverHeun::GetClassName() const
{
    return "Physics2D::ODESolverHeun";
}

uint32_t ODESolverHeun::GetSize() const
{
    return sizeof(ODESolverHeun);
}

bool ODESolverHeun::HasConsistentLengths() const
{
    return ODESolver::HasConsistentLengths() && predictor.size() == state.size();
}

void ODESolverHeun::Step(float dt)
{
    if (!HasConsistentLengths())
        return;
    Evaluate(time, state, derivative);
    for (size_t i = 0; i < derivative.size(); ++i)
        predictor[i] = dt * derivative[i] + state[i];
    // The derivative at the predicted state overwrites the predictor.
    Evaluate(time + dt, predictor, predictor);
    // For a derivative equal to the state, state 1 and dt 0.1, the slopes are 1 and 1.1, giving
    // 0.05 * 2.1 + 1 = 1.105.
    for (size_t i = 0; i < derivative.size(); ++i)
        derivative[i] = dt * 0.5f * (predictor[i] + derivative[i]) + state[i];
    state = derivative;
    time = time + dt;
}

void ODESolverHeun::Save(Core::File& file)
{
    ODESolver::Save(file);
    // Follows the base record, the order in which Load reads.
    WriteFloatVector(file, predictor);
}

void ODESolverHeun::Load(Core::File& file)
{
    ODESolver::Load(file);
    ReadFloatVector(file, predictor, kStateLength);
}
} // namespace Physics2D
