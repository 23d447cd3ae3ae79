#pragma once

#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// An ordered set of render states, at most one of each class; applying the
// pass makes all of them current.
class Pass : public Core::Object
{
public:
    Pass() = default;
    Pass(const Pass& other);

    // Replaces a state of exactly the same class in place, else appends;
    // returns the state's index.
    int32_t AddState(const Core::Pointer<State>& state);
    Core::Pointer<State> GetState(int32_t index) const;
    int32_t GetStateCount() const { return static_cast<int32_t>(states.size()); }

    // Applies every state, in order, to the process's renderer.
    void Apply() const;

    Core::Object* Clone() const override;

private:
    std::vector<Core::Pointer<State>> states;
};
} // namespace Renderer
