/*
 * Checks the queue's list of screen objects: what it accepts, in which order it draws, and what it
 * does to the renderer's state. An object is added with an id in its colour's red channel and a
 * depth; DrawScreenObjects then goes through the list by depth, calls Prepare on the objects,
 * draws them over the whole window and empties the list. The queue holds a reference to an
 * accepted object until the list is emptied, so some tests also count references.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/render/scene/SceneTestSupport.h"

using namespace SceneTest;

namespace
{
// A context that reports how it was handled and may build its geometry late.
class ProbeContext : public Engine::TextRenderContext
{
public:
    // The effect is what makes the context valid; without one the queue would refuse it.
    explicit ProbeContext(float id, float depthValue)
    {
        effect = MakeEffect(false);
        color = Math::Vector4D(id, 0, 0, 1);
        depth = depthValue;
    }
    int32_t GetKind() const override { return kind; }
    // With rebuild set, changes the colour, the matrix and the effect at the last moment, so that
    // a test can tell which of them the queue reads before this call and which after.
    void Prepare() override
    {
        ++prepared;
        if (rebuild)
        {
            color.y = 0.5f;
            worldMatrix = Math::Matrix4::Translation(99, 99, 0);
            effect = nullptr;
        }
    }
    int prepared = 0;
    bool rebuild = false;
    int32_t kind = 0;
};

class ScreenObjectTest : public SceneFixture
{
protected:
    // The caller may drop the result, as the queue keeps its own reference. Fields such as kind
    // can still be set after adding and take effect at drawing.
    Core::Pointer<ProbeContext> Add(float id, float depth)
    {
        Core::Pointer<ProbeContext> object = new (__FILE__, __LINE__) ProbeContext(id, depth);
        Queue().AddScreenObject(object);
        return object;
    }
};
} // namespace

TEST(TextRenderContextTest, NewAndResetContextsHaveNoEffectAndDrawNothingVisible)
{
    Core::Pointer<Engine::TextRenderContext> context = new (__FILE__, __LINE__) Engine::TextRenderContext();
    EXPECT_FALSE(context->IsValid());
    context->effect = MakeEffect(false);
    context->texture = new (__FILE__, __LINE__) FakeTexture();
    context->color = Math::Vector4D(1, 1, 1, 1);
    context->vertices[2] = Math::Vector3D(5, 5, 5);
    context->depth = 3;
    EXPECT_TRUE(context->IsValid());
    context->Reset();
    EXPECT_FALSE(context->IsValid());
    EXPECT_EQ(context->GetTexture().Get(), nullptr);
    EXPECT_EQ(context->GetColor().x, 0.0f);
    EXPECT_EQ(context->GetColor().w, 1.0f);
    // Vertices come out as a flat run of floats, three each, so element 6 is the x of vertices[2],
    // set to 5 above.
    EXPECT_EQ(context->GetVertices()[6], 0.0f);
    EXPECT_EQ(context->GetDepth(), 0.0f);
    EXPECT_EQ(context->GetIndices()[4], 2);
    EXPECT_EQ(context->GetIndexCount(), 6);
    EXPECT_EQ(context->GetPrimitiveType(), 4);
}

TEST_F(ScreenObjectTest, DrawsByAscendingDepthKeepingAdditionOrderForTies)
{
    Add(1, 5);
    Add(2, 1);
    Add(3, 5);
    Queue().DrawScreenObjects();
    EXPECT_EQ(DrawnIds(*renderer), (std::vector<float>{2, 1, 3}));
    // The list is emptied: a second draw draws nothing.
    renderer->ClearLog();
    Queue().DrawScreenObjects();
    EXPECT_TRUE(renderer->draws.empty());
}

// A NaN depth (a damaged record's depth counter) draws over the rest, and
// the others keep their order.
TEST_F(ScreenObjectTest, NaNDepthsDrawLastAndLeaveTheOthersInOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Add(1, 5);
    Add(2, nan);
    Add(3, 1);
    Add(4, -nan);
    Add(5, 5);
    Add(6, -2);
    Queue().DrawScreenObjects();
    // Ascending depth gives -2, 1, 5, 5, and the two NaNs follow in the order they were added; the
    // sign of a NaN must make no difference.
    EXPECT_EQ(DrawnIds(*renderer), (std::vector<float>{6, 3, 1, 5, 2, 4}));
}

TEST_F(ScreenObjectTest, InvalidObjectsAreRefusedAndHoldNoReference)
{
    Core::Pointer<Engine::TextRenderContext> invalid = new (__FILE__, __LINE__) Engine::TextRenderContext();
    Queue().AddScreenObject(invalid);
    EXPECT_EQ(invalid->GetReferenceCount(), 1);
    EXPECT_EQ(Queue().GetScreenObjectCount(), 0u);
}

TEST_F(ScreenObjectTest, ClearReleasesWithoutDrawing)
{
    Core::Pointer<ProbeContext> object = Add(1, 0);
    // One reference is the test's, the other the queue's.
    EXPECT_EQ(object->GetReferenceCount(), 2);
    Queue().ClearScreenObjects();
    EXPECT_EQ(object->GetReferenceCount(), 1);
    Queue().DrawScreenObjects();
    EXPECT_TRUE(renderer->draws.empty());
    EXPECT_EQ(object->prepared, 0);
}

TEST_F(ScreenObjectTest, CoversTheWholeWindowAndRestoresTheRenderer)
{
    // These values differ from those the screen pass sets, so a state that is not put back shows
    // up in the checks at the end.
    renderer->SetViewport({100, 50, 200, 100, 0, 1});
    renderer->SetScissor(Renderer::ScissorState(100, 50, 200, 100, true));
    const Math::Matrix4 view = Math::Matrix4::Translation(1, 2, 3);
    const Math::Matrix4 projection = Math::Matrix4::Perspective(45, 2, 1, 10);
    renderer->SetViewMatrix(view);
    renderer->SetProjectionMatrix(projection);
    Add(1, 0);
    Queue().DrawScreenObjects();

    ASSERT_EQ(renderer->draws.size(), 1u);
    const auto& draw = renderer->draws[0];
    EXPECT_EQ(draw.viewport.x, 0);
    EXPECT_EQ(draw.viewport.width, 640);
    EXPECT_FALSE(draw.scissor.enabled);
    EXPECT_TRUE(SameMatrix(draw.view, Math::Matrix4()));
    EXPECT_TRUE(SameMatrix(draw.projection, Math::Matrix4::Orthographic(0, 640, 0, 480)));
    EXPECT_EQ(draw.first, 0);
    EXPECT_EQ(draw.last, 5);

    EXPECT_EQ(renderer->GetViewport().x, 100);
    Renderer::ScissorState scissor;
    renderer->GetScissor(scissor);
    EXPECT_EQ(scissor, Renderer::ScissorState(100, 50, 200, 100, true));
    EXPECT_TRUE(SameMatrix(renderer->GetViewMatrix(), view));
    EXPECT_TRUE(SameMatrix(renderer->GetProjectionMatrix(), projection));
    EXPECT_TRUE(SameMatrix(renderer->GetTextureMatrix(0), Math::Matrix4()));
}

TEST_F(ScreenObjectTest, StatesComeFromBeforePrepareAndGeometryFromAfter)
{
    Core::Pointer<ProbeContext> object = Add(1, 0);
    object->rebuild = true;
    Queue().DrawScreenObjects();
    EXPECT_EQ(object->prepared, 1);
    ASSERT_EQ(renderer->draws.size(), 1u);
    // The green 0.5 was set in Prepare, so the colour is read after it. The matrix and effect were
    // taken before: the shift by 99 does not show, and the null effect does not stop the draw.
    EXPECT_EQ(renderer->draws[0].color.y, 0.5f);
    EXPECT_TRUE(SameMatrix(renderer->draws[0].world, Math::Matrix4()));
}

TEST_F(ScreenObjectTest, KindTwoIsDrawnDashed)
{
    // The dashed object has the lower depth and is drawn first, so the second one shows that the
    // stipple is turned off again between objects.
    Core::Pointer<ProbeContext> dashed = Add(1, 0);
    dashed->kind = 2;
    Add(2, 1);
    Queue().DrawScreenObjects();
    ASSERT_EQ(renderer->draws.size(), 2u);
    EXPECT_TRUE(renderer->draws[0].lineStipple);
    EXPECT_FALSE(renderer->draws[1].lineStipple);
    EXPECT_FALSE(renderer->IsLineStipple());
}
