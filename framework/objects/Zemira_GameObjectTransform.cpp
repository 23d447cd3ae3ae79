#include <algorithm>
#include <cmath>

#include "collision/Collision_Engine.h"
#include "foundation/math/Math_Matrix4.h"
#include "foundation/math/Math_Vector3D.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/saves/Zemira_ReadCopies.h"
#include "framework/saves/Zemira_ReadTakeBacks.h"
#include "physics/Physics_PhysicsEngine.h"

namespace Zemira
{
namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
} // namespace

void GameObject::MoveTo(const Math::Point2D& point, bool asOldPosition)
{
    const Math::Vector2D offset = point - position;
    position = point;
    if (Collision2D::CollisionEngine* collision = GetOwnCollisionEngine())
    {
        if (asOldPosition)
            collision->SetObjectOldPosition(collisionHandle, position);
        else
            collision->SetObjectPosition(collisionHandle, position);
    }
    if (Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine())
        physics->SetRigidBodyPosition(physicsId, position);
    MoveMounts(position, offset, 0.0f);
    UpdateTransform();
}

void GameObject::TurnTo(float degrees, bool asOldOrientation)
{
    const float change = degrees - rotationAngle;
    rotationAngle = degrees;
    if (Collision2D::CollisionEngine* collision = GetOwnCollisionEngine())
    {
        if (asOldOrientation)
            collision->SetObjectOldOrientation(collisionHandle, rotationAngle);
        else
            collision->SetObjectOrientation(collisionHandle, rotationAngle);
    }
    if (Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine())
        physics->SetRigidBodyOrientation(physicsId, rotationAngle);
    MoveMounts(position, Math::Vector2D(0.0f, 0.0f), change);
    UpdateTransform();
}

void GameObject::SetDirectionX(float x)
{
    const float radians = rotationAngle * kDegreesToRadians;
    SetRotationAngle(std::atan2(std::sin(radians), x) * kRadiansToDegrees);
}

void GameObject::SetDirectionY(float y)
{
    const float radians = rotationAngle * kDegreesToRadians;
    SetRotationAngle(std::atan2(y, std::cos(radians)) * kRadiansToDegrees);
}

Math::Vector2D GameObject::GetDirection() const
{
    const float radians = rotationAngle * kDegreesToRadians;
    return Math::Vector2D(std::cos(radians), std::sin(radians));
}

void GameObject::SetScale(float x, float y)
{
    scaleX = x;
    scaleY = y;
    UpdateTransform();
}

void GameObject::SetCenter(const Math::Point2D& point)
{
    center = point;
    if (Collision2D::CollisionEngine* collision = GetOwnCollisionEngine())
        collision->SetObjectCenter(collisionHandle, center);
    Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine();
    Physics2D::MassProperties mass;
    if (physics && physicsId != 0 && physics->GetMassProperties(physicsId, mass))
    {
        mass.SetCenterOfMass(center);
        physics->SetMassProperties(physicsId, mass);
    }
    UpdateTransform();
}

void GameObject::SetVisible(bool visible)
{
    sceneNode->SetVisible(visible, true);
}

bool GameObject::GetVisible() const
{
    return sceneNode->GetVisible();
}

void GameObject::UpdateTransform()
{
    if (!transformEnabled)
        return;
    const Math::Matrix4 matrix =
        Math::Matrix4::Translation(position.x - center.x, position.y - center.y, zOrder) *
        Math::Matrix4::Translation(center.x, center.y, 0.0f) * Math::Matrix4::RotationZ(rotationAngle) *
        Math::Matrix4::Translation(-center.x, -center.y, 0.0f) * Math::Matrix4::Scaling(scaleX, scaleY, 1.0f);
    sceneNode->SetTransformation(matrix);
}

