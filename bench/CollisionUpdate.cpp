// One collision update of a layer full of moving circles among static
// walls, at a constant density: the world grows with the number of
// circles, so with a uniform grid the time per update should grow about
// linearly. Each circle bounces inside the world at a few units per frame.
//
// A second scene puts 1,000 moving boxes over a tile map of 256 x 256 cells
// of which about a fifth are used, half of the boxes tested by their
// rectangle and half by their two hot spots; for comparison the same scene
// runs with the map on a z the boxes do not collide with.
//
// A third scene stands 3 x 3 or 9 x 9 rooms of 16 walls each side by side,
// none moving, each tested on idle against its neighbours in every update,
// in a grid that reaches well past them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"

using namespace Collision2D;

namespace
{
constexpr float kRadius = 8.0f;
constexpr float kAreaPerCircle = 60.0f * 60.0f;
constexpr int32_t kCellSize = 100;

// Objects that bounce inside a square of the world at 3 units per frame,
// bound to one actor of one frame.
struct MovingObjects
{
    CollisionEngine engine;
    CollisionActor actor;
    CollisionAnimation* animation = new CollisionAnimation();
    CollisionFrame* frame = new CollisionFrame();
    std::vector<DynamicObject*> objects;
    std::vector<Math::Vector2D> velocities;
    std::vector<Math::Point2D> positions;
    float size = 0.0f;
    uint32_t seed;

    explicit MovingObjects(uint32_t randomSeed) : seed(randomSeed)
    {
        engine.Clear();
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);
    }

    ~MovingObjects()
    {
        engine.Clear();
        delete animation;
        delete frame;
    }

    float Random()
    {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) & 0x7FFF) / 32767.0f;
    }

    // An object that collides with every z, at a random place and heading.
    DynamicObject& AddObject(uint8_t layer)
    {
        auto* object = new DynamicObject();
        for (int32_t z = 0; z < 255; ++z)
            object->SetCanCollid(z, true);
        object->AddCollisionData(&actor, 0, 0);
        const Math::Point2D at(Random() * size, Random() * size);
        engine.AddCollision(object, layer, at);
        object->ResetMotion();
        objects.push_back(object);
        positions.push_back(at);
        const float angle = Random() * 6.2831853f;
        velocities.emplace_back(3.0f * std::cos(angle), 3.0f * std::sin(angle));
        return *object;
    }

    void MoveAll()
    {
        for (size_t i = 0; i < objects.size(); ++i)
        {
            Math::Point2D& p = positions[i];
            Math::Vector2D& v = velocities[i];
            if (p.x + v.x < 0 || p.x + v.x > size)
                v.x = -v.x;
            if (p.y + v.y < 0 || p.y + v.y > size)
                v.y = -v.y;
            p = p + v;
            objects[i]->SetPosition(p);
        }
    }
};

struct World : MovingObjects
{
    explicit World(int32_t count) : MovingObjects(1)
    {
        size = std::sqrt(static_cast<float>(count) * kAreaPerCircle);
        const int32_t layer = engine.AddLayer();
        const int32_t extent = static_cast<int32_t>(size) + 1;
        engine.SetLayerGrid(layer, Math::Point2D(0, 0), extent, extent, kCellSize);

        frame->SetBoundingRectangle(ZemRect(kRadius, -kRadius, kRadius, -kRadius), true);
        frame->AddCircle(Math::Point2D(0, 0), kRadius, 1, true);

        // One short wall per ten circles, on a regular lattice.
        const int32_t walls = count / 10;
        const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(walls))));
        for (int32_t i = 0; i < walls; ++i)
        {
            const float x = (static_cast<float>(i % side) + 0.5f) * size / static_cast<float>(side);
            const float y = (static_cast<float>(i / side) + 0.5f) * size / static_cast<float>(side);
            auto* wall = new StaticCollisionLineSegment();
            wall->SetLineSegment(Math::LineSegment2D(Math::Point2D(x - 20, y), Math::Point2D(x + 20, y)));
            engine.AddCollision(wall, static_cast<uint8_t>(layer), Math::Point2D(0, 0));
        }

        for (int32_t i = 0; i < count; ++i)
            AddObject(static_cast<uint8_t>(layer)).SetCollisionType(1);
    }
};

void CollisionEngineUpdate(benchmark::State& state)
{
    World world(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
    {
        world.MoveAll();
        world.engine.Update(1.0f / 60.0f);
    }
    state.SetComplexityN(state.range(0));
    state.counters["circles"] = static_cast<double>(state.range(0));
}
BENCHMARK(CollisionEngineUpdate)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond)->Complexity();

