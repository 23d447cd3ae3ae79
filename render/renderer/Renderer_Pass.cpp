/*
 * Keeps a list of shared states, one per exact class, and applies them in list order to the
 * process's renderer. Copying a pass clones its states, so the copies can be changed apart.
 */
#include "render/renderer/Renderer_Pass.h"

#include <cassert>
#include <typeinfo>

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
Pass::Pass(const Pass& other) : Core::Object(other)
{
    states.reserve(other.states.size());
    for (const auto& state : other.states)
        states.emplace_back(static_cast<State*>(state->Clone()));
}

int32_t Pass::AddState(const Core::Pointer<State>& state)
{
    for (size_t i = 0; i < states.size(); ++i)
    {
        const State& held = *states[i];
        const State& added = *state;
        // Compares the objects' real classes, so a derived class does not replace its base. Adding
        // line, material, line gives indexes 0, 1, 0.
        if (typeid(held) == typeid(added))
        {
            states[i] = state;
            return static_cast<int32_t>(i);
        }
    }
    states.push_back(state);
    return static_cast<int32_t>(states.size() - 1);
}

Core::Pointer<State> Pass::GetState(int32_t index) const
{
    assert(index >= 0 && index < GetStateCount());
    // Still needed where NDEBUG removes the assert: a bad index then gives null.
    if (index < 0 || index >= GetStateCount())
        return nullptr;
    return states[static_cast<size_t>(index)];
}

void Pass::Apply() const
{
    Core::Pointer<IRenderer> renderer = IRenderer::GetInstance();
    if (!renderer)
        return;
    for (const auto& state : states)
        state->Apply(*renderer);
}

Core::Object* Pass::Clone() const
{
    return new (__FILE__, __LINE__) Pass(*this);
}
} // namespace Renderer
