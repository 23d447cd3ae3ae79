/*
 * Checks the ready-made effects by turning the states of their single pass into short strings and
 * comparing whole lists, so a wrong value, a missing state or a changed order all fail. The
 * expected lists sit in one table beside the factories that should produce them. Further tests
 * change one effect and look at a second one or a clone, to show that their states are not shared.
 * The last also applies the pass and reads the blending back from a recording renderer.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "render/renderer/Renderer_Effect.h"
#include "render/renderer/Renderer_ParticleEffect.h"
#include "render/renderer/Renderer_States.h"
#include "tests/render/renderer/TestDoubles.h"
#include "tests/support/RecordingRenderer.h"

namespace
{
using namespace Renderer;

// The default stream format drops a trailing ".0" and prints 0.2f as 0.2, so (0.2, 0.2, 0.2, 1)
// becomes "0.2,0.2,0.2,1", the form used in the expected texts.
std::string Color(const Math::Vector4D& c)
{
    std::ostringstream out;
    out << c.x << "," << c.y << "," << c.z << "," << c.w;
    return out.str();
}

// A short text of a state's kind and values, for comparing whole pass lists.
std::string Describe(const State& state)
{
    std::ostringstream out;
    // Bools print as 1 or 0, and neighbouring flags have no space between them: function 1 with
    // testing on and writing off gives "depth 1 10". A kind without a branch ends up as "other"
    // and its number, so it still shows in the list.
    if (auto* s = dynamic_cast<const DepthBufferState*>(&state))
        out << "depth " << s->function << " " << s->testEnabled << s->writeEnabled;
    else if (auto* s = dynamic_cast<const AlphaBlendingState*>(&state))
        out << "blend " << s->enabled << " " << s->sourceFactor << " " << s->destinationFactor;
    else if (auto* s = dynamic_cast<const AlphaTestingState*>(&state))
        out << "alphatest " << s->enabled << " " << s->function << " " << s->reference;
    else if (auto* s = dynamic_cast<const LightingState*>(&state))
        out << "lighting " << s->enabled << " " << Color(s->ambient) << " " << s->localViewer;
    else if (auto* s = dynamic_cast<const CullingState*>(&state))
        out << "culling " << s->enabled << " " << s->face;
    else if (auto* s = dynamic_cast<const CurrentColorState*>(&state))
        out << "color " << Color(s->color);
    else if (auto* s = dynamic_cast<const TextureUnit0State*>(&state))
        out << "unit0 " << s->enabled << " filter " << s->filter << " mode " << s->environmentMode << " wrap "
            << s->wrapS << s->wrapT << " " << s->generateCoordinates << s->oneDimensional;
    else
        out << "other " << static_cast<int>(state.GetKind());
    return out.str();
}

// Covers technique 0, pass 0 only; the preset test asserts first that there is one of each.
std::vector<std::string> DescribePass(const Effect& effect)
{
    std::vector<std::string> list;
    Core::Pointer<Pass> pass = effect.GetTechnique(0)->GetPass(0);
    for (int32_t i = 0; i < pass->GetStateCount(); ++i)
        list.push_back(Describe(*pass->GetState(i)));
    return list;
}

// These texts must stay above kPresets: strings in one source file are initialised in order of
// definition, and the table copies them.
const std::string kDepth = "depth 1 10";
const std::string kBlend = "blend 1 6 7";
const std::string kAlphaTest = "alphatest 1 6 0";
const std::string kLightingOff = "lighting 0 0.2,0.2,0.2,1 1";
const std::string kCullingOff = "culling 0 0";
const std::string kWhite = "color 1,1,1,1";

struct Preset
{
    const char* name;
    Core::Pointer<Effect> (*create)();
    bool transparent;
    std::vector<std::string> states;
};

// In "wrap 22 00" the first pair is wrapS and wrapT, the second coordinate generation and the
// one-dimensional flag. Order counts: Lines and Points expect lighting before depth, TextureBlend
// after it.
const Preset kPresets[] = {
    {"ColorBlend", &Effect::CreateColorBlend, true, {kDepth, kBlend, kCullingOff}},
    {"TextureBlend",
     &Effect::CreateTextureBlend,
     false,
     {"unit0 1 filter 1 mode 2 wrap 00 00", kDepth, kBlend, kAlphaTest, kLightingOff, kCullingOff}},
    {"TextureBlendNearest",
     &Effect::CreateTextureBlendNearest,
     false,
     {"unit0 1 filter 0 mode 2 wrap 22 00", kDepth, kBlend, kAlphaTest, kLightingOff}},
    {"TextureReplace", &Effect::CreateTextureReplace, false, {"unit0 1 filter 1 mode 0 wrap 00 00", kDepth}},
    {"ColorTextureBlend",
     &Effect::CreateColorTextureBlend,
     true,
     {kWhite, "unit0 1 filter 1 mode 2 wrap 22 00", kDepth, kBlend, kAlphaTest, kLightingOff, kCullingOff}},
    {"Particle",
     &Effect::CreateParticle,
     true,
     {kWhite, "unit0 1 filter 1 mode 2 wrap 00 00", kDepth, kBlend, kAlphaTest, kLightingOff, kCullingOff}},
    {"Lines", &Effect::CreateLines, false, {kWhite, kLightingOff, kDepth, kBlend, kAlphaTest}},
    {"Points", &Effect::CreatePoints, false, {kWhite, kLightingOff, kDepth, kBlend, kAlphaTest}},
};
} // namespace

TEST(EffectPresets, EachPresetHoldsItsStatesInOrder)
{
    for (const Preset& preset : kPresets)
    {
        SCOPED_TRACE(preset.name);
        Core::Pointer<Effect> effect = preset.create();
        // ASSERT leaves the whole test, so a wrong count also skips the remaining presets; going
        // on would ask for a technique or pass that may not exist.
        ASSERT_EQ(effect->GetTechniqueCount(), 1);
        ASSERT_EQ(effect->GetTechnique(0)->GetPassCount(), 1);
        EXPECT_EQ(effect->transparent, preset.transparent);
        EXPECT_EQ(DescribePass(*effect), preset.states);
        // The restore list holds one reset state of every kind in the pass.
        EXPECT_EQ(effect->GetTechnique(0)->GetRestoreStates().size(), preset.states.size());
        for (int32_t slot = 0; slot < Effect::kTextureSlots; ++slot)
            EXPECT_FALSE(effect->GetTexture(slot));
    }
}

TEST(EffectPresets, EveryCallBuildsSeparateStates)
{
    Core::Pointer<Effect> first = Effect::CreateTextureBlend();
    Core::Pointer<Effect> second = Effect::CreateTextureBlend();
    // Index 1 is the depth state, because TextureBlend lists its texture unit first.
    auto* depth = dynamic_cast<DepthBufferState*>(first->GetTechnique(0)->GetPass(0)->GetState(1).Get());
    ASSERT_NE(depth, nullptr);
    // Were the state shared, the second effect would now read "depth 7 10".
    depth->function = 7;
    EXPECT_EQ(DescribePass(*second)[1], kDepth);
    EXPECT_NE(first->GetSerial(), second->GetSerial());
}

TEST(EffectPresets, CloneSharesTexturesAndCopiesStates)
{
    Core::Pointer<Effect> effect = Effect::CreateColorTextureBlend();
    Core::Pointer<Renderer::ITexture> texture = new (__FILE__, __LINE__) TestTexture();
    effect->SetTexture(1, texture);
    Core::Pointer<Effect> clone = static_cast<Effect*>(effect->Clone());
    EXPECT_EQ(clone->GetTexture(1).Get(), texture.Get());
    EXPECT_TRUE(clone->transparent);
    // Equal texts here and different addresses below together show a real copy: a shared pass
    // would satisfy the first check, a copy with wrong values the second.
    EXPECT_EQ(DescribePass(*clone), DescribePass(*effect));
    Core::Pointer<Pass> original = effect->GetTechnique(0)->GetPass(0);
    Core::Pointer<Pass> copied = clone->GetTechnique(0)->GetPass(0);
    EXPECT_NE(original.Get(), copied.Get());
    for (int32_t i = 0; i < original->GetStateCount(); ++i)
        EXPECT_NE(original->GetState(i).Get(), copied->GetState(i).Get());
    EXPECT_NE(clone->GetTechnique(0)->GetRestoreStates()[0].Get(),
              effect->GetTechnique(0)->GetRestoreStates()[0].Get());
}

TEST(EffectPresets, ParticleBlendPairReachesThePassAfterUpdate)
{
    // Apply takes no renderer, yet its result is read from this one, so it is created before the
    // first Apply.
    Core::Pointer<::Test::RecordingRenderer> renderer = new (__FILE__, __LINE__)::Test::RecordingRenderer();
    Core::Pointer<Effect> effect = Effect::CreateParticle();
    auto* particle = dynamic_cast<ParticleEffect*>(effect.Get());
    ASSERT_NE(particle, nullptr);
    // Source 6 is already the preset's value, so the destination, going from 7 to 1, is what shows
    // whether the pair arrived.
    particle->blendSource = 6;
    particle->blendDestination = 1;
    Core::Pointer<Pass> pass = effect->GetTechnique(0)->GetPass(0);
    AlphaBlendingState blending;

    pass->Apply();
    renderer->GetAlphaBlending(blending);
    EXPECT_EQ(blending.destinationFactor, 7) << "the pair waits for UpdateParameters";

    effect->UpdateParameters();
    pass->Apply();
    renderer->GetAlphaBlending(blending);
    EXPECT_TRUE(blending.enabled);
    EXPECT_EQ(blending.sourceFactor, 6);
    EXPECT_EQ(blending.destinationFactor, 1);

    // A clone updates its own pass, not the original's.
    Core::Pointer<Effect> clone = static_cast<Effect*>(effect->Clone());
    auto* cloned = dynamic_cast<ParticleEffect*>(clone.Get());
    ASSERT_NE(cloned, nullptr);
    cloned->blendDestination = 5;
    clone->UpdateParameters();
    // Index 3 is the blend state, after colour, texture unit and depth. The new factor shows
    // without an Apply because UpdateParameters changes the pass's own state.
    EXPECT_EQ(DescribePass(*clone)[3], "blend 1 6 5");
    EXPECT_EQ(DescribePass(*effect)[3], "blend 1 6 1");
}
