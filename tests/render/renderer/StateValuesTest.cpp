/*
 * Checks the render-state classes as plain values: what a new one holds, what Reset brings back,
 * and how Clone, Apply and Capture carry the fields. Defaults are written out by hand, while the
 * parameterised tests take the same steps for each entry of AllStateCases. A recording renderer
 * sits between Apply and Capture: it keeps the values set, returns them through its getters and
 * lists the set calls, so these tests need no window or OpenGL context.
 */
#include <gtest/gtest.h>

#include "render/renderer/Renderer_States.h"
#include "tests/render/renderer/StateCases.h"
#include "tests/support/RecordingRenderer.h"

namespace
{
using namespace Renderer;

void ExpectColor(const Math::Vector4D& c, float r, float g, float b, float a)
{
    EXPECT_EQ(c.x, r);
    EXPECT_EQ(c.y, g);
    EXPECT_EQ(c.z, b);
    EXPECT_EQ(c.w, a);
}

// Runs once per case with a new recorder each time, so the call counts start at zero.
class StateKindTest : public ::testing::TestWithParam<StateCase>
{
protected:
    Core::Pointer<::Test::RecordingRenderer> renderer = new (__FILE__, __LINE__)::Test::RecordingRenderer();
};
} // namespace

// The cases in StateCases.h are chosen to differ from these values. When a default changes, the
// entry for that kind has to be looked at too.
TEST(StateValues, NewStatesHoldTheDefaults)
{
    const Material material;
    ExpectColor(material.ambient, 0.2f, 0.2f, 0.2f, 1.0f);
    ExpectColor(material.diffuse, 0.8f, 0.8f, 0.8f, 1.0f);
    ExpectColor(material.specular, 0, 0, 0, 1);
    ExpectColor(material.emission, 0, 0, 0, 1);
    EXPECT_EQ(material.shininess, 0.0f);
    EXPECT_FALSE(NormalizeNormalsState().enabled);
    const LightingState lighting;
    ExpectColor(lighting.ambient, 0.2f, 0.2f, 0.2f, 1.0f);
    EXPECT_TRUE(lighting.localViewer);
    EXPECT_FALSE(lighting.enabled);
    // One unit is checked here as a sample of the texture unit classes.
    const TextureUnit5State unit;
    EXPECT_EQ(unit.environmentMode, 1);
    EXPECT_EQ(unit.filter, 0);
    EXPECT_EQ(unit.wrapS, 0);
    EXPECT_EQ(unit.wrapT, 0);
    EXPECT_FALSE(unit.enabled || unit.generateCoordinates || unit.oneDimensional);
    EXPECT_EQ(LineState().width, 1.0f);
    EXPECT_EQ(PointState().size, 1.0f);
    EXPECT_TRUE(DitheringState().enabled);
    const TriangleOffsetState offset;
    EXPECT_EQ(offset.factor, 0.0f);
    EXPECT_EQ(offset.units, 0.0f);
    EXPECT_FALSE(offset.enabled);
    const StencilBufferState stencil;
    EXPECT_EQ(stencil.function, 7);
    // A zero sum stands for three zeros as long as no operation is negative.
    EXPECT_EQ(stencil.failOperation + stencil.depthFailOperation + stencil.depthPassOperation, 0);
    EXPECT_EQ(stencil.reference, 0);
    EXPECT_EQ(stencil.mask, 0xFFFFFFFFu);
    EXPECT_EQ(stencil.writeMask, 0xFFFFFFFFu);
    EXPECT_FALSE(stencil.enabled);
    const DepthBufferState depth;
    EXPECT_EQ(depth.function, 1);
    EXPECT_TRUE(depth.testEnabled);
    EXPECT_TRUE(depth.writeEnabled);
    EXPECT_EQ(ShadingState().mode, 1);
    EXPECT_EQ(FillingState().mode, 2);
    const FogState fog;
    EXPECT_EQ(fog.mode, 0);
    ExpectColor(fog.color, 1, 1, 1, 1);
    EXPECT_EQ(fog.start, 0.0f);
    EXPECT_EQ(fog.end, 100.0f);
    EXPECT_EQ(fog.density, 0.0f);
    EXPECT_FALSE(fog.enabled);
    const CullingState culling;
    EXPECT_EQ(culling.face, 0);
    EXPECT_TRUE(culling.enabled);
    const AlphaTestingState alphaTest;
    EXPECT_EQ(alphaTest.function, 7);
    EXPECT_EQ(alphaTest.reference, 0.0f);
    EXPECT_FALSE(alphaTest.enabled);
    const AlphaBlendingState blending;
    EXPECT_EQ(blending.sourceFactor, 6);
    EXPECT_EQ(blending.destinationFactor, 7);
    EXPECT_FALSE(blending.enabled);
    EXPECT_TRUE(ScissorState() == ScissorState(0, 0, 640, 480, false));
    const ColorMaskState mask;
    EXPECT_TRUE(mask.red && mask.green && mask.blue && mask.alpha);
    ExpectColor(CurrentColorState().color, 1, 1, 1, 1);
}

