#pragma once

// A small scenario harness for collision tests: actors built from literal
// shapes, named objects placed and moved in one layer, a step driver that
// runs one collision update in the layer's order, and a text dump of the
// result lists that tests compare as strings.
//
//   Scenario scene;
//   CollisionActor* box = scene.MakeActor(FrameSpec{.rectangle = ZemRect(5, -5, 5, -5)});
//   DynamicObject& a = scene.Add("A", box, Point2D(0, 0));
//   DynamicObject& b = scene.Add("B", box, Point2D(14, 0));
//   scene.Move(a, Point2D(10, 0));
//   scene.Move(b, Point2D(4, 0));
//   scene.Step();
//   EXPECT_EQ(scene.Dump(a), "BRECT id=dyn2/L0/z0 other=B rect=[t 5 l 6 r 8 b -5] at=(3, 0) ori=0\n");
//
// Tests of the narrowphase that drive the pair tests themselves call
// Refresh and then the tests on the objects Add returned.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_Results.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "foundation/math/Math_Point2D.h"

namespace CollisionTest
{
// Restores the engine-wide cap of the sub-step count.
class InterpolationCap
{
public:
    InterpolationCap() : saved(Collision2D::EngineState::GetMaximumInterpolationValue()) {}
    ~InterpolationCap() { Collision2D::EngineState::SetMaximumInterpolationValue(saved); }

private:
    int32_t saved;
};

struct SegmentSpec
{
    Math::Point2D a{};
    Math::Point2D b{};
    int32_t userId = 0;
};

struct CircleSpec
{
    Math::Point2D center{};
    float radius = 0.0f;
    int32_t userId = 0;
};

// One collision frame in literal form. Without a rectangle the frame gets
// the hull of its shapes (circles by their extent; a frame without shapes
// gets an empty rectangle at the origin).
struct FrameSpec
{
    std::vector<SegmentSpec> segments{};
    std::vector<CircleSpec> circles{};
    std::vector<Math::Point2D> hotSpots{};
    std::optional<Collision2D::ZemRect> rectangle{};
    // Derive mirrored flip variants (true) or plain copies (false).
    bool flip = true;
};

// How an object is configured before it enters the layer.
struct ObjectOptions
{
    uint8_t collisionType = 0;
    int8_t z = 0;
    // Pairs with every z when set; otherwise only the z values listed.
    bool collideWithAll = true;
    std::vector<int32_t> collideWith{};
    bool updateOnIdle = false;
    float thickness = 0.0f;
    Math::Point2D center{};
    float orientation = 0.0f;
};

// The options of an object whose shapes take part in the geometric pair
// tests (collision type 1), with that thickness; kGeometric has none.
inline ObjectOptions Geometric(float thickness = 0.0f)
{
    ObjectOptions options;
    options.collisionType = 1;
    options.thickness = thickness;
    return options;
}
const ObjectOptions kGeometric = Geometric();

// A frame of one circle at the origin.
inline FrameSpec Ball(float radius, int32_t userId)
{
    return FrameSpec{.circles = {CircleSpec{Math::Point2D(0, 0), radius, userId}}};
}

class Scenario
{
public:
    // One layer (index 0) whose grid covers [origin, origin + size] in
    // cells of cellSize; objects outside land in the border cells.
    explicit Scenario(const Math::Point2D& origin = Math::Point2D(-512.0f, -512.0f), int32_t size = 1024,
                      int32_t cellSize = 128);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Actors belong to the scenario. One animation per inner list.
    Collision2D::CollisionActor* MakeActor(const std::vector<std::vector<FrameSpec>>& animations);
    Collision2D::CollisionActor* MakeActor(const FrameSpec& frame);

