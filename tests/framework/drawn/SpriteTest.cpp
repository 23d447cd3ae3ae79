#include <gtest/gtest.h>

#include "collision/Collision_DynamicObject.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "tests/framework/drawn/SpriteTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

using DrawnTest::DrawnLevel;

namespace
{
// The sprite compares before it forwards: the node's own setters would
// restart the frame time (frame, with force) or rewind to frame 0
// (animation, with force), which the sprite never asks for the current
// frame or animation.
TEST(SpriteTest, RepeatingTheCurrentAnimationOrFrameDoesNothingEvenWithForce)
{
    DrawnLevel scene;
    Zemira::Sprite sprite(DrawnTest::WalkAndJump(scene.folder));
    Engine::Sprite& node = *sprite.GetNode();
    EXPECT_FALSE(node.IsPlaying()) << "nothing is started";
    EXPECT_EQ(sprite.GetAnimationsCount(), 2u);

    sprite.SetCurrentFrameIndex(1, false);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 1u);
    node.frameTime = 0.125f;
    sprite.SetCurrentFrameIndex(1, true);
    EXPECT_EQ(node.frameTime, 0.125f) << "the current frame asked for again";
    sprite.SetCurrentAnimationIndex(0, true);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 1u) << "the current animation asked for again";
    EXPECT_EQ(node.frameTime, 0.125f);

    // Indices that name nothing are ignored by the node.
    sprite.SetCurrentFrameIndex(3, true);
    sprite.SetCurrentAnimationIndex(2, true);
    EXPECT_EQ(sprite.GetCurrentAnimationIndex(), 0u);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 1u);

    // Another animation starts at its first frame; another frame afresh.
    sprite.SetCurrentAnimationIndex(1, false);
    EXPECT_EQ(sprite.GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 0u);
    node.frameTime = 0.3f;
    sprite.SetCurrentFrameIndex(1, false);
    EXPECT_EQ(node.frameTime, 0.0f);

    sprite.SetFlipHorizontal(true);
    sprite.SetFlipVertical(true);
    sprite.SetFlipHorizontal(false);
    EXPECT_FALSE(node.GetFlipHorizontal());
    EXPECT_TRUE(node.GetFlipVertical());
    EXPECT_TRUE(sprite.GetFlipVertical());
}

TEST(SpriteTest, ANegativeSpeedBecomesZeroAndPlayRewindsOnlyAnAnimationThatEnded)
{
    DrawnLevel scene;
    Zemira::Sprite sprite(DrawnTest::WalkAndJump(scene.folder));
    Engine::Sprite& node = *sprite.GetNode();
    for (const auto& [given, kept] :
         {std::pair{-1.0f, 0.0f}, std::pair{-0.001f, 0.0f}, std::pair{0.0f, 0.0f}, std::pair{2.5f, 2.5f}})
    {
        sprite.SetAnimationSpeed(given);
        EXPECT_EQ(node.GetAnimationSpeed(), kept) << given;
    }
    // At speed 0 a playing sprite stays on its frame.
    sprite.Play(true);
    sprite.SetAnimationSpeed(-3.0f);
    node.StepAnimation(10.0f);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 0u);

    // Played to its end without looping: stopped on the last frame, and a
    // new Play starts over.
    sprite.SetAnimationSpeed(1.0f);
    sprite.SetLoop(false);
    for (int i = 0; i < 3; ++i)
        node.StepAnimation(0.3f);
    EXPECT_FALSE(node.IsPlaying());
    EXPECT_TRUE(node.IsEndOfAnimation());
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 2u);
    sprite.Play(true);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 0u);

    // Paused, it resumes where it was; stopped, it rewinds.
    node.StepAnimation(0.3f);
    node.Pause();
    sprite.Play(true);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 1u);
    sprite.Play(false);
    EXPECT_FALSE(node.IsPlaying());
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 0u);
}

