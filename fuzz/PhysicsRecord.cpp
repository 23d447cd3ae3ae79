// Fuzz target: the physics engine record (bodies with their forces and
// integrators, joints of every kind, contacts kept as joints, solver
// settings and the engine-wide values) over a memory stream. Checks, beyond
// the sanitizers:
// - a failed load returns null;
// - an engine that loads writes back, reads again and writes the same bytes;
// - a loaded engine survives stepping, adding bodies into its free ids and
//   removing every body (which re-points and prepares its joints again).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_Pointer.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

namespace
{
using Physics2D::PhysicsEngine;
using Physics2D::RigidBody;

std::vector<uint8_t> Write(Core::Object* object)
{
    Core::MemoryFile out;
    out.WriteObject(object);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize());
}

// The engine-wide values are process-wide: every input starts from the same.
void RestoreDefaults()
{
    PhysicsEngine::SetScale(1.0f);
    PhysicsEngine::SetMaximumSimulationStep(0.02f);
    RigidBody::SetMaximumAngularSpeed(6.2831855f);
    Physics2D::ConstraintSolver::SetPositionPass(false);
}

void Exercise(PhysicsEngine* engine)
{
    // A loaded count of up to 10,000 passes is allowed; the fuzzer needs speed.
    engine->SetAccuracy(10);
    for (int frame = 0; frame < 2; ++frame)
    {
        engine->Update(1.0f / 60.0f);
        engine->PostCollisionUpdate(1.0f / 60.0f);
    }
    for (int i = 0; i < 3; ++i)
        engine->AddRigidBody(new (__FILE__, __LINE__) RigidBody(
            Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0.0f, 0.0f)), i, nullptr, nullptr, nullptr));
    const uint32_t slots = static_cast<uint32_t>(engine->GetRigidBodyList().size());
    for (uint32_t id = 1; id <= slots; ++id)
        engine->RemoveRigidBody(id);
    engine->Update(1.0f / 60.0f);
    engine->PostCollisionUpdate(1.0f / 60.0f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    RestoreDefaults();
    {
        Core::MemoryFile file(data, static_cast<uint32_t>(size));
        Core::Pointer<PhysicsEngine> engine = file.ReadObjectAs<PhysicsEngine>();
        if (file.HasFailed())
        {
            if (engine)
                __builtin_trap();
        }
        else if (engine)
        {
            const std::vector<uint8_t> first = Write(engine.Get());
            Core::MemoryFile again(first.data(), static_cast<uint32_t>(first.size()));
            Core::Pointer<PhysicsEngine> copy = again.ReadObjectAs<PhysicsEngine>();
            if (!copy || again.HasFailed() || again.GetRemaining() != 0)
                __builtin_trap();
            if (Write(copy.Get()) != first)
                __builtin_trap();
            copy = nullptr;
            Exercise(engine.Get());
        }
    }
    RestoreDefaults();
    return 0;
}
