/*
 * Acts as the root of the node tree: an update walk refreshes it, then each RenderView walks it to
 * fill the render queue and draws that queue into one viewport. A single current scene graph is
 * kept for drawables to find their frustum; making or copying a scene graph, or calling
 * UpdateScene, switches it. RenderView does not switch it, so UpdateScene should come first.
 */
#include "render/scene/Engine_SceneGraph.h"

#include "render/renderer/Renderer_IRenderer.h"
#include "render/scene/Engine_Camera.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "render/scene/Engine_Viewport.h"

namespace Engine
{
namespace
{
SceneGraph* currentSceneGraph = nullptr;
} // namespace

SceneGraph::SceneGraph(Renderer::IRenderer* renderer)
    : renderer(renderer), boundsEffect(Renderer::Effect::CreateColorBlend())
{
    renderQueue.SetRenderer(renderer);
    currentSceneGraph = this;
}

// The queue and the bounds effect are made anew, and SetSceneGraph replaces the scene graph taken
// over from the source with this one.
SceneGraph::SceneGraph(const SceneGraph& other)
    : Group(other), viewportCount(other.viewportCount), viewportIndex(other.viewportIndex),
      renderer(other.renderer), boundsEffect(Renderer::Effect::CreateColorBlend())
{
    renderQueue.SetRenderer(renderer);
    SetSceneGraph(this);
    currentSceneGraph = this;
}

SceneGraph::~SceneGraph()
{
    // Another scene graph may have become current since and must stay so.
    if (currentSceneGraph == this)
        currentSceneGraph = nullptr;
}

SceneGraph* SceneGraph::GetCurrent()
{
    return currentSceneGraph;
}

Core::Object* SceneGraph::Clone() const
{
    return new (__FILE__, __LINE__) SceneGraph(*this);
}

void SceneGraph::Save(Core::File&) {}

void SceneGraph::Load(Core::File&) {}

void SceneGraph::Update(float dt)
{
    CallUpdateCallback(dt);
    RunControllers(dt);
    // The box is placed before the children update, because they may grow it through
    // MergeIntoParent.
    boundingVolume.Transform(worldMatrix);
    CloseUpDropped();
    for (size_t i = 0; i < children.size(); ++i)
    {
        // Holding the child keeps it alive if its own update takes it out of the list.
        Core::Pointer<Node> child = children[i];
        child->Update(dt);
    }
}

void SceneGraph::Draw()
{
    if (showBoundingVolume)
        SubmitBoundsItem(boundingVolume, boundsEffect);
}

void SceneGraph::PreRender() {}

void SceneGraph::Render()
{
    if (RenderQueue* queue = RenderQueue::GetInstance())
    {
        queue->Flush();
        // Leaves no items of this view for the next viewport.
        queue->Clear();
    }
}

void SceneGraph::UpdateScene(float dt)
{
    currentSceneGraph = this;
    Update(dt);
}

void SceneGraph::RenderView(const Core::Pointer<Camera>& camera, const Core::Pointer<Viewport>& viewport)
{
    Renderer::IRenderer& r = *renderer;
    if (RenderQueue* queue = RenderQueue::GetInstance())
        queue->SetCamera(camera);
    viewport->Begin(r);
    camera->SetProjection(r, viewport->width, viewport->height);
    // Must be set before the walk: drawables ignore the argument of Render and cull against this
    // member.
    viewFrustum = camera->GetFrustum();
    Render(viewFrustum);
    // The clear comes after the walk and before the queue draws.
    viewport->Clear(r);
    viewport->DrawBackground();
    Render();
    camera->RestoreMatrices(r);
    viewport->End(r);
}

void SceneGraph::ClearWindow(const Math::Vector4D& color)
{
    const Renderer::DisplaySettings settings = renderer->GetDisplaySettings();
    Core::Pointer<Viewport> window =
        new (__FILE__, __LINE__) Viewport(0, 0, settings.width, settings.height, 0);
    window->Begin(*renderer);
    window->SetClearColor(color);
    window->Clear(*renderer);
    window->End(*renderer);
}
} // namespace Engine
