#pragma once

#include "foundation/math/Math_Frustum.h"
#include "render/renderer/Renderer_Effect.h"
#include "render/scene/Engine_Group.h"
#include "render/scene/Internal_RenderQueue.h"

namespace Renderer
{
class IRenderer;
}

namespace Engine
{
class Camera;
class Viewport;

// The root of the node tree and the entry point of drawing: updated once a
// frame, rendered once per viewport. It carries the frustum drawables cull
// against, the viewport count and index the render queue consults, and the
// render queue itself.
class SceneGraph : public Group
{
public:
    // The queue made with it becomes the current queue, and the scene graph
    // the current scene graph.
    explicit SceneGraph(Renderer::IRenderer* renderer);
    SceneGraph(const SceneGraph& other);
    ~SceneGraph() override;

    // The scene graph drawables and the queue consult (not counted).
    static SceneGraph* GetCurrent();

    Core::Object* Clone() const override;
    // A scene graph writes and reads nothing.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    int32_t GetKind() const override { return 5; }
    void Update(float dt) override;
    void Draw() override;

    using Group::Render;
    void PreRender();
    // Flushes and clears the current queue.
    void Render();
    // Makes this the current scene graph, then updates the tree.
    void UpdateScene(float dt);
    // Draws the tree as seen by the camera into the viewport.
    void RenderView(const Core::Pointer<Camera>& camera, const Core::Pointer<Viewport>& viewport);
    // Clears the whole window; the renderer's viewport and scissor stay.
    void ClearWindow(const Math::Vector4D& color);

    Renderer::IRenderer* GetRenderer() const { return renderer; }
    RenderQueue& GetRenderQueue() { return renderQueue; }
    const Core::Pointer<Renderer::Effect>& GetBoundsEffect() const { return boundsEffect; }

    Math::Frustum viewFrustum;
    // Written by the level before each viewport: count, then index 0, 1, ...
    int32_t viewportCount = 0;
    int32_t viewportIndex = 0;

private:
    Renderer::IRenderer* renderer;
    Core::Pointer<Renderer::Effect> boundsEffect;
    RenderQueue renderQueue;
};
} // namespace Engine
