#pragma once

// The collision actors of the game's sprites as data: for each actor slot its
// animations, for each animation its frames, for each frame the bounding
// rectangle and the shapes, in the order they are added. Coordinates are the
// object's own, centred on its position, y up; every rectangle is top, left,
// right, bottom.

#include <cstdint>
#include <span>

namespace Collision2D
{
class CollisionActor;
}

namespace CollisionActors
{
// The number of actor slots.
constexpr uint32_t kSlotCount = 42;

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

struct Rectangle
{
    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

struct Segment
{
    Point first{};
    Point second{};
};

struct Circle
{
    Point center{};
    float radius = 0.0f;
};

struct Frame
{
    Rectangle rectangle{};
    std::span<const Segment> segments{};
    std::span<const Circle> circles{};
    std::span<const Point> hotSpots{};
};

struct Animation
{
    int32_t frameCount = 1;
    // One entry: every frame of the animation is alike. Otherwise one entry
    // per frame.
    std::span<const Frame> frames{};
};

struct Actor
{
    std::span<const Animation> animations{};
};

// Animations several actors share.
// A full screen of 1024 x 768: backgrounds, pages and splashes.
inline constexpr Frame kScreenFrame[] = {{{384, -512, 512, -384}}};
inline constexpr Animation kScreenAnimation[] = {{1, kScreenFrame}};
// The menu's narrow buttons, both frames alike.
inline constexpr Frame kNarrowButtonFrame[] = {{{25, -125, 125, -25}}};
inline constexpr Animation kNarrowButtonAnimation[] = {{2, kNarrowButtonFrame}};

// The actors of slots 0-9, 10-19, 20-29, 30-39 and 40-41, in slot order.
std::span<const Actor> Slots0();
std::span<const Actor> Slots1();
std::span<const Actor> Slots2();
std::span<const Actor> Slots3();
std::span<const Actor> Slots4();

// A new actor holding the animations and frames of the table, every
// rectangle and shape with its four flip variants built. The caller owns
// the actor, its animations and its frames.
Collision2D::CollisionActor* BuildCollisionActor(const Actor& actor);
} // namespace CollisionActors
