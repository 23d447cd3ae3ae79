#pragma once

#include <cstdint>
#include <vector>

#include "physics/Physics_ConstraintRows.h"

namespace Core
{
class File;
}

namespace Physics2D
{
// Iterative Gauss-Seidel solver of all joint and contact rows of one pass,
// on accelerations: a row's accumulated multiplier is a constraint force,
// clamped to the row's bounds after every update, and its effect on the two
// bodies gathers in per-body records (x, y, angular acceleration) that the
// integration, or the position pass, consumes. Storage only grows.
class ConstraintSolver
{
public:
    static constexpr uint32_t kDefaultIterations = 75;

    ConstraintSolver() = default;
    ConstraintSolver(const ConstraintSolver&) = delete;
    ConstraintSolver& operator=(const ConstraintSolver&) = delete;

    // Sizes and clears the arrays for one pass.
    void Prepare(uint32_t rowCount, uint32_t bodyCount);
    // Runs the passes; afterwards the body records hold the constraint
    // accelerations and the multipliers the accumulated forces.
    void Solve();
    // Frees every array (the links release their bodies).
    void Release();

    void SetPositionMode(bool on);
    bool GetPositionMode() const { return positionMode; }
    // The process-wide mirror of the position mode that contacts read.
    static bool IsPositionPass() { return positionPass; }
    static void SetPositionPass(bool on) { positionPass = on; }

    void SetIterations(uint32_t count) { iterations = count; }
    uint32_t GetIterations() const { return iterations; }
    bool GetWarmStart() const { return warmStart; }
    // Warm start and relaxation come only from a saved record.
    void SetSettings(bool warm, float relax)
    {
        warmStart = warm;
        relaxation = relax;
    }
    float GetRelaxation() const { return relaxation; }

    // The 9-byte settings record: iterations, warm start, relaxation.
    void SaveSettings(Core::File& file) const;
    // Reads the record; an iteration count above kMaximumLoadedIterations is
    // lowered to it (a file must not be able to stall the step).
    void LoadSettings(Core::File& file);
    static constexpr uint32_t kMaximumLoadedIterations = 10000;

    uint32_t GetRowCount() const { return rowCount; }
    uint32_t GetBodyCount() const { return bodyCount; }
    ConstraintLink& GetLink(uint32_t row) { return links[row]; }
    // The view of the rows from the given one on.
    ConstraintRows GetRows(uint32_t firstRow);
    float* GetBodyRecord(uint32_t body) { return &records[body * 3]; }
    float GetMultiplier(uint32_t row) const { return multiplier[row]; }
    const float* GetJacobianRow(uint32_t row) const { return &jacobian[row * ConstraintRows::kStride]; }
    float GetBias(uint32_t row) const { return bias[row]; }
    float GetLower(uint32_t row) const { return lower[row]; }
    float GetUpper(uint32_t row) const { return upper[row]; }

private:
    uint32_t iterations = kDefaultIterations;
    bool warmStart = false;
    float relaxation = 1.0f;
    std::vector<float> jacobian;
    std::vector<float> inverseMassRows;
    uint32_t rowCount = 0;
    uint32_t rowCapacity = 0;
    std::vector<ConstraintLink> links;
    std::vector<float> bias;
    std::vector<float> softness;
    std::vector<float> diagonal;
    std::vector<float> rightHandSide;
    std::vector<float> lower;
    std::vector<float> upper;
    std::vector<float> multiplier;
    std::vector<float> records;
    // Scratch of Solve: the two record pointers of each row.
    std::vector<float*> rowRecords;
    uint32_t bodyCount = 0;
    uint32_t bodyCapacity = 0;
    bool positionMode = false;

    static bool positionPass;
};
} // namespace Physics2D
