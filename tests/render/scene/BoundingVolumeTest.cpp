/*
 * Checks the box the engine keeps around an object and the translucent mesh that displays it. A
 * volume keeps a local box, and Transform derives from it the box that GetBox returns. Tests pick
 * single corners by index and so depend on the corner order that Cube writes out: corner 0 is high
 * on all three axes, corner 6 low on all three.
 */
#include <gtest/gtest.h>

#include "foundation/core/Core_Random.h"
#include "render/scene/Engine_BoundingVolume.h"

namespace
{
// Corners 0 to 3 go round the top face and 4 to 7 round the bottom, with corner k + 4 directly
// below corner k. Corner 1, for example, is low x, high y, high z.
Math::BoundingBox Cube(float low, float high)
{
    Math::BoundingBox box;
    for (int k = 0; k < 8; ++k)
    {
        const bool maxX = k == 0 || k == 3 || k == 4 || k == 7;
        const bool maxY = k < 4;
        const bool front = k == 0 || k == 1 || k == 4 || k == 5;
        box.corners[k] = Math::Vector3D(maxX ? high : low, maxY ? high : low, front ? high : low);
    }
    return box;
}

void ExpectCorners(const Math::BoundingBox& actual, const Math::BoundingBox& expected)
{
    for (int k = 0; k < 8; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(actual.corners[k].x, expected.corners[k].x);
        EXPECT_FLOAT_EQ(actual.corners[k].y, expected.corners[k].y);
        EXPECT_FLOAT_EQ(actual.corners[k].z, expected.corners[k].z);
    }
}
} // namespace

TEST(BoundingVolumeTest, NewVolumeIsTheFiveCubeAndMovesWithItsMatrix)
{
    Engine::BoundingVolume volume;
    ExpectCorners(volume.GetBox(), Cube(-5, 5));
    volume.Transform(Math::Matrix4::Translation(10, 0, 0));
    EXPECT_FLOAT_EQ(volume.GetBox().corners[6].x, 5.0f);
    EXPECT_FLOAT_EQ(volume.GetBox().corners[0].x, 15.0f);
    // The local box is untouched, so transforming again does not accumulate.
    volume.Transform(Math::Matrix4::Translation(10, 0, 0));
    EXPECT_FLOAT_EQ(volume.GetBox().corners[0].x, 15.0f);
}

TEST(BoundingVolumeTest, SetBoxThenIdentityKeepsTheBoxAndRefreshesTheMesh)
{
    Engine::BoundingVolume volume;
    volume.SetBox(Cube(1, 2));
    volume.Transform(Math::Matrix4());
    ExpectCorners(volume.GetBox(), Cube(1, 2));
    EXPECT_FLOAT_EQ(volume.GetMesh()->vertices[6].x, 1.0f);
    EXPECT_FLOAT_EQ(volume.GetMesh()->vertices[0].z, 2.0f);
}

TEST(BoundingVolumeTest, MergeEnclosesBothBoxes)
{
    Engine::BoundingVolume a;
    Engine::BoundingVolume b;
    b.Transform(Math::Matrix4::Translation(0, 20, 0));
    a.Merge(b);
    // In y, a spans -5 to 5 and b spans 15 to 25; the merged box runs from -5 to 25, gap included.
    EXPECT_FLOAT_EQ(a.GetBox().corners[0].y, 25.0f);
    EXPECT_FLOAT_EQ(a.GetBox().corners[6].y, -5.0f);
}

TEST(BoundingVolumeTest, MeshIsATranslucentBoxInColoursFromTheEngineGenerator)
{
    Core::SetRandomState(12345);
    // Six numbers for two volumes and one more: after the state is wound back, the next draw
    // equals the seventh only if the volumes took exactly six.
    int32_t draws[7];
    for (int32_t& draw : draws)
        draw = Core::RandomNext();
    Core::SetRandomState(12345);
    Engine::BoundingVolume first;
    Engine::BoundingVolume second;
    // Three draws each, in R, G, B order.
    EXPECT_EQ(Core::RandomNext(), draws[6]);

    const auto& mesh = *first.GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 8u);
    ASSERT_EQ(mesh.colors.size(), 8u);
    ASSERT_EQ(mesh.indices.size(), 36u);
    ASSERT_EQ(mesh.ranges.size(), 1u);
    // The index is inclusive: six faces of two triangles make 36 indices, 0 to 35.
    EXPECT_EQ(mesh.ranges[0].lastIndex, 35);
    EXPECT_TRUE(mesh.ranges[0].transparent);
    EXPECT_EQ(mesh.colors[7].x, static_cast<float>(draws[0] / 32767.0));
    EXPECT_EQ(mesh.colors[7].y, static_cast<float>(draws[1] / 32767.0));
    EXPECT_EQ(mesh.colors[7].z, static_cast<float>(draws[2] / 32767.0));
    EXPECT_EQ(mesh.colors[7].w, 0.5f);
    EXPECT_EQ(second.GetMesh()->colors[0].x, static_cast<float>(draws[3] / 32767.0));

    // A copy gets its own mesh.
    Engine::BoundingVolume copy(first);
    EXPECT_NE(copy.GetMesh(), first.GetMesh());
    EXPECT_EQ(copy.GetMesh()->colors[0].x, mesh.colors[0].x);
}
