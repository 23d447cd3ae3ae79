/*
 * Takes one derivative evaluation per step and leaves state and time unchanged when the vector
 * lengths disagree.
 */
#include "physics/Physics_ODESolverEuler.h"

namespace Physics2D
{
const char* ODESolverEuler::GetClassName() const
{
    return "Physics2D::ODESolverEuler";
}

uint32_t ODESolverEuler::GetSize() const
{
    return sizeof(ODESolverEuler);
}

void ODESolverEuler::Step(float dt)
{
    if (!HasConsistentLengths())
        return;
    Evaluate(time, state, derivative);
    for (size_t i = 0; i < derivative.size(); ++i)
        derivative[i] = dt * derivative[i] + state[i];
    // With state 2, derivative 3 and dt 0.1, this stores 2.3.
    state = derivative;
    time = time + dt;
}
} // namespace Physics2D