// Builds the expected state from a new object, then patches the kinds whose Reset does not end at
// the constructor's values. A kind without a patch must come back equal to a new object.
TEST(StateValues, ResetKeepsWhatItsKindKeeps)
{
    for (const StateCase& c : AllStateCases())
    {
        SCOPED_TRACE(c.name);
        // Reset works on a clone, so c.changed still has its own colour when the fog branch reads
        // it.
        Core::Pointer<State> state = static_cast<State*>(c.changed->Clone());
        state->Reset();
        Core::Pointer<State> expected = c.make();
        // Fog keeps its colour, here (0.5, 0.25, 0, 1), where a new state has white.
        if (auto* fog = dynamic_cast<FogState*>(expected.Get()))
            fog->color = static_cast<const FogState&>(*c.changed).color;
        // The cast to the common base matches each texture unit. Both flags were true in the case
        // and Reset leaves them so, while the other fields go back to their defaults.
        if (auto* unit = dynamic_cast<TexturingState*>(expected.Get()))
        {
            unit->generateCoordinates = true;
            unit->oneDimensional = true;
        }
        // Diffuse is neither kept nor set to the constructor's 0.8 grey: Reset makes it opaque
        // black, though the case had (0.25, 0.5, 0.75, 0.5).
        if (auto* material = dynamic_cast<Material*>(expected.Get()))
            material->diffuse = Math::Vector4D(0, 0, 0, 1);
        EXPECT_TRUE(c.same(*state, *expected));
    }
}

TEST_P(StateKindTest, CloneIsAnEqualObjectOfTheSameClass)
{
    const StateCase& c = GetParam();
    Core::Pointer<State> clone = static_cast<State*>(c.changed->Clone());
    // A Clone that returned the same object would pass the checks below, so identity is tested
    // first.
    ASSERT_NE(clone.Get(), c.changed.Get());
    // On dereferenced pointers typeid gives the dynamic class, so a clone made as a base class is
    // caught even if its fields match.
    EXPECT_EQ(typeid(*clone), typeid(*c.changed));
    EXPECT_EQ(clone->GetKind(), c.changed->GetKind());
    EXPECT_TRUE(c.same(*clone, *c.changed));
    // Checks the table itself: if the changed state equalled a new one, the round trip below would
    // pass even if no value were carried.
    EXPECT_FALSE(c.same(*c.make(), *c.changed)) << "the case changes no field";
}

TEST_P(StateKindTest, ApplyThenCaptureRoundTripsThroughTheRenderer)
{
    const StateCase& c = GetParam();
    c.changed->Apply(*renderer);
    // Applying a state makes one call for the whole state, not one per field.
    EXPECT_EQ(renderer->calls.size(), 1u);
    // Starts from the defaults, which differ from the case, so equality after Capture can only
    // come from the renderer.
    Core::Pointer<State> read = c.make();
    read->Capture(*renderer);
    EXPECT_TRUE(c.same(*read, *c.changed));

    // Applying the same values again still reaches the renderer.
    c.changed->Apply(*renderer);
    EXPECT_EQ(renderer->calls.size(), 2u);
}

// The cases are built while tests are registered, before a fixture exists, so state objects must
// be constructible without a renderer.
INSTANTIATE_TEST_SUITE_P(AllKinds, StateKindTest, ::testing::ValuesIn(AllStateCases()),
                         [](const auto& info) { return info.param.name; });

TEST(StateValues, TextureUnitsAreKeptPerUnit)
{
    Core::Pointer<::Test::RecordingRenderer> renderer = new (__FILE__, __LINE__)::Test::RecordingRenderer();
    TextureUnit3State three;
    three.filter = 1;
    three.enabled = true;
    renderer->SetTextureUnit3(three);
    TextureUnit2State two;
    TextureUnit3State readThree;
    renderer->GetTextureUnit2(two);
    renderer->GetTextureUnit3(readThree);
    // Unit 2 still reads as its defaults, so setting unit 3 did not spill into its neighbour.
    EXPECT_TRUE(two == TextureUnit2State());
    EXPECT_TRUE(readThree == three);
    // One set and two reads leave one entry: the getters are not recorded.
    ASSERT_EQ(renderer->calls.size(), 1u);
    EXPECT_EQ(renderer->calls[0].a, 3);
}

// Follows a colour from one FogState through the renderer into another and then through Reset,
// which must treat a captured colour like one assigned directly.
TEST(StateValues, CapturedFogColourSurvivesReset)
{
    Core::Pointer<::Test::RecordingRenderer> renderer = new (__FILE__, __LINE__)::Test::RecordingRenderer();
    FogState set;
    set.color = Math::Vector4D(0.5f, 0.0f, 0.25f, 1.0f);
    set.enabled = true;
    // Differs from the default of 100, so the last check shows that Reset did act on the other
    // fields.
    set.end = 7.0f;
    renderer->SetFog(set);
    FogState read;
    read.Capture(*renderer);
    ExpectColor(read.color, 0.5f, 0.0f, 0.25f, 1.0f);
    read.Reset();
    ExpectColor(read.color, 0.5f, 0.0f, 0.25f, 1.0f);
    EXPECT_FALSE(read.enabled);
    EXPECT_EQ(read.end, 100.0f);
}
