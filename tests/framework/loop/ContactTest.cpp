#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/framework/support/FrameworkTestSupport.h"

using FrameworkTest::Journal;
using FrameworkTest::ProbeGame;
using FrameworkTest::ProbeObject;

namespace
{
constexpr float kRadius = 5.0f;
constexpr float kWallX = 50.0f;

// A round body: one collision circle (user id 1) tested by geometry, also
// at rest (so a body resting against a wall keeps its contact), and a rigid
// body of mass 1.
ProbeObject* MakeBall(Zemira::Game& game, Zemira::Layer& layer, const char* name,
                      const Math::Point2D& position, bool withBody = true)
{
    auto* ball = new ProbeObject(nullptr, name);
    ball->SetPosition(position);
    FrameworkTest::AddActorCollision(*ball, layer, FrameworkTest::MakeCircleActor(game, kRadius), true);
    if (withBody)
        ball->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
    layer.AddGameObject(ball);
    return ball;
}

// A level with one layer whose wall (a static segment facing -x at x = 50)
// comes from a static collision text, and a ball at the origin pushed
// towards it by a constant force.
class WallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One file per test and process: tests run in parallel.
        path = ::testing::TempDir() + "wall_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(getpid()) + ".txt";
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "Segments 1\n%g,-100,%g,100,0,42\nCircles 0\n", kWallX, kWallX);
        std::fclose(file);

        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel(
            "wall",
            [this](Zemira::Level& level)
            {
                Zemira::Layer* layer = FrameworkTest::AddGridLayer(level);
                layer->ReadInformation_StaticCollision(path.c_str());
                ball = MakeBall(*game, *layer, "ball", Math::Point2D(0, 0));
                ball->AddForce(new Physics2D::ConstantForce(Math::Vector2D(200, 0), 1000.0f));
                ball->onUpdate = [this](ProbeObject& self)
                {
                    touched = touched || self.GetCollisionData().GetNumberOfCollidedLineSegments() > 0;
                    farthest = std::max(farthest, self.GetPositionX());
                    Math::Vector2D velocity;
                    self.GetVelocity(velocity);
                    track.push_back({self.GetPositionX(), velocity.x,
                                     self.GetCollisionData().GetNumberOfCollidedLineSegments() > 0});
                };
            });
        game = &harness.Start(new ProbeGame(factory, &journal));
    }
    void TearDown() override { std::remove(path.c_str()); }

    Journal journal;
    ::Test::GameHarness harness;
    std::string path;
    ProbeGame* game = nullptr;
    ProbeObject* ball = nullptr;
    bool touched = false;
    float farthest = -1e9f;
    // Per update: position, velocity along x, whether the wall was reported.
    struct Sample
    {
        float x, vx;
        bool touching;
    };
    std::vector<Sample> track;
};

TEST_F(WallTest, ABodyPushedIntoAWallStopsThere)
{
    std::vector<std::pair<float, float>> offered;
    game->filter =
        [&offered](Zemira::GameObject* a, Zemira::GameObject* b, float* restitution, float* friction)
    {
        EXPECT_EQ(b, nullptr) << "the wall is static geometry";
        EXPECT_EQ(a->GetName(), "ball");
        offered.emplace_back(*restitution, *friction);
        return true;
    };
    int framesWithContacts = 0;
    for (int frame = 0; frame < 240; ++frame)
    {
        harness.RunFrame();
        for (const Core::Pointer<Physics2D::Contact>& contact : game->GetPhysicsEngine()->GetContactList())
        {
            EXPECT_EQ(contact->GetRestitution(), 0.3f);
            EXPECT_EQ(contact->GetFriction(), 0.5f);
            EXPECT_FALSE(contact->IsBothDynamic());
            EXPECT_EQ(contact->GetBody2(), game->GetPhysicsEngine()->GetOwnStaticBody());
        }
        framesWithContacts += game->GetPhysicsEngine()->GetContactList().empty() ? 0 : 1;
    }
    ASSERT_TRUE(touched);
    EXPECT_GT(framesWithContacts, 0);
    // Contacts are asked for after the game's post-collision hook.
    const auto firstFilter = std::find(journal.begin(), journal.end(), "game:FilterContact");
    ASSERT_NE(firstFilter, journal.end());
    EXPECT_EQ(*(firstFilter - 1), "game:PostCollision");
    ASSERT_FALSE(offered.empty());
    for (const auto& [restitution, friction] : offered)
    {
        EXPECT_EQ(restitution, 0.3f);
        EXPECT_EQ(friction, 0.5f);
    }
    EXPECT_LE(farthest, kWallX - kRadius + 0.01f) << "never into the wall";

    // The first impact sends it back at 0.3 of its speed.
    size_t impact = 0;
    while (impact < track.size() && !track[impact].touching)
        ++impact;
    ASSERT_LT(impact + 1, track.size());
    EXPECT_NEAR(track[impact + 1].vx, -0.3f * track[impact].vx, 0.02f * track[impact].vx);

    // Then it settles against the wall: the last second holds it there,
    // moving at a few hundredths of its impact speed at most.
    for (size_t i = track.size() - 60; i < track.size(); ++i)
    {
        EXPECT_NEAR(track[i].x, kWallX - kRadius, 0.05f) << "update " << i;
        EXPECT_LT(std::fabs(track[i].vx), 0.03f * track[impact].vx) << "update " << i;
    }
}

