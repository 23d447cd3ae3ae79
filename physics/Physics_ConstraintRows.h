#pragma once

#include <cstdint>

#include "foundation/core/Core_Pointer.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D
{
// The solver's record of one row: the two bodies it acts on and, for a
// friction row, the row whose multiplier bounds it and the coefficient.
struct ConstraintLink
{
    // Declared in this order so that destruction releases body 2, then body 1.
    Core::Pointer<RigidBody> body1;
    Core::Pointer<RigidBody> body2;
    int32_t normalRow = -1;
    float friction = 0.0f;
};

// The view through which a joint writes its rows. Row r lies kStride floats
// after row r - 1 in the Jacobian and one entry after it in the other arrays.
// Valid from the solver's Prepare until its next one.
struct ConstraintRows
{
    static constexpr uint32_t kStride = 6;

    float* linear1 = nullptr;
    float* angular1 = nullptr;
    float* linear2 = nullptr;
    float* angular2 = nullptr;
    float* bias = nullptr;
    float* softness = nullptr;
    float* lower = nullptr;
    float* upper = nullptr;
    ConstraintLink* links = nullptr;

    // Writes the Jacobian of row r: linear and angular parts of both bodies.
    void SetJacobian(uint32_t r, float linear1x, float linear1y, float angular1Value, float linear2x,
                     float linear2y, float angular2Value) const
    {
        linear1[r * kStride] = linear1x;
        linear1[r * kStride + 1] = linear1y;
        angular1[r * kStride] = angular1Value;
        linear2[r * kStride] = linear2x;
        linear2[r * kStride + 1] = linear2y;
        angular2[r * kStride] = angular2Value;
    }
    void SetBounds(uint32_t r, float lowerValue, float upperValue) const
    {
        lower[r] = lowerValue;
        upper[r] = upperValue;
    }
};
} // namespace Physics2D
