#include <gtest/gtest.h>

#include <cmath>

#include "physics/Physics_ConstantForce.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace Physics2D;

namespace
{
// The framework's side of the scene: a game object that copies the body's
// pose and writes it back by id (so the position pass lasts), and a collision
// test against the ground plane y = 0 that reports touching and overlapping
// circles as contacts with the world.
struct Ball
{
    PhysicsEngine* engine = nullptr;
    uint32_t id = 0;
    float radius = 0.5f;
    Math::Point2D position;
    float angle = 0.0f;
};

void WriteBack(RigidBody* body, void* data)
{
    Ball* ball = static_cast<Ball*>(data);
    ball->position = body->GetPosition();
    ball->angle = body->GetOrientation();
    ball->engine->SetRigidBodyPosition(ball->id, ball->position);
    ball->engine->SetRigidBodyOrientation(ball->id, ball->angle);
}

void GroundContacts(PhysicsEngine* engine, void* data)
{
    Ball* ball = static_cast<Ball*>(data);
    const float gap = ball->position.y - ball->radius;
    if (gap > 0.001f)
        return;
    const float depth = gap < 0.0f ? -gap : 0.0f;
    engine->AddContact(ball->id, 0,
                       new (__FILE__, __LINE__)
                           Contact(Math::Point2D(ball->position.x, gap < 0.0f ? gap : 0.0f),
                                   Math::Vector2D(0.0f, 1.0f), ball->position, Math::Point2D(), depth, 0.3f,
                                   0.5f, false));
}

class RestingScenario : public PhysicsTest::PhysicsFixture
{
};
} // namespace

TEST_F(RestingScenario, BodyPushedIntoThePlaneStaysOnItAndComesToRest)
{
    // The game's settings: scale 15, accuracy 150, 60 frames per second, a
    // body of mass 1 and no inertia, pushed like the player every frame.
    Core::Pointer<PhysicsEngine> engine = new (__FILE__, __LINE__) PhysicsEngine();
    engine->SetAccuracy(150);
    PhysicsEngine::SetScale(15.0f);
    Ball ball;
    ball.engine = engine.Get();
    ball.position = Math::Point2D(0.0f, 2.0f);
    Core::Pointer<RigidBody> body = new (__FILE__, __LINE__)
        RigidBody(MassProperties(1.0f, 0.0f, Math::Point2D()), 0, &WriteBack, &WriteBack, &ball);
    body->SetPosition(ball.position);
    ball.id = engine->AddRigidBody(body.Get());
    engine->SetContactListUpdate(&GroundContacts);
    engine->SetContactListUpdateData(&ball);

    const float frame = 1.0f / 60.0f;
    float deepest = 0.0f;
    Math::Point2D settled;
    for (int i = 0; i < 300; ++i)
    {
        // Down and a little sideways: friction must hold the sideways part.
        engine->AddRigidBodyForce(ball.id, new (__FILE__, __LINE__)
                                               ConstantForce(Math::Vector2D(0.2f, -1.0f), 0.011764706f));
        engine->Update(frame);
        engine->PostCollisionUpdate(frame);
        deepest = std::max(deepest, ball.radius - ball.position.y);
        if (i == 250)
            settled = ball.position;
    }
    EXPECT_LE(deepest, 0.005f);
    EXPECT_GE(ball.position.y, ball.radius - 0.005f);
    EXPECT_LE(ball.position.y, ball.radius + 0.005f);
    // At rest: nothing moved over the last 50 frames.
    Math::Vector2D velocity;
    engine->GetRigidBodyVelocity(ball.id, velocity);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-3f);
    EXPECT_NEAR(ball.position.x, settled.x, 1e-3f);
    EXPECT_NEAR(ball.position.y, settled.y, 1e-3f);
    EXPECT_EQ(ball.angle, 0.0f);
}