    // A dynamic object bound to the actor, standing at position (the
    // owner's position: the object stores it minus the centre) with no
    // motion yet. Its owner is a token that dumps show by name.
    Collision2D::DynamicObject& Add(const std::string& name, Collision2D::CollisionActor* actor,
                                    const Math::Point2D& position, const ObjectOptions& options = {});
    // Static shapes of the layer, named like objects.
    Collision2D::StaticCollisionLineSegment& AddStaticSegment(const std::string& name, const Math::Point2D& a,
                                                              const Math::Point2D& b, uint32_t userId = 0,
                                                              uint8_t z = 0);
    Collision2D::StaticCollisionCircle& AddStaticCircle(const std::string& name, const Math::Point2D& center,
                                                        float radius, uint32_t userId = 0, uint8_t z = 0);

    // A tile map of the layer, drawn as text (see DrawTileMap), whose
    // rectangle covers its cells; position is its lower left corner.
    Collision2D::TileMap& AddTileMap(const std::string& name, const std::vector<std::string>& picture,
                                     int32_t dimension, const Math::Point2D& position, uint8_t z = 0);

    // Teleport: old and current pose both become this one (no motion).
    void Place(Collision2D::DynamicObject& object, const Math::Point2D& position, float orientation = 0.0f);
    // Where the object ends the next step; it starts from where it stands.
    void Move(Collision2D::DynamicObject& object, const Math::Point2D& position, float orientation);
    void Move(Collision2D::DynamicObject& object, const Math::Point2D& position);

    // The refresh alone (every object's geometry step), for tests that call
    // the pair tests themselves.
    void Refresh();
    // One collision update of the layer. With a hook set below, a test-only
    // driver runs the same order instead: refresh, grid, candidate pairs,
    // the pair test the objects' collision types choose (the geometric one
    // through the hook), the static-shape hook, and the end of every step.
    // The frame time animates the layer's tile maps.
    void Step(float frameTime = 0.0f);

    // Stand-ins for the geometric pair test and the static-shape tests of
    // the driver; while both are empty, Step runs the layer's own update.
    std::function<void(Collision2D::DynamicObject& tested, Collision2D::DynamicObject& candidate,
                       uint8_t layerIndex)>
        geometryTest;
    // Runs an object's tests against the layer's static shapes after the
    // pair tests.
    std::function<void(Collision2D::DynamicObject& object, Collision2D::CollisionLayer& layer)> staticTests;

    // The result lists of an object as text, one entry per line.
    std::string Dump(const Collision2D::DynamicObject& object) const;
    std::string Dump(const Collision2D::CollisionResults& results) const;
    // The name given to an owner token; "-" for none, "?" for one not made here.
    std::string NameOf(const void* owner) const;

    Collision2D::CollisionEngine& Engine() { return engine; }
    Collision2D::CollisionLayer& Layer() { return *engine.GetLayer(layerIndex); }
    uint8_t LayerIndex() const { return layerIndex; }
    Collision2D::DynamicObject& Object(const std::string& name) const;
    // Every dynamic object of the layer in slot order.
    std::vector<Collision2D::DynamicObject*> Objects() const;

private:
    struct Owner
    {
        std::string name;
    };
    void* MakeOwner(const std::string& name);
    void FillGrid(const std::vector<Collision2D::DynamicObject*>& objects);
    void CollectCandidates();

    Collision2D::CollisionEngine engine;
    uint8_t layerIndex = 0;
    std::vector<Collision2D::CollisionActor*> actors;
    std::deque<Owner> owners;
};

// Tile-map cells drawn as text, one line per row, the top line the highest
// row: '.' is a cell not used, a digit a used cell showing the tile of that
// number, '#' a used cell showing tile 1. There are ten tiles; tile t has
// one frame, of id t and image 100 + t.
Collision2D::TileMapContent DrawTileMap(const std::vector<std::string>& picture, int32_t dimension);

// A float as the dumps print it: rounded to 4 decimals, trailing zeros
// dropped, no negative zero ("0.3", "-12", "1.25").
std::string FormatNumber(float value);
// A handle as kind, index within the kind, layer and z: "dyn2/L0/z1",
// "seg5/L0/z0", "cir1/L1/z0", "tmap3/L0/z0".
std::string FormatHandle(Collision2D::CollisionHandle handle);
} // namespace CollisionTest