constexpr int32_t kMapSide = 256;
constexpr int32_t kTileSize = 16;

struct TileMapWorld : MovingObjects
{
    TileMapWorld(int32_t count, bool mapMet) : MovingObjects(7)
    {
        size = static_cast<float>(kMapSide * kTileSize);
        const int32_t layer = engine.AddLayer();
        engine.SetLayerGrid(layer, Math::Point2D(0, 0), kMapSide * kTileSize, kMapSide * kTileSize, 128);

        auto* map = new TileMap();
        TileMapContent content;
        content.Make(kTileSize, kMapSide, kMapSide, 4);
        for (int32_t t = 0; t < 4; ++t)
            content.tiles[static_cast<size_t>(t)].Init(
                {t, t + 4}, {0.25f, 0.5f}, {static_cast<uint8_t>(t), static_cast<uint8_t>(t + 4)});
        for (Cell& cell : content.cells)
        {
            if (Random() < 0.2f)
            {
                content.LinkCell(cell, static_cast<int32_t>(Random() * 3.99f));
                cell.isUsed = true;
            }
        }
        map->SetContent(std::move(content));
        map->SetBoundingRectangle(ZemRect(size, 0, size, 0));
        map->SetZCollision(mapMet ? 0 : 255);
        engine.AddCollision(map, static_cast<uint8_t>(layer), Math::Point2D(0, 0));

        frame->SetBoundingRectangle(ZemRect(6, -6, 6, -6), true);
        frame->AddHotSpot(Math::Point2D(-6, -6), true);
        frame->AddHotSpot(Math::Point2D(6, 6), true);
        for (int32_t i = 0; i < count; ++i)
            AddObject(static_cast<uint8_t>(layer)).SetBoundingRectangleCheckingTileMap(i % 2 == 0);
    }
};

void CollisionEngineUpdateTileMap(benchmark::State& state)
{
    TileMapWorld world(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
    {
        world.MoveAll();
        world.engine.Update(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["map met"] = static_cast<double>(state.range(1));
}
BENCHMARK(CollisionEngineUpdateTileMap)->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

constexpr float kRoomSide = 256.0f;

// Rooms that never move, as a level lays out its floor: side by side on a
// square lattice, each a square of 16 walls (four per side), tested on idle
// against its eight neighbours, in a layer whose grid reaches far past them.
struct StandingRooms : MovingObjects
{
    explicit StandingRooms(int32_t perSide) : MovingObjects(3)
    {
        const int32_t layer = engine.AddLayer();
        const float extent = kRoomSide * static_cast<float>(perSide);
        engine.SetLayerGrid(layer, Math::Point2D(-extent, -extent), 3 * static_cast<int32_t>(extent),
                            3 * static_cast<int32_t>(extent), kCellSize);
        frame->SetBoundingRectangle(ZemRect(kRoomSide, 0, kRoomSide, 0), true);
        const Math::Point2D corners[5] = {Math::Point2D(0, 0), Math::Point2D(kRoomSide, 0),
                                          Math::Point2D(kRoomSide, kRoomSide), Math::Point2D(0, kRoomSide),
                                          Math::Point2D(0, 0)};
        int32_t userId = 1;
        for (int32_t side = 0; side < 4; ++side)
        {
            const Math::Vector2D step = (corners[side + 1] - corners[side]) * 0.25f;
            for (int32_t part = 0; part < 4; ++part)
                frame->AddLineSegment(corners[side] + step * static_cast<float>(part),
                                      corners[side] + step * static_cast<float>(part + 1), userId++, true);
        }
        for (int32_t column = 0; column < perSide; ++column)
        {
            for (int32_t row = 0; row < perSide; ++row)
            {
                auto* room = new DynamicObject();
                room->SetCanCollid(0, true);
                room->SetCollisionType(1);
                room->SetUpdateOnIdle(true);
                room->AddCollisionData(&actor, 0, 0);
                engine.AddCollision(room, static_cast<uint8_t>(layer),
                                    Math::Point2D(kRoomSide * static_cast<float>(column),
                                                  kRoomSide * static_cast<float>(row)));
                room->ResetMotion();
                objects.push_back(room);
            }
        }
    }
};

void CollisionEngineUpdateStandingRooms(benchmark::State& state)
{
    StandingRooms world(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        world.engine.Update(1.0f / 60.0f);
    state.counters["rooms"] = static_cast<double>(state.range(0) * state.range(0));
}
BENCHMARK(CollisionEngineUpdateStandingRooms)->Arg(3)->Arg(9)->Unit(benchmark::kMicrosecond);
} // namespace
