#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/scene/Engine_SceneGraph.h"
#include "tests/support/RecordingRenderer.h"

namespace SceneTest
{
// A leaf that hands the queue a copy of its item whenever it is drawn, as
// the engine's drawables do.
class ItemNode : public Engine::Node
{
public:
    explicit ItemNode(const Engine::RenderItem& item) : item(item) {}
    void Render(const Math::Frustum&) override { Draw(); }
    void RenderTree() override { Draw(); }
    void Draw() override
    {
        ++drawCount;
        Engine::RenderItem copy = item;
        Engine::RenderQueue::GetInstance()->Add(copy);
    }
    Engine::RenderItem item;
    int drawCount = 0;
};

// A texture without OpenGL, telling tests apart by its name.
class FakeTexture : public Renderer::ITexture
{
public:
    int32_t GetWidth() const override { return 4; }
    int32_t GetHeight() const override { return 4; }
    int32_t GetFormat() const override { return 0; }
    int32_t GetType() const override { return 1; }
    uint32_t GetHandle() const override { return 0; }
    void Reload() override {}
    void ReleaseTexture() override {}
    bool HasMipmaps() const override { return false; }
    const Core::String& GetFileName() const override { return name; }
    Core::String name;
};

// A mesh with one range of the given transparency over a triangle.
inline Core::Pointer<Engine::Mesh> MakeTriangleMesh(bool transparent, int ranges = 1)
{
    Core::Pointer<Engine::Mesh> mesh = new (__FILE__, __LINE__) Engine::Mesh();
    mesh->AddVertex(Math::Vector3D(0, 0, 0));
    mesh->AddVertex(Math::Vector3D(1, 0, 0));
    mesh->AddVertex(Math::Vector3D(0, 1, 0));
    for (uint32_t i = 0; i < 3; ++i)
        mesh->AddIndex(i);
    for (int i = 0; i < ranges; ++i)
        mesh->AddRange({0, 2, -1, transparent});
    return mesh;
}

// An effect with one technique holding one empty pass.
inline Core::Pointer<Renderer::Effect> MakeEffect(bool transparent)
{
    Core::Pointer<Renderer::Effect> effect = Renderer::Effect::CreateTextureReplace();
    effect->transparent = transparent;
    return effect;
}

// An item told apart from the others by the red channel of its colour.
inline Engine::RenderItem MakeItem(float id)
{
    Engine::RenderItem item;
    item.color = Math::Vector4D(id, 0, 0, 1);
    return item;
}

// The ids of the items drawn, in order.
inline std::vector<float> DrawnIds(const ::Test::RecordingRenderer& renderer)
{
    std::vector<float> ids;
    for (const auto& draw : renderer.draws)
        ids.push_back(draw.color.x);
    return ids;
}

inline bool SameMatrix(const Math::Matrix4& a, const Math::Matrix4& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.m[i] - b.m[i]) > tolerance)
            return false;
    return true;
}

inline bool Near(const Math::Vector3D& a, const Math::Vector3D& b, float tolerance = 1e-4f)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.z - b.z) <= tolerance;
}

// A recording renderer of 640 x 480 and a scene graph on it with one viewport.
class SceneFixture : public ::testing::Test
{
protected:
    SceneFixture()
        : renderer(new (__FILE__, __LINE__)::Test::RecordingRenderer(640, 480)),
          scene(new (__FILE__, __LINE__) Engine::SceneGraph(renderer.Get()))
    {
        scene->viewportCount = 1;
        scene->viewportIndex = 0;
    }

    Engine::RenderQueue& Queue() { return *Engine::RenderQueue::GetInstance(); }

    Core::Pointer<::Test::RecordingRenderer> renderer;
    Core::Pointer<Engine::SceneGraph> scene;
};
} // namespace SceneTest
