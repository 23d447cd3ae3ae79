/*
 * Ties a game object to its collision object and its rigid body, each held as a number that has
 * meaning in the object's own engines. The add methods adopt the engines in use before they look
 * one up; the other methods that reach a part look up the object's own engine each time, and a
 * null one means there is no part to reach. From there data runs both ways: velocity and force
 * calls pass the body's id to the physics engine, while a moving or colliding body writes its pose
 * back through two static callbacks that receive the object as a plain pointer.
 */
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/objects/Zemira_GameObject.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

namespace Zemira
{
namespace
{
// A collision object the engine did not take is still ours to free; its
// destructor is reached through its own kind.
void DeleteRefused(Collision2D::MainCollisionObject* object)
{
    // The casts are unchecked, so the kind an object reports must match the class it was created
    // as.
    switch (object->GetKind())
    {
    case Collision2D::KIND_DYNAMIC_OBJECT:
        delete static_cast<Collision2D::DynamicObject*>(object);
        break;
    case Collision2D::KIND_STATIC_CIRCLE:
        delete static_cast<Collision2D::StaticCollisionCircle*>(object);
        break;
    case Collision2D::KIND_STATIC_LINE_SEGMENT:
        delete static_cast<Collision2D::StaticCollisionLineSegment*>(object);
        break;
    case Collision2D::KIND_TILE_MAP:
        delete static_cast<Collision2D::TileMap*>(object);
        break;
    default:
        break;
    }
}

// The handle's index and whether it names a slot of the given kind.
bool HandleNamesKind(Collision2D::CollisionHandle handle, Collision2D::CollisionKind wanted)
{
    uint32_t index = 0;
    uint8_t layer = 0, z = 0;
    Collision2D::DecodeCollisionHandle(handle, index, layer, z);
    Collision2D::CollisionKind kind = Collision2D::KIND_NONE;
    int32_t slot = 0;
    // The split fills in the kind, so it has to run before the comparison, and a failed split
    // answers false whatever kind was wanted.
    return Collision2D::SplitHandleIndex(index, kind, slot) && kind == wanted;
}
} // namespace

// Takes over the descriptor on every path: either the engine accepts it and its handle is kept, or
// it goes to DeleteRefused. A caller must not use the pointer afterwards without checking that it
// was taken.
void GameObject::AddCollision(Collision2D::MainCollisionObject* descriptor, uint8_t collisionLayer)
{
    if (!descriptor)
        return;
    // An object that has left the world never removes a collision object
    // again: one added now would name it as its owner after it is freed.
    if (HasLeftTheWorld())
    {
        DeleteRefused(descriptor);
        return;
    }
    descriptor->SetOwner(this);
    // Adopting comes before the lookup, so the handle stored below belongs to the engines the
    // object counts as its own.
    AdoptCurrentEngines();
    Collision2D::CollisionEngine* collision = GetOwnCollisionEngine();
    const Collision2D::CollisionHandle handle =
        collision ? collision->AddCollision(descriptor, collisionLayer, position) : 0;
    if (handle == 0)
    {
        DeleteRefused(descriptor);
        return;
    }
    collisionHandle = handle;
}

// The handle is cleared even when the engine is gone, because the same number could name another
// object's part in a later engine.
void GameObject::RemoveCollision()
{
    if (Collision2D::CollisionEngine* collision = GetOwnCollisionEngine())
        collision->RemoveCollision(collisionHandle);
    collisionHandle = 0;
}

CollisionData GameObject::GetCollisionData() const
{
    Collision2D::CollisionEngine* collision = GetOwnCollisionEngine();
    return collision ? CollisionData(collision->GetCollisionData(collisionHandle), collision)
                     : CollisionData();
}

// True when a nonzero number is left over from an engine the object can no longer reach. An object
// without parts gives false, engines or not.
bool GameObject::NamesPartsOfEnginesGone() const
{
    return (collisionHandle != 0 && !GetOwnCollisionEngine()) || (physicsId != 0 && !GetOwnPhysicsEngine());
}

// The kind is checked before the cast: the handle of a static circle or a tile map gives null
// here, not a wrongly typed pointer.
Collision2D::DynamicObject* GameObject::GetCollisionObject() const
{
    Collision2D::CollisionEngine* collision = GetOwnCollisionEngine();
    if (!collision || !HandleNamesKind(collisionHandle, Collision2D::KIND_DYNAMIC_OBJECT))
        return nullptr;
    return static_cast<Collision2D::DynamicObject*>(collision->GetCollisionObject(collisionHandle));
}

Collision2D::TileMap* GameObject::GetTileMapCollisionObject() const
{
    Collision2D::CollisionEngine* collision = GetOwnCollisionEngine();
    if (!collision || !HandleNamesKind(collisionHandle, Collision2D::KIND_TILE_MAP))
        return nullptr;
    return static_cast<Collision2D::TileMap*>(collision->GetCollisionObject(collisionHandle));
}

// One nonzero count among the five is enough. Missing results count as no collision.
bool GameObject::ObjectInCollision() const
{
    const Collision2D::CollisionResults* results = GetCollisionData().GetResults();
    if (!results)
        return false;
    return results->currentBoundingRectanglesNumber != 0 || results->currentDynamicGeometriesNumber != 0 ||
           results->currentCirclesNumber != 0 || results->currentLineSegmentsNumber != 0 ||
           results->currentTileMapsNumber != 0;
}

// An object has at most one body, so a second call returns false and leaves the first in place.
bool GameObject::AddPhysicalProperties(const Physics2D::MassProperties& massProperties, int32_t solverKind)
{
    AdoptCurrentEngines();
    Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine();
    // As for collision objects: a body would call back into the object
    // after it is freed.
    if (physicsId != 0 || !physics || HasLeftTheWorld())
        return false;
    Core::Pointer<Physics2D::RigidBody> body = new (__FILE__, __LINE__) Physics2D::RigidBody(
        massProperties, solverKind, &GameObject::OnRigidBodyMoved, &GameObject::OnRigidBodyCollided, this);
    // The body takes the object's pose before the engine gets it, so its first move starts from
    // where the object stands.
    body->SetPosition(position);
    body->SetOrientation(rotationAngle);
    physicsId = physics->AddRigidBody(body.Get());
    return true;
}

// False means nothing was removed; the id then stays as it was.
bool GameObject::RemovePhysicalProperties()
{
    Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine();
    if (!physics || physicsId == 0)
        return false;
    physics->RemoveRigidBody(physicsId);
    physicsId = 0;
    return true;
}

// Goes through the setters and not the fields, since moving an object also has to move its mounts.
void GameObject::OnRigidBodyMoved(Physics2D::RigidBody* body, void* object)
{
    auto* owner = static_cast<GameObject*>(object);
    if (!body || !owner)
        return;
    owner->SetPosition(body->GetPosition());
    owner->SetRotationAngle(body->GetOrientation());
}

// Records the body's pose as the old position and angle; the current ones are not set here.
void GameObject::OnRigidBodyCollided(Physics2D::RigidBody* body, void* object)
{
    auto* owner = static_cast<GameObject*>(object);
    if (!body || !owner)
        return;
    owner->SetOldPosition(body->GetPosition());
    owner->SetOldRotationAngle(body->GetOrientation());
}

// Sets the two functions only. The object pointer a body passes to them stays as it is, and both
// return early when it is null.
void GameObject::RebindRigidBodyCallbacks(const std::vector<Core::Pointer<Physics2D::RigidBody>>& bodies)
{
    for (const Core::Pointer<Physics2D::RigidBody>& body : bodies)
    {
        if (!body)
            continue;
        body->SetUpdateCallback(&GameObject::OnRigidBodyMoved);
        body->SetPostCollisionCallback(&GameObject::OnRigidBodyCollided);
    }
}

bool GameObject::SetVelocity(const Math::Vector2D& velocity)
{
    Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine();
    return physics && physics->SetRigidBodyVelocity(physicsId, velocity);
}

// When there is no engine or no body, the result is false and the caller's vector is not written.
bool GameObject::GetVelocity(Math::Vector2D& velocity) const
{
    Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine();
    return physics && physicsId != 0 && physics->GetRigidBodyVelocity(physicsId, velocity);
}

bool GameObject::SetAngularVelocity(float degreesPerSecond)
{
    Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine();
    return physics && physics->SetRigidBodyAngularVelocity(physicsId, degreesPerSecond);
}

// Keeps the direction and replaces the length: a velocity of (3, 4) with speed 10 becomes (0.6,
// 0.8), then (6, 8).
bool GameObject::SetSpeed(float speed)
{
    Math::Vector2D velocity;
    if (!GetVelocity(velocity))
        return false;
    velocity.Normalize();
    return SetVelocity(velocity * speed);
}

// The reverse of SetSpeed: the length stays and the direction changes. With velocity (3, 4) the
// speed is 5, so direction (0, 2) becomes (0, 1) and the new velocity (0, 5). The length of the
// given direction has no effect.
bool GameObject::SetVelocityDirection(const Math::Vector2D& direction)
{
    Math::Vector2D velocity;
    if (!GetVelocity(velocity))
        return false;
    const float speed = velocity.GetLength();
    Math::Vector2D unit = direction;
    unit.Normalize();
    return SetVelocity(unit * speed);
}

bool GameObject::AddForce(const Core::Pointer<Physics2D::Force>& force)
{
    Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine();
    return physics && physics->AddRigidBodyForce(physicsId, force.Get());
}
} // namespace Zemira
