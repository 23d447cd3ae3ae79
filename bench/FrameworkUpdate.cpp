// The framework's frame: one Game::Update of a level of 200 game objects
// (sprite stand-ins, half of them with a rigid body and a collision circle,
// moving inside four static walls), and one FindObject lookup, per call.
// Headless on the offscreen OpenGL driver, without sound, on the tests'
// game harness.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "framework/loop/Zemira_FindObject.h"
#include "framework/loop/Zemira_Random.h"
#include "physics/Physics_PhysicsEngine.h"
#include "render/scene/Engine_Sprite.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace
{
constexpr int kObjects = 200;
constexpr float kFrame = 1.0f / 60.0f;

// A drawable object that turns a little every frame.
class Spinner : public Zemira::GameObject
{
public:
    Spinner() { GetSceneNode()->AddChild(new Engine::Sprite()); }
    void Update(float dt) override { SetRotationAngle(GetRotationAngle() + 30.0f * dt); }
};

// Layers of objects named "object<i>", the moving half with bodies.
void FillLevel(Zemira::Level& level, int layers)
{
    Zemira::Game& game = *Zemira::Game::GetInstance();
    Collision2D::CollisionActor* actor = FrameworkTest::MakeCircleActor(game, 6.0f);
    Zemira::RandomSeed(7);
    for (int l = 0; l < layers; ++l)
    {
        Zemira::Layer* layer = FrameworkTest::AddGridLayer(level);
        layer->AddStaticLineSegment({-400, -300}, {400, -300}, 0, 1);
        layer->AddStaticLineSegment({400, -300}, {400, 300}, 0, 2);
        layer->AddStaticLineSegment({400, 300}, {-400, 300}, 0, 3);
        layer->AddStaticLineSegment({-400, 300}, {-400, -300}, 0, 4);
    }
    for (int i = 0; i < kObjects; ++i)
    {
        Zemira::Layer* layer = level.GetLayer(static_cast<uint32_t>(i % layers));
        auto* object = new Spinner();
        object->SetName(Core::String("object") + std::to_string(i).c_str());
        object->SetPosition(Zemira::RandomPointBetween({-350, -250}, {350, 250}));
        if (i % 2 == 0)
        {
            FrameworkTest::AddActorCollision(*object, *layer, actor);
            object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
            object->SetVelocity(
                Math::Vector2D(Zemira::RandomFloat(-120, 120), Zemira::RandomFloat(-120, 120)));
        }
        layer->AddGameObject(object);
    }
}

// The harness with a game running the level, made once per benchmark.
struct Scene
{
    explicit Scene(int layers)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "no-such-backend", 0);
        auto* factory = new Test::TestLevelFactory();
        factory->AddLevel("bench", [layers](Zemira::Level& level) { FillLevel(level, layers); });
        game = &harness.Start(new Zemira::Game(factory, Test::GameHarness::Settings(640, 480), 0));
        harness.RunFrames(3);
    }
    Test::GameHarness harness{Test::GameHarness::Drawing::FullWindow};
    Zemira::Game* game = nullptr;
};

void BM_GameUpdate(benchmark::State& state)
{
    Scene scene(1);
    for (auto _ : state)
        scene.game->Update(kFrame);
    state.counters["objects"] = kObjects;
    state.counters["bodies"] = static_cast<double>(scene.game->GetPhysicsEngine()->GetRigidBodyList().size());
}
BENCHMARK(BM_GameUpdate)->Unit(benchmark::kMicrosecond);

// Lookups over three layers: a name in the last layer, and a name no layer holds.
void BM_FindObject(benchmark::State& state)
{
    Scene scene(3);
    const bool hit = state.range(0) != 0;
    const std::string name = hit ? "object" + std::to_string(kObjects - 1) : "nobody";
    for (auto _ : state)
        benchmark::DoNotOptimize(Zemira::FindObject<Spinner>(name));
    state.SetLabel(hit ? "found in the last layer" : "missing");
}
BENCHMARK(BM_FindObject)->Arg(1)->Arg(0);
} // namespace
