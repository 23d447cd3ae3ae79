/*
 * Declares the integrator that needs no working vector beyond those of ODESolver, so saving,
 * loading and the length check are inherited unchanged.
 */
#pragma once

#include "physics/Physics_ODESolver.h"

namespace Physics2D
{
// Explicit Euler: y += dt f(t, y).
class ODESolverEuler : public ODESolver
{
public:
    ODESolverEuler() = default;
    ODESolverEuler(ODEDerivativeFunction function, const std::vector<float>& initialState, RigidBody* body)
        : ODESolver(function, initialState, body)
    {
    }

    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    void Step(float dt) override;
};
} // namespace Physics2D
