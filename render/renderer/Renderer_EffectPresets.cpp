// The preset effects. Each builds one technique with one pass; the pass holds
// the states below in the order they reach the renderer.
#include "render/renderer/Renderer_Effect.h"
#include "render/renderer/Renderer_ParticleEffect.h"
#include "render/renderer/Renderer_States.h"

namespace Renderer
{
namespace
{
// Depth test with less, without depth writes: every preset has it.
Core::Pointer<State> Depth()
{
    // The depth test still hides what lies behind nearer geometry, but with writes off these
    // drawings leave the depth buffer unchanged, so they never hide what is drawn after them.
    Core::Pointer<DepthBufferState> depth = new (__FILE__, __LINE__) DepthBufferState();
    depth->function = 1;
    depth->testEnabled = true;
    depth->writeEnabled = false;
    return depth;
}

// Returns the concrete type rather than State, because CreateParticle also hands the object to
// SetBlendingState.
Core::Pointer<AlphaBlendingState> Blending()
{
    Core::Pointer<AlphaBlendingState> blending = new (__FILE__, __LINE__) AlphaBlendingState();
    blending->enabled = true;
    blending->sourceFactor = 6;
    blending->destinationFactor = 7;
    return blending;
}

// Drops fully transparent texels.
Core::Pointer<State> AlphaTest()
{
    Core::Pointer<AlphaTestingState> test = new (__FILE__, __LINE__) AlphaTestingState();
    test->enabled = true;
    test->function = 6;
    test->reference = 0.0f;
    return test;
}

Core::Pointer<State> LightingOff()
{
    Core::Pointer<LightingState> lighting = new (__FILE__, __LINE__) LightingState();
    lighting->enabled = false;
    // The renderer's setters copy a whole state, so these values go along even though lighting is
    // off.
    lighting->ambient = Math::Vector4D(0.2f, 0.2f, 0.2f, 1.0f);
    lighting->localViewer = true;
    return lighting;
}

Core::Pointer<State> CullingOff()
{
    Core::Pointer<CullingState> culling = new (__FILE__, __LINE__) CullingState();
    culling->enabled = false;
    culling->face = 0;
    return culling;
}

// Modulating multiplies the texel by the current colour, so white leaves the texture's own colours
// unchanged.
Core::Pointer<State> White()
{
    Core::Pointer<CurrentColorState> white = new (__FILE__, __LINE__) CurrentColorState();
    white->color = Math::Vector4D(1.0f, 1.0f, 1.0f, 1.0f);
    return white;
}

// Texture unit 0 switched on with the given filter, environment mode and wraps.
constexpr int32_t kNearest = 0, kLinear = 1;
// Replace takes the texel as it is; modulate multiplies it by the incoming colour.
constexpr int32_t kReplace = 0, kModulate = 2;
constexpr int32_t kRepeat = 0, kClampToEdge = 2;

// Describes only how unit 0 samples and combines; the texture itself is given to the effect
// separately, through SetTexture.
Core::Pointer<State> Unit0(int32_t filter, int32_t environmentMode, int32_t wrapS, int32_t wrapT)
{
    Core::Pointer<TextureUnit0State> unit = new (__FILE__, __LINE__) TextureUnit0State();
    unit->enabled = true;
    unit->filter = filter;
    unit->environmentMode = environmentMode;
    unit->wrapS = wrapS;
    unit->wrapT = wrapT;
    return unit;
}

// The order of the braced list is kept, so reordering a preset's list reorders its states in the
// pass.
Core::Pointer<Pass> MakePass(std::initializer_list<Core::Pointer<State>> states)
{
    Core::Pointer<Pass> pass = new (__FILE__, __LINE__) Pass();
    for (const auto& state : states)
        pass->AddState(state);
    return pass;
}

// Finishes a preset: the pass goes into a new technique whose restore list
// is built, and the technique into the effect.
void Finish(Effect& effect, const Core::Pointer<Pass>& pass, bool transparent)
{
    Core::Pointer<Technique> technique = new (__FILE__, __LINE__) Technique();
    technique->AddPass(pass);
    // Comes after AddPass, so that the technique already holds its pass when the list is built.
    technique->UpdateRestoreStates();
    effect.AddTechnique(technique);
    effect.transparent = transparent;
}

// Serves the presets that need only a plain Effect; CreateParticle needs a derived class and calls
// MakePass and Finish itself.
Core::Pointer<Effect> MakeEffect(std::initializer_list<Core::Pointer<State>> states, bool transparent)
{
    Core::Pointer<Effect> effect = new (__FILE__, __LINE__) Effect();
    Finish(*effect, MakePass(states), transparent);
    return effect;
}

// No culling state is listed, since OpenGL culls only polygons, not lines or points. Every call
// creates new state objects, so the two presets share none.
Core::Pointer<Effect> MakeLinesOrPoints()
{
    return MakeEffect({White(), LightingOff(), Depth(), Blending(), AlphaTest()}, false);
}
} // namespace

Core::Pointer<Effect> Effect::CreateColorBlend()
{
    // Sets neither texture unit, alpha test nor lighting, so this pass leaves those as they were.
    return MakeEffect({Depth(), Blending(), CullingOff()}, true);
}

Core::Pointer<Effect> Effect::CreateTextureBlend()
{
    // Blends, yet passes false, so mesh items drawn with it do not sort as transparent. There is
    // no White() here, so the pass leaves the current colour alone.
    return MakeEffect({Unit0(kLinear, kModulate, kRepeat, kRepeat), Depth(), Blending(), AlphaTest(),
                       LightingOff(), CullingOff()},
                      false);
}

Core::Pointer<Effect> Effect::CreateTextureBlendNearest()
{
    // Differs from CreateTextureBlend in more than the filter: it clamps at the texture's edges
    // instead of repeating, and it leaves culling as it was.
    return MakeEffect({Unit0(kNearest, kModulate, kClampToEdge, kClampToEdge), Depth(), Blending(),
                       AlphaTest(), LightingOff()},
                      false);
}

Core::Pointer<Effect> Effect::CreateTextureReplace()
{
    // Lists no blending or alpha test, so whatever is in force for those stays in force while this
    // pass draws.
    return MakeEffect({Unit0(kLinear, kReplace, kRepeat, kRepeat), Depth()}, false);
}

Core::Pointer<Effect> Effect::CreateColorTextureBlend()
{
    // White() makes the result independent of a current colour left by earlier drawing.
    return MakeEffect({White(), Unit0(kLinear, kModulate, kClampToEdge, kClampToEdge), Depth(), Blending(),
                       AlphaTest(), LightingOff(), CullingOff()},
                      true);
}

Core::Pointer<Effect> Effect::CreateParticle()
{
    Core::Pointer<ParticleEffect> effect = new (__FILE__, __LINE__) ParticleEffect();
    // Made before the pass so that the same object can go to both the pass and the effect; a
    // second Blending() call would give the effect an unrelated state.
    Core::Pointer<AlphaBlendingState> blending = Blending();
    Core::Pointer<Pass> pass = MakePass({White(), Unit0(kLinear, kModulate, kRepeat, kRepeat), Depth(),
                                         blending, AlphaTest(), LightingOff(), CullingOff()});
    effect->SetBlendingState(blending);
    Finish(*effect, pass, true);
    return effect;
}

Core::Pointer<Effect> Effect::CreateLines()
{
    return MakeLinesOrPoints();
}

Core::Pointer<Effect> Effect::CreatePoints()
{
    return MakeLinesOrPoints();
}
} // namespace Renderer