// What a sprite reports of its animations, and the registry's sprite, which
// has no node until a load gives it one.
TEST(SpriteTest, SizesAndDelaysOfIndicesThatNameNothingAreZeroAndANodelessSpriteIgnoresEverything)
{
    DrawnLevel scene;
    Zemira::Sprite sprite(DrawnTest::WalkAndJump(scene.folder));
    EXPECT_EQ(sprite.GetFramesCount(0), 3u);
    EXPECT_EQ(sprite.GetFramesCount(1), 2u);
    EXPECT_EQ(sprite.GetFramesCount(2), 0u);
    EXPECT_EQ(sprite.GetFrameWidth(1), 16);
    EXPECT_EQ(sprite.GetFrameHeight(0), 16);
    EXPECT_EQ(sprite.GetFrameWidth(9), 0);
    EXPECT_EQ(sprite.GetFrameDelay(1, 1), 0.5f);
    EXPECT_EQ(sprite.GetFrameDelay(1, 2), 0.0f);
    EXPECT_EQ(sprite.GetFrameDelay(2, 0), 0.0f);

    Zemira::Sprite empty;
    EXPECT_EQ(empty.GetNode(), nullptr);
    empty.Play(true);
    empty.SetLoop(false);
    empty.SetAnimationSpeed(2.0f);
    empty.SetCurrentAnimationIndex(1, true);
    empty.SetCurrentFrameIndex(1, true);
    empty.SetFlipHorizontal(true);
    empty.SetHUDObject(true);
    empty.ApplyAppearance(0.0f);
    EXPECT_EQ(empty.GetAnimationsCount(), 0u);
    EXPECT_EQ(empty.GetCurrentAnimationIndex(), 0u);
    EXPECT_EQ(empty.GetFramesCount(0), 0u);
    EXPECT_EQ(empty.GetFrameDelay(0, 0), 0.0f);
    EXPECT_FALSE(empty.GetFlipHorizontal());
    EXPECT_FALSE(empty.IsHUDObject());
    EXPECT_FALSE(empty.IsInViewport(scene.viewport));
    EXPECT_TRUE(empty.GetSceneNode()->GetChildren().empty());
}

// A sprite that notes, when its own update runs, what its collision object
// and its node show.
class NotingSprite : public Zemira::Sprite
{
public:
    using Zemira::Sprite::Sprite;
    struct Seen
    {
        int32_t bodyFrame;
        bool bodyFlip;
        uint32_t nodeFrame;
    };
    void Update(float) override
    {
        const Collision2D::DynamicObject* body = GetCollisionObject();
        seen.push_back({body->GetCurrentFrameIndex(), body->GetFlipHorizontal(), GetCurrentFrameIndex()});
        SetModulationColor(0.5f, 0.25f, 1.0f, 1.0f);
        SetOpacity(0.75f);
    }
    std::vector<Seen> seen;
};

