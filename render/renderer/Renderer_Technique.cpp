/*
 * Runs the bracket around a multi-pass draw: states captured before the passes are put back
 * afterwards. Passes are added first, UpdateRestoreStates then derives the restore list from their
 * states, and Begin and End walk that list against the renderer singleton. The list is not
 * refreshed by AddPass, so a pass added later needs another UpdateRestoreStates call before its
 * state classes are covered.
 */
#include "render/renderer/Renderer_Technique.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
Technique::Technique(const Technique& other) : Core::Object(other)
{
    // Passes and restore states are cloned, not shared, so a Begin on the copy captures into its
    // own objects.
    for (const auto& pass : other.passes)
        passes.emplace_back(static_cast<Pass*>(pass->Clone()));
    for (const auto& state : other.restoreStates)
        restoreStates.emplace_back(static_cast<State*>(state->Clone()));
}

void Technique::AddPass(const Core::Pointer<Pass>& pass)
{
    passes.push_back(pass);
}

Core::Pointer<Pass> Technique::GetPass(int32_t index) const
{
    assert(index >= 0 && index < GetPassCount());
    // With asserts compiled out, a bad index still yields null instead of reading outside the
    // vector.
    if (index < 0 || index >= GetPassCount())
        return nullptr;
    return passes[static_cast<size_t>(index)];
}

void Technique::UpdateRestoreStates()
{
    for (const auto& pass : passes)
    {
        for (int32_t i = 0; i < pass->GetStateCount(); ++i)
        {
            // Work on a clone, because Reset here and Capture in Begin overwrite values that the
            // pass itself still needs.
            Core::Pointer<State> copy = static_cast<State*>(pass->GetState(i)->Clone());
            copy->Reset();
            restoreStates.push_back(copy);
        }
    }
    // Kinds give a fixed order (never type_info addresses, which vary per build);
    // the first entry of each class stays.
    std::stable_sort(restoreStates.begin(), restoreStates.end(),
                     [](const Core::Pointer<State>& a, const Core::Pointer<State>& b)
                     { return a->GetKind() < b->GetKind(); });
    std::vector<Core::Pointer<State>> unique;
    for (const auto& state : restoreStates)
    {
        // Compares dynamic types, so two copies of one texture unit collapse while units 0 and 1
        // both stay.
        const bool seen = std::any_of(unique.begin(), unique.end(),
                                      [&](const Core::Pointer<State>& kept)
                                      {
                                          const State& a = *kept;
                                          const State& b = *state;
                                          return typeid(a) == typeid(b);
                                      });
        if (!seen)
            unique.push_back(state);
    }
    restoreStates.swap(unique);
}

void Technique::Begin()
{
    Core::Pointer<IRenderer> renderer = IRenderer::GetInstance();
    if (!renderer)
        return;
    for (const auto& state : restoreStates)
        state->Capture(*renderer);
}

void Technique::End()
{
    Core::Pointer<IRenderer> renderer = IRenderer::GetInstance();
    if (!renderer)
        return;
    for (const auto& state : restoreStates)
        state->Apply(*renderer);
}

Core::Object* Technique::Clone() const
{
    return new (__FILE__, __LINE__) Technique(*this);
}
} // namespace Renderer
