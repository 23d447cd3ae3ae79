#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"

namespace Physics2D
{
class RigidBody;

// Derivative of a state: writes as many entries into derivative as state has.
// derivative may be the same vector as state.
using ODEDerivativeFunction = void (*)(float time, const std::vector<float>& state,
                                       std::vector<float>& derivative, RigidBody* body);

// Integrates a small state vector over one time step from a derivative
// function. The working vectors are allocated once, at construction or load;
// a step allocates nothing.
class ODESolver : public Core::Object
{
public:
    ODESolver() = default;
    ODESolver(ODEDerivativeFunction function, const std::vector<float>& initialState, RigidBody* body);

    const char* GetClassName() const override;
    uint32_t GetSize() const override;

    // Advances the state and the time by dt.
    virtual void Step(float dt) = 0;

    // State, derivative, time, then each kind's working vectors. The
    // function and the body are set again by the owner. Every vector must
    // hold kStateLength values.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    static constexpr uint32_t kStateLength = 3;

    void SetDerivative(ODEDerivativeFunction function) { derivativeFunction = function; }
    ODEDerivativeFunction GetDerivative() const { return derivativeFunction; }
    void SetBody(RigidBody* value) { body = value; }
    RigidBody* GetBody() const { return body; }

    std::vector<float>& GetState() { return state; }
    const std::vector<float>& GetState() const { return state; }
    const std::vector<float>& GetDerivativeValues() const { return derivative; }
    float GetTime() const { return time; }

protected:
    // Calls the derivative function; without one the derivative is zero.
    void Evaluate(float t, const std::vector<float>& y, std::vector<float>& d) const;
    // True when every working vector has the state's length (a step over
    // vectors of different lengths would read past one of them).
    virtual bool HasConsistentLengths() const;

    ODEDerivativeFunction derivativeFunction = nullptr;
    std::vector<float> state;
    std::vector<float> derivative;
    float time = 0.0f;
    RigidBody* body = nullptr;
};
} // namespace Physics2D
