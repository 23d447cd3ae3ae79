#pragma once

#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "render/renderer/Renderer_Pass.h"
#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Passes plus a restore list holding one state of every class the passes
// touch: Begin records the renderer's current values of those classes, End
// applies them again, so drawing leaves the renderer as it found it.
class Technique : public Core::Object
{
public:
    Technique() = default;
    Technique(const Technique& other);

    void AddPass(const Core::Pointer<Pass>& pass);
    Core::Pointer<Pass> GetPass(int32_t index) const;
    int32_t GetPassCount() const { return static_cast<int32_t>(passes.size()); }

    // Adds a reset copy of every state class found in the passes that the
    // list does not hold yet, ordered by state kind.
    void UpdateRestoreStates();
    const std::vector<Core::Pointer<State>>& GetRestoreStates() const { return restoreStates; }

    void Begin();
    void End();

    Core::Object* Clone() const override;

private:
    std::vector<Core::Pointer<Pass>> passes;
    std::vector<Core::Pointer<State>> restoreStates;
};
} // namespace Renderer
