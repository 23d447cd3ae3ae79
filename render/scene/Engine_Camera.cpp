/*
 * Turns a node's world matrix and lens settings into the renderer's projection and view, and keeps
 * a matching frustum. Update brings the world matrix up to date, SetProjection then installs the
 * camera's matrices, and RestoreMatrices puts back those it replaced. The optional bounds and
 * frustum shapes are queued from RenderTree through Draw, while Render does nothing.
 */
#include "render/scene/Engine_Camera.h"

#include "render/renderer/Renderer_IRenderer.h"
#include "render/scene/Engine_Group.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "render/scene/Internal_RenderQueue.h"

namespace Engine
{
Camera::Camera(float fieldOfView, float nearDistance, float farDistance)
    : boundsEffect(Renderer::Effect::CreateColorBlend()), fieldOfView(fieldOfView),
      frustumMesh(new (__FILE__, __LINE__) Mesh()), nearDistance(nearDistance), farDistance(farDistance)
{
    Math::BoundingBox cube;
    for (int k = 0; k < 8; ++k)
    {
        const bool maxX = k == 0 || k == 3 || k == 4 || k == 7;
        const bool maxY = k < 4;
        const bool front = k == 0 || k == 1 || k == 4 || k == 5;
        cube.corners[k] = Math::Vector3D(maxX ? 1.0f : -1.0f, maxY ? 1.0f : -1.0f, front ? 1.0f : -1.0f);
    }
    boundingVolume.SetBox(cube);
    // Scales only the current corners, to +-10; the local cube remains +-1.
    boundingVolume.Transform(Math::Matrix4::Scaling(10.0f, 10.0f, 10.0f));

    frustumMesh->AddRange({0, 35, -1, true});
    for (int i = 0; i < 8; ++i)
    {
        frustumMesh->AddVertex(Math::Vector3D());
        frustumMesh->AddColor(Math::Vector4D());
    }
    for (uint32_t index : BoundingVolume::kBoxIndices)
        frustumMesh->AddIndex(index);
    for (int i = 0; i < 8; ++i)
    {
        frustumMesh->SetVertex(static_cast<size_t>(i), frustum.corners[i]);
        frustumMesh->SetColor(static_cast<size_t>(i), Math::Vector4D(1, 1, 1, 0.5f));
    }
}

// The effect is shared with the source, but the frustum mesh is cloned because Draw rewrites its
// vertices.
Camera::Camera(const Camera& other)
    : Node(other), showFrustum(other.showFrustum), boundsEffect(other.boundsEffect),
      fieldOfView(other.fieldOfView), savedProjection(other.savedProjection), savedView(other.savedView),
      frustum(other.frustum), frustumMesh(static_cast<Mesh*>(other.frustumMesh->Clone())),
      nearDistance(other.nearDistance), farDistance(other.farDistance)
{
}

Core::Object* Camera::Clone() const
{
    return new (__FILE__, __LINE__) Camera(*this);
}

void Camera::Update(float dt)
{
    // The callback and controllers run before the world matrix is taken, and the bounds follow it,
    // so the parent merges a box that fits this update.
    CallUpdateCallback(dt);
    RunControllers(dt);
    TakeParentWorldMatrix();
    boundingVolume.Transform(worldMatrix);
    MergeIntoParent();
}

void Camera::Render(const Math::Frustum&) {}

void Camera::RenderTree()
{
    Draw();
}

void Camera::Draw()
{
    if (showBoundingVolume)
        SubmitBoundsItem(boundingVolume, boundsEffect);
    if (showFrustum)
    {
        for (int i = 0; i < 8; ++i)
        {
            // The frustum moves with each SetProjection call, so its corners are copied into the
            // mesh again for every draw.
            frustumMesh->SetVertex(static_cast<size_t>(i), frustum.corners[i]);
            frustumMesh->SetColor(static_cast<size_t>(i), Math::Vector4D(1, 1, 1, 0.5f));
        }
        RenderItem item;
        item.effect = boundsEffect;
        item.mesh = frustumMesh;
        item.range = 0;
        item.primitiveType = 4;
        // Without a render queue the item is simply dropped.
        if (RenderQueue* queue = RenderQueue::GetInstance())
            queue->Add(item);
    }
}

Math::Matrix4 Camera::MakeProjection(int32_t width, int32_t height) const
{
    // Converting before dividing keeps the fraction: 800 x 600 gives about 1.33, where integer
    // division would give 1. The height must not be 0.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return Math::Matrix4::Perspective(fieldOfView, aspect, nearDistance, farDistance);
}

// Writes only to out, so a frustum for another size can be had without disturbing the camera or
// the renderer.
void Camera::ComputeFrustum(Math::Frustum& out, int32_t width, int32_t height) const
{
    out.SetProjection(MakeProjection(width, height));
    out.Transform(worldMatrix);
}

void Camera::SetProjection(Renderer::IRenderer& renderer, int32_t width, int32_t height)
{
    const Math::Matrix4 projection = MakeProjection(width, height);
    frustum.SetProjection(projection);
    frustum.Transform(worldMatrix);
    // Saved before the new matrices are set. There is one saved pair, so a second SetProjection
    // before RestoreMatrices overwrites it.
    savedProjection = renderer.GetProjectionMatrix();
    savedView = renderer.GetViewMatrix();
    renderer.SetProjectionMatrix(projection);
    // The view maps world space into camera space, hence the inverse: a camera moved to x = 5
    // shifts the scene by -5.
    renderer.SetViewMatrix(Math::Matrix4::Inverse(worldMatrix));
}

void Camera::RestoreMatrices(Renderer::IRenderer& renderer)
{
    renderer.SetProjectionMatrix(savedProjection);
    renderer.SetViewMatrix(savedView);
}

Math::Vector3D Camera::GetPosition() const
{
    const Math::Vector3D origin(0.0f, 0.0f, 0.0f);
    // Transforming the origin extracts the parent's world position. It is read from the parent
    // directly, not from this node's own matrix, and a camera without a parent reports the origin.
    return parent ? parent->worldMatrix * origin : origin;
}
} // namespace Engine
