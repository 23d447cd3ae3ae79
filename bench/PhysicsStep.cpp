// One physics frame (Update, then PostCollisionUpdate with the frame's
// contacts) of bodies resting on a static plane, at the game's settings:
// scale 15, accuracy 150, 60 frames per second, bodies of mass 1 and no
// inertia pressed onto the plane by a permanent force, contacts with restitution 0.3 and
// friction 0.5. When Box2D's development package is installed, the same
// scene also runs in Box2D with its usual 8 velocity and 3 position
// iterations, so the two can be compared in one run.
#include <benchmark/benchmark.h>

#include <vector>

#include "physics/Physics_Contact.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_PhysicsEngine.h"

#if defined(ENGINE_BENCH_BOX2D)
#include <box2d/box2d.h>
#endif

namespace
{
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRadius = 0.5f;
constexpr float kSpacing = 2.0f;
// A pressing force of 1 per unit mass (15 after scaling), of the order of the
// game's movement force: with the full weight of 9.8 x 15 the restitution of
// 0.3 keeps the bodies hopping above the contact tolerance for ever.
constexpr float kGravity = 1.0f;
constexpr float kScale = 15.0f;

// The framework's part: bodies write their pose back by id, and the contact
// callback reports every circle touching the plane y = 0.
struct Scene
{
    Core::Pointer<Physics2D::PhysicsEngine> engine;
    std::vector<uint32_t> ids;
    std::vector<Math::Point2D> positions;
};

struct Owner
{
    Scene* scene;
    size_t index;
};

void WriteBack(Physics2D::RigidBody* body, void* data)
{
    Owner* owner = static_cast<Owner*>(data);
    Scene* scene = owner->scene;
    scene->positions[owner->index] = body->GetPosition();
    if (owner->index < scene->ids.size())
    {
        scene->engine->SetRigidBodyPosition(scene->ids[owner->index], body->GetPosition());
        scene->engine->SetRigidBodyOrientation(scene->ids[owner->index], body->GetOrientation());
    }
}

void GroundContacts(Physics2D::PhysicsEngine* engine, void* data)
{
    Scene* scene = static_cast<Scene*>(data);
    for (size_t i = 0; i < scene->ids.size(); ++i)
    {
        const Math::Point2D& position = scene->positions[i];
        const float gap = position.y - kRadius;
        if (gap > 0.001f)
            continue;
        engine->AddContact(scene->ids[i], 0,
                           new (__FILE__, __LINE__) Physics2D::Contact(
                               Math::Point2D(position.x, gap < 0.0f ? gap : 0.0f), Math::Vector2D(0.0f, 1.0f),
                               position, Math::Point2D(), gap < 0.0f ? -gap : 0.0f, 0.3f, 0.5f, false));
    }
}

void EngineFrame(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    Scene scene;
    scene.engine = new (__FILE__, __LINE__) Physics2D::PhysicsEngine();
    scene.engine->SetAccuracy(150);
    Physics2D::PhysicsEngine::SetScale(kScale);
    scene.engine->SetContactListUpdate(&GroundContacts);
    scene.engine->SetContactListUpdateData(&scene);
    scene.positions.resize(count);
    std::vector<Owner> owners(count);
    for (size_t i = 0; i < count; ++i)
    {
        owners[i] = Owner{&scene, i};
        Physics2D::RigidBody* body = new (__FILE__, __LINE__) Physics2D::RigidBody(
            Physics2D::MassProperties(1.0f, 0.0f, Math::Point2D()), 0, &WriteBack, &WriteBack, &owners[i]);
        scene.positions[i] = Math::Point2D(kSpacing * static_cast<float>(i), kRadius);
        body->SetPosition(scene.positions[i]);
        body->AddForce(new (__FILE__, __LINE__)
                           Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), kGravity));
        scene.ids.push_back(scene.engine->AddRigidBody(body));
    }
    // Settle: the contact list fills up with retained contacts.
    for (int i = 0; i < 120; ++i)
    {
        scene.engine->Update(kFrame);
        scene.engine->PostCollisionUpdate(kFrame);
    }
    for (auto _ : state)
    {
        scene.engine->Update(kFrame);
        scene.engine->PostCollisionUpdate(kFrame);
    }
    float lowest = kRadius;
    for (const Math::Point2D& p : scene.positions)
        lowest = std::min(lowest, p.y);
    state.counters["contacts"] = static_cast<double>(scene.engine->GetContactList().size());
    state.counters["depth"] = kRadius - lowest;
    scene.engine->Reset();
    Physics2D::PhysicsEngine::SetScale(1.0f);
}
BENCHMARK(EngineFrame)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Retention's worst case: 500 old contacts on one body, then 100 new ones of
// that body, every frame.
void RetentionWorstCase(benchmark::State& state)
{
    Core::Pointer<Physics2D::PhysicsEngine> engine = new (__FILE__, __LINE__) Physics2D::PhysicsEngine();
    engine->SetAccuracy(150);
    Physics2D::RigidBody* body = new (__FILE__, __LINE__) Physics2D::RigidBody(
        Physics2D::MassProperties(1.0f, 0.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr);
    const uint32_t id = engine->AddRigidBody(body);
    struct Plan
    {
        uint32_t id;
        int count;
    } plan{id, 500};
    engine->SetContactListUpdateData(&plan);
    engine->SetContactListUpdate(
        [](Physics2D::PhysicsEngine* physics, void* data)
        {
            Plan* p = static_cast<Plan*>(data);
            for (int i = 0; i < p->count; ++i)
                physics->AddContact(p->id, 0,
                                    new (__FILE__, __LINE__) Physics2D::Contact(
                                        Math::Point2D(), Math::Vector2D(0.0f, 1.0f), Math::Point2D(),
                                        Math::Point2D(), 0.0f, 0.3f, 0.5f, false));
        });
    for (auto _ : state)
    {
        state.PauseTiming();
        plan.count = 500;
        engine->PostCollisionUpdate(kFrame);
        plan.count = 100;
        state.ResumeTiming();
        engine->PostCollisionUpdate(kFrame);
    }
}
BENCHMARK(RetentionWorstCase)->Unit(benchmark::kMicrosecond);

// A one-row link between two bodies, standing in for a joint kind.
class Link : public Physics2D::Joint
{
public:
    Link() { baseRows = 1; }
    void FillRows() override
    {
        rowView.SetJacobian(0, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f);
        rowView.SetBounds(0, Physics2D::PhysicsEngine::GetMinusInfinity(),
                          Physics2D::PhysicsEngine::GetPlusInfinity());
    }
};

// The position pass's joint flood at its worst: a chain of 200 joints listed
// from the far end, with the frame's only contact on the near end, so that
// every newly reached body restarts the scan of the joint list.
void JointChainFlood(benchmark::State& state)
{
    Core::Pointer<Physics2D::PhysicsEngine> engine = new (__FILE__, __LINE__) Physics2D::PhysicsEngine();
    engine->SetAccuracy(150);
    std::vector<uint32_t> ids;
    for (int i = 0; i <= 200; ++i)
        ids.push_back(engine->AddRigidBody(new (__FILE__, __LINE__) Physics2D::RigidBody(
            Physics2D::MassProperties(1.0f, 0.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr)));
    for (int i = 199; i >= 0; --i)
        engine->AddJoint(ids[i], ids[i + 1], new (__FILE__, __LINE__) Link());
    static uint32_t end;
    end = ids[200];
    engine->SetContactListUpdate(
        [](Physics2D::PhysicsEngine* physics, void*)
        {
            physics->AddContact(end, 0,
                                new (__FILE__, __LINE__) Physics2D::Contact(
                                    Math::Point2D(), Math::Vector2D(0.0f, 1.0f), Math::Point2D(),
                                    Math::Point2D(), 0.0f, 0.3f, 0.5f, false));
        });
    for (auto _ : state)
        engine->PostCollisionUpdate(kFrame);
    state.counters["constraints"] = static_cast<double>(engine->GetActiveConstraints().size());
}
BENCHMARK(JointChainFlood)->Unit(benchmark::kMicrosecond);

#if defined(ENGINE_BENCH_BOX2D)
// The same resting scene in Box2D: circles of mass 1 on a static edge, the
// scaled weight as gravity, one step of 1/60 s with 8 velocity and 3
// position iterations, sleeping off (Box2D's step includes its own collision
// detection).
void Box2DFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0.0f, -kGravity * kScale));
    // The engine has no sleeping: every body is stepped every frame.
    world.SetAllowSleeping(false);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-10.0f, 0.0f), b2Vec2(kSpacing * static_cast<float>(count) + 10.0f, 0.0f));
    ground->CreateFixture(&edge, 0.0f);

    b2CircleShape circle;
    circle.m_radius = kRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f / (b2_pi * kRadius * kRadius);
    fixture.friction = 0.5f;
    fixture.restitution = 0.3f;
    for (int i = 0; i < count; ++i)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true; // no inertia, like the game's bodies
        def.position.Set(kSpacing * static_cast<float>(i), kRadius);
        world.CreateBody(&def)->CreateFixture(&fixture);
    }
    for (int i = 0; i < 120; ++i)
        world.Step(kFrame, 8, 3);
    for (auto _ : state)
        world.Step(kFrame, 8, 3);
    state.counters["contacts"] = static_cast<double>(world.GetContactCount());
}
BENCHMARK(Box2DFrame)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
#endif
} // namespace
