// After a save game is taken: the bodies and collision objects of its
// engines are tied to the objects that name them, the objects the game kept
// take theirs back, and those that no object owns go.
#include <unordered_set>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_MainCollisionObject.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/objects/Zemira_GameObject.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

namespace Zemira
{
void Game::RejoinTheGamesObject(GameObject& kept, Collision2D::CollisionHandle handle, uint32_t bodyId)
{
    // Only parts no object of the file owns (those the file carries for the
    // objects the game keeps); none for a number that names another's.
    Collision2D::MainCollisionObject* shape = collisionEngine->GetCollisionObject(handle);
    const bool ownShape = shape && (!shape->GetOwner() || shape->GetOwner() == &kept);
    Physics2D::RigidBody* body = physicsEngine->GetRigidBody(bodyId);
    const bool ownBody = body && (!body->GetData() || body->GetData() == &kept);
    kept.RejoinEngines(ownShape ? handle : 0, ownBody ? bodyId : 0);
    if (ownShape)
        shape->SetOwner(&kept);
    if (ownBody)
        body->SetData(&kept);
}

void Game::RelinkObjects()
{
    const std::vector<Core::Pointer<Physics2D::RigidBody>>& bodies = physicsEngine->GetRigidBodyList();
    GameObject::RebindRigidBodyCallbacks(bodies);
    std::vector<GameObject*> objects;
    currentLevel->GetEveryGameObject(objects);
    // And the objects they carry that the level does not keep (riders a
    // script keeps), at any depth.
    std::unordered_set<const GameObject*> seen(objects.begin(), objects.end());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        for (GameObject* mounted : objects[i]->GetMounts())
        {
            if (seen.insert(mounted).second)
                objects.push_back(mounted);
        }
    }
    for (GameObject* object : objects)
    {
        // Bodies and collision objects name their objects by address, which
        // no save keeps.
        if (Physics2D::RigidBody* body = physicsEngine->GetRigidBody(object->GetPhysicsId()))
            body->SetData(object);
        if (Collision2D::MainCollisionObject* shape =
                collisionEngine->GetCollisionObject(object->GetCollisionId()))
            shape->SetOwner(object);
    }
}

void Game::RemovePartsOfNoObject(const std::unordered_set<Collision2D::CollisionHandle>& namedShapeHandles,
                                 const std::unordered_set<uint32_t>& namedBodies)
{
    // Parts that no object owns and no record of the file names: those the
    // file carries for objects the game that wrote it kept, which this one
    // does not keep (or which took others). A body a joint links stays.
    std::unordered_set<const Collision2D::MainCollisionObject*> namedShapes;
    for (const Collision2D::CollisionHandle handle : namedShapeHandles)
        namedShapes.insert(collisionEngine->GetCollisionObject(handle));
    std::vector<Collision2D::CollisionHandle> shapes;
    for (int32_t index = 0; index < Collision2D::CollisionEngine::kMaxLayers; ++index)
    {
        const Collision2D::CollisionLayer* layer = collisionEngine->GetLayer(index);
        if (!layer)
            continue;
        const auto& slots = layer->GetDynamicObjectSlots();
        for (int32_t slot = 1; slot < slots.count; ++slot)
        {
            const Collision2D::DynamicObject* shape = slots.Get(slot);
            if (shape && !shape->GetOwner() && !namedShapes.count(shape))
                shapes.push_back(Collision2D::EncodeCollisionHandle(
                    Collision2D::kDynamicObjectBase + static_cast<uint32_t>(slot), layer->GetLayerIndex(),
                    shape->GetZCollision()));
        }
    }
    for (const Collision2D::CollisionHandle handle : shapes)
        collisionEngine->RemoveCollision(handle);
    std::unordered_set<const Physics2D::RigidBody*> linked;
    for (const Core::Pointer<Physics2D::Joint>& joint : physicsEngine->GetJointList())
    {
        if (joint)
        {
            linked.insert(joint->GetBody1());
            linked.insert(joint->GetBody2());
        }
    }
    const std::vector<Core::Pointer<Physics2D::RigidBody>>& bodies = physicsEngine->GetRigidBodyList();
    std::vector<uint32_t> unowned;
    for (uint32_t id = 1; id <= bodies.size(); ++id)
    {
        const Physics2D::RigidBody* body = physicsEngine->GetRigidBody(id);
        if (body && !body->GetData() && !namedBodies.count(id) && !linked.count(body))
            unowned.push_back(id);
    }
    for (const uint32_t id : unowned)
        physicsEngine->RemoveRigidBody(id);
}
} // namespace Zemira
