// Collision actors of slots 40 and 41 (the intro's splashes), the builder of
// one actor from its table, and the build of every slot.
#include "collision/Collision_Actor.h"
#include "framework/loop/Zemira_Game.h"
#include "game/content/The_Varnok_CollisionActors.h"
#include "game/content/The_Varnok_MyLevelFactory.h"

namespace CollisionActors
{
namespace CollisionActors4Local
{
namespace
{
// 800 wide and 180 high around the object's position. No shapes are listed, so BuildFrame adds
// just the rectangle.
constexpr Frame kZemira[] = {{{90, -400, 400, -90}}};
constexpr Animation kZemiraAnimation[] = {{1, kZemira}};
constexpr Frame kHalvard[] = {{{96, -400, 400, -96}}};
constexpr Animation kHalvardAnimation[] = {{1, kHalvard}};

// A row's position is its slot number: BuildCollisionActors counts rows across the five tables,
// and the sprite rows refer to actors by that number. A row inserted here or in an earlier table
// shifts every slot after it.
constexpr Actor kSlots[] = {
    {kZemiraAnimation},  // 40 "zemira"
    {kHalvardAnimation}, // 41 "halvard"
};

Math::Point2D ToPoint(const Point& point)
{
    return Math::Point2D(point.x, point.y);
}

// Every rectangle and shape is given with its flip variants built, and the
// shapes with user id 0.
Collision2D::CollisionFrame* BuildFrame(const Frame& frame)
{
    Collision2D::CollisionFrame* built = new (__FILE__, __LINE__) Collision2D::CollisionFrame();
    const Rectangle& r = frame.rectangle;
    built->SetBoundingRectangle(Collision2D::ZemRect(r.top, r.left, r.right, r.bottom), true);
    for (const Segment& segment : frame.segments)
        built->AddLineSegment(ToPoint(segment.first), ToPoint(segment.second), 0, true);
    for (const Circle& circle : frame.circles)
        built->AddCircle(ToPoint(circle.center), circle.radius, 0, true);
    for (const Point& hotSpot : frame.hotSpots)
        built->AddHotSpot(ToPoint(hotSpot), true);
    return built;
}
} // namespace
} // namespace CollisionActors4Local

std::span<const Actor> Slots4()
{
    using namespace CollisionActors4Local;
    return kSlots;
}

Collision2D::CollisionActor* BuildCollisionActor(const Actor& actor)
{
    using namespace CollisionActors4Local;
    Collision2D::CollisionActor* built = new (__FILE__, __LINE__) Collision2D::CollisionActor();
    for (const Animation& animation : actor.animations)
    {
        Collision2D::CollisionAnimation* builtAnimation =
            new (__FILE__, __LINE__) Collision2D::CollisionAnimation();
        // A single entry stands for every frame. The walking animation {3, kCharacter} reads entry
        // 0 three times and gets three separate CollisionFrame objects; the room's nine entries
        // are read at 0 to 8. With more than one entry there must be at least frameCount of them,
        // as the index is not checked.
        const bool shared = animation.frames.size() == 1;
        for (int32_t i = 0; i < animation.frameCount; ++i)
            builtAnimation->AddCollisionFrame(
                BuildFrame(animation.frames[shared ? 0 : static_cast<size_t>(i)]));
        built->AddCollisionAnimation(builtAnimation);
    }
    return built;
}
} // namespace CollisionActors

void MyLevelFactory::BuildCollisionActors()
{
    Zemira::Game* game = Zemira::Game::GetInstance();
    // Runs on through all five tables: Slots1 starts at 10, Slots4 at 40, and the last row gets
    // 41. The tables together must not hold more rows than collisionActors has places.
    uint32_t slot = 0;
    for (auto slots : {CollisionActors::Slots0(), CollisionActors::Slots1(), CollisionActors::Slots2(),
                       CollisionActors::Slots3(), CollisionActors::Slots4()})
    {
        for (const CollisionActors::Actor& actor : slots)
        {
            collisionActors[slot] = CollisionActors::BuildCollisionActor(actor);
            // The game gets the same pointer that the array keeps for GetCollisionActor.
            game->AddCollisionAssets(collisionActors[slot]);
            ++slot;
        }
    }
}
