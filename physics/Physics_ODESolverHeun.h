#pragma once

#include "physics/Physics_ODESolver.h"

namespace Physics2D
{
// Heun's predictor-corrector: the mean of the derivatives at the start and at
// the Euler-predicted end of the step.
class ODESolverHeun : public ODESolver
{
public:
    ODESolverHeun() = default;
    ODESolverHeun(ODEDerivativeFunction function, const std::vector<float>& initialState, RigidBody* body)
        : ODESolver(function, initialState, body), predictor(initialState)
    {
    }

    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    void Step(float dt) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    const std::vector<float>& GetPredictor() const { return predictor; }

protected:
    bool HasConsistentLengths() const override;

    std::vector<float> predictor;
};
} // namespace Physics2D