TEST_F(WallTest, AFilterThatRefusesLetsTheBodyPassWhileTheTouchIsStillReported)
{
    game->filter = [](Zemira::GameObject*, Zemira::GameObject*, float*, float*) { return false; };
    harness.RunFrames(240);
    EXPECT_TRUE(touched) << "the collision results still report the wall";
    EXPECT_GT(ball->GetPositionX(), kWallX + 20.0f);
    EXPECT_GT(game->filterCalls, 0);
}

// Two balls in one layer: the first at the origin, the second at (30, 0).
struct Pair
{
    explicit Pair(bool withBodies)
    {
        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel("pair",
                          [this, withBodies](Zemira::Level& level)
                          {
                              Zemira::Layer* layer = FrameworkTest::AddGridLayer(level);
                              first = MakeBall(*game, *layer, "first", Math::Point2D(0, 0), withBodies);
                              second = MakeBall(*game, *layer, "second", Math::Point2D(30, 0), withBodies);
                          });
        game = &harness.Start(new ProbeGame(factory, &journal));
    }
    Journal journal;
    ::Test::GameHarness harness;
    ProbeGame* game = nullptr;
    ProbeObject* first = nullptr;
    ProbeObject* second = nullptr;
};

// Two balls meet: with the default filter both are pushed apart; a one-way
// contact pushes only the first object, so the second is never moved by it.
TEST(ContactPairTest, AOneWayContactPushesOnlyTheFirstObject)
{
    for (const bool oneWay : {false, true})
    {
        Pair pair(true);
        pair.harness.RunFrames(1);
        pair.first->SetVelocity(Math::Vector2D(120, 0));
        int pairs = 0;
        pair.game->filter = [&](Zemira::GameObject* a, Zemira::GameObject* b, float*, float*)
        {
            if (!b)
                return true;
            ++pairs;
            if (!oneWay)
                return true;
            // The mover's side acts on the mover alone; the target's side is refused.
            if (a == pair.first)
            {
                Zemira::Game::SetOneWayCollision(true);
                return true;
            }
            return false;
        };
        pair.harness.RunFrames(60);
        EXPECT_GT(pairs, 0) << "one-way " << oneWay;
        if (oneWay)
        {
            EXPECT_FLOAT_EQ(pair.second->GetPositionX(), 30.0f) << "nothing pushed the target";
            EXPECT_LT(pair.first->GetPositionX(), 30.0f - 2 * kRadius + 0.5f) << "the mover stopped at it";
        }
        else
        {
            EXPECT_GT(pair.second->GetPositionX(), 30.5f) << "the target was pushed";
        }
    }
}

// The collision view of a touching pair names the other object and its shapes.
TEST(ContactPairTest, TheCollisionViewNamesTheOtherObjectAndItsShapes)
{
    Pair pair(false);
    pair.harness.RunFrames(3);
    EXPECT_FALSE(pair.first->ObjectInCollision());
    // Overlapping the first ball, reported after the next collision update.
    pair.second->SetPosition(8, 0);
    pair.harness.RunFrames(1);
    const Zemira::CollisionData view = pair.first->GetCollisionData();
    ASSERT_EQ(view.GetNumberOfCollidedSprites(true), 1);
    EXPECT_EQ(view.GetCollidedSprite(0, true), pair.second);
    EXPECT_TRUE(view.IsCollidedWithSprite("second", true));
    EXPECT_FALSE(view.IsCollidedWithSprite("Second", true)) << "names compare exactly";
    EXPECT_TRUE(view.IsCollidedWithSpriteCircle(1));
    EXPECT_FALSE(view.IsCollidedWithSpriteCircle(2));
    EXPECT_TRUE(view.IsMyCircleCollided(1));
    EXPECT_TRUE(pair.first->ObjectInCollision());
    EXPECT_NE(pair.first->GetCollisionObject(), nullptr);
    EXPECT_EQ(pair.first->GetTileMapCollisionObject(), nullptr);
}
} // namespace
