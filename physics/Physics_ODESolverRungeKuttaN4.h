#pragma once

#include "physics/Physics_ODESolver.h"

namespace Physics2D
{
// Classical fourth-order Runge-Kutta. The weight of the final sum is the
// single-precision 0.166667, slightly above a sixth.
class ODESolverRungeKuttaN4 : public ODESolver
{
public:
    ODESolverRungeKuttaN4() = default;
    ODESolverRungeKuttaN4(ODEDerivativeFunction function, const std::vector<float>& initialState,
                          RigidBody* body)
        : ODESolver(function, initialState, body), k1(initialState), k2(initialState), k3(initialState),
          k4(initialState)
    {
    }

    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    void Step(float dt) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

protected:
    bool HasConsistentLengths() const override;

    std::vector<float> k1;
    std::vector<float> k2;
    std::vector<float> k3;
    std::vector<float> k4;
};
} // namespace Physics2D
