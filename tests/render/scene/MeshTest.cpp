/*
 * Checks Engine::Mesh through a recording renderer: a test fills the mesh's public lists, calls a
 * bind or draw method, then reads the logged calls by position and argument. The fixture builds a
 * new renderer and mesh for each test, so call positions count from an empty log unless a test
 * clears it midway. Clearing and cloning are checked on the lists themselves.
 */
#include <gtest/gtest.h>

#include "render/scene/Engine_Mesh.h"
#include "tests/support/RecordingRenderer.h"

namespace
{
class MeshTest : public ::testing::Test
{
protected:
    Core::Pointer<::Test::RecordingRenderer> renderer = new (__FILE__, __LINE__)::Test::RecordingRenderer();
    Core::Pointer<Engine::Mesh> mesh = new (__FILE__, __LINE__) Engine::Mesh();
};
} // namespace

TEST_F(MeshTest, BindArraysBindsWhatTheMeshHasAndNullsTheRest)
{
    mesh->AddVertex(Math::Vector3D(1, 2, 3));
    mesh->AddIndex(0);
    mesh->primitiveType = 5;
    mesh->BindArrays(*renderer);
    EXPECT_EQ(renderer->CallNames(),
              (std::vector<std::string>{"SetVertexArray", "SetIndexArray32", "SetNormalArray",
                                        "SetColorArray", "SetSecondaryColorArray",
                                        "SetTextureCoordinateArray", "SetPrimitiveType"}));
    EXPECT_EQ(renderer->calls[0].pointer, &mesh->vertices[0].x);
    EXPECT_EQ(renderer->calls[2].pointer, nullptr);
    EXPECT_EQ(renderer->calls[3].pointer, nullptr); // no colours: the current colour applies
    // Entry 6 is the last of the seven names above, SetPrimitiveType, so it carries the 5 set on
    // the mesh.
    EXPECT_EQ(renderer->calls[6].a, 5);

    // The second vertices win when present; an empty mesh leaves vertex and
    // index arrays as they were.
    renderer->ClearLog();
    mesh->secondVertices.push_back(Math::Vector3D());
    mesh->BindArrays(*renderer);
    EXPECT_EQ(renderer->calls[0].pointer, &mesh->secondVertices[0].x);
    renderer->ClearLog();
    Core::Pointer<Engine::Mesh> empty = new (__FILE__, __LINE__) Engine::Mesh();
    empty->BindArrays(*renderer);
    EXPECT_EQ(renderer->CountCalls("SetVertexArray"), 0u);
    EXPECT_EQ(renderer->CountCalls("SetIndexArray32"), 0u);
}

TEST_F(MeshTest, ClearKeepsStorage)
{
    for (int i = 0; i < 8; ++i)
    {
        mesh->AddVertex(Math::Vector3D());
        mesh->AddColor(Math::Vector4D());
        mesh->AddIndex(0);
    }
    mesh->AddRange({0, 7, -1, true});
    mesh->primitiveType = 1;
    const Math::Vector3D* storage = mesh->vertices.data();
    mesh->Clear();
    EXPECT_TRUE(mesh->vertices.empty());
    EXPECT_TRUE(mesh->ranges.empty());
    EXPECT_EQ(mesh->primitiveType, 1);
    for (int i = 0; i < 8; ++i)
        mesh->AddVertex(Math::Vector3D());
    // Eight vertices fit the capacity left by the first eight, so an unchanged data pointer shows
    // that Clear did not give the block up.
    EXPECT_EQ(mesh->vertices.data(), storage);
}

TEST_F(MeshTest, DrawsRangesByIndexAndIndexedRangesAsTriangleCounts)
{
    // Both ends of a range are inclusive: 0 to 35 is 36 indices, or 12 triangles. DrawRange passes
    // the two ends on, while DrawIndexedRange passes the triangle count.
    mesh->AddRange({0, 35, -1, true});
    mesh->AddRange({6, 11, -1, false});
    mesh->DrawRange(*renderer, 0);
    mesh->DrawRange(*renderer, 1);
    mesh->DrawIndexedRange(*renderer, 0);
    ASSERT_EQ(renderer->calls.size(), 3u);
    EXPECT_EQ(renderer->calls[0].a, 0);
    EXPECT_EQ(renderer->calls[0].b, 35);
    EXPECT_EQ(renderer->calls[1].a, 6);
    EXPECT_STREQ(renderer->calls[2].name, "DrawIndexedPrimitives");
    EXPECT_EQ(renderer->calls[2].c, 12);
}

TEST_F(MeshTest, CloneCopiesListsAndSharesEffects)
{
    mesh->AddVertex(Math::Vector3D(1, 2, 3));
    mesh->AddEffect(Renderer::Effect::CreateColorBlend());
    Core::Pointer<Engine::Mesh> copy = static_cast<Engine::Mesh*>(mesh->Clone());
    // Writing to the copy must leave the original's x at 1, which proves separate vertex lists,
    // while the effect pointers stay equal.
    copy->SetVertex(0, Math::Vector3D(4, 5, 6));
    EXPECT_EQ(mesh->vertices[0].x, 1.0f);
    EXPECT_EQ(copy->effects[0], mesh->effects[0]);
    EXPECT_NE(copy->GetSerial(), mesh->GetSerial());
}
