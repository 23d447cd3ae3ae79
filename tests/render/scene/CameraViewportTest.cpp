/*
 * Runs cameras and viewports against a recording renderer, so that matrices, scissor and draws can
 * be read back and compared. A camera takes its position from the scene update; SetProjection then
 * loads its matrices into the renderer and sets its frustum, and RestoreMatrices puts the earlier
 * matrices back. A viewport does the same for the rectangle and scissor with Begin and End. The
 * camera's part is nested inside the viewport's, so it is undone first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "render/scene/Engine_Camera.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "render/scene/Engine_Viewport.h"
#include "tests/render/scene/SceneTestSupport.h"

using namespace SceneTest;

namespace
{
class CameraViewportTest : public SceneFixture
{
protected:
    // Angle 45, near plane 1, far plane 1000; the depths expected in the tests come from these.
    // Each test gets a new fixture and so a new camera.
    Core::Pointer<Engine::Camera> camera = new (__FILE__, __LINE__) Engine::Camera(45.0f, 1.0f, 1000.0f);
};
} // namespace

TEST_F(CameraViewportTest, CameraAtTheOriginLooksDownNegativeZ)
{
    scene->AddChild(camera);
    scene->UpdateScene(0.0f);
    camera->SetProjection(*renderer, 640, 480);
    EXPECT_TRUE(SameMatrix(renderer->GetViewMatrix(), Math::Matrix4()));
    // The ratio is taken in float, since 640 / 480 in integers would be 1.
    EXPECT_TRUE(SameMatrix(renderer->GetProjectionMatrix(),
                           Math::Matrix4::Perspective(45, 640.0f / 480.0f, 1, 1000)));
    // Near corners at z = -1, far corners at z = -1000.
    EXPECT_FLOAT_EQ(camera->GetFrustum().corners[0].z, -1.0f);
    EXPECT_NEAR(camera->GetFrustum().corners[2].z, -1000.0f, 0.01f);
    // ComputeFrustum fills a frustum given by the caller and needs no renderer; for the same size
    // it has to agree with the one SetProjection left in the camera.
    Math::Frustum computed;
    camera->ComputeFrustum(computed, 640, 480);
    EXPECT_FLOAT_EQ(computed.corners[3].x, camera->GetFrustum().corners[3].x);
}

TEST_F(CameraViewportTest, CameraFollowsItsTransformationGroup)
{
    Core::Pointer<Engine::TransformationGroup> rig = new (__FILE__, __LINE__) Engine::TransformationGroup();
    rig->SetTransformation(Math::Matrix4::Translation(100, 50, 200));
    rig->AddChild(camera);
    scene->AddChild(rig);
    scene->UpdateScene(0.0f);
    const Math::Vector3D eye = camera->GetPosition();
    EXPECT_FLOAT_EQ(eye.x, 100.0f);
    EXPECT_FLOAT_EQ(eye.z, 200.0f);
    camera->SetProjection(*renderer, 640, 480);
    // The view matrix is the inverse of the eye's placement, so the group's translation appears
    // negated. The near plane then lies one unit in front of the eye, at z = 200 - 1 = 199.
    EXPECT_TRUE(SameMatrix(renderer->GetViewMatrix(), Math::Matrix4::Translation(-100, -50, -200)));
    // The frustum moved with the eye.
    EXPECT_FLOAT_EQ(camera->GetFrustum().corners[0].z, 199.0f);
}

TEST_F(CameraViewportTest, NewCameraBoxIsTenUntilItsFirstUpdate)
{
    EXPECT_FLOAT_EQ(camera->boundingVolume.GetBox().corners[0].x, 10.0f);
    EXPECT_FLOAT_EQ(camera->boundingVolume.GetBox().corners[6].z, -10.0f);
    Core::Pointer<Engine::TransformationGroup> rig = new (__FILE__, __LINE__) Engine::TransformationGroup();
    rig->SetTransformation(Math::Matrix4::Translation(5, 0, 0));
    rig->AddChild(camera);
    scene->AddChild(rig);
    scene->UpdateScene(0.0f);
    // The update replaces the starting box, 10 to each side, with one reaching 1 to each side of
    // the eye. The group puts the eye at x = 5, hence 6 and 4.
    EXPECT_FLOAT_EQ(camera->boundingVolume.GetBox().corners[0].x, 6.0f);
    EXPECT_FLOAT_EQ(camera->boundingVolume.GetBox().corners[6].x, 4.0f);
    EXPECT_EQ(camera->GetKind(), 1);
    EXPECT_STREQ(camera->GetClassName(), "Engine::Node");
}

TEST_F(CameraViewportTest, ViewRestoresProjectionViewViewportAndScissor)
{
    // None of these values is one the camera or viewport below would set, so the checks at the end
    // pass only if the old state was really brought back.
    const Math::Matrix4 projection = Math::Matrix4::Orthographic(0, 10, 0, 10);
    const Math::Matrix4 view = Math::Matrix4::Translation(1, 2, 3);
    renderer->SetProjectionMatrix(projection);
    renderer->SetViewMatrix(view);
    renderer->SetViewport({1, 2, 3, 4, 0, 1});
    // Switched off here, while Begin switches the scissor on with the viewport's own rectangle;
    // End has to restore the flag as well as the numbers.
    const Renderer::ScissorState scissor(5, 6, 7, 8, false);
    renderer->SetScissor(scissor);

    Core::Pointer<Engine::Viewport> viewport =
        new (__FILE__, __LINE__) Engine::Viewport(100, 50, 200, 100, 0);
    viewport->Begin(*renderer);
    camera->SetProjection(*renderer, viewport->width, viewport->height);
    EXPECT_EQ(renderer->GetViewport().x, 100);
    Renderer::ScissorState inside;
    renderer->GetScissor(inside);
    EXPECT_EQ(inside, Renderer::ScissorState(100, 50, 200, 100, true));
    camera->RestoreMatrices(*renderer);
    viewport->End(*renderer);

    EXPECT_TRUE(SameMatrix(renderer->GetProjectionMatrix(), projection));
    EXPECT_TRUE(SameMatrix(renderer->GetViewMatrix(), view));
    EXPECT_EQ(renderer->GetViewport().x, 1);
    EXPECT_EQ(renderer->GetViewport().height, 4);
    Renderer::ScissorState after;
    renderer->GetScissor(after);
    EXPECT_EQ(after, scissor);
}

TEST_F(CameraViewportTest, ViewportClearsOnlyItsRectangle)
{
    Core::Pointer<Engine::Viewport> viewport =
        new (__FILE__, __LINE__) Engine::Viewport(100, 50, 200, 100, 0);
    viewport->SetClearColor(Math::Vector4D(0.5f, 0, 0, 1));
    viewport->Begin(*renderer);
    viewport->Clear(*renderer);
    viewport->End(*renderer);
    // The recording renderer notes the scissor rectangle a clear ran under.
    ASSERT_EQ(renderer->CountCalls("Clear"), 1u);
    // The count was asserted first because this loop would pass without checking anything if no
    // Clear had been recorded.
    for (const auto& call : renderer->calls)
    {
        if (std::string(call.name) == "Clear")
        {
            EXPECT_EQ(call.a, 100);
            EXPECT_EQ(call.b, 50);
            EXPECT_EQ(call.c, 200);
            EXPECT_EQ(call.d, 100);
        }
    }
}

TEST_F(CameraViewportTest, BackgroundQuadCoversTheViewport)
{
    Core::Pointer<Engine::Viewport> viewport = new (__FILE__, __LINE__) Engine::Viewport(10, 20, 300, 200, 0);
    viewport->DrawBackground();
    // Without a background texture nothing is queued.
    EXPECT_TRUE(Queue().GetBackgrounds().empty());
    viewport->SetBackground(new (__FILE__, __LINE__) FakeTexture());
    viewport->DrawBackground();
    ASSERT_EQ(Queue().GetBackgrounds().size(), 1u);
    const Engine::TextRenderContext& quad = Queue().GetBackgrounds()[0];
    // Vertex 0 is the viewport's origin and vertex 2 the opposite corner: 10 + 300 = 310 and 20 +
    // 200 = 220.
    EXPECT_EQ(quad.vertices[0].x, 10.0f);
    EXPECT_EQ(quad.vertices[0].y, 20.0f);
    EXPECT_EQ(quad.vertices[2].x, 310.0f);
    EXPECT_EQ(quad.vertices[2].y, 220.0f);
    EXPECT_EQ(quad.textureCoordinates[2].x, 1.0f);
    EXPECT_EQ(quad.color.x, 1.0f);
    EXPECT_EQ(quad.GetEffect(), Queue().GetBackgroundEffect());
}

// Rectangles whose far edges lie past the 32-bit limits, drawn whole with a
// background and without: the edges are reached exactly, with no sum
// overflowing, and the renderer is given back as it was.
TEST_F(CameraViewportTest, ViewportsAtTheIntegerLimitsReachTheirFarEdges)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    struct Case
    {
        int32_t x, y, width, height;
    };
    // Most far edges pass the upper limit; min with size -1 passes the lower one, while min + max
    // is -1 and stays inside. The last row is an ordinary rectangle.
    const Case cases[] = {
        {max - 10, 0, 800, 600}, {0, max - 10, 800, 600}, {max, max, max, max}, {10, 10, max, max},
        {min, min, max, max},    {min, min, -1, -1},      {min, max, max, -1},  {100, 50, 200, 100},
    };
    scene->AddChild(camera);
    // Set once for the whole table, so a view that fails to restore it is caught by the checks at
    // the end of its own round.
    renderer->SetViewport({1, 2, 3, 4, 0, 1});
    for (const Case& c : cases)
        for (const bool background : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.width << " x " << c.height
                                            << (background ? ", background" : ""));
            Core::Pointer<Engine::Viewport> viewport =
                new (__FILE__, __LINE__) Engine::Viewport(c.x, c.y, c.width, c.height, 0);
            if (background)
                viewport->SetBackground(new (__FILE__, __LINE__) FakeTexture());
            // Drops the previous round's draws, as the count below is for this view alone.
            renderer->draws.clear();
            scene->RenderView(camera, viewport);

            const float left = static_cast<float>(c.x);
            const float bottom = static_cast<float>(c.y);
            // Added in 64 bits, because signed overflow is undefined: max - 10 + 800 is
            // 2147484437, above the 32-bit limit of 2147483647. Only the finished sum is turned
            // into a float.
            const float right = static_cast<float>(int64_t(c.x) + c.width);
            const float top = static_cast<float>(int64_t(c.y) + c.height);
            // The scene holds nothing but the camera, so the one draw expected is the
            // background's.
            ASSERT_EQ(renderer->draws.size(), background ? 1u : 0u);
            if (background)
            {
                // The background is projected onto the whole rectangle.
                EXPECT_TRUE(SameMatrix(renderer->draws[0].projection,
                                       Math::Matrix4::Orthographic(left, right, bottom, top)));
                // Its quad reaches the far corner.
                viewport->DrawBackground();
                // The recorded draw was checked by its projection; queuing the background again by
                // hand gives access to the vertices themselves.
                const Engine::TextRenderContext& quad = Queue().GetBackgrounds().at(0);
                EXPECT_EQ(quad.vertices[0].x, left);
                EXPECT_EQ(quad.vertices[0].y, bottom);
                EXPECT_EQ(quad.vertices[2].x, right);
                EXPECT_EQ(quad.vertices[2].y, top);
                // Removes the quad queued by hand, so it cannot be carried over into the next
                // view's draws.
                Queue().Clear();
            }
            EXPECT_EQ(renderer->GetViewport().x, 1);
            EXPECT_EQ(renderer->GetViewport().height, 4);
        }
}

TEST_F(CameraViewportTest, ShownBoundsAndFrustumAreQueuedAsTranslucentMeshes)
{
    scene->AddChild(camera);
    scene->UpdateScene(0.0f);
    // Comes before RenderTree because the frustum mesh checked below needs the frustum that this
    // call sets for 640 x 480.
    camera->SetProjection(*renderer, 640, 480);
    camera->showBoundingVolume = true;
    camera->showFrustum = true;
    scene->RenderTree();
    ASSERT_EQ(Queue().GetTransparentItems().size(), 2u);
    // Two flags give two items, with the bounding volume queued first and the frustum second.
    const Engine::RenderItem& frustumItem = Queue().GetTransparentItems()[1];
    EXPECT_EQ(frustumItem.mesh, camera->GetFrustumMesh());
    EXPECT_NEAR(frustumItem.mesh->vertices[2].z, -1000.0f, 0.01f);
    EXPECT_EQ(frustumItem.effect, camera->GetBoundsEffect());
}
