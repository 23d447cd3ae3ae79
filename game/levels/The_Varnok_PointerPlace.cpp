/*
 * Turns the mouse's position into level coordinates and tests a pointer object's collision
 * rectangle, placed there, against another object's. IsUnderPointer takes the place from
 * GetPointerPlace at the moment of the call and does not move the pointer object itself, so its
 * answer does not wait for the object pass.
 */
#include "game/levels/The_Varnok_PointerPlace.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Utilities.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Level.h"

namespace
{
// The object's collision rectangle in the world with its collision origin
// (its position less its centre) at `origin`.
Collision2D::ZemRect WorldRectangle(const Collision2D::DynamicObject& object, const Math::Point2D& origin)
{
    Collision2D::ZemRect world;
    Collision2D::TransformRectangle(object.GetBoundingRectangle(), world, origin.x, origin.y,
                                    object.GetOrientation());
    return world;
}
} // namespace

bool GetPointerPlace(Math::Point2D& place)
{
    Zemira::Game* game = Zemira::Game::GetInstance();
    const Zemira::Level* level = game ? game->GetCurrentLevel() : nullptr;
    const Zemira::Viewport* viewport = level ? level->GetViewport(0) : nullptr;
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (!viewport || !mouse)
        return false;
    const Math::Point2D at = mouse->GetPosition();
    // Half the viewport's size is taken off so that its centre becomes the origin: in a viewport
    // 800 wide and 600 high, a mouse at (500, 200) gives (100, -100).
    place = Math::Point2D(at.x - static_cast<float>(viewport->GetWidth()) * 0.5f,
                          at.y - static_cast<float>(viewport->GetHeight()) * 0.5f);
    return true;
}

bool IsUnderPointer(const Zemira::GameObject& pointer, const Zemira::GameObject& object)
{
    const Collision2D::DynamicObject* pointerShape = pointer.GetCollisionObject();
    const Collision2D::DynamicObject* objectShape = object.GetCollisionObject();
    Math::Point2D place;
    if (!pointerShape || !objectShape || !GetPointerPlace(place))
        return false;
    // WorldRectangle wants the collision origin, not the sprite's place: a pointer with its centre
    // at (4, -4), put at (100, -100), has its origin at (96, -96).
    const Math::Point2D pointerOrigin(place.x - pointerShape->GetCenter().x,
                                      place.y - pointerShape->GetCenter().y);
    Collision2D::ZemRect overlap;
    return Collision2D::IntersectRectangles(WorldRectangle(*pointerShape, pointerOrigin),
                                            WorldRectangle(*objectShape, objectShape->GetPosition()),
                                            overlap);
}
