#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_BoundingBox.h"
#include "render/renderer/Renderer_ITexture.h"
#include "render/scene/Engine_Mesh.h"
#include "render/scene/Engine_Node.h"

namespace Engine
{
// The state of one particle, written by the particle system's owner.
struct Particle
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Multipliers of the particle width and height.
    float sizeX = 0.0f;
    float sizeY = 0.0f;
    // Degrees about the view axis.
    float angle = 0.0f;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
};

// A fixed pool of particles drawn as camera-facing textured quads in one
// mesh. It simulates nothing: its owner writes the particle records each
// frame and the node turns them into vertices when drawn.
class ParticleSystem : public Node
{
public:
    // capacity zeroed particles and a mesh of six vertices for each.
    ParticleSystem(const Core::Pointer<Renderer::ITexture>& texture, int32_t capacity);
    // The same texture, a copy of the particles, a clone of the mesh.
    ParticleSystem(const ParticleSystem& other);

    // Answers the node's class name and size: it is saved as an
    // "Engine::Node" (its own fields are not part of the stream) and reads
    // back as a plain node.
    Core::Object* Clone() const override;

    // Only the update callback.
    void Update(float dt) override;
    void Render(const Math::Frustum&) override { Draw(); }
    void RenderTree() override { Draw(); }
    void Draw() override;

    // The box spans -size/2..size/2 in x and y, -1..0 in z.
    void SetBoundingBoxSize(float size);
    void SetUseLocalCoordinates(bool flag) { useLocalCoordinates = flag; }
    bool GetUseLocalCoordinates() const { return useLocalCoordinates; }
    Math::BoundingBox GetWorldBoundingBox();

    // Writes the quads of the particles into the mesh, facing a camera whose
    // view matrix is given. Never more particles than the mesh was built for.
    void BuildQuads(const Math::Matrix4& viewMatrix);
    // How many particles the mesh has room for.
    int32_t GetCapacity() const { return capacity; }
    const Core::Pointer<Mesh>& GetMesh() const { return mesh; }

    Core::Pointer<Renderer::ITexture> texture;
    // Keeps the length it was made with; the mesh holds that many.
    std::vector<Particle> particles;
    // Engine blend codes of the source and destination factors.
    int32_t blendSource = 6;
    int32_t blendDestination = 7;
    // Full size of a particle of size 1.
    float particleWidth = 0.0f;
    float particleHeight = 0.0f;
    // Positions are in the parent's space (true) or in world space.
    bool useLocalCoordinates = true;

private:
    Core::Pointer<Mesh> mesh;
    int32_t capacity = 0;
};
} // namespace Engine
