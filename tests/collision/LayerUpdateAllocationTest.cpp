// Once a scene has run through its motion, a collision update finds every
// list, reserve and grid cell already large enough and allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "CollisionScenario.h"
#include "foundation/core/Core_AllocationObserver.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
std::atomic<int> allocations{0};

void CountAllocation(std::size_t)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
}

// Each object swings between two places and turns back and forth with a
// period of 12 updates, so the scene repeats itself.
struct Swing
{
    DynamicObject* object;
    Point2D from;
    Point2D to;
    float turn;
};

void MoveAt(Scenario& scene, const std::vector<Swing>& swings, int update)
{
    const int phase = update % 12;
    const float f = static_cast<float>(phase < 6 ? phase : 12 - phase) / 6.0f;
    for (const Swing& s : swings)
        scene.Move(*s.object, Point2D(s.from.x + (s.to.x - s.from.x) * f, s.from.y + (s.to.y - s.from.y) * f),
                   s.turn * f);
}

TEST(LayerUpdateAllocationTest, SteadyUpdatesAllocateNothing)
{
#if defined(ENGINE_DIRECT_ALLOC)
    GTEST_SKIP() << "the containers' allocations go to the sanitizer runtime unseen in this build";
#endif
    Scenario scene(Point2D(-128, -128), 256, 32);
    CollisionActor* ball = scene.MakeActor(FrameSpec{.circles = {{Point2D(0, 0), 5, 1}}});
    CollisionActor* bar = scene.MakeActor(FrameSpec{.segments = {{Point2D(-8, 0), Point2D(8, 0), 2}}});
    CollisionActor* box = scene.MakeActor(
        FrameSpec{.hotSpots = {Point2D(-4, -4), Point2D(4, 4)}, .rectangle = ZemRect(4, -4, 4, -4)});
    std::vector<Swing> swings;
    for (int i = 0; i < 30; ++i)
    {
        const float y = static_cast<float>(i % 10) * 20.0f - 90.0f;
        const float x = static_cast<float>(i / 10) * 60.0f - 70.0f;
        CollisionActor* actor = i % 3 == 0 ? ball : (i % 3 == 1 ? bar : box);
        ObjectOptions options{.collisionType = static_cast<uint8_t>(i % 3 == 2 ? 0 : 1)};
        DynamicObject& object = scene.Add("o" + std::to_string(i), actor, Point2D(x, y), options);
        object.SetBoundingRectangleCheckingTileMap(i % 2 == 0);
        // Neighbours swing through each other, and across walls and the map.
        swings.push_back({&object, Point2D(x, y), Point2D(x + 45.0f, y + (i % 2 == 0 ? 25.0f : -25.0f)),
                          i % 4 == 0 ? 90.0f : 0.0f});
    }
    for (int i = 0; i < 6; ++i)
    {
        const float x = static_cast<float>(i) * 30.0f - 60.0f;
        scene.AddStaticSegment("wall" + std::to_string(i), Point2D(x, -100), Point2D(x + 10, 100), 10);
        scene.AddStaticCircle("post" + std::to_string(i), Point2D(x + 15, 40), 6, 20);
    }
    scene.AddTileMap("map", {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"}, 16, Point2D(-64, -100));

    int update = 0;
    for (; update < 36; ++update)
    {
        MoveAt(scene, swings, update);
        scene.Step(1.0f / 60.0f);
    }

    int busy = 0;
    Core::SetAllocationObserver(CountAllocation);
    for (int n = 0; n < 100; ++n, ++update)
    {
        MoveAt(scene, swings, update);
        scene.Step(1.0f / 60.0f);
        for (const Swing& s : swings)
            busy += s.object->GetCollisionResults()->HasResults() ? 1 : 0;
    }
    Core::SetAllocationObserver(nullptr);
    EXPECT_EQ(allocations.load(), 0);
    // The updates counted did find contacts of every kind of test.
    EXPECT_GT(busy, 500);
}
} // namespace