bool GameObject::Mount(GameObject* object)
{
    if (!object || object == this)
        return false;
    // An object lets go of its mounts when it leaves the world, once: linked
    // after that, it would never let go, and the other side would name it
    // after it is freed.
    if (HasLeftTheWorld() || object->HasLeftTheWorld())
        return false;
    // A support lists a rider once: a second entry would move it twice, and
    // outlive the rider once it is unmounted (the rider names no support any
    // more, so nothing takes the entry out when it is freed).
    if (std::find(mounts.begin(), mounts.end(), object) != mounts.end())
        return true;
    // An object that carries this one, directly or through others, cannot
    // ride on it: moving either would move the other without end.
    for (const GameObject* carrier = mountSupport; carrier; carrier = carrier->mountSupport)
        if (carrier == object)
            return false;
    // An object rides on one support at a time: an earlier support lets go
    // of it, or its list would keep the object after it is gone (the object
    // takes itself out only of its current support's list).
    KeepMountLinksOfTheRunningGame();
    object->KeepMountLinksOfTheRunningGame();
    if (object->mountSupport && object->mountSupport != this)
    {
        object->mountSupport->KeepMountLinksOfTheRunningGame();
        std::erase(object->mountSupport->mounts, object);
    }
    mounts.push_back(object);
    object->mountSupport = this;
    ReadCopies::NotePlaced(*object, *this);
    return true;
}

void GameObject::UnMount(GameObject* object)
{
    if (!object || object == this || std::find(mounts.begin(), mounts.end(), object) == mounts.end())
        return;
    KeepMountLinksOfTheRunningGame();
    object->KeepMountLinksOfTheRunningGame();
    std::erase(mounts, object);
    if (object->mountSupport == this)
        object->mountSupport = nullptr;
}

void GameObject::KeepMountLinksOfTheRunningGame()
{
    if (!ReadTakeBacks::IsCollecting() || WasMadeIn(CurrentEngineGeneration()))
        return;
    const Core::Pointer<GameObject> self = this;
    const Core::Pointer<GameObject> support = mountSupport;
    const std::vector<Core::Pointer<GameObject>> riders(mounts.begin(), mounts.end());
    ReadTakeBacks::NoteOnce(this,
                            [self, support, riders] { self->RestoreMountLinks(support.Get(), riders); });
}

void GameObject::RestoreMountLinks(GameObject* support, const std::vector<Core::Pointer<GameObject>>& riders)
{
    // The links the read made go on the other side too; those of the
    // running game that it changed come back (each object it changed puts
    // back its own side).
    if (mountSupport && mountSupport != support)
        std::erase(mountSupport->mounts, this);
    for (GameObject* rider : mounts)
    {
        const bool before =
            std::any_of(riders.begin(), riders.end(),
                        [rider](const Core::Pointer<GameObject>& kept) { return kept.Get() == rider; });
        if (!before && rider->mountSupport == this)
            rider->mountSupport = nullptr;
    }
    mountSupport = support;
    mounts.assign(riders.size(), nullptr);
    for (size_t i = 0; i < riders.size(); ++i)
        mounts[i] = riders[i].Get();
}

void GameObject::MoveMounts(const Math::Point2D& pivot, const Math::Vector2D& offset, float angleChange)
{
    for (GameObject* mounted : mounts)
        mounted->MoveWithSupport(pivot, offset, angleChange);
}

void GameObject::MoveWithSupport(const Math::Point2D& pivot, const Math::Vector2D& offset, float angleChange)
{
    Collision2D::CollisionEngine* collision = GetOwnCollisionEngine();
    Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine();
    if (angleChange != 0.0f)
    {
        const Math::Matrix4 turn = Math::Matrix4::Translation(pivot.x, pivot.y, 0.0f) *
                                   Math::Matrix4::RotationZ(angleChange) *
                                   Math::Matrix4::Translation(-pivot.x, -pivot.y, 0.0f);
        const Math::Vector3D turned = turn * Math::Vector3D(position.x, position.y, 0.0f);
        position = Math::Point2D(turned.x, turned.y);
        rotationAngle += angleChange;
        if (collision)
            collision->SetObjectOrientation(collisionHandle, rotationAngle);
        if (physics)
            physics->SetRigidBodyOrientation(physicsId, rotationAngle);
    }
    position += offset;
    if (collision)
        collision->SetObjectPosition(collisionHandle, position);
    if (physics)
        physics->SetRigidBodyPosition(physicsId, position);
    MoveMounts(pivot, offset, angleChange);
    UpdateTransform();
}
} // namespace Zemira
