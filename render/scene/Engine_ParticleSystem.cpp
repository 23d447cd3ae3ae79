/*
 * Turns the particle records its owner writes into camera-facing textured quads and queues them as
 * one render item. The constructor lays out the whole mesh once, with indices and texture
 * coordinates that stay fixed; Draw then culls, has BuildQuads rewrite positions and colors, and
 * adds the item to the current render queue. Culling reads the current scene graph's frustum and
 * the parent's stored world matrix, so both must be up to date before drawing.
 */
#include "render/scene/Engine_ParticleSystem.h"

#include <algorithm>

#include "foundation/math/Math_ClassificationResult.h"
#include "render/renderer/Renderer_IRenderer.h"
#include "render/scene/Engine_BoxCorners.h"
#include "render/scene/Engine_Group.h"
#include "render/scene/Engine_SceneGraph.h"
#include "render/scene/Internal_RenderQueue.h"

namespace Engine
{
ParticleSystem::ParticleSystem(const Core::Pointer<Renderer::ITexture>& texture, int32_t capacity)
    : texture(texture), mesh(new (__FILE__, __LINE__) Mesh()), capacity(std::max(capacity, 0))
{
    // Read through this because the parameter of the same name still holds the unclamped value: a
    // capacity of -3 would turn into a huge size_t.
    particles.resize(static_cast<size_t>(this->capacity));
    // Without a texture the particles have no size and draw nothing.
    if (texture)
    {
        particleWidth = static_cast<float>(texture->GetWidth());
        particleHeight = static_cast<float>(texture->GetHeight());
    }
    // One range covers the whole pool: a capacity of 10 gives 0 to 59.
    mesh->AddRange({0, 6 * this->capacity - 1, -1, true});
    const size_t vertexCount = 6 * static_cast<size_t>(this->capacity);
    mesh->ReserveVertices(vertexCount);
    mesh->ReserveColors(vertexCount);
    mesh->ReserveTextureCoordinates(vertexCount);
    mesh->indices.reserve(vertexCount);
    // The two triangles share no vertices, so a quad takes six. This order must match the corners
    // in BuildQuads, or the texture would land on the wrong corners.
    const float uv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    for (int32_t k = 0; k < this->capacity; ++k)
        for (uint32_t i = 0; i < 6; ++i)
        {
            mesh->AddVertex(Math::Vector3D(0.0f, 0.0f, 0.0f));
            mesh->AddColor(Math::Vector4D(0, 0, 0, 1));
            mesh->AddIndex(6 * static_cast<uint32_t>(k) + i);
            mesh->AddTextureCoordinate(uv[i][0], uv[i][1]);
        }
}

// The texture is shared, but the mesh is cloned: with a common mesh, BuildQuads of one system
// would overwrite the vertices of the other.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Node(other), texture(other.texture), particles(other.particles), blendSource(other.blendSource),
      blendDestination(other.blendDestination), particleWidth(other.particleWidth),
      particleHeight(other.particleHeight), useLocalCoordinates(other.useLocalCoordinates),
      mesh(static_cast<Mesh*>(other.mesh->Clone())), capacity(other.capacity)
{
}

Core::Object* ParticleSystem::Clone() const
{
    return new (__FILE__, __LINE__) ParticleSystem(*this);
}

// No world matrix is refreshed here, since Draw and GetWorldBoundingBox take the parent's instead
// of the node's own.
void ParticleSystem::Update(float dt)
{
    CallUpdateCallback(dt);
}

void ParticleSystem::SetBoundingBoxSize(float size)
{
    const float half = size * 0.5f;
    boundingVolume.SetBox(BoxFromExtents(-half, half, -half, half, -1.0f, 0.0f));
}

Math::BoundingBox ParticleSystem::GetWorldBoundingBox()
{
    boundingVolume.Transform(parent ? parent->GetWorldMatrix() : Math::Matrix4());
    return boundingVolume.GetBox();
}

void ParticleSystem::BuildQuads(const Math::Matrix4& viewMatrix)
{
    // The inverse view without its translation turns the quads to face the
    // camera however it is rotated.
    const Math::Matrix4 inverse = Math::Matrix4::Inverse(viewMatrix);
    Math::Matrix4 billboard;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            billboard.m[4 * column + row] = inverse.m[4 * column + row];

    // The list is written by the owner; the mesh only has room for the
    // particles it was built for.
    const size_t count = std::min(particles.size(), static_cast<size_t>(capacity));
    for (size_t k = 0; k < count; ++k)
    {
        const Particle& p = particles[k];
        // Half extents around the particle's position: a texture 64 wide and a sizeX of 0.5 give
        // 16, so the quad spans -16 to 16.
        const float hw = particleWidth * 0.5f * p.sizeX;
        const float hh = particleHeight * 0.5f * p.sizeY;
        // Applied from right to left: the corner is turned by the angle within the quad's own
        // plane, then faced to the camera, then moved to the particle.
        const Math::Matrix4 m =
            Math::Matrix4::Translation(p.x, p.y, p.z) * billboard * Math::Matrix4::RotationZ(p.angle);
        const Math::Vector3D corners[6] = {{-hw, -hh, 0.0f}, {hw, -hh, 0.0f}, {hw, hh, 0.0f},
                                           {hw, hh, 0.0f},   {-hw, hh, 0.0f}, {-hw, -hh, 0.0f}};
        const Math::Vector4D color(p.red, p.green, p.blue, p.alpha);
        for (size_t i = 0; i < 6; ++i)
        {
            mesh->SetVertex(6 * k + i, m * corners[i]);
            mesh->SetColor(6 * k + i, color);
        }
    }
}

void ParticleSystem::Draw()
{
    if (!visible)
        return;
    const Math::Matrix4 parentWorld = parent ? parent->worldMatrix : Math::Matrix4();
    if (!screenSpace)
    {
        boundingVolume.Transform(parentWorld);
        const SceneGraph* sceneGraph = SceneGraph::GetCurrent();
        if (sceneGraph && sceneGraph->viewFrustum.Classify(boundingVolume.GetBox()) == Math::OUTSIDE)
            return;
    }
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!queue)
        return;
    Core::Pointer<Renderer::IRenderer> renderer = Renderer::IRenderer::GetInstance();
    // Built only once the system is known to be visible and a queue exists, so a culled one costs
    // no vertex work.
    BuildQuads(renderer ? renderer->GetViewMatrix() : Math::Matrix4());

    RenderItem item;
    // The item refers to the mesh and does not copy its vertices; building the quads again before
    // the queue draws would change this item too.
    item.mesh = mesh;
    item.texture = texture;
    item.range = 0;
    item.primitiveType = 4;
    item.blendSource = blendSource;
    item.blendDestination = blendDestination;
    item.particle = true;
    item.overlay = screenSpace;
    // Local positions still need the parent's matrix, while world positions are final and take the
    // identity.
    item.worldMatrix = useLocalCoordinates ? parentWorld : Math::Matrix4();
    queue->Add(item);
}
} // namespace Engine
