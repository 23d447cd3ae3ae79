// The play level's update in its heaviest phases, each a benchmark of its
// own: the grid just laid out (act 1), acts 3 and 4 with their spawn points
// under smoke, a time-trial objective with its spawn points, and the finale
// with its end spawn points released into 324 enemies under 81 smoke clouds.
//
// The game is the game's own, with its content, on the tests' harness
// (offscreen OpenGL, no sound device, the virtual clock). One iteration is
// one update of the frame without its drawing, timed step by step: the
// logic (the level's passes over its objects), the physics step, the
// collision update, the contacts (the physics post-collision pass) and the
// scene (node transforms and the scene graph's update). The counters give
// each step's milliseconds per update and the number of objects and live
// particles. Times are the main thread's processor time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/support/StoryPhases.h"
#include "collision/Collision_Engine.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "game/content/The_Varnok_MyLevelFactory.h"
#include "game/levels/The_Varnok_Level1.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/support/GameHarness.h"

namespace
{
constexpr float kFrame = 1.0f / 60.0f;
// Frames run before measuring: the smoke clouds fill up (3 s puffs) and the
// released enemies close in.
constexpr int kWarmUpFrames = 240;

// The main thread's processor time, in milliseconds: on a loaded machine
// it is steadier than the wall clock.
double Now()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

struct PlayLevel
{
    explicit PlayLevel(Bench::StoryPhase phase)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "no-such-backend", 0);
        game = &harness.Start(new MyGame(new MyLevelFactory(), Test::GameHarness::Settings(256, 192), 0));
        harness.RunFrames(3);
        Bench::ReachStoryPhase(harness, *game, phase);
        harness.RunFrames(kWarmUpFrames);
    }

    Test::GameHarness harness;
    MyGame* game = nullptr;
};

void MeasureUpdate(benchmark::State& state, Bench::StoryPhase phase)
{
    PlayLevel play(phase);
    MyGame& game = *play.game;
    Zemira::Level& level = *game.GetCurrentLevel();
    double logic = 0.0;
    double physics = 0.0;
    double collision = 0.0;
    double contacts = 0.0;
    double scene = 0.0;
    for (auto _ : state)
    {
        Bench::HoldView();
        const double start = Now();
        level.UpdateLayers(kFrame);
        level.PostUpdateLayers(kFrame);
        level.PrePhysicsLayers(kFrame);
        const double logicDone = Now();
        game.GetPhysicsEngine()->Update(kFrame);
        const double physicsDone = Now();
        game.GetCollisionEngine()->Update(kFrame);
        const double collisionDone = Now();
        game.PostCollision(kFrame);
        game.GetPhysicsEngine()->PostCollisionUpdate(kFrame);
        const double contactsDone = Now();
        level.UpdateTransforms();
        game.GetSceneGraph()->UpdateScene(kFrame);
        const double sceneDone = Now();
        Test::VirtualClock::AdvanceFrame();

        logic += logicDone - start;
        physics += physicsDone - logicDone;
        collision += collisionDone - physicsDone;
        contacts += contactsDone - collisionDone;
        scene += sceneDone - contactsDone;
    }
    const double n = static_cast<double>(state.iterations());
    const double total = logic + physics + collision + contacts + scene;
    state.counters["update_ms"] = total / n;
    state.counters["logic_ms"] = logic / n;
    state.counters["physics_ms"] = physics / n;
    state.counters["collision_ms"] = collision / n;
    state.counters["contacts_ms"] = contacts / n;
    state.counters["scene_ms"] = scene / n;

    std::vector<Zemira::GameObject*> objects;
    level.GetGameObjects(objects);
    double particles = 0.0;
    for (Zemira::GameObject* object : objects)
    {
        if (auto* system = dynamic_cast<Zemira::ParticleSystem*>(object))
            for (const Zemira::Particle& particle : system->GetParticles())
                particles += particle.alive ? 1.0 : 0.0;
    }
    std::vector<Zemira::GameObject*> enemies;
    level.GetGameObjectsByName("enemy", enemies);
    state.counters["objects"] = static_cast<double>(objects.size());
    state.counters["enemies"] = static_cast<double>(enemies.size());
    state.counters["particles"] = particles;
    double bodies = 0.0;
    for (const Core::Pointer<Physics2D::RigidBody>& body : game.GetPhysicsEngine()->GetRigidBodyList())
        bodies += body ? 1.0 : 0.0;
    state.counters["bodies"] = bodies;
}

void BM_Level1AfterAct1(benchmark::State& state)
{
    MeasureUpdate(state, Bench::StoryPhase::AfterAct1);
}
void BM_Level1Act3(benchmark::State& state)
{
    MeasureUpdate(state, Bench::StoryPhase::Act3);
}
void BM_Level1Act4(benchmark::State& state)
{
    MeasureUpdate(state, Bench::StoryPhase::Act4);
}
void BM_Level1TimeTrialObjective(benchmark::State& state)
{
    MeasureUpdate(state, Bench::StoryPhase::Objective);
}
void BM_Level1Finale(benchmark::State& state)
{
    MeasureUpdate(state, Bench::StoryPhase::Finale);
}
} // namespace

BENCHMARK(BM_Level1AfterAct1)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Level1Act3)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Level1Act4)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Level1TimeTrialObjective)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Level1Finale)->Unit(benchmark::kMillisecond)->Iterations(300);
