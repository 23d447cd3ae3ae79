// The preset effects. Each builds one technique with one pass; the pass holds
// the states below in the order they reach the renderer. Only the state kinds
// the renderer knows so far are listed; the others join as they are added.
#include "render/renderer/Renderer_AlphaBlendingState.h"
#include "render/renderer/Renderer_Effect.h"
#include "render/renderer/Renderer_ParticleEffect.h"

namespace Renderer
{
namespace
{
Core::Pointer<AlphaBlendingState> MakeBlending()
{
    Core::Pointer<AlphaBlendingState> blending = new (__FILE__, __LINE__) AlphaBlendingState();
    blending->enabled = true;
    blending->sourceFactor = 6;
    blending->destinationFactor = 7;
    return blending;
}

// Finishes a preset: the pass goes into a new technique whose restore list
// is built, and the technique into the effect.
void Finish(Effect& effect, const Core::Pointer<Pass>& pass, bool transparent)
{
    Core::Pointer<Technique> technique = new (__FILE__, __LINE__) Technique();
    technique->AddPass(pass);
    technique->UpdateRestoreStates();
    effect.AddTechnique(technique);
    effect.transparent = transparent;
}

Core::Pointer<Effect> MakeBlended(bool blend, bool transparent)
{
    Core::Pointer<Effect> effect = new (__FILE__, __LINE__) Effect();
    Core::Pointer<Pass> pass = new (__FILE__, __LINE__) Pass();
    if (blend)
        pass->AddState(MakeBlending());
    Finish(*effect, pass, transparent);
    return effect;
}
} // namespace

Core::Pointer<Effect> Effect::CreateColorBlend()
{
    return MakeBlended(true, true);
}

Core::Pointer<Effect> Effect::CreateTextureBlend()
{
    return MakeBlended(true, false);
}

Core::Pointer<Effect> Effect::CreateTextureBlendNearest()
{
    return MakeBlended(true, false);
}

Core::Pointer<Effect> Effect::CreateTextureReplace()
{
    return MakeBlended(false, false);
}

Core::Pointer<Effect> Effect::CreateColorTextureBlend()
{
    return MakeBlended(true, true);
}

Core::Pointer<Effect> Effect::CreateParticle()
{
    Core::Pointer<ParticleEffect> effect = new (__FILE__, __LINE__) ParticleEffect();
    Core::Pointer<Pass> pass = new (__FILE__, __LINE__) Pass();
    Core::Pointer<AlphaBlendingState> blending = MakeBlending();
    pass->AddState(blending);
    effect->SetBlendingState(blending);
    Finish(*effect, pass, true);
    return effect;
}

Core::Pointer<Effect> Effect::CreateLines()
{
    return MakeBlended(true, false);
}

Core::Pointer<Effect> Effect::CreatePoints()
{
    return MakeBlended(true, false);
}
} // namespace Renderer
