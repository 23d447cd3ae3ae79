#include "framework/Zemira_GameObject.h"

#include <cmath>
#include <vector>

#include "collision/Collision_Engine.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/Zemira_EngineAccess.h"
#include "framework/Zemira_Layer.h"
#include "physics/Physics_PhysicsEngine.h"

namespace Zemira
{
uint32_t GameObject::idCounter = 0;

GameObject::GameObject() : sceneNode(new (__FILE__, __LINE__) Engine::TransformationGroup()), id(idCounter++)
{
}

GameObject::GameObject(const GameObject& source)
    : Core::Object(source), sceneNode(new (__FILE__, __LINE__) Engine::TransformationGroup()),
      position(source.position), center(source.center), rotationAngle(source.rotationAngle),
      name(source.name), scaleX(source.scaleX), scaleY(source.scaleY), opacity(source.opacity),
      color(source.color), lifeTime(source.lifeTime), age(source.age), zOrder(source.zOrder), id(idCounter++),
      destroyed(source.destroyed), destroyRequested(source.destroyRequested),
      transformEnabled(source.transformEnabled), detached(source.detached)
{
    sceneNode->SetVisible(source.GetVisible(), true);
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine())
        collisionHandle = collision->CloneCollision(source.collisionHandle, position, this);
    if (Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine())
        physicsId = physics->CloneRigidBody(source.physicsId, this);
    // The script state travels as flags and the file name; the copy starts
    // its script from the source's compiled one when it runs it.
    scriptEnabled = source.scriptEnabled;
    scriptConstructed = source.scriptConstructed;
    scriptFileName = source.scriptFileName;
    sourceScript = source.script;
}

GameObject::~GameObject()
{
    Detach();
}

void* GameObject::GetScriptEngine()
{
    return script;
}

// The script bridge's issue gives objects their script value and table.
void GameObject::PushToLua(lua_State*) {}

Core::Object* GameObject::Clone() const
{
    return new (__FILE__, __LINE__) GameObject(*this);
}

// Script hooks: they call the object's script, which only the script issue
// can give an object; without a script they do nothing.
void GameObject::OnStart() {}
void GameObject::OnEnd() {}
void GameObject::Update(float) {}

void GameObject::ResetIdCounter()
{
    idCounter = 0;
}

uint32_t GameObject::GetIdCounter()
{
    return idCounter;
}

void GameObject::SetIdCounter(uint32_t value)
{
    idCounter = value;
}

void GameObject::SetName(const Core::String& newName)
{
    if (newName == name)
        return;
    // The layer refiles the object under the new name first.
    if (layer)
        layer->RenameGameObject(this, name, newName);
    name = newName;
}

bool GameObject::IsRemoteCopy() const
{
    ZemNet* network = CurrentNetwork();
    return networkId && network && !network->IsHost();
}

bool GameObject::ChangeNetworkOwner(ZemPlayer* player)
{
    if (!networkId)
        return false;
    if (!player)
    {
        ZemNet* network = CurrentNetwork();
        player = network ? network->GetLocalPlayer() : nullptr;
    }
    const uint32_t owner = player ? player->GetID() : 0;
    networkId = new (__FILE__, __LINE__) NetObjectID(owner, networkId->GetObjectID());
    return true;
}

ZemPlayer* GameObject::GetNetworkOwner() const
{
    ZemNet* network = CurrentNetwork();
    if (network && network->IsConnected() && network->IsHost() && networkId)
        return network->FindPlayerByID(networkId->GetOwnerID());
    return nullptr;
}

Input::Keyboard* GameObject::GetNetworkKeyboard() const
{
    ZemPlayer* owner = GetNetworkOwner();
    return owner ? owner->GetKeyboard() : Input::Keyboard::GetInstance();
}

Input::Mouse* GameObject::GetNetworkMouse() const
{
    ZemPlayer* owner = GetNetworkOwner();
    return owner ? owner->GetMouse() : Input::Mouse::GetInstance();
}

bool GameObject::CreateComponentManager()
{
    componentManager = new (__FILE__, __LINE__) ZemComponentManager();
    ZemNet* network = CurrentNetwork();
    return network && network->IsHost();
}

void GameObject::UpdateInternal(float dt)
{
    ZemNet* network = CurrentNetwork();
    if (network && network->IsConnected() && networkId && !network->IsHost())
    {
        SmoothTowardsReceivedPose(dt);
        return;
    }
    if (lifeTime > 0.0f)
    {
        age += dt;
        if (age > lifeTime)
        {
            Destroy();
            return;
        }
    }
    Update(dt);
    ApplyAppearance(dt);
}

void GameObject::SmoothTowardsReceivedPose(float dt)
{
    // Half the remaining way each frame; the angle moves along the plain
    // difference, without wrapping at 360.
    const Math::Vector2D distance = lastReceivedPosition - position;
    Math::Point2D target = position;
    if (distance.GetLength() > 0.0f)
        target = position + distance * 0.5f;
    float angle = rotationAngle;
    const float turn = lastReceivedAngle - rotationAngle;
    if (std::fabs(turn) > 0.0f)
        angle = rotationAngle + 0.5f * turn;
    SetRotationAngle(angle);
    SetPosition(target);
    ApplyAppearance(dt);
}

void GameObject::Destroy()
{
    if (destroyed || destroyRequested)
        return;
    // The script's "Destroy" hook runs here once the script issue gives
    // objects scripts.
    destroyRequested = 1;
    if (layer)
        layer->RemoveGameObject(this);
}

void GameObject::Detach()
{
    if (detached)
        return;
    layer = nullptr;
    destroyed = 1;
    for (GameObject* mounted : mounts)
        mounted->mountSupport = nullptr;
    // Every entry, not only the first: an object mounted twice must not stay
    // behind in the support's list once it is freed.
    if (mountSupport && mountSupport != this)
        std::erase(mountSupport->mounts, this);
    mountSupport = nullptr;
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine())
        collision->RemoveCollision(collisionHandle);
    collisionHandle = 0;
    if (Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine(); physics && physicsId != 0)
        physics->RemoveRigidBody(physicsId);
    physicsId = 0;
    // The script (none without the script issue) goes here.
    script = nullptr;
    managed.DeleteAll();
    detached = 1;
}
} // namespace Zemira
