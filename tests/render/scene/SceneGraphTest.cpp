/*
 * Checks how a scene graph turns its tree into a frame: which graph and queue are current, in what
 * order a view is cleared and drawn, and what state is left behind. The renderer records its calls
 * and draws, and the tests read that log in place of pixels. Items carry an id in the red channel
 * of their colour, by which a draw is traced to its node. A frame is UpdateScene, then
 * viewportCount and viewportIndex, then one RenderView per viewport with the index raised after
 * each.
 */
#include <gtest/gtest.h>

#include "render/scene/Engine_Camera.h"
#include "render/scene/Engine_Viewport.h"
#include "tests/render/scene/SceneTestSupport.h"

using namespace SceneTest;

namespace
{
class SceneGraphTest : public SceneFixture
{
protected:
    Core::Pointer<Engine::Camera> camera = new (__FILE__, __LINE__) Engine::Camera(45.0f, 1.0f, 1000.0f);
    Core::Pointer<Engine::Viewport> left = new (__FILE__, __LINE__) Engine::Viewport(0, 0, 320, 480, 0);
    Core::Pointer<Engine::Viewport> right = new (__FILE__, __LINE__) Engine::Viewport(320, 0, 320, 480, 0);

    // Raising the index tells the scene graph which view is the last of the frame, on which the
    // head-up items depend.
    void RenderFrame(std::initializer_list<Engine::Viewport*> viewports)
    {
        scene->UpdateScene(0.016f);
        scene->viewportCount = static_cast<int32_t>(viewports.size());
        scene->viewportIndex = 0;
        for (Engine::Viewport* viewport : viewports)
        {
            scene->RenderView(camera, viewport);
            ++scene->viewportIndex;
        }
    }
};
} // namespace

TEST_F(SceneGraphTest, NewSceneGraphIsCurrentAndOwnsTheCurrentQueue)
{
    EXPECT_EQ(Engine::SceneGraph::GetCurrent(), scene.Get());
    EXPECT_EQ(Engine::RenderQueue::GetInstance(), &scene->GetRenderQueue());
    EXPECT_EQ(Queue().GetRenderer(), renderer.Get());
    Core::Pointer<Engine::SceneGraph> second = new (__FILE__, __LINE__) Engine::SceneGraph(renderer.Get());
    EXPECT_EQ(Engine::SceneGraph::GetCurrent(), second.Get());
    // Updating makes the first graph current again although the second is newer.
    scene->UpdateScene(0);
    EXPECT_EQ(Engine::SceneGraph::GetCurrent(), scene.Get());
    second = nullptr;
    EXPECT_EQ(Engine::SceneGraph::GetCurrent(), scene.Get());
    // The queue does not follow: once the newer graph is gone there is no current queue, even
    // though the first graph still lives. Queue() dereferences this pointer, so it must not be
    // called from here on.
    EXPECT_EQ(Engine::RenderQueue::GetInstance(), nullptr);
}

TEST_F(SceneGraphTest, ViewClearsAfterTheWalkAndDrawsTheBackgroundFirst)
{
    scene->AddChild(camera);
    Core::Pointer<ItemNode> node = new (__FILE__, __LINE__) ItemNode(MakeItem(7));
    node->item.spriteQuad = true;
    node->item.range = 0;
    scene->AddChild(node);
    left->SetBackground(new (__FILE__, __LINE__) FakeTexture());
    RenderFrame({left.Get()});

    EXPECT_EQ(node->drawCount, 1);
    std::vector<std::string> names = renderer->CallNames();
    // An absent name gives names.size(), so a missing Clear fails the comparison below; a missing
    // DrawRange would pass it, and the count of draws catches that.
    auto position = [&](const char* name)
    { return std::find(names.begin(), names.end(), name) - names.begin(); };
    // The clear runs before the queue draws anything.
    EXPECT_LT(position("Clear"), position("DrawRange"));
    ASSERT_EQ(renderer->draws.size(), 2u);
    EXPECT_EQ(renderer->draws[0].color.x, 1.0f); // the background's white
    EXPECT_EQ(renderer->draws[1].color.x, 7.0f);
    // The item was drawn through the camera inside the viewport.
    EXPECT_EQ(renderer->draws[1].viewport.width, 320);
    EXPECT_TRUE(renderer->draws[1].scissor.enabled);
    // Between frames the queue is empty.
    EXPECT_TRUE(Queue().GetTransparentItems().empty());
    EXPECT_TRUE(Queue().GetBackgrounds().empty());
    EXPECT_EQ(scene->viewFrustum.corners[2].z, camera->GetFrustum().corners[2].z);
}

