/*
 * Tests what the level factory builds and what it keeps pointers to: levels by name and index,
 * collision actors by slot, and the objects, cameras, layers and viewport of the level last built.
 * Every test but the first starts a RunningGame at some level index and runs at least one frame
 * before it reads the factory. Levels are then made either by calling CreateLevel directly, which
 * adds a further set of collision actors to the game's list, or through GoToLevel and some frames,
 * which replaces the old set. The last tests pick single collision frames by slot, animation and
 * frame number and check their shapes.
 */
#include <gtest/gtest.h>

#include "collision/Collision_Actor.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "tests/framework/support/LoopbackSession.h"
#include "tests/game/support/GameTestSupport.h"

namespace
{
// The position in this array is the level index, so the order must match the factory's. The
// spelling counts too, as the lookup is case-sensitive.
const char* const kLevelNames[] = {"level1", "menu", "gameOver", "Tutorial", "intro"};

TEST(LevelFactoryTest, LevelIndicesByExactName)
{
    MyLevelFactory factory;
    EXPECT_EQ(factory.GetLevelCount(), 5u);
    for (uint32_t i = 0; i < 5; ++i)
    {
        // 99 is no valid index, so a successful lookup has to overwrite it, and the failing
        // lookups below have to leave it alone.
        uint32_t index = 99;
        EXPECT_TRUE(factory.GetLevelIndex(kLevelNames[i], &index)) << kLevelNames[i];
        EXPECT_EQ(index, i) << kLevelNames[i];
    }
    // Near misses: wrong case, a trailing space, a mere prefix and the empty string.
    for (const char* unknown : {"tutorial", "Level1", "", "intro ", "INTRO", "level"})
    {
        uint32_t index = 99;
        EXPECT_FALSE(factory.GetLevelIndex(unknown, &index)) << '"' << unknown << '"';
        EXPECT_EQ(index, 99u) << "left untouched for \"" << unknown << '"';
    }
}

// Each level as its builder leaves it, before any object starts: checked by
// hand against the content tables once, then kept.
TEST(LevelFactoryTest, EveryLevelIsBuiltAsItsTablesSay)
{
    GameTest::RunningGame running(4);
    running.harness.RunFrames(1);
    for (uint32_t index = 0; index < MyLevelFactory::kLevelCount; ++index)
    {
        SCOPED_TRACE(kLevelNames[index]);
        Core::Pointer<Zemira::Level> level = running.factory->CreateLevel(index);
        ASSERT_TRUE(level);
        // The golden file is chosen by index, from level0.txt to level4.txt, so reordering the
        // levels means reordering these files as well.
        GameTest::ExpectMatchesGolden(GameTest::DescribeLevel(*running.factory, index, *level),
                                      std::string("level") + std::to_string(index) + ".txt");
        // The test made this level with a direct call, so it also unloads it before building the
        // next one.
        level->Unload();
    }
}

TEST(LevelFactoryTest, TheActorsAreBuiltAsTheirTablesSay)
{
    GameTest::RunningGame running(2);
    running.harness.RunFrames(1);
    GameTest::ExpectMatchesGolden(GameTest::DescribeActors(*running.factory), "actors.txt");
}

TEST(LevelFactoryTest, EveryBuildRegistersTheFortyTwoActorsInSlotOrder)
{
    GameTest::RunningGame running(4);
    running.harness.RunFrames(1);
    MyLevelFactory& factory = *running.factory;
    // `first` is the entry where the newest set begins. The list must end exactly with that set,
    // so the size check also catches actors registered twice or left over. A failed ASSERT leaves
    // only this lambda, and the test goes on.
    auto expectSlotsAt = [&](size_t first)
    {
        const std::vector<Collision2D::CollisionActor*>& assets = running.game->GetCollisionAssets();
        ASSERT_EQ(assets.size(), first + CollisionActors::kSlotCount);
        for (uint32_t slot = 0; slot < CollisionActors::kSlotCount; ++slot)
        {
            EXPECT_EQ(assets[first + slot], factory.GetCollisionActor(slot)) << "slot " << slot;
            // Comparing each slot with the lower ones covers every pair once, and shows that no
            // two slots share an actor.
            for (uint32_t other = 0; other < slot; ++other)
                EXPECT_NE(factory.GetCollisionActor(other), factory.GetCollisionActor(slot));
        }
    };
    expectSlotsAt(0);

    // An index beyond the levels still builds (and registers) every actor.
    EXPECT_EQ(factory.CreateLevel(5), nullptr);
    // The earlier set stays in the game's list while the factory's slots move on to the new one:
    // slot 3 is now found at entry kSlotCount + 3.
    expectSlotsAt(CollisionActors::kSlotCount);
    EXPECT_EQ(factory.CreateLevel(1000), nullptr);
    expectSlotsAt(2 * CollisionActors::kSlotCount);

    // A switch frees the old set first, so the new level finds slot i at entry i.
    running.game->GoToLevel(Core::String("menu"));
    running.harness.RunFrames(3);
    // Confirms that the switch has happened; otherwise the slot check below would look at the old
    // level's state.
    ASSERT_EQ(running.game->GetCurrentLevel()->GetName(), "menu");
    expectSlotsAt(0);
}

TEST(LevelFactoryTest, ASwitchClearsEveryReferenceAndTheNextBuildFillsOnlyItsOwn)
{
    GameTest::RunningGame running(4);
    running.harness.RunFrames(3);
    MyLevelFactory& factory = *running.factory;
    // A level owns the slots from its own first reference up to, but not including, the first one
    // of the next level. Slots inside that range must be filled and those outside it null, so
    // leftovers of the previous level show up as well as gaps.
    auto expectReferencesOf = [&](uint32_t level)
    {
        const uint32_t first = MyLevelFactory::GetFirstObjectReference(level);
        const uint32_t end = MyLevelFactory::GetFirstObjectReference(level + 1);
        for (uint32_t slot = 0; slot < MyLevelFactory::kObjectReferenceCount; ++slot)
            EXPECT_EQ(factory.GetObjectReference(slot) != nullptr, slot >= first && slot < end)
                << "slot " << slot;
        for (uint32_t other = 0; other < MyLevelFactory::kLevelCount; ++other)
        {
            EXPECT_EQ(factory.GetCamera(other) != nullptr, other == level) << "camera of " << other;
            EXPECT_EQ(factory.GetLevel(other) != nullptr, other == level) << "level " << other;
        }
        EXPECT_EQ(factory.GetJukeBox(0), nullptr);
        EXPECT_EQ(factory.GetJukeBox(1), nullptr);
        EXPECT_EQ(factory.GetLevel(level), running.game->GetCurrentLevel());
        // The viewport and layers are not kept per level, so only a comparison with the current
        // level's own shows that they were replaced in the switch.
        EXPECT_EQ(factory.GetViewport(), running.game->GetCurrentLevel()->GetViewport(0u));
        for (uint32_t number = 0; number < 3; ++number)
            EXPECT_EQ(factory.GetLayer(number), running.game->GetCurrentLevel()->GetLayer(number));
    };
    // Level 4 has no successor, so its range ends at GetFirstObjectReference(5), which has to be
    // the total count for the lambda to work.
    EXPECT_EQ(MyLevelFactory::GetFirstObjectReference(MyLevelFactory::kLevelCount),
              MyLevelFactory::kObjectReferenceCount);
    expectReferencesOf(4);

    // Level 2 must stay last: the null checks after ClearObjects ask for the camera and level of
    // index 2, which would be null already had another level come after it.
    for (uint32_t level : {3u, 2u})
    {
        running.game->GoToLevel(static_cast<double>(level));
        running.harness.RunFrames(2);
        ASSERT_EQ(running.game->GetCurrentLevelIndex(), level);
        SCOPED_TRACE(kLevelNames[level]);
        expectReferencesOf(level);
    }

    factory.ClearObjects();
    for (uint32_t slot = 0; slot < MyLevelFactory::kObjectReferenceCount; ++slot)
        EXPECT_EQ(factory.GetObjectReference(slot), nullptr);
    EXPECT_EQ(factory.GetCamera(2), nullptr);
    EXPECT_EQ(factory.GetViewport(), nullptr);
    EXPECT_EQ(factory.GetLayer(0), nullptr);
    EXPECT_EQ(factory.GetLevel(2), nullptr);
    EXPECT_NE(factory.GetCollisionActor(0), nullptr) << "the actor slots keep theirs";
}

// A client of a network session builds every object as the host does, but
// leaves the collision and physics to the host: no object gets a collision
// body or a rigid body.
TEST(LevelFactoryTest, AConnectedClientBuildsEveryObjectWithoutCollisionOrPhysics)
{
    GameTest::RunningGame running(2);
    running.harness.RunFrames(1);
    // Joined only once the game is running, so the levels built below are the ones made as a
    // client. The session has to stay in scope until the loop is done.
    FrameworkTest::LoopbackSession session(*running.game->GetNetworkEngine(), false);
    ASSERT_TRUE(session.started);
    ASSERT_TRUE(running.game->GetNetworkEngine()->IsConnected());
    ASSERT_FALSE(running.game->GetNetworkEngine()->IsHost());
    for (uint32_t index : {0u, 1u, 4u})
    {
        SCOPED_TRACE(kLevelNames[index]);
        Core::Pointer<Zemira::Level> level = running.factory->CreateLevel(index);
        ASSERT_TRUE(level);
        uint32_t built = 0;
        for (uint32_t slot = MyLevelFactory::GetFirstObjectReference(index);
             slot < MyLevelFactory::GetFirstObjectReference(index + 1); ++slot)
        {
            const Zemira::GameObject* object = running.factory->GetObjectReference(slot);
            ASSERT_NE(object, nullptr);
            ++built;
            EXPECT_EQ(object->GetCollisionObject(), nullptr) << object->GetName();
            // An id of 0 means that the object has no rigid body.
            EXPECT_EQ(object->GetPhysicsId(), 0u) << object->GetName();
            EXPECT_TRUE(level->GetLayer(0u)->FindGameObjectsByName(object->GetName()) ||
                        level->GetLayer(1u)->FindGameObjectsByName(object->GetName()))
                << object->GetName() << " was added to its layer";
        }
        // Guards against an empty slot range, which would skip the checks above and let the test
        // pass without looking at a single object.
        EXPECT_EQ(built, index == 0 ? 40u : index == 1 ? 17u : 7u);
        level->Unload();
    }
}

// The reference points into an actor held by the running game, so it must not be used after a
// level switch, which frees that set.
const Collision2D::CollisionFrame& FrameOf(const MyLevelFactory& factory, uint32_t slot, size_t animation,
                                           size_t frame)
{
    return *factory.GetCollisionActor(slot)->animations.at(animation)->frames.at(frame);
}

TEST(CollisionActorsTest, FlippedRectanglesOfTheUnevenButtonFrame)
{
    GameTest::RunningGame running(4);
    running.harness.RunFrames(1);
    const Collision2D::CollisionFrame& frame = FrameOf(*running.factory, 5, 0, 1);
    // Mind the argument order: top, left, right, bottom.
    auto expectRectangle = [](const Collision2D::ZemRect& r, float top, float left, float right, float bottom)
    {
        EXPECT_EQ(r.top, top);
        EXPECT_EQ(r.left, left);
        EXPECT_EQ(r.right, right);
        EXPECT_EQ(r.bottom, bottom);
    };
    expectRectangle(frame.rectangleNoFlip, 25, -225, 225, -26);
    expectRectangle(frame.rectangleHFlip, 25, -225, 225, -26);
    // A vertical flip swaps top and bottom and negates both: 25 and -26 become 26 and -25. The
    // horizontal flip changes nothing, because -225 and 225 are symmetric.
    expectRectangle(frame.rectangleVFlip, 26, -225, 225, -25);
    expectRectangle(frame.rectangleHVFlip, 26, -225, 225, -25);
    // Frame 0 is even, 25 and -25, so its flip gives the same rectangle.
    expectRectangle(FrameOf(*running.factory, 5, 0, 0).rectangleVFlip, 25, -225, 225, -25);
}

TEST(CollisionActorsTest, SpawnPointsHaveTheirTwoHotSpotsOnlyInTheLargeAnimation)
{
    GameTest::RunningGame running(4);
    running.harness.RunFrames(1);
    const Collision2D::CollisionFrame& small = FrameOf(*running.factory, 12, 0, 0);
    const Collision2D::CollisionFrame& large = FrameOf(*running.factory, 12, 1, 0);
    EXPECT_TRUE(small.hotSpots.empty());
    // The small frame does have its shape, so the missing hot spots are not just a sign of an
    // empty frame.
    EXPECT_EQ(small.lineSegments.size(), 4u);
    // Has to be an ASSERT, since the lines below index both entries.
    ASSERT_EQ(large.hotSpots.size(), 2u);
    EXPECT_EQ(large.hotSpots[0]->hotSpotNoFlip.x, -13.0f);
    EXPECT_EQ(large.hotSpots[0]->hotSpotNoFlip.y, 15.0f);
    EXPECT_EQ(large.hotSpots[1]->hotSpotNoFlip.x, 4.0f);
    EXPECT_EQ(large.hotSpots[1]->hotSpotNoFlip.y, -4.0f);
    // Mirrored for a flipped sprite.
    EXPECT_EQ(large.hotSpots[0]->hotSpotHFlip.x, 13.0f);
    // A vertical flip negates y, 15 to -15, as the horizontal one negates x, -13 to 13.
    EXPECT_EQ(large.hotSpots[0]->hotSpotVFlip.y, -15.0f);
}

TEST(CollisionActorsTest, TheRoomsEmptyFrameHasItsRectangleButNoWallsAndTheLastFourRepeatTheFirst)
{
    GameTest::RunningGame running(4);
    running.harness.RunFrames(1);
    const MyLevelFactory& factory = *running.factory;
    ASSERT_EQ(factory.GetCollisionActor(10)->animations.size(), 1u);
    ASSERT_EQ(factory.GetCollisionActor(10)->animations[0]->frames.size(), 9u);
    const Collision2D::CollisionFrame& empty = FrameOf(factory, 10, 0, 4);
    EXPECT_TRUE(empty.lineSegments.empty());
    EXPECT_EQ(empty.rectangleNoFlip.top, 128.0f);
    EXPECT_EQ(empty.rectangleNoFlip.left, -128.0f);
    // Walls of frames 0 to 3; frame 4 is the empty one.
    const size_t wallCounts[] = {16, 16, 16, 4};
    for (size_t frame = 0; frame < 4; ++frame)
    {
        const Collision2D::CollisionFrame& first = FrameOf(factory, 10, 0, frame);
        // Frames 5 to 8 repeat 0 to 3, so the partner lies five further on: 3 pairs with 8, the
        // last of the nine.
        const Collision2D::CollisionFrame& repeat = FrameOf(factory, 10, 0, frame + 5);
        // Both counts are asserted first, because the loop below indexes the two lists up to this
        // number.
        ASSERT_EQ(first.lineSegments.size(), wallCounts[frame]);
        ASSERT_EQ(repeat.lineSegments.size(), wallCounts[frame]);
        EXPECT_NE(&first, &repeat) << "every frame is an object of its own";
        for (size_t s = 0; s < wallCounts[frame]; ++s)
        {
            const Math::LineSegment2D& a = first.lineSegments[s]->lineSegmentNoFlip;
            const Math::LineSegment2D& b = repeat.lineSegments[s]->lineSegmentNoFlip;
            // The ends are compared exactly and in order, so a segment running the other way would
            // count as different.
            EXPECT_TRUE(a.a.x == b.a.x && a.a.y == b.a.y && a.b.x == b.b.x && a.b.y == b.b.y)
                << "frame " << frame << " segment " << s;
        }
    }
}
} // namespace
