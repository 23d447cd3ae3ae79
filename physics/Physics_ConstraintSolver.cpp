/*
 * Solves for the constraint forces of one pass and gathers their accelerations in the body
 * records. Prepare must come first, then the rows are filled through GetRows and GetLink, and then
 * Solve runs. Solve turns targets and body motion into a right-hand side, scales each row by its
 * diagonal and sweeps over the rows, keeping multipliers and records in step. It scales the
 * Jacobian and softness in place, so each run needs freshly filled rows.
 */
#include "physics/Physics_ConstraintSolver.h"

#include <algorithm>

#include "foundation/core/Core_File.h"
#include "physics/Physics_PhysicsEngine.h"

namespace Physics2D
{
// Shared by all solvers in the process, unlike the member positionMode, which belongs to one
// solver.
bool ConstraintSolver::positionPass = false;

namespace
{
constexpr uint32_t kStride = ConstraintRows::kStride;

// Replaces the array with a value-initialised one of the given size. The old contents are not
// copied, and pointers into the old storage become invalid.
template <class T> void Renew(std::vector<T>& array, size_t size)
{
    std::vector<T> fresh(size);
    array.swap(fresh);
}
} // namespace

// Arrays are replaced only when a count exceeds its capacity, so pointers from GetRows or
// GetBodyRecord must be fetched again after this call.
void ConstraintSolver::Prepare(uint32_t rows, uint32_t bodies)
{
    rowCount = rows;
    bool reallocated = false;
    if (rowCount > rowCapacity)
    {
        rowCapacity = rowCount;
        const size_t block = static_cast<size_t>(rowCapacity) * kStride;
        Renew(jacobian, block);
        Renew(inverseMassRows, block);
        Renew(links, rowCapacity);
        Renew(bias, rowCapacity);
        Renew(softness, rowCapacity);
        Renew(diagonal, rowCapacity);
        Renew(rightHandSide, rowCapacity);
        Renew(lower, rowCapacity);
        Renew(upper, rowCapacity);
        Renew(multiplier, rowCapacity);
        // A renewed multiplier array has lost its old values, so there is nothing left to warm
        // start from.
        reallocated = true;
    }

    bodyCount = bodies;
    if (bodyCount > bodyCapacity)
    {
        bodyCapacity = bodyCount;
        Renew(records, static_cast<size_t>(bodyCapacity) * 3);
    }

    if (rowCount != 0)
    {
        const size_t block = static_cast<size_t>(rowCount) * kStride;
        std::fill_n(jacobian.begin(), block, 0.0f);
        std::fill_n(inverseMassRows.begin(), block, 0.0f);
        std::fill_n(bias.begin(), rowCount, 0.0f);
        std::fill_n(softness.begin(), rowCount, 0.0f);
        // With both bounds at zero, a row that nobody fills is clamped to a zero multiplier and
        // moves nothing.
        std::fill_n(lower.begin(), rowCount, 0.0f);
        std::fill_n(upper.begin(), rowCount, 0.0f);
        // Kept otherwise, for warm starting.
        if (reallocated)
            std::fill_n(multiplier.begin(), rowCount, 0.0f);
        for (uint32_t i = 0; i < rowCount; ++i)
        {
            // -1 marks a row with bounds of its own. Zero would be a valid row index and would
            // make Solve overwrite the bounds from row 0.
            links[i].normalRow = -1;
            links[i].friction = 0.0f;
        }
    }
    if (bodyCount != 0)
        std::fill(records.begin(), records.end(), 0.0f);
}

// The view starts at firstRow, so a joint can number its own rows from 0. In each Jacobian row,
// floats 0 to 2 belong to body 1 (x, y, angle) and floats 3 to 5 to body 2. Solve relies on the
// same layout.
ConstraintRows ConstraintSolver::GetRows(uint32_t firstRow)
{
    ConstraintRows view;
    float* row = jacobian.data() + static_cast<size_t>(firstRow) * kStride;
    view.linear1 = row;
    view.angular1 = row + 2;
    view.linear2 = row + 3;
    view.angular2 = row + 5;
    view.bias = bias.data() + firstRow;
    view.softness = softness.data() + firstRow;
    view.lower = lower.data() + firstRow;
    view.upper = upper.data() + firstRow;
    view.links = links.data() + firstRow;
    return view;
}

void ConstraintSolver::Solve()
{
    if (rowCount == 0)
        return;
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();

    // Right-hand side: the rows' targets less what the bodies already do.
    for (uint32_t i = 0; i < rowCount; ++i)
    {
        if (positionMode)
        {
            // Only the position error counts here; forces and velocities are left out. For a
            // contact 0.01 deep and an inverse step of 50, the bias is 0.5 and the result 25, an
            // acceleration that covers 0.01 when multiplied by the step squared.
            rightHandSide[i] = inverseStep * bias[i];
            continue;
        }
        const RigidBody* body1 = links[i].body1.Get();
        const RigidBody* body2 = links[i].body2.Get();
        // The acceleration each body would show without constraints, with its velocity expressed
        // as velocity per step. A missing body leaves zeros.
        float w[kStride] = {};
        if (body1)
        {
            const MassProperties& m = body1->GetMassProperties();
            w[0] = m.GetInverseMass() * body1->GetForce().x + inverseStep * body1->GetVelocity().x;
            w[1] = m.GetInverseMass() * body1->GetForce().y + inverseStep * body1->GetVelocity().y;
            w[2] =
                m.GetInverseInertia() * body1->GetTorque() + inverseStep * body1->GetAngularVelocityRadians();
        }
        if (body2)
        {
            const MassProperties& m = body2->GetMassProperties();
            w[3] = m.GetInverseMass() * body2->GetForce().x + inverseStep * body2->GetVelocity().x;
            w[4] = m.GetInverseMass() * body2->GetForce().y + inverseStep * body2->GetVelocity().y;
            w[5] =
                m.GetInverseInertia() * body2->GetTorque() + inverseStep * body2->GetAngularVelocityRadians();
        }
        const float* j = &jacobian[static_cast<size_t>(i) * kStride];
        float product = 0.0f;
        for (uint32_t k = 0; k < kStride; ++k)
            product += j[k] * w[k];
        // What remains for the constraint to supply. With inverse mass 0.5, force -10, velocity 1,
        // inverse step 50 and a Jacobian entry of 1, the product is -5 + 50 = 45. For a zero bias
        // the row must add -45, which together with the force's -5 stops the body in one step.
        rightHandSide[i] = inverseStep * bias[i] - product;
    }

    for (uint32_t i = 0; i < rowCount; ++i)
        softness[i] = inverseStep * softness[i];

    // Inverse-mass rows.
    for (uint32_t i = 0; i < rowCount; ++i)
    {
        const RigidBody* body1 = links[i].body1.Get();
        const RigidBody* body2 = links[i].body2.Get();
        // A missing body gets zero inverse mass and inertia, so it acts as immovable.
        const float m1 = body1 ? body1->GetMassProperties().GetInverseMass() : 0.0f;
        const float i1 = body1 ? body1->GetMassProperties().GetInverseInertia() : 0.0f;
        const float m2 = body2 ? body2->GetMassProperties().GetInverseMass() : 0.0f;
        const float i2 = body2 ? body2->GetMassProperties().GetInverseInertia() : 0.0f;
        const float* j = &jacobian[static_cast<size_t>(i) * kStride];
        float* b = &inverseMassRows[static_cast<size_t>(i) * kStride];
        // The row b holds the acceleration that one unit of this row's multiplier gives each body.
        // Both the diagonal and every record update use it.
        b[0] = m1 * j[0];
        b[1] = m1 * j[1];
        b[2] = i1 * j[2];
        b[3] = m2 * j[3];
        b[4] = m2 * j[4];
        b[5] = i2 * j[5];
    }

    // Record pointers per row. A body that the row cannot move (its part of
    // the inverse-mass row is zero, as for the static body) only ever gets
    // zero added, so it is left out: its record stays zero, and rows of
    // different bodies no longer wait on each other through the world's
    // record. A body without a record takes no part either.
    rowRecords.resize(static_cast<size_t>(rowCount) * 2);
    for (uint32_t i = 0; i < rowCount; ++i)
    {
        const float* b = &inverseMassRows[static_cast<size_t>(i) * kStride];
        const bool moves1 = b[0] != 0.0f || b[1] != 0.0f || b[2] != 0.0f;
        const bool moves2 = b[3] != 0.0f || b[4] != 0.0f || b[5] != 0.0f;
        rowRecords[2 * i] = links[i].body1 && moves1 ? links[i].body1->GetConstraintRecord() : nullptr;
        rowRecords[2 * i + 1] = links[i].body2 && moves2 ? links[i].body2->GetConstraintRecord() : nullptr;
    }

    // The records must always equal the sum of multiplier times b over all rows. A warm start
    // therefore adds the effect of the kept multipliers to the records, which Prepare has cleared.
    // Multipliers are matched by row index alone: a 10 left in row 4 starts the new row 4 at 9.
    if (warmStart)
    {
        for (uint32_t i = 0; i < rowCount; ++i)
            multiplier[i] = 0.9f * multiplier[i];
        for (uint32_t i = 0; i < rowCount; ++i)
        {
            const float* b = &inverseMassRows[static_cast<size_t>(i) * kStride];
            if (float* a1 = rowRecords[2 * i])
                for (int k = 0; k < 3; ++k)
                    a1[k] += multiplier[i] * b[k];
            if (float* a2 = rowRecords[2 * i + 1])
                for (int k = 0; k < 3; ++k)
                    a2[k] += multiplier[i] * b[3 + k];
        }
    }
    else
    {
        // Zero multipliers match the zeroed records.
        std::fill_n(multiplier.begin(), rowCount, 0.0f);
    }

    // Diagonal, then the rows scaled by it; the diagonal becomes the
    // softness term.
    for (uint32_t i = 0; i < rowCount; ++i)
    {
        float* j = &jacobian[static_cast<size_t>(i) * kStride];
        const float* b = &inverseMassRows[static_cast<size_t>(i) * kStride];
        // The sum of j times b is the row's own response to one unit of multiplier. With two
        // bodies of inverse mass 1 and linear entries 1 and -1 it is 2, so at relaxation 1 the row
        // is scaled by 0.5.
        float s = 0.0f;
        for (uint32_t k = 0; k < kStride; ++k)
            s += j[k] * b[k];
        s += softness[i];
        // A row that can move nothing and has no softness sums to zero. The zero factor avoids a
        // division by zero and makes its delta zero.
        const float d = s == 0.0f ? 0.0f : relaxation / s;
        for (uint32_t k = 0; k < kStride; ++k)
            j[k] *= d;
        rightHandSide[i] *= d;
        diagonal[i] = d * softness[i];
    }

    // Read in place of a missing record so that the formula needs no branches. It is never
    // written, since the updates below test a1 and a2.
    static const float kNoRecord[3] = {0.0f, 0.0f, 0.0f};
    for (uint32_t pass = 0; pass < iterations; ++pass)
    {
        // Rows are handled one after another, and each sees the changes earlier rows have just
        // made to the records. Row order therefore affects the result.
        for (uint32_t i = 0; i < rowCount; ++i)
        {
            const float* j = &jacobian[static_cast<size_t>(i) * kStride];
            const float* b = &inverseMassRows[static_cast<size_t>(i) * kStride];
            float* a1 = rowRecords[2 * i];
            float* a2 = rowRecords[2 * i + 1];
            const float* r1 = a1 ? a1 : kNoRecord;
            const float* r2 = a2 ? a2 : kNoRecord;
            // The correction still missing, already divided by the diagonal. It reaches zero once
            // the row meets its target.
            float delta = rightHandSide[i] - diagonal[i] * multiplier[i] -
                          (j[0] * r1[0] + j[1] * r1[1] + j[2] * r1[2]) -
                          (j[3] * r2[0] + j[4] * r2[1] + j[5] * r2[2]);
            const int32_t normal = links[i].normalRow;
            if (normal >= 0)
            {
                // Friction follows the current normal force, so the bounds are renewed in every
                // pass and replace those the joint set. A normal multiplier of 20 with friction
                // 0.5 allows -10 to 10.
                upper[i] = multiplier[normal] * links[i].friction;
                lower[i] = -upper[i];
            }
            const float candidate = multiplier[i] + delta;
            if (candidate < lower[i])
            {
                // The total is clamped, not the step, and delta is cut to what was really applied.
                // With multiplier 3, delta -5 and lower bound 0, the multiplier becomes 0 and
                // delta -3. Passing the full -5 on would break the match between records and
                // multipliers.
                delta = lower[i] - multiplier[i];
                multiplier[i] = lower[i];
            }
            else if (candidate > upper[i])
            {
                delta = upper[i] - multiplier[i];
                multiplier[i] = upper[i];
            }
            else
            {
                multiplier[i] = candidate;
            }
            if (a1)
            {
                a1[0] += delta * b[0];
                a1[1] += delta * b[1];
                a1[2] += delta * b[2];
            }
            if (a2)
            {
                a2[0] += delta * b[3];
                a2[1] += delta * b[4];
                a2[2] += delta * b[5];
            }
        }
    }
}

void ConstraintSolver::Release()
{
    // Swapping with an empty temporary gives the memory back, which clear() need not do.
    std::vector<ConstraintLink>().swap(links);
    std::vector<float>().swap(jacobian);
    std::vector<float>().swap(inverseMassRows);
    std::vector<float>().swap(bias);
    std::vector<float>().swap(softness);
    std::vector<float>().swap(diagonal);
    std::vector<float>().swap(rightHandSide);
    std::vector<float>().swap(lower);
    std::vector<float>().swap(upper);
    std::vector<float>().swap(multiplier);
    std::vector<float>().swap(records);
    std::vector<float*>().swap(rowRecords);
    // The capacities must drop to zero too, or the next Prepare would skip the allocation and fill
    // empty arrays.
    rowCount = rowCapacity = 0;
    bodyCount = bodyCapacity = 0;
}

// Sets both flags together because Solve reads the member while contacts read the shared one. Call
// it before the rows are filled, since the contact bias depends on it.
void ConstraintSolver::SetPositionMode(bool on)
{
    positionMode = on;
    positionPass = on;
}

void ConstraintSolver::SaveSettings(Core::File& file) const
{
    file.WriteUInt32(iterations);
    file.WriteBool(warmStart);
    file.WriteFloat(relaxation);
}

void ConstraintSolver::LoadSettings(Core::File& file)
{
    // All three values are read before any is stored, so a failed read leaves the current settings
    // unchanged.
    const uint32_t count = file.ReadUInt32();
    const bool warm = file.ReadBool();
    const float relax = file.ReadFloat();
    if (file.HasFailed())
        return;
    iterations = std::min(count, kMaximumLoadedIterations);
    warmStart = warm;
    relaxation = relax;
}
} // namespace Physics2D
