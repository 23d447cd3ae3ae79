#pragma once

#include "foundation/math/Math_Frustum.h"
#include "render/renderer/Renderer_Effect.h"
#include "render/scene/Engine_Mesh.h"
#include "render/scene/Engine_Node.h"

namespace Renderer
{
class IRenderer;
}

namespace Engine
{
// A scene-graph leaf defining a perspective view: its world matrix places
// the eye; field of view, near and far shape the frustum that drawables cull
// against while its view is rendered.
class Camera : public Node
{
public:
    Camera(float fieldOfView, float nearDistance, float farDistance);
    Camera(const Camera& other);

    Core::Object* Clone() const override;
    int32_t GetKind() const override { return 1; }
    void Update(float dt) override;
    void Render(const Math::Frustum& frustum) override;
    void Draw() override;
    void RenderTree() override;

    void SetFOV(float degrees) { fieldOfView = degrees; }
    float GetFOV() const { return fieldOfView; }
    // Builds the projection and the world-space frustum, saves the renderer's
    // projection and view, and loads the camera's.
    void SetProjection(Renderer::IRenderer& renderer, int32_t width, int32_t height);
    void RestoreMatrices(Renderer::IRenderer& renderer);
    const Math::Frustum& GetFrustum() const { return frustum; }
    // Fills the frustum as SetProjection would, touching nothing else.
    void ComputeFrustum(Math::Frustum& out, int32_t width, int32_t height) const;
    // The eye: the origin moved by the parent's stored world matrix.
    Math::Vector3D GetPosition() const;
    const Core::Pointer<Renderer::Effect>& GetBoundsEffect() const { return boundsEffect; }
    const Core::Pointer<Mesh>& GetFrustumMesh() const { return frustumMesh; }

    bool showFrustum = false;

private:
    Math::Matrix4 MakeProjection(int32_t width, int32_t height) const;

    Core::Pointer<Renderer::Effect> boundsEffect;
    float fieldOfView;
    Math::Matrix4 savedProjection;
    Math::Matrix4 savedView;
    Math::Frustum frustum;
    // Owned by this camera alone (a copy gets its own); counted so that it
    // can ride in render items.
    Core::Pointer<Mesh> frustumMesh;
    float nearDistance;
    float farDistance;
};
} // namespace Engine
