/*
 * Tests how render states pass through passes, techniques and effects, and how they reach OpenGL.
 * The first group works on a recording renderer: passes collect states, a technique derives from
 * them the list it has to restore, and results are read back through the renderer's getters. The
 * second group sets states on a renderer with a real context and asks OpenGL itself what arrived.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "render/renderer/Renderer_AlphaBlendingState.h"
#include "render/renderer/Renderer_Effect.h"
#include "render/renderer/Renderer_ParticleEffect.h"
#include "render/renderer/Renderer_ScissorState.h"
#include "tests/render/renderer/RendererFixture.h"
#include "tests/support/RecordingRenderer.h"

namespace
{
// Makes an enabled blending state. The factors are the renderer's own numbers, not OpenGL
// constants: 6 reaches OpenGL as GL_SRC_ALPHA and 1 as GL_ONE.
Core::Pointer<Renderer::AlphaBlendingState> Blending(int32_t source, int32_t destination)
{
    Core::Pointer<Renderer::AlphaBlendingState> state =
        new (__FILE__, __LINE__) Renderer::AlphaBlendingState();
    state->enabled = true;
    state->sourceFactor = source;
    state->destinationFactor = destination;
    return state;
}

// Gives each test its own recording renderer. Passes and techniques are applied without naming a
// renderer, and their effect is read from this one, so it must exist before they are applied.
class RestoreListTest : public ::testing::Test
{
protected:
    Core::Pointer<::Test::RecordingRenderer> renderer = new (__FILE__, __LINE__)::Test::RecordingRenderer();
};
} // namespace

TEST_F(RestoreListTest, PassKeepsOneStatePerClass)
{
    Core::Pointer<Renderer::Pass> pass = new (__FILE__, __LINE__) Renderer::Pass();
    EXPECT_EQ(pass->AddState(Blending(6, 7)), 0);
    EXPECT_EQ(pass->AddState(new (__FILE__, __LINE__) Renderer::ScissorState()), 1);
    Core::Pointer<Renderer::AlphaBlendingState> second = Blending(6, 1);
    // Index 0 again: the second blending state takes the slot of the first, so the count stays at
    // 2.
    EXPECT_EQ(pass->AddState(second), 0);
    EXPECT_EQ(pass->GetStateCount(), 2);
    // Comparing pointers shows that the pass now holds the new object, not the old one with new
    // values.
    EXPECT_EQ(pass->GetState(0).Get(), second.Get());
}

// The restore list is derived from the states in the passes, so UpdateRestoreStates is called once
// the passes are filled and added.
TEST_F(RestoreListTest, TechniqueRestoresWhatItsPassesChanged)
{
    Core::Pointer<Renderer::Pass> first = new (__FILE__, __LINE__) Renderer::Pass();
    first->AddState(Blending(6, 1));
    Core::Pointer<Renderer::Pass> second = new (__FILE__, __LINE__) Renderer::Pass();
    second->AddState(Blending(1, 1));
    second->AddState(new (__FILE__, __LINE__) Renderer::ScissorState(1, 2, 3, 4, true));
    Core::Pointer<Renderer::Technique> technique = new (__FILE__, __LINE__) Renderer::Technique();
    // This pass goes in first and has blending ahead of scissor, so the kind order checked below
    // cannot come from insertion.
    technique->AddPass(second);
    technique->AddPass(first);
    technique->UpdateRestoreStates();
    // Three states were added, but blending occurs in both passes and is restored once, which
    // leaves two.
    ASSERT_EQ(technique->GetRestoreStates().size(), 2u);
    // Ordered by kind: scissor before blending.
    EXPECT_EQ(technique->GetRestoreStates()[0]->GetKind(), Renderer::StateKind::Scissor);

    // End without Begin applies the reset values.
    technique->End();
    Renderer::AlphaBlendingState blending;
    renderer->GetAlphaBlending(blending);
    EXPECT_FALSE(blending.enabled);
    // Both passes have a destination factor of 1. Reading 7 shows that End writes the restore
    // states, not those of a pass.
    EXPECT_EQ(blending.destinationFactor, 7);

    // Begin saves (2, 3), the first pass changes the pair to (6, 1), and End puts (2, 3) back.
    // Begin has to come before Apply, or it would save the pass's values instead.
    renderer->SetAlphaBlending(*Blending(2, 3));
    technique->Begin();
    first->Apply();
    renderer->GetAlphaBlending(blending);
    EXPECT_EQ(blending.destinationFactor, 1);
    technique->End();
    renderer->GetAlphaBlending(blending);
    EXPECT_TRUE(blending.enabled);
    EXPECT_EQ(blending.sourceFactor, 2);
    EXPECT_EQ(blending.destinationFactor, 3);
}

TEST_F(RestoreListTest, PresetsAreIndependentAndParticleClonesKeepTheirBlendPair)
{
    Core::Pointer<Renderer::Effect> a = Renderer::Effect::CreateLines();
    Core::Pointer<Renderer::Effect> b = Renderer::Effect::CreateLines();
    // Two effects from the same factory must not share a state object, or a change made to one
    // would show in the other.
    EXPECT_NE(a->GetTechnique(0)->GetPass(0)->GetState(0).Get(),
              b->GetTechnique(0)->GetPass(0)->GetState(0).Get());
    EXPECT_TRUE(Renderer::Effect::CreateColorBlend()->transparent);
    EXPECT_TRUE(Renderer::Effect::CreateColorTextureBlend()->transparent);
    EXPECT_TRUE(Renderer::Effect::CreateParticle()->transparent);
    EXPECT_FALSE(Renderer::Effect::CreateTextureBlend()->transparent);
    // Serials grow in the order of creation, and a was made before b.
    EXPECT_LT(a->GetSerial(), b->GetSerial());

    Core::Pointer<Renderer::Effect> particle = Renderer::Effect::CreateParticle();
    Core::Pointer<Renderer::ParticleEffect> copy = static_cast<Renderer::ParticleEffect*>(particle->Clone());
    // The field is changed first and UpdateParameters called after it, so that the Apply below
    // sends 1.
    copy->blendDestination = 1;
    copy->UpdateParameters();
    copy->GetTechnique(0)->GetPass(0)->Apply();
    Renderer::AlphaBlendingState blending;
    renderer->GetAlphaBlending(blending);
    EXPECT_EQ(blending.destinationFactor, 1);
    // The source effect's pass is a separate object and keeps (6, 7).
    particle->GetTechnique(0)->GetPass(0)->Apply();
    renderer->GetAlphaBlending(blending);
    // A clone sharing its pass with the source would leave 1 here.
    EXPECT_EQ(blending.destinationFactor, 7);
}

// Adds nothing to the fixture; the separate name keeps the tests that need a real context in a
// suite of their own.
class StateSetterGLTest : public RendererFixture
{
};

TEST_F(StateSetterGLTest, ScissorAndBlendingReachOpenGLOnEverySet)
{
    renderer->SetScissor(Renderer::ScissorState(3, 4, 20, 10, true));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // GL_SCISSOR_BOX returns x, y, width and height, so box[3] is the height.
    EXPECT_EQ(box[0], 3);
    EXPECT_EQ(box[3], 10);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    // A clear under the scissor touches only its rectangle.
    renderer->ClearColor(Math::Vector4D(1, 0, 0, 1));
    const auto pixels = Read();
    // The rectangle covers x from 3 to 22 and y from 4 to 13, so (5, 5) is inside and (1, 1)
    // outside.
    EXPECT_EQ(At(pixels, 5, 5), (RGB{255, 0, 0}));
    EXPECT_NE(At(pixels, 1, 1), (RGB{255, 0, 0}));
    renderer->SetScissor(Renderer::ScissorState());
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    Core::Pointer<Renderer::AlphaBlendingState> blending = Blending(6, 1);
    renderer->SetAlphaBlending(*blending);
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // Sent again even when nothing changed in the renderer's copy.
    glDisable(GL_BLEND);
    // The glDisable above went past the renderer, whose own copy still says enabled. Skipping
    // equal values would leave blending off.
    renderer->SetAlphaBlending(*blending);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}