TEST_F(SceneGraphTest, HeadUpItemsAreDrawnOncePerFrameInTheLastViewport)
{
    scene->AddChild(camera);
    Core::Pointer<ItemNode> hud = new (__FILE__, __LINE__) ItemNode(MakeItem(3));
    hud->item.spriteQuad = true;
    hud->item.range = 0;
    hud->item.overlay = true;
    scene->AddChild(hud);
    Core::Pointer<ItemNode> world = new (__FILE__, __LINE__) ItemNode(MakeItem(4));
    world->item.spriteQuad = true;
    world->item.range = 0;
    scene->AddChild(world);

    // One viewport expects {4, 3}, two expect {4, 4, 3}: the world item once per view, the head-up
    // item once at the end though it was added first. The loop repeats RenderFrame's steps because
    // a vector cannot be passed as an initializer_list.
    for (auto viewports : {std::vector<Engine::Viewport*>{left.Get()},
                           std::vector<Engine::Viewport*>{left.Get(), right.Get()}})
    {
        renderer->ClearLog();
        scene->UpdateScene(0.016f);
        scene->viewportCount = static_cast<int32_t>(viewports.size());
        scene->viewportIndex = 0;
        for (Engine::Viewport* viewport : viewports)
        {
            scene->RenderView(camera, viewport);
            ++scene->viewportIndex;
        }
        std::vector<float> expected;
        for (size_t i = 0; i + 1 < viewports.size(); ++i)
            expected.push_back(4);
        expected.push_back(4);
        expected.push_back(3);
        EXPECT_EQ(DrawnIds(*renderer), expected) << viewports.size() << " viewports";
        // The overlay covers the whole window.
        EXPECT_EQ(renderer->draws.back().viewport.width, 640);
        EXPECT_FALSE(renderer->draws.back().scissor.enabled);
    }
}

TEST_F(SceneGraphTest, ClearWindowLeavesViewportAndScissorAsTheyWere)
{
    renderer->SetViewport({5, 6, 7, 8, 0, 1});
    renderer->SetScissor(Renderer::ScissorState(1, 2, 3, 4, true));
    scene->ClearWindow(Math::Vector4D(0, 0, 1, 1));
    // Exactly one Clear must be logged, or the loop below could pass without checking anything.
    ASSERT_EQ(renderer->CountCalls("Clear"), 1u);
    for (const auto& call : renderer->calls)
    {
        if (std::string(call.name) == "Clear")
        {
            EXPECT_EQ(call.c, 640);
        }
    }
    EXPECT_EQ(renderer->GetViewport().x, 5);
    Renderer::ScissorState scissor;
    renderer->GetScissor(scissor);
    EXPECT_EQ(scissor, Renderer::ScissorState(1, 2, 3, 4, true));
}

TEST_F(SceneGraphTest, RootUpdatesItsBoxWithoutAParentAndShowsIt)
{
    scene->showBoundingVolume = true;
    // RenderTree is called without RenderView, so the item stays in the queue to be looked at.
    scene->RenderTree();
    ASSERT_EQ(Queue().GetTransparentItems().size(), 1u);
    EXPECT_EQ(Queue().GetTransparentItems()[0].effect, scene->GetBoundsEffect());
    EXPECT_EQ(Queue().GetTransparentItems()[0].mesh, scene->boundingVolume.GetMesh());
}
