// The play level's worst case of particles: 81 smoke systems of 128
// particles (a disk emitter of radius 128, three-second spinning puffs) on a
// 9 x 9 grid, all in view. Per frame: the game's update (every system emits,
// moves and writes its records), and the update followed by drawing them
// through a camera on offscreen OpenGL (quads built, sorted and drawn).
// Without sound, on the tests' game harness.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "framework/loop/Zemira_Random.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/particles/Zemira_ShapeEmitters.h"
#include "render/renderer/Renderer_IRenderer.h"
#include "render/scene/Engine_Camera.h"
#include "render/scene/Engine_SceneGraph.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "render/scene/Engine_Viewport.h"
#include "tests/render/renderer/ImageFixtures.h"
#include "tests/support/GameHarness.h"

namespace
{
constexpr int kGrid = 9;
constexpr uint32_t kParticles = 128;
constexpr float kSpacing = 256.0f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A 64 x 64 soft puff, as the game's particle texture.
std::string WritePuff(const TestImages::TempFolder& folder)
{
    const std::string path = folder.Path("Particle_Texture.png");
    TestImages::WritePng(path, 64, 64, TestImages::SoftPuff(64));
    return path;
}

// The smoke of the play level's spawn points.
Zemira::ParticleSystem* MakeSmoke(const std::string& texture, float x, float y)
{
    auto* smoke = new Zemira::ParticleSystem(texture.c_str(), kParticles, 256.0f, Math::Vector2D(0, 0));
    smoke->SetEmitter(new Zemira::DiskEmitter(Math::Point2D(0, 0), 128));
    smoke->SetEmissionRate(64, 64);
    smoke->SetParticleStartingColor(Math::Vector4D(0.4f, 0.4f, 0.4f, 0.4f),
                                    Math::Vector4D(0.6f, 0.6f, 0.6f, 0.4f));
    smoke->SetParticleEndingColor(Math::Vector4D(0.4f, 0.4f, 0.4f, 0.1f),
                                  Math::Vector4D(0.6f, 0.6f, 0.6f, 0.1f));
    smoke->SetParticleLifeTime(3, 3);
    smoke->SetParticleSpeed(16, 5);
    smoke->SetParticleRotationSpeed(15, 20);
    smoke->SetParticleDirection(Zemira::ParticleSystem::kRandomSpin);
    smoke->SetParticleStartingScale(Math::Vector2D(3, 3), Math::Vector2D(3, 3));
    smoke->SetParticleEndingScale(Math::Vector2D(3, 3), Math::Vector2D(3, 3));
    smoke->SetZOrder(0.5f);
    smoke->SetPosition(x, y);
    // Running for a while: the pool is full.
    smoke->WarmUp(3.0f);
    return smoke;
}

struct Scene
{
    Scene()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "no-such-backend", 0);
        texture = WritePuff(folder);
        auto* factory = new Test::TestLevelFactory();
        factory->AddLevel("smoke",
                          [this](Zemira::Level& level)
                          {
                              auto* layer = new Zemira::Layer(0.0f);
                              level.AddLayer(layer);
                              Zemira::RandomSeed(3);
                              const float half = (kGrid - 1) * kSpacing / 2.0f;
                              for (int i = 0; i < kGrid * kGrid; ++i)
                                  layer->AddGameObject(MakeSmoke(texture, (i % kGrid) * kSpacing - half,
                                                                 (i / kGrid) * kSpacing - half));
                          });
        game = &harness.Start(new Zemira::Game(factory, Test::GameHarness::Settings(kWidth, kHeight), 0));
        harness.RunFrames(3);

        // A camera seeing the whole grid (about 2,300 units across).
        eye = new Engine::TransformationGroup();
        eye->SetTransformation(Math::Matrix4::Translation(0, 0, 1400));
        camera = new Engine::Camera(90.0f, 1.0f, 5000.0f);
        eye->AddChild(camera);
        game->GetSceneGraph()->AddChild(eye);
        viewport = new Engine::Viewport(0, 0, kWidth, kHeight, 0);
        glEnable(GL_TEXTURE_2D);
    }
    ~Scene() { game->GetSceneGraph()->RemoveChild(eye); }

    void Draw()
    {
        Engine::SceneGraph* scene = game->GetSceneGraph();
        scene->ClearWindow(Math::Vector4D(0, 0, 0, 1));
        scene->UpdateScene(kFrame);
        scene->viewportCount = 1;
        scene->viewportIndex = 0;
        scene->RenderView(camera, viewport);
        // Wait for the driver, so the frame's drawing is inside the time.
        glFinish();
    }

    TestImages::TempFolder folder;
    std::string texture;
    Test::GameHarness harness{Test::GameHarness::Drawing::FullWindow};
    Zemira::Game* game = nullptr;
    Core::Pointer<Engine::TransformationGroup> eye;
    Core::Pointer<Engine::Camera> camera;
    Core::Pointer<Engine::Viewport> viewport;
};

void BM_SmokeUpdate(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.game->Update(kFrame);
    state.counters["systems"] = kGrid * kGrid;
    state.counters["particles"] = kGrid * kGrid * kParticles;
}
BENCHMARK(BM_SmokeUpdate)->Unit(benchmark::kMicrosecond);

void BM_SmokeUpdateAndDraw(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        scene.game->Update(kFrame);
        scene.Draw();
    }
    state.counters["systems"] = kGrid * kGrid;
    state.counters["particles"] = kGrid * kGrid * kParticles;
}
BENCHMARK(BM_SmokeUpdateAndDraw)->Unit(benchmark::kMillisecond);
} // namespace
