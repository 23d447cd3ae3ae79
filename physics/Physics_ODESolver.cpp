/*
 * Holds a state vector, its derivative and the time, and obtains derivatives through a supplied
 * function that also receives the owning body. Save and Load cover the two vectors and the time,
 * but neither the function nor the body.
 */
#include "physics/Physics_ODESolver.h"
#include "physics/Physics_Stream.h"

#include <algorithm>

namespace Physics2D
{
// The derivative starts as a copy of the state to get the same length.
ODESolver::ODESolver(ODEDerivativeFunction function, const std::vector<float>& initialState, RigidBody* owner)
    : derivativeFunction(function), state(initialState), derivative(initialState), body(owner)
{
}

const char* ODESolver::GetClassName() const
{
    return "Physics2D::ODESolver";
}

uint32_t ODESolver::GetSize() const
{
    return sizeof(ODESolver);
}

// The caller sizes d beforehand: without a function its existing elements are set to zero and its
// length stays.
void ODESolver::Evaluate(float t, const std::vector<float>& y, std::vector<float>& d) const
{
    if (derivativeFunction)
        derivativeFunction(t, y, d, body);
    else
        std::fill(d.begin(), d.end(), 0.0f);
}

// Load reads the two vectors separately, so their lengths can differ afterwards.
bool ODESolver::HasConsistentLengths() const
{
    return derivative.size() == state.size();
}

void ODESolver::Save(Core::File& file)
{
    WriteFloatVector(file, state);
    WriteFloatVector(file, derivative);
    file.WriteFloat(time);
}

void ODESolver::Load(Core::File& file)
{
    ReadFloatVector(file, state, kStateLength);
    ReadFloatVector(file, derivative, kStateLength);
    time = file.ReadFloat();
}
} // namespace Physics2D
