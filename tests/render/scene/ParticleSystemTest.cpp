/*
 * Checks how a particle system turns its particle list into a mesh of six vertices per particle
 * and queues it for drawing. The fixture hangs each system under a group moved to z = -100 and
 * updates the scene, so world matrices and bounds are set before Draw. Draw then rewrites the
 * vertices and adds an item to the scene's render queue, and the tests read both.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/scene/Engine_ParticleSystem.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "tests/render/scene/SceneTestSupport.h"

using namespace SceneTest;

namespace
{
class ParticleSystemTest : public SceneFixture
{
protected:
    ParticleSystemTest()
    {
        // The near and far distances of 1 and 1000 enclose the group at distance 100, so a system
        // is drawn unless a test moves it away.
        scene->viewFrustum.SetProjection(Math::Matrix4::Perspective(45.0f, 640.0f / 480.0f, 1.0f, 1000.0f));
        texture = new (__FILE__, __LINE__) FakeTexture(); // 4 x 4 texels
        group = new (__FILE__, __LINE__) Engine::TransformationGroup();
        group->SetTransformation(Math::Matrix4::Translation(0, 0, -100));
        scene->AddChild(group.Get());
    }

    Core::Pointer<Engine::ParticleSystem> Make(int32_t capacity)
    {
        Core::Pointer<Engine::ParticleSystem> system =
            new (__FILE__, __LINE__) Engine::ParticleSystem(texture, capacity);
        system->SetBoundingBoxSize(10.0f);
        group->AddChild(system.Get());
        // A step of zero seconds is enough to fill in the world matrix and bounds that the drawing
        // tests depend on.
        scene->UpdateScene(0.0f);
        return system;
    }

    Core::Pointer<Renderer::ITexture> texture;
    Core::Pointer<Engine::TransformationGroup> group;
};
} // namespace

TEST_F(ParticleSystemTest, MeshHoldsSixVerticesPerParticle)
{
    Core::Pointer<Engine::ParticleSystem> system = Make(3);
    const Engine::Mesh& mesh = *system->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 18u);
    ASSERT_EQ(mesh.colors.size(), 18u);
    ASSERT_EQ(mesh.indices.size(), 18u);
    ASSERT_EQ(mesh.textureCoordinates.size(), 18u);
    // The last index is inclusive: 3 particles of 6 vertices give 18 indices, 0 to 17.
    EXPECT_EQ(mesh.GetRange(0).lastIndex, 17);
    EXPECT_TRUE(mesh.GetRange(0).transparent);
    // Indices count straight up, as no two corners share a vertex.
    EXPECT_EQ(mesh.indices[13], 13u);
    EXPECT_FLOAT_EQ(mesh.textureCoordinates[8].u, 1.0f); // particle 1, corner 2
    EXPECT_FLOAT_EQ(mesh.textureCoordinates[8].v, 1.0f);
    EXPECT_FLOAT_EQ(system->particleWidth, 4.0f);
    EXPECT_EQ(system->particles.size(), 3u);
}

TEST_F(ParticleSystemTest, QuadsFaceTheCameraScaledRotatedAndColoured)
{
    Core::Pointer<Engine::ParticleSystem> system = Make(2);
    // The values are position x, y, z, then width and height factors, rotation in degrees, and
    // red, green, blue and alpha.
    system->particles[0] = {1, 2, 0, 1, 1, 0, 0.5f, 0.25f, 1, 0.75f};
    system->particles[1] = {0, 0, 0, 2, 1, 90, 1, 1, 1, 1};

    // A camera turned 90 degrees about the view axis: the quads turn back.
    renderer->SetViewMatrix(Math::Matrix4::RotationZ(-90.0f) * Math::Matrix4::Translation(-7, 0, 0));
    system->Draw();
    const Engine::Mesh& mesh = *system->GetMesh();
    // Particle 0, size 1: half extents 2 x 2 texels, turned by +90 degrees.
    EXPECT_TRUE(Near(mesh.vertices[0], {1 + 2, 2 - 2, 0}));
    EXPECT_TRUE(Near(mesh.vertices[2], {1 - 2, 2 + 2, 0}));
    // Vertex 5 is the last of particle 0, so the colour has reached the end of its six vertices.
    EXPECT_FLOAT_EQ(mesh.colors[5].x, 0.5f);
    EXPECT_FLOAT_EQ(mesh.colors[5].w, 0.75f);
    // Particle 1, size (2, 1) and its own 90 degrees: half extents 4 x 2, 180 in all.
    EXPECT_TRUE(Near(mesh.vertices[6], {4, 2, 0}));
    EXPECT_TRUE(Near(mesh.vertices[8], {-4, -2, 0}));

    ASSERT_EQ(Queue().GetTransparentItems().size(), 1u);
    const Engine::RenderItem& item = Queue().GetTransparentItems()[0];
    EXPECT_EQ(item.mesh, system->GetMesh());
    EXPECT_EQ(item.range, 0);
    EXPECT_TRUE(item.particle);
    EXPECT_EQ(item.effect, Queue().GetParticleEffect());
    EXPECT_EQ(item.texture.Get(), texture.Get());
    EXPECT_FLOAT_EQ(item.color.x, 1.0f) << "the item stays white; particles colour their vertices";
    EXPECT_TRUE(SameMatrix(item.worldMatrix, Math::Matrix4::Translation(0, 0, -100)));
}

TEST_F(ParticleSystemTest, ZeroSizeParticlesCollapseAndWorldCoordinatesIgnoreTheParent)
{
    Core::Pointer<Engine::ParticleSystem> system = Make(1);
    system->particles[0] = {3, 4, 5, 0, 0, 30, 1, 1, 1, 1};
    system->SetUseLocalCoordinates(false);
    system->blendSource = 4;
    system->blendDestination = 1;
    system->Draw();
    // With size 0 the six corners fall on the particle's position whatever its rotation, yet the
    // item is still queued.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Near(system->GetMesh()->vertices[i], {3, 4, 5}));
    ASSERT_EQ(Queue().GetTransparentItems().size(), 1u);
    const Engine::RenderItem& item = Queue().GetTransparentItems()[0];
    // In world coordinates the item gets the identity matrix, so the group's -100 in z is not
    // applied.
    EXPECT_TRUE(SameMatrix(item.worldMatrix, Math::Matrix4()));
    EXPECT_EQ(item.blendSource, 4);
    EXPECT_EQ(item.blendDestination, 1);
}

TEST_F(ParticleSystemTest, ParticlesBeyondTheMeshAreNotWritten)
{
    Core::Pointer<Engine::ParticleSystem> system = Make(2);
    // The owner writes the list directly; a longer list must not reach past the mesh.
    system->particles.resize(50, {1, 1, 1, 1, 1, 0, 1, 1, 1, 1});
    system->Draw();
    // Two particles fit, so the mesh keeps 2 x 6 = 12 vertices although the list has 50 entries.
    EXPECT_EQ(system->GetMesh()->vertices.size(), 12u);
    EXPECT_EQ(Queue().GetTransparentItems().size(), 1u);
}

TEST_F(ParticleSystemTest, CullingHeadUpAndVisibility)
{
    Core::Pointer<Engine::ParticleSystem> system = Make(1);
    group->SetTransformation(Math::Matrix4::Translation(5000, 0, -100));
    // Draw culls by what the last update worked out, so the new position has to be carried down
    // first.
    scene->UpdateScene(0.0f);
    system->Draw();
    EXPECT_TRUE(Queue().GetTransparentItems().empty());

    // The system is still far off to the side, but in screen space it is not culled and goes to
    // the overlay list.
    system->screenSpace = true;
    system->Draw();
    ASSERT_EQ(Queue().GetOverlayItems().size(), 1u);
    EXPECT_TRUE(Queue().GetOverlayItems()[0].overlay);

    system->visible = false;
    // The overlay item from the previous Draw is still queued and would hide the result of the
    // next one.
    Queue().Clear();
    system->Draw();
    EXPECT_TRUE(Queue().GetOverlayItems().empty());
}

TEST(ParticleSystemNode, NullTextureDrawsNothingVisibleAndCloneCopies)
{
    Engine::ParticleSystem system(nullptr, 2);
    // Without a texture there is no size to take, so the width is 0.
    EXPECT_FLOAT_EQ(system.particleWidth, 0.0f);
    system.particles[1].sizeX = 3;
    system.SetUseLocalCoordinates(false);
    Core::Pointer<Engine::ParticleSystem> copy = static_cast<Engine::ParticleSystem*>(system.Clone());
    // The clone needs a mesh of its own, because Draw writes each system's particles into its
    // mesh.
    EXPECT_NE(copy->GetMesh().Get(), system.GetMesh().Get());
    EXPECT_EQ(copy->GetMesh()->vertices.size(), 12u);
    EXPECT_FLOAT_EQ(copy->particles[1].sizeX, 3.0f);
    EXPECT_FALSE(copy->GetUseLocalCoordinates());
    EXPECT_EQ(copy->GetCapacity(), 2);
}
