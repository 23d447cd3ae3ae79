// libFuzzer target over the stored particle system: the base's texture name
// and engine records, the pool, the parameters and the emitter reference,
// read into a registry-made system. Systems and emitters may run the fuzz
// targets' holder script, whose managed objects' records follow theirs (a
// seed of such a system is written when asked). Checks, beyond the
// sanitizers:
// - a loaded pool is never longer than the engine records it writes;
// - a loaded system runs (every particle writes its record) and writes back
//   bytes that read again into the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_Pointer.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "fuzz/support/ScriptedHolders.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::vector<uint8_t> Written(Zemira::ParticleSystem* system)
{
    Core::MemoryFile file;
    file.WriteObject(system);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// A system whose own script and whose emitter's are the holder script, their
// keepsakes changed as play would.
std::vector<uint8_t> ScriptedSystem()
{
    Core::Pointer<Zemira::ParticleSystem> system(
        new Zemira::ParticleSystem("\\Resources\\ParticleSystems\\NONE.png", 8, 32.0f, Math::Vector2D(0, 0)));
    // Only a read emitter has its script enabled: not constructed, no name,
    // not cloned, enabled.
    const uint8_t scriptable[] = {0, 0, 0, 0, 0, 0, 1};
    Core::MemoryFile record(scriptable, sizeof scriptable);
    Core::Pointer<Zemira::ParticleEmitter> emitter(new Zemira::ParticleEmitter());
    emitter->Load(record);
    emitter->SetScriptName(FuzzScriptedHolders::kScript);
    emitter->RunScript();
    system->SetEmitter(emitter.Get());
    system->SetScriptFileName(FuzzScriptedHolders::kScript);
    system->SetScriptEnabled(true);
    system->RunScript(false);
    FuzzScriptedHolders::ChangeKeepsake(emitter->GetManagedObjects().GetObject(0), 77);
    FuzzScriptedHolders::ChangeKeepsake(system->GetManagedObjects().GetObject(0), 78);
    system->Mount(FuzzScriptedHolders::HeldObject(system->GetManagedObjects()));
    system->Mount(FuzzScriptedHolders::HeldObject(emitter->GetManagedObjects()));
    return Written(system.Get());
}
void Run(const uint8_t* data, size_t size)
{
    Core::MemoryFile in(data, static_cast<uint32_t>(size));
    Core::Pointer<Zemira::ParticleSystem> system = in.ReadObjectAs<Zemira::ParticleSystem>();
    if (!system)
        return;
    Check(!in.HasFailed());
    Check(system->GetEmitter() != nullptr);
    Check(system->GetParticles().size() <= system->GetParticleCount());

    const std::vector<uint8_t> bytes = Written(system.Get());
    Core::MemoryFile again(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Core::Pointer<Zemira::ParticleSystem> copy = again.ReadObjectAs<Zemira::ParticleSystem>();
    Check(copy && Written(copy.Get()) == bytes);

    for (int i = 0; i < 3; ++i)
        system->UpdateInternal(0.05f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzScriptedHolders::StartWithSeed(&ScriptedSystem);
    Run(data, size);
    FuzzScriptedHolders::EndInput();
    return 0;
}