// The node steps its frames in the scene update, after the objects: the
// frame the collision object is given at the start of an internal update is
// the one drawn in the previous frame, and it is given before the object's
// own update runs. The look set in the update reaches the node at once.
TEST(SpriteTest, TheCollisionObjectGetsTheFrameDrawnInThePreviousFrameBeforeTheObjectsUpdate)
{
    NotingSprite* sprite = nullptr;
    DrawnLevel scene(
        [&sprite](DrawnLevel& s)
        {
            Collision2D::CollisionActor* actor = DrawnTest::MakeShapesActor(*s.game, {{1, 1, 1}, {1, 1}});
            sprite = new NotingSprite(DrawnTest::WalkAndJump(s.folder));
            FrameworkTest::AddActorCollision(*sprite, *s.layer, actor);
            sprite->SetCollisionActorIndex(0);
            sprite->Play(true);
            s.layer->AddGameObject(sprite);
        });
    ASSERT_NE(sprite, nullptr);
    sprite->SetCurrentFrameIndex(0, true);
    sprite->GetNode()->frameTime = 0.0f;
    sprite->seen.clear();
    std::vector<uint32_t> drawn;
    for (int update = 0; update < 7; ++update)
    {
        if (update == 4)
            sprite->SetFlipHorizontal(true);
        scene.Update(0.125f);
        drawn.push_back(sprite->GetCurrentFrameIndex());
    }
    EXPECT_EQ(drawn, (std::vector<uint32_t>{0, 0, 1, 1, 1, 2, 2}));
    ASSERT_EQ(sprite->seen.size(), 7u);
    for (size_t update = 1; update < 7; ++update)
    {
        EXPECT_EQ(sprite->seen[update].bodyFrame, static_cast<int32_t>(drawn[update - 1])) << update;
        EXPECT_EQ(sprite->seen[update].nodeFrame, drawn[update - 1])
            << "not stepped yet in update " << update;
        EXPECT_EQ(sprite->seen[update].bodyFlip, update >= 4) << update;
    }
    const Engine::Sprite& node = *sprite->GetNode();
    EXPECT_EQ((std::vector<float>{node.color.x, node.color.y, node.color.z}),
              (std::vector<float>{0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(node.opacity, 0.75f);
}

// The camera sees 160 x 120 units about the origin through the level's
// viewport; a sprite's 16 x 16 box is in view unless it lies wholly outside.
TEST(SpriteTest, ASpriteIsInAViewportUnlessItsBoxIsWhollyOutsideTheCamerasView)
{
    Zemira::Sprite* sprite = nullptr;
    DrawnLevel scene(
        [&sprite](DrawnLevel& s)
        {
            sprite = new Zemira::Sprite(DrawnTest::WalkAndJump(s.folder));
            s.layer->AddGameObject(sprite);
        });
    Core::Pointer<Zemira::Viewport> wide = new Zemira::Viewport(0, 0, 320, 120);
    wide->SetCamera(scene.camera);
    struct Case
    {
        float x, y;
        bool inView, inWideView;
    };
    for (const Case& c : {Case{0, 0, true, true}, Case{85, 0, true, true}, Case{89, 0, false, true},
                          Case{-89, 0, false, true}, Case{0, 67, true, true}, Case{0, -69, false, false},
                          Case{170, 0, false, false}})
    {
        sprite->SetPosition(c.x, c.y);
        scene.Update(1.0f / 60.0f);
        EXPECT_EQ(sprite->IsInViewport(scene.viewport), c.inView) << c.x << ", " << c.y;
        EXPECT_EQ(sprite->IsInViewport(wide.Get()), c.inWideView) << c.x << ", " << c.y;
    }
    sprite->SetPosition(0, 0);
    scene.Update(1.0f / 60.0f);
    Core::Pointer<Zemira::Viewport> blind = new Zemira::Viewport(0, 0, 160, 120);
    EXPECT_FALSE(sprite->IsInViewport(blind.Get())) << "no camera";
    EXPECT_FALSE(sprite->IsInViewport(nullptr));
    for (const auto& [w, h] : {std::pair{-5, 120}, std::pair{160, 0}})
    {
        Core::Pointer<Zemira::Viewport> empty = new Zemira::Viewport(0, 0, w, h);
        empty->SetCamera(scene.camera);
        EXPECT_FALSE(sprite->IsInViewport(empty.Get())) << w << " x " << h;
    }
}

// A loaded sprite binds its collision object to the actor its index names,
// on the animation and frame it shows; an index outside the game's asset
// list leaves the object unbound.
TEST(SpriteTest, TheCollisionActorIsBoundOnlyForAnIndexInsideTheAssetList)
{
    DrawnLevel scene;
    Collision2D::CollisionActor* first = DrawnTest::MakeShapesActor(*scene.game, {{1}, {1, 2}});
    Collision2D::CollisionActor* second = DrawnTest::MakeShapesActor(*scene.game, {{2}, {3, 1}});
    struct Case
    {
        int32_t index;
        Collision2D::CollisionActor* bound;
    };
    for (const Case& c : {Case{-1, nullptr}, Case{0, first}, Case{1, second}, Case{2, nullptr},
                          Case{100, nullptr}, Case{-7, nullptr}})
    {
        Zemira::Sprite sprite(DrawnTest::WalkAndJump(scene.folder));
        sprite.SetCurrentAnimationIndex(1, false);
        sprite.SetCurrentFrameIndex(1, false);
        auto* body = new Collision2D::DynamicObject();
        sprite.AddCollision(body, scene.layer->GetCollisionId());
        body->SetOwner(nullptr);
        sprite.SetCollisionActorIndex(c.index);
        sprite.BindCollisionActor();
        EXPECT_EQ(body->GetOwner(), &sprite) << c.index;
        EXPECT_EQ(body->GetCollisionActor(), c.bound) << c.index;
        EXPECT_EQ(body->GetCurrentFrame(), c.bound ? c.bound->GetFrame(1, 1) : nullptr) << c.index;
    }
    Zemira::Sprite withoutBody(DrawnTest::WalkAndJump(scene.folder));
    withoutBody.SetCollisionActorIndex(0);
    withoutBody.BindCollisionActor();
    EXPECT_EQ(withoutBody.GetCollisionObject(), nullptr);
}

TEST(SpriteTest, ASpriteIsFoundByIdInAnyLayerOfTheCurrentLevel)
{
    Zemira::Sprite* front = nullptr;
    Zemira::Sprite* back = nullptr;
    Zemira::GameObject* plain = nullptr;
    DrawnLevel scene(
        [&](DrawnLevel& s)
        {
            auto* second = new Zemira::Layer(1.0f);
            s.level->AddLayer(second);
            front = new Zemira::Sprite(DrawnTest::WalkAndJump(s.folder));
            back = new Zemira::Sprite(DrawnTest::WalkAndJump(s.folder));
            plain = new Zemira::GameObject();
            s.layer->AddGameObject(front);
            second->AddGameObject(back);
            second->AddGameObject(plain);
        });
    EXPECT_EQ(Zemira::FindSpriteById(front->GetID()), front);
    EXPECT_EQ(Zemira::FindSpriteById(back->GetID()), back);
    EXPECT_EQ(Zemira::FindSpriteById(plain->GetID()), nullptr) << "no sprite";
    EXPECT_EQ(Zemira::FindSpriteById(99999), nullptr);
    scene.harness.GetGame()->CloseLevel();
    EXPECT_EQ(Zemira::FindSpriteById(0), nullptr) << "no level";
}
} // namespace
